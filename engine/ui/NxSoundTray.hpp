#pragma once

#include "platform/display/Sprite.hpp"

namespace nova {

/// The volume overlay that slides in when the volume changes.
class NxSoundTray : public aster::Sprite {
public:
    /// Called once per frame with the frame's length in milliseconds.
    virtual void update(double ms) { (void)ms; }
    /// Re-centres the tray horizontally for the stage's width.
    virtual void screenCenter() {}
    /// Shows the tray for a second with the current volume, with its sound unless silent.
    virtual void show(bool up = false) { (void)up; }

    /// The game object updates the tray only while this is set.
    bool active = false;
};

}  // namespace nova
