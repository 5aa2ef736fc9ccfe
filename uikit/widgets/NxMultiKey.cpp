/*
 * Answers the multi-input tests from the global keyboard: the main key's just-pressed or pressed
 * state, and whether the held state of the combination or forbidden keys matches the wanted value.
 */
#include "uikit/widgets/NxMultiKey.hpp"

#include "engine/core/NxG.hpp"
#include "engine/input/NxKeyboard.hpp"

namespace nova {

NxMultiKey::NxMultiKey(int32_t Key, std::shared_ptr<Inputs> Combos, std::shared_ptr<Inputs> Forbiddens) {
    input = Key;
    combos = std::move(Combos);
    forbiddens = std::move(Forbiddens);
}

bool NxMultiKey::checkJustPressed() const {
    return NxG::keys && NxG::keys->checkStatus(input, NxInputState::JUST_PRESSED);
}

bool NxMultiKey::checkPressed() const { return NxG::keys && NxG::keys->checkStatus(input, NxInputState::PRESSED); }

bool NxMultiKey::checkCombos(bool value) const {
    const bool held = NxG::keys && NxG::keys->checkKeyArrayState(combos.get(), NxInputState::PRESSED);
    return held == value;
}

bool NxMultiKey::checkForbiddens(bool value) const {
    // Without a keyboard `held` is false, so the forbidden test asked with false passes;
    // `justPressed` and `pressed` still fail through the main key test.
    const bool held = NxG::keys && NxG::keys->checkKeyArrayState(forbiddens.get(), NxInputState::PRESSED);
    return held == value;
}

}  // namespace nova
