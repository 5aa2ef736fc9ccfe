#pragma once

#include "platform/display/Sprite.hpp"

namespace nova {

/// The overlay shown while the window is unfocused and the game pauses itself: a half-black veil
/// over the whole stage, a white play triangle in its middle and a faint engine logo in the
/// top-left corner. Made hidden; the game object shows and hides it.
class NxFocusLostScreen : public aster::Sprite {
public:
    NxFocusLostScreen();

    /// Redraws the veil and the triangle for the stage's size, at the stage's top-left corner.
    void draw();
};

}  // namespace nova
