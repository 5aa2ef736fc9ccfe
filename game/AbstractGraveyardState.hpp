#pragma once

#include <memory>

#include "engine/core/NxState.hpp"

namespace game {

class ToggleButton;

/// Every screen of the game: the graveyard background and, at (20, 20), the sound toggle,
/// whose setting ("mute" in the save slot) every screen restores when it is created.
/// Subclasses call `create` first in their own `create`, and `update` in their own `update`.
class AbstractGraveyardState : public nova::NxState {
public:
    static constexpr const char* BACKGROUND = "assets/images/bg.jpg";
    static constexpr const char* SOUND_ON = "assets/images/vol-on.png";
    static constexpr const char* SOUND_OFF = "assets/images/vol-off.png";

    void create() override;
    /// The base update; then, when the global mute changed elsewhere (the engine's mute key),
    /// the toggle shows it and the slot keeps it, as if the toggle had been clicked.
    void update(double elapsed) override;
    /// The toggle's report; `checked` true means sound on. Sets the global mute and writes it
    /// to the slot at once.
    virtual void onToggleSound(bool checked);

    std::shared_ptr<ToggleButton> soundToggle;
};

}  // namespace game
