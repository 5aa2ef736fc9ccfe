/*
 * Builds the shared screen of the graveyard states: a background and a sound toggle whose checked
 * state means sound on. `create` restores the mute flag from the save data before the toggle is
 * set, and `onToggleSound` writes any change back and flushes it at once. `update` corrects the
 * toggle whenever the sound front end's mute flag is changed by something else.
 */
#include "game/AbstractGraveyardState.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/frontEnds/SoundFrontEnd.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/foundation/NxSaveObject.hpp"
#include "engine/foundation/NxSaveValue.hpp"
#include "game/Main.hpp"
#include "game/ui/ToggleButton.hpp"

namespace game {

namespace {
constexpr double kTogglePosition = 20;

// A stored "mute" read as an integer: true is 1, a number is cut towards zero, and anything
// else (text, containers) counts as 0, sound on.
[[nodiscard]] bool mutedBy(const nova::NxSaveValue& value) {
    // For example, 0.7 truncates to 0 and means sound on, while -1.5 truncates to -1 and means
    // muted; NaN counts as sound on.
    switch (value.kind()) {
        case nova::NxSaveValue::Kind::Bool: return value.asBool();
        case nova::NxSaveValue::Kind::Int: return value.asInt() != 0;
        case nova::NxSaveValue::Kind::Float: {
            const double number = value.asFloat();
            return !std::isnan(number) && std::trunc(number) != 0;
        }
        default: return false;
    }
}
}  // namespace

void AbstractGraveyardState::create() {
    NxState::create();

    const auto stored = Main::saveData()->get("mute");
    // A missing value leaves the sound on.
    nova::NxG::sound->muted = !stored.isNull() && mutedBy(stored);

    add(nova::NxSprite::create(0, 0, std::string(BACKGROUND)));
    const auto soundOn = nova::NxSprite::create(0, 0, std::string(SOUND_ON));
    const auto soundOff = nova::NxSprite::create(0, 0, std::string(SOUND_OFF));
    // Weak: the state owns the toggle, whose callback would otherwise own the state.
    const std::weak_ptr<nova::NxBasic> self = weak_from_this();
    const auto toggle = ToggleButton::create(soundOn, soundOff, [self](bool checked) {
        if (const auto state = self.lock()) static_cast<AbstractGraveyardState*>(state.get())->onToggleSound(checked);
    });
    toggle->setPosition(kTogglePosition, kTogglePosition);
    // The toggle shows the restored state: checked when not muted.
    toggle->set_checked(!nova::NxG::sound->muted);
    add(toggle);
    soundToggle = toggle;
}

void AbstractGraveyardState::update(double elapsed) {
    NxState::update(elapsed);
    const bool muted = nova::NxG::sound->muted;
    // A checked toggle equal to the mute flag means they disagree, so the toggle is corrected and
    // the new state saved through the same path as a click.
    if (soundToggle && soundToggle->checked == muted) {
        soundToggle->set_checked(!muted);
        onToggleSound(!muted);
    }
}

void AbstractGraveyardState::onToggleSound(bool checked) {
    const bool mute = !checked;
    nova::NxG::sound->muted = mute;
    // Flushed on every change so that the stored flag matches the sound at once.
    Main::saveData()->set("mute", mute);
    Main::SAVE->flush();
}

}  // namespace game
