#pragma once

#include "platform/display/Sprite.hpp"

namespace nova {

/// The overlay shown while the window is unfocused and the game pauses itself.
class NxFocusLostScreen : public aster::Sprite {
public:
    NxFocusLostScreen() { visible = false; }

    /// Redraws the overlay to the stage's size.
    virtual void draw() {}
};

}  // namespace nova
