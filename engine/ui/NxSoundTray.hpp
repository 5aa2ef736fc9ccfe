#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"

namespace aster {
class Bitmap;
}

namespace nova {

/// The volume overlay that drops in at the top centre when the volume or mute changes: a
/// half-black box with ten volume bars and a caption. It beeps, stays a second, slides up out of
/// view and then saves "mute" and "volume" in the engine's default save slot. The game object
/// makes it, updates it while `active` and re-centres it on resize.
class NxSoundTray : public aster::Sprite {
public:
    NxSoundTray();

    /// Shows the tray for a second with the current volume, with the up or down sound unless silent.
    virtual void show(bool up = false);
    /// Called once per frame with the frame's length in milliseconds.
    virtual void update(double ms);
    /// Re-applies the scale and centres the tray on the stage although the game object is offset.
    virtual void screenCenter();

    /// The game object updates the tray only while this is set.
    bool active = false;
    /// Seconds left before the slide starts.
    double _timer = 0;
    /// Left to right.
    std::vector<std::shared_ptr<aster::Bitmap>> _bars;
    /// In tray units; the tray is drawn at `_defaultScale`.
    int32_t _width = 80;
    double _defaultScale = 2.0;
    std::string volumeUpSound = "nova/sounds/beep";
    std::string volumeDownSound = "nova/sounds/beep";
    bool silent = false;
};

}  // namespace nova
