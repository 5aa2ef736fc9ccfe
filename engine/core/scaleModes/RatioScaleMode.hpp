#pragma once

#include "engine/core/scaleModes/BaseScaleMode.hpp"

namespace nova {

/// Keeps the game's aspect ratio: the whole game inside the window, or the window filled.
class RatioScaleMode : public BaseScaleMode {
public:
    explicit RatioScaleMode(bool fillScreen = false) : fillScreen(fillScreen) {}

    bool fillScreen;
};

}  // namespace nova
