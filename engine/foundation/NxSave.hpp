#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxSaveObject.hpp"

namespace nova {

class NxRegex;
class NxSharedObject;

/// Where a slot stands: unbound, bound to a validated name and path, or failed with a message.
struct NxSaveStatus {
    enum class Kind { EMPTY, BOUND, ERROR };

    [[nodiscard]] static NxSaveStatus EMPTY() { return {}; }
    [[nodiscard]] static NxSaveStatus BOUND(std::string name, std::string path) {
        return {Kind::BOUND, std::move(name), std::move(path), ""};
    }
    [[nodiscard]] static NxSaveStatus ERROR(std::string message) {
        return {Kind::ERROR, "", "", std::move(message)};
    }

    friend bool operator==(const NxSaveStatus&, const NxSaveStatus&) = default;

    Kind kind = Kind::EMPTY;
    std::string name;     ///< BOUND: the validated slot name
    std::string path;     ///< BOUND: the validated folder, empty for the default one
    std::string message;  ///< ERROR: why the last write failed
};

/// A named save slot holding one data object that survives the process in its file.
class NxSave : public INxDestroyable {
public:
    /// Runs of the characters a slot name may not hold.
    [[nodiscard]] static const NxRegex& invalidChars();
    /// Each run of invalid characters becomes one "-".
    [[nodiscard]] static std::string validate(const std::string& name);
    [[nodiscard]] static std::string validateAndWarn(const std::string& name, const std::string& fieldLabel);

    NxSave() = default;

    /// False, leaving the slot EMPTY, when the file cannot be opened (empty name, climbing path).
    bool bind(const std::string& name, const std::string& path = "");
    /// True when the slot is still bound afterwards. A slot in ERROR stays there and writes nothing.
    bool flush(int32_t minFileSize = 0);
    /// Empties the data and deletes the file; false unless bound.
    bool erase();
    /// Unbinds without writing; the file stays open and is still written at exit.
    void destroy() override;

    [[nodiscard]] bool isEmpty() const { return !data || data->empty(); }
    [[nodiscard]] bool checkStatus() const { return status.kind == NxSaveStatus::Kind::BOUND; }

    /// Copies the source's fields into `data` (every one with `overwriteData`, else only missing
    /// ones), then flushes. False on an unbound slot.
    bool mergeData(const std::shared_ptr<NxSaveObject>& sourceData, bool overwriteData = false,
                   int32_t minFileSize = 0);
    /// Copies another slot's data into this one, erasing the other slot with `eraseSave`.
    bool mergeDataFrom(const std::string& name, const std::string& path = "", bool overwriteData = false,
                       bool eraseSave = true, int32_t minFileSize = 0);

    std::shared_ptr<NxSaveObject> data;
    NxSaveStatus status;

private:
    std::shared_ptr<NxSharedObject> _sharedObject;
};

}  // namespace nova
