#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/INxDestroyable.hpp"

namespace nova {

enum class NxSaveStatus { EMPTY, BOUND, ERROR };

/// A named save slot holding one data object.
class NxSave : public INxDestroyable {
public:
    /// A valid slot name made from any text.
    [[nodiscard]] static std::string validate(const std::string& name) { return name; }

    bool bind(const std::string& name, const std::string& path = "") {
        (void)name, (void)path;
        return false;
    }
    [[nodiscard]] bool isEmpty() const { return true; }
    [[nodiscard]] bool checkStatus() const { return status == NxSaveStatus::BOUND; }
    bool mergeDataFrom(const std::string& name, const std::string& path = "", bool overwriteData = false,
                       bool eraseSave = true, int32_t minFileSize = 0) {
        (void)name, (void)path, (void)overwriteData, (void)eraseSave, (void)minFileSize;
        return false;
    }
    void destroy() override {}

    NxSaveStatus status = NxSaveStatus::EMPTY;
};

}  // namespace nova
