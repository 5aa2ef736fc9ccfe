/*
 * Opens, loads and saves named save slots kept as files under a per-user folder. getLocal checks
 * the name and local path and resolves the file path. It then returns the slot already registered
 * for that path, or builds one from the file's text through NxSaveReader. A file that exists but
 * cannot be read or parsed is flagged, so flush sets it aside before writing. init creates the
 * process-wide registry and an exit listener whose onExit flushes every registered slot through
 * NxSaveWriter. forgetAll tears that state down, and the next getLocal builds it again.
 */
#include "engine/foundation/NxSharedObject.hpp"

#include <exception>
#include <utility>
#include <vector>

#include "engine/foundation/NxRegex.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/foundation/NxSaveReader.hpp"
#include "engine/foundation/NxSaveWriter.hpp"
#include "platform/Error.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/FileSystem.hpp"
#include "platform/app/Trace.hpp"

namespace nova {

namespace {

constexpr const char* kClimbMessage = "../ not allowed in localPath";
constexpr const char* kOwnFolder = "nova";

// Process-wide state shared by the static methods: the open slots by file path and the exit
// listener's id. Both are absent until init runs, and again after forgetAll.
struct RegistryState {
    std::optional<NxSharedObject::Registry> registry;
    std::optional<aster::ListenerId> exitListener;
};

RegistryState& registryState() {
    static RegistryState state;
    return state;
}

// Always returns at least one part: "" gives [""], and "a//b" gives a, an empty part and b.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Resumes after each match, so matches never overlap: replacing "//" with "/" in "////" gives "//"
// in one pass.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(from, start)) != std::string::npos; start = at + from.size()) {
        out.append(text, start, at - start);
        out += to;
    }
    out.append(text, start, std::string::npos);
    return out;
}

// Resolves . and .. without touching the disk. "/a/./b/../c" gives "", a, c, where the empty first
// segment marks an absolute path. A .. with nothing to pop is kept, so "../x" gives .., x. Empty
// segments are dropped only at the start of a relative path.
std::vector<std::string> segments(const std::string& text) {
    std::vector<std::string> list;
    const bool absolute = !text.empty() && text.front() == '/';
    for (const std::string& segment : split(text, '/')) {
        if (segment == "..") {
            if (!list.empty() && list.back() != "..") {
                list.pop_back();
            } else {
                list.push_back(segment);
            }
        } else if (segment.empty()) {
            if (!list.empty() || absolute) list.push_back(segment);
        } else if (segment != ".") {
            list.push_back(segment);
        }
    }
    return list;
}

// After the segments are joined, runs of slashes collapse to one and a trailing slash is dropped.
// The first slash after a colon is emitted on its own, so "a//b/" gives "a/b" while "C:/x" stays
// "C:/x".
std::string normalize(std::string text) {
    text = replaceAll(std::move(text), "\\", "/");
    if (text == "/") return text;
    std::string joined;
    const auto list = segments(text);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) joined += '/';
        joined += list[i];
    }
    std::string out;
    bool driveSlashKept = false;
    for (std::size_t i = 0; i < joined.size();) {
        if (joined[i] != '/') {
            out += joined[i++];
            continue;
        }
        std::size_t end = i;
        while (end < joined.size() && joined[end] == '/') ++end;
        if (!driveSlashKept && i > 0 && joined[i - 1] == ':') {
            driveSlashKept = true;
            out += '/';
            ++i;
            if (i == end) continue;
        }
        if (end < joined.size()) out += '/';
        i = end;
    }
    return out;
}

// Besides the literal "../" the folder rule itself would follow, a local path may climb out of
// the per-user folder as a bare "..", or through backslashes that normalisation turns into "/".
bool climbs(const std::string& localPath) {
    static const NxRegex pattern(R"((?:^|/)\.\./)");
    if (pattern.test(localPath)) return true;
    // Example: ..\save and a\..\.. both resolve to a leading .. and are refused, as is a bare ..
    // on its own.
    const auto list = segments(replaceAll(localPath, "\\", "/"));
    return !list.empty() && list.front() == "..";
}

void report(const std::string& message) {
    aster::Trace::trace(message);
}

}  // namespace

std::shared_ptr<NxSharedObject> NxSharedObject::getLocal(const std::string& name,
                                                         const std::string& localPath) {
    if (name.empty()) throw aster::Error("Error: Invalid name:\"" + name + "\".");
    // init comes first, so the registry exists before the lookup below and the exit listener is in
    // place for the slot about to be registered.
    init();
    if (climbs(localPath)) throw aster::Error(kClimbMessage);
    // Keyed by the file itself, so every spelling of one slot shares one data object.
    std::string path;
    try {
        path = getPath(localPath, name);
    } catch (const aster::Error& error) {
        // No per-user folder (none can be made, or no home to make it in): the slot cannot bind,
        // and the player should learn why their progress will not be kept.
        report("NxSharedObject: " + name + " cannot be opened: " + error.what());
        throw;
    }
    auto& registry = *registryState().registry;
    if (const auto found = registry.find(path); found != registry.end()) return found->second;

    // getData resolves the same path again and returns nothing both when the file is missing and
    // when reading fails; the exists check below tells the two apart.
    const std::optional<std::string> text = getData(name, localPath);
    // An empty local path is replaced by the default folder name, so the slot never keeps an empty
    // one.
    auto object =
        std::make_shared<NxSharedObject>(localPath.empty() ? getDefaultLocalPath() : localPath, name, path);
    if (!text && aster::FileSystem::exists(path)) {
        // There but not readable: new data must not be written over it unseen.
        object->_unreadable = true;
        report("NxSharedObject: " + path + " cannot be read; the slot opens empty");
    } else if (text && !text->empty()) {
        try {
            const NxSaveValue value = NxSaveReader::read(*text);
            // Only a data object is accepted. A well-formed list or scalar at the top still flags
            // the slot.
            if (auto parsed = value.asObject()) {
                object->data = std::move(parsed);
            } else {
                object->_unreadable = true;
                report("NxSharedObject: " + path + " does not hold a data object; the slot opens empty");
            }
        } catch (const std::exception& error) {
            object->_unreadable = true;
            report("NxSharedObject: " + path + " cannot be read (" + error.what() +
                   "); the slot opens empty");
        }
    }
    // Registered even when flagged, so a later getLocal for this path gets this object and its
    // flag instead of reading the file again.
    registry.emplace(path, object);
    return object;
}

// Any platform error, from resolving the path or from reading, becomes an empty result rather than
// an exception.
std::optional<std::string> NxSharedObject::getData(const std::string& name, const std::string& localPath) {
    try {
        const std::string path = getPath(localPath, name);
        if (!aster::FileSystem::exists(path)) return std::nullopt;
        return aster::FileSystem::readText(path);
    } catch (const aster::Error&) {
        return std::nullopt;
    }
}

std::string NxSharedObject::getPath(const std::string& localPath, const std::string& name) {
    const std::string local = localPath.empty() ? getDefaultLocalPath() : localPath;
    // The per-user folder sits three levels above the storage directory. With storage "/p/a/b/c"
    // and local "nova", the folder is "/p/nova/".
    const std::string folder = normalize(aster::Application::storageDirectory() + "/../../../" + local) + "/";

    // Two passes shrink runs of up to four slashes to one. Then a single leading slash and a
    // single trailing slash are stripped.
    std::string file = replaceAll(replaceAll(name, "//", "/"), "//", "/");
    if (!file.empty() && file.front() == '/') file.erase(0, 1);
    if (!file.empty() && file.back() == '/') file.pop_back();
    // Every folder part of a nested name gets a '#' prefix, so "a/b/c" becomes "#a/#b/c.sol"
    // inside the folder.
    if (file.find('/') != std::string::npos) {
        const auto parts = split(file, '/');
        file.clear();
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) file += "#" + parts[i] + "/";
        file += parts.back();
    }
    return folder + file + ".sol";
}

std::string NxSharedObject::getDefaultLocalPath() {
    const std::string& company = aster::Application::meta().company;
    if (company.empty()) return kOwnFolder;
    return NxSave::validate(company);
}

void NxSharedObject::init() {
    RegistryState& state = registryState();
    if (!state.registry) state.registry.emplace();
    // A back-end installed after the first slot was opened forgets the listener: hook it again,
    // or the open files would not be written at exit.
    if (state.exitListener && aster::Application::hasExitListener(*state.exitListener)) return;
    state.exitListener = aster::Application::addExitListener([](int exitCode) { onExit(exitCode); });
}

void NxSharedObject::onExit(int32_t) {
    RegistryState& state = registryState();
    if (!state.registry) return;
    // The last chance to save the player's data: one bad file must not cost the others theirs.
    for (const auto& [path, object] : *state.registry) {
        try {
            // flush handles platform errors itself, but it encodes outside its try, so an encoding
            // failure that is a std::exception lands in the catch below.
            if (object->flush() != kFlushed)
                report("NxSharedObject: " + path + " could not be written at exit");
        } catch (const std::exception& error) {
            report("NxSharedObject: " + path + " could not be written at exit (" + error.what() + ")");
        }
    }
}

// Before init, or after forgetAll, callers get a static empty registry rather than a missing one.
const NxSharedObject::Registry& NxSharedObject::all() {
    static const Registry none;
    const RegistryState& state = registryState();
    return state.registry ? *state.registry : none;
}

// Slots already handed out stay alive with their holders but leave the registry. They are no
// longer flushed at exit, and a later getLocal reads the file afresh.
void NxSharedObject::forgetAll() {
    RegistryState& state = registryState();
    if (state.exitListener) aster::Application::removeExitListener(*state.exitListener);
    state.exitListener.reset();
    state.registry.reset();
}

NxSharedObject::NxSharedObject(std::string localPath, std::string name, std::string path)
    : _localPath(std::move(localPath)), _name(std::move(name)), _path(std::move(path)) {}

int32_t NxSharedObject::flush(int32_t) {
    // An absent or empty data object leaves any existing file as it is and counts as flushed.
    if (!data || data->empty()) return kFlushed;
    // Encoded before the try, so an encoding error comes out as an exception, not as kPending, and
    // leaves the file untouched.
    const std::string text = NxSaveWriter::write(NxSaveValue(data));
    try {
        const std::size_t slash = _path.rfind('/');
        // slash > 0 skips a path whose only slash is the leading root one.
        if (slash != std::string::npos && slash > 0)
            aster::FileSystem::createDirectories(_path.substr(0, slash));
        if (_unreadable && aster::FileSystem::isFile(_path)) {
            // Kept for recovery rather than overwritten: these are the player's old bytes.
            aster::FileSystem::rename(_path, _path + ".corrupt");
            report("NxSharedObject: the unreadable " + _path + " is kept as " + _path + ".corrupt");
        }
        // Cleared only once any rename has gone through. If the rename throws, the flag stays set,
        // and the next flush sets the old file aside before writing.
        _unreadable = false;
        aster::FileSystem::writeText(_path, text);
    } catch (const aster::Error& error) {
        report("NxSharedObject: " + std::string(error.what()));
        // Platform failures are reported and return kPending, so the slot can be flushed again
        // later, for example at exit.
        return kPending;
    }
    return kFlushed;
}

// Also clears the unreadable flag, so an unreadable file is removed here instead of being kept as
// .corrupt.
void NxSharedObject::clear() {
    if (data) {
        data->clear();
    } else {
        data = NxSaveObject::create();
    }
    _unreadable = false;
    // Removal errors are ignored; the slot is empty in memory either way.
    try {
        if (aster::FileSystem::isFile(_path)) aster::FileSystem::remove(_path);
    } catch (const aster::Error&) {
    }
}

}  // namespace nova
