#pragma once

#include "engine/core/NxState.hpp"

namespace game {

/// Every screen of the game: the graveyard background and, at (20, 20), the sound toggle,
/// whose setting ("mute" in the save slot) every screen restores when it is created.
/// Subclasses call `create` first in their own `create`.
class AbstractGraveyardState : public nova::NxState {
public:
    static constexpr const char* BACKGROUND = "assets/images/bg.jpg";
    static constexpr const char* SOUND_ON = "assets/images/vol-on.png";
    static constexpr const char* SOUND_OFF = "assets/images/vol-off.png";

    void create() override;
    /// The toggle's report; `checked` true means sound on. Sets the global mute and writes it
    /// to the slot at once.
    virtual void onToggleSound(bool checked);
};

}  // namespace game
