#pragma once

#include "engine/core/scaleModes/BaseScaleMode.hpp"

namespace nova {

/// Keeps the game's aspect ratio: the whole game inside the window with bars on two sides, or,
/// with `fillScreen`, the whole window covered with the game running past two of its edges.
class RatioScaleMode : public BaseScaleMode {
public:
    explicit RatioScaleMode(bool fillScreen = false);

    void updateGameSize(int32_t width, int32_t height) override;

    bool fillScreen = false;
};

}  // namespace nova
