#pragma once

#include "engine/input/NxBaseKeyList.hpp"
#include "engine/input/NxKey.hpp"
#include "engine/input/NxKeyManager.hpp"

namespace nova {

/// The keyboard's key list: ANY and NONE, plus one getter per named key (`get_SHIFT()`, ...)
/// telling whether that key is in the list's state.
class NxKeyList : public NxBaseKeyList<NxKeyManager<NxKeyList>> {
public:
    NxKeyList(NxInputState status, NxKeyManager<NxKeyList>* keyManager) : NxBaseKeyList(status, keyManager) {}

#define NOVA_KEY_GETTER(name, code) \
    [[nodiscard]] bool get_##name() const { return keyManager->checkStatusUnsafe(NxKey::name, status); }
    NOVA_KEY_TABLE(NOVA_KEY_GETTER)
#undef NOVA_KEY_GETTER
};

extern template class NxKeyManager<NxKeyList>;

}  // namespace nova
