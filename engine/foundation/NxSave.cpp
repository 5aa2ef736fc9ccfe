/*
 * Manages a named save slot built on NxSharedObject. bind sanitizes the name and path with one
 * shared regex, opens the shared object and points data at its data object. flush, erase and
 * mergeDataFrom all require a BOUND status, which only a successful bind sets. A failed flush
 * moves status to ERROR, which blocks every later write until the next bind. mergeDataFrom binds a
 * second, temporary slot, merges its fields into this one and then unbinds it.
 */
#include "engine/foundation/NxSave.hpp"

#include "engine/foundation/NxRegex.hpp"
#include "engine/foundation/NxSharedObject.hpp"
#include "platform/Error.hpp"

namespace nova {

// A function-local static, so the pattern is compiled on the first call and shared by all later
// calls. Its set includes space and backslash, and the "g" flag makes replace treat every run, not
// only the first.
const NxRegex& NxSave::invalidChars() {
    static const NxRegex pattern("[ ~%&\\\\;:\"',<>?#]+", "g");
    return pattern;
}

std::string NxSave::validate(const std::string& name) {
    // For example "my save?#1" becomes "my-save-1": the space is one run and "?#" is another.
    return invalidChars().replace(name, "-");
}

std::string NxSave::validateAndWarn(const std::string& name, const std::string&) {
    return validate(name);
}

bool NxSave::bind(const std::string& name, const std::string& path) {
    // Unbinding first means that any failure below leaves the slot EMPTY and not still bound to an
    // earlier file.
    destroy();
    const std::string validName = validate(name);
    const std::string validPath = path.empty() ? "" : validate(path);
    std::shared_ptr<NxSharedObject> object;
    try {
        object = NxSharedObject::getLocal(validName, validPath);
    } catch (const aster::Error&) {
        destroy();
        return false;
    }
    _sharedObject = std::move(object);
    status = NxSaveStatus::BOUND(validName, validPath);
    // data shares the shared object's data, so fields set through it are what a later flush
    // writes.
    data = _sharedObject->data;
    return true;
}

bool NxSave::flush(int32_t minFileSize) {
    if (!checkStatus()) return false;
    try {
        // Any result other than kFlushed, and not only a thrown error, leaves the slot in ERROR,
        // so the return below is false.
        if (_sharedObject->flush(minFileSize) != NxSharedObject::kFlushed) {
            status = NxSaveStatus::ERROR("NxSave is requesting extra storage space.");
        }
    } catch (const aster::Error&) {
        status = NxSaveStatus::ERROR("There was an problem flushing the save data.");
    }
    return checkStatus();
}

bool NxSave::erase() {
    if (!checkStatus()) return false;
    _sharedObject->clear();
    // data is fetched again after clear, so it follows whatever object the shared object holds
    // afterwards.
    data = _sharedObject->data;
    return true;
}

void NxSave::destroy() {
    _sharedObject = nullptr;
    data = nullptr;
    status = NxSaveStatus::EMPTY();
}

bool NxSave::mergeData(const std::shared_ptr<NxSaveObject>& sourceData, bool overwriteData,
                       int32_t minFileSize) {
    // Only data is checked here, not status. A slot in ERROR that still has data merges in memory,
    // but the flush below returns false.
    if (!data) return false;
    if (sourceData) {
        // A copy of the field list: the source may be `data` itself.
        const auto fields = sourceData->fields();
        for (const auto& [name, value] : fields) {
            if (overwriteData || !data->has(name)) data->set(name, value);
        }
    }
    return flush(minFileSize);
}

bool NxSave::mergeDataFrom(const std::string& name, const std::string& path, bool overwriteData,
                           bool eraseSave, int32_t minFileSize) {
    if (!checkStatus()) return false;
    NxSave older;
    // older.bind applies the same name and path validation as this slot's bind.
    if (!older.bind(name, path)) {
        older.destroy();
        return false;
    }
    const bool result = mergeData(older.data, overwriteData, minFileSize);
    // Merging a slot into itself copies nothing; erasing it would throw the player's data away.
    if (eraseSave && older._sharedObject != _sharedObject) older.erase();
    older.destroy();
    return result;
}

}  // namespace nova
