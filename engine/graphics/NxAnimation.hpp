#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/NxBaseAnimation.hpp"

namespace nova {

/// A named sequence of sprite frame indices played at a frame rate, forwards or reversed, once
/// or looping from `loopPoint`. It advances only through `update`, which the controller calls
/// once a step; a sprite frame with a `duration` of its own holds that long instead.
class NxAnimation : public NxBaseAnimation {
public:
    NxAnimation(NxAnimationController* Parent, std::string Name, std::vector<int32_t> Frames, double FrameRate = 0,
                bool Looped = true, bool FlipX = false, bool FlipY = false);

    /// Starts (or goes on): without Force a running animation in the same direction only stops
    /// being paused. Frame is a position in `frames` (mirrored when Reversed; the last when past
    /// the end; a random one when negative). A frame rate of 0 finishes at once.
    void play(bool Force = false, bool Reversed = false, int32_t Frame = 0);
    void restart();
    /// Finished and paused where it is.
    void stop();
    /// Moves on by whole frame durations, strictly exceeded, keeping the remainder.
    void update(double elapsed);
    /// The current sprite frame's own duration when above 0, else `frameDuration`.
    [[nodiscard]] double getCurrentFrameDuration() const;
    /// Shows position Frame: past the end of a non-looping animation it finishes on its last
    /// position (the first when reversed); before the start a random position is taken.
    int32_t set_curFrame(int32_t Frame);
    double set_frameRate(double Value);
    void destroy() override;

    /// Written through `set_frameRate`.
    double frameRate = 0;
    /// Written through `set_curFrame`.
    int32_t curFrame = 0;
    double frameDuration = 0;
    bool finished = true;
    bool paused = true;
    bool looped = true;
    int32_t loopPoint = 0;
    bool reversed = false;
    bool flipX = false;
    bool flipY = false;
    std::vector<int32_t> frames;
    double _frameTimer = 0;

private:
    void reportFinish();
    [[nodiscard]] int32_t entryAt(int32_t position) const;
    [[nodiscard]] int32_t randomPosition() const;
};

}  // namespace nova
