/*
 * Combines a main input test with combination and forbidden list tests supplied by subclasses, and
 * compares two multi-inputs. `justPressed` and `pressed` call the subclass's main test, then
 * `passCombosAndForbiddens` with its defaults, which ask for a held combination input and no held
 * forbidden one. `destroy` drops the shared lists, after which both list tests pass.
 */
#include "uikit/widgets/NxBaseMultiInput.hpp"

#include <algorithm>
#include <typeinfo>

namespace nova {

namespace {

/// Every code of `mine` is somewhere in `theirs`.
bool allFound(const NxBaseMultiInput::Inputs& mine, const NxBaseMultiInput::Inputs& theirs) {
    return std::all_of(mine.begin(), mine.end(), [&](int32_t code) {
        return std::find(theirs.begin(), theirs.end(), code) != theirs.end();
    });
}

}  // namespace

bool NxBaseMultiInput::justPressed() const { return checkJustPressed() && passCombosAndForbiddens(); }

bool NxBaseMultiInput::pressed() const { return checkPressed() && passCombosAndForbiddens(); }

bool NxBaseMultiInput::passCombosAndForbiddens(bool CombosValue, bool ForbiddensValue) const {
    const bool combosPass = combos ? checkCombos(CombosValue) : true;
    const bool forbiddensPass = forbiddens ? checkForbiddens(ForbiddensValue) : true;
    return combosPass && forbiddensPass;
}

bool NxBaseMultiInput::equals(const std::shared_ptr<NxBaseMultiInput>& other) const {
    if (!other) return false;
    if (typeid(*other) != typeid(*this)) return false;
    if (other->input != input) return false;
    // Presence must match: one side with a list and the other without is unequal, even when the
    // present list is empty.
    if (!combos != !other->combos) return false;
    if (!forbiddens != !other->forbiddens) return false;
    if (combos && !allFound(*combos, *other->combos)) return false;
    if (forbiddens && !allFound(*forbiddens, *other->forbiddens)) return false;
    return true;
}

void NxBaseMultiInput::destroy() {
    combos = nullptr;
    forbiddens = nullptr;
}

}  // namespace nova
