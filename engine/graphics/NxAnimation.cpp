/*
 * Plays a list of sprite frame indices for its parent controller. play sets the direction and
 * start position, update spends elapsed time in frame durations, and set_curFrame turns each
 * position into a shown entry, finishing a non-looping run at its end. The shared pointer from
 * weak_from_this keeps this animation alive while callbacks run.
 */
#include "engine/graphics/NxAnimation.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/NxG.hpp"
#include "engine/foundation/NxRandom.hpp"
#include "engine/graphics/NxAnimationController.hpp"

namespace nova {

NxAnimation::NxAnimation(NxAnimationController* Parent, std::string Name, std::vector<int32_t> Frames,
                         double FrameRate, bool Looped, bool FlipX, bool FlipY)
    : NxBaseAnimation(Parent, std::move(Name)), looped(Looped), flipX(FlipX), flipY(FlipY), frames(std::move(Frames)) {
    set_frameRate(FrameRate);
}

double NxAnimation::set_frameRate(double Value) {
    frameRate = Value;
    // A rate of 0 or below gives a duration of 0, which update treats as never advancing; 20 fps
    // gives 0.05 s.
    frameDuration = Value > 0 ? 1.0 / Value : 0;
    return Value;
}

int32_t NxAnimation::entryAt(int32_t position) const {
    // An out-of-range position shows entry 0 rather than reading past the list.
    if (position < 0 || static_cast<size_t>(position) >= frames.size()) return 0;
    return frames[static_cast<size_t>(position)];
}

int32_t NxAnimation::randomPosition() const {
    const auto last = static_cast<int32_t>(frames.size()) - 1;
    if (last <= 0) return 0;
    // Without a global random source, the first position is used.
    return NxG::random ? NxG::random->int_(0, last) : 0;
}

void NxAnimation::reportFinish() {
    if (finished && parent && parent->finishCallback) parent->finishCallback(name);
}

double NxAnimation::getCurrentFrameDuration() const {
    // A sprite frame's own duration wins: a frame of 0.2 s holds for 0.2 s even at 30 fps.
    const double own = parent ? parent->getFrameDuration(entryAt(curFrame)) : 0;
    return own > 0 ? own : frameDuration;
}

int32_t NxAnimation::set_curFrame(int32_t Frame) {
    // A callback below may drop the last owner of this animation.
    const auto keep = weak_from_this().lock();
    const auto last = static_cast<int32_t>(frames.size()) - 1;
    // Reversed positions count from the end. The 64-bit difference keeps last - Frame from
    // overflowing for extreme Frame values.
    const int64_t position = reversed ? int64_t{last} - Frame : Frame;
    if (position < 0) {
        curFrame = randomPosition();
    } else if (!looped && position > last) {
        finished = true;
        // Example: 4 frames, not looped, forward, Frame 4 gives finished with curFrame 3.
        curFrame = reversed ? 0 : std::max(last, 0);
    } else {
        curFrame = Frame;
    }
    set_curIndex(entryAt(curFrame));
    reportFinish();
    return Frame;
}

void NxAnimation::play(bool Force, bool Reversed, int32_t Frame) {
    const auto keep = weak_from_this().lock();
    paused = false;
    if (!Force && !finished && Reversed == reversed) return;
    reversed = Reversed;
    _frameTimer = 0;
    // A zero duration would never be used up by update, so the animation counts as finished at
    // once.
    finished = frameDuration == 0;
    const auto last = static_cast<int32_t>(frames.size()) - 1;
    int32_t position = 0;
    if (Frame < 0) {
        position = randomPosition();
    } else {
        position = std::max(0, std::min(Frame, last));
        // Mirrors the position: with 5 frames, Frame 1 reversed starts at position 3.
        if (Reversed) position = std::max(0, last - position);
    }
    set_curFrame(position);
    reportFinish();
}

void NxAnimation::restart() { play(true, reversed, 0); }

void NxAnimation::stop() {
    finished = true;
    paused = true;
}

void NxAnimation::update(double elapsed) {
    const auto keep = weak_from_this().lock();
    double duration = getCurrentFrameDuration();
    if (duration == 0 || finished || paused) return;
    // An endless step would never use up the timer.
    if (!std::isfinite(elapsed)) return;
    _frameTimer += elapsed;
    const auto last = static_cast<int32_t>(frames.size()) - 1;
    // `parent` empties when a callback destroys this animation: nothing is left to advance.
    while (_frameTimer > duration && !finished && parent) {
        // Example: duration 0.1 and timer 0.25 advance two frames and keep 0.05; a timer of
        // exactly 0.1 does not advance.
        _frameTimer -= duration;
        int32_t next = 0;
        if (reversed) {
            // Reversed looping jumps from loopPoint to the last position; otherwise it steps one
            // back.
            next = looped && curFrame == loopPoint ? last : curFrame - 1;
        } else {
            // Example: 4 frames and loopPoint 1 play positions 0, 1, 2, 3, 1, 2, 3 and so on.
            next = looped && curFrame == last ? loopPoint : curFrame + 1;
        }
        set_curFrame(next);
        if (finished) break;
        duration = getCurrentFrameDuration();
        // A duration of 0 would never use up the timer.
        if (duration <= 0) break;
    }
}

void NxAnimation::destroy() {
    // Empties the frames so that later calls of entryAt show entry 0 and randomPosition gives 0.
    frames.clear();
    name.clear();
    NxBaseAnimation::destroy();
}

}  // namespace nova
