#pragma once

#include "engine/input/NxInputState.hpp"

namespace nova {

/// Answers whether any key, or no key, of a key manager is in one input state. Keeps nothing but
/// the state and the manager; every answer is asked of the manager afresh.
template <class TManager>
class NxBaseKeyList {
public:
    NxBaseKeyList(NxInputState status, TManager* keyManager) : status(status), keyManager(keyManager) {}
    virtual ~NxBaseKeyList() = default;

    /// True when at least one key is in `status`.
    [[nodiscard]] bool get_ANY() const {
        for (const auto& input : keyManager->_keyListArray) {
            if (input && keyManager->checkStatusUnsafe(input->ID, status)) return true;
        }
        return false;
    }

    /// True when no key is in `status`.
    [[nodiscard]] bool get_NONE() const {
        for (const auto& input : keyManager->_keyListArray) {
            if (input && keyManager->checkStatusUnsafe(input->ID, status)) return false;
        }
        return true;
    }

    NxInputState status;
    /// Not owned: the manager owns its lists.
    TManager* keyManager;
};

}  // namespace nova
