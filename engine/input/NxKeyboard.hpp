#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/input/NxKeyList.hpp"
#include "engine/input/NxKeyManager.hpp"

namespace nova {

/// The engine's key manager: one input for every named key, with the codes some platforms report
/// for a set of keys corrected to the keys they stand for.
class NxKeyboard : public NxKeyManager<NxKeyList> {
public:
    NxKeyboard();

    /// The corrected code of a listed (character code, key code) pair, else the event's key code.
    [[nodiscard]] int32_t resolveKeyCode(const aster::KeyboardEvent& event) const override;

    /// "<charCode>_<keyCode>" to the key it stands for; NONE for a pair that is no key.
    std::unordered_map<std::string, int32_t> _nativeCorrection;
};

}  // namespace nova
