/*
 * Holds one sprite's animations by name, switches the current one on play, and steps it or the
 * prerotated frames on each update. It also turns frame indices into the sprite's frames and
 * answers frame durations for the animations. Several methods pin the controller through
 * weak_from_this, because callbacks they trigger may destroy the sprite that owns it.
 */
#include "engine/graphics/NxAnimationController.hpp"

#include <utility>

#include "engine/core/NxSprite.hpp"
#include "engine/graphics/NxAnimation.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxFramesCollection.hpp"
#include "engine/graphics/NxPrerotatedAnimation.hpp"

namespace nova {

NxAnimationController::NxAnimationController(NxSprite* Sprite) : _sprite(Sprite) {}

void NxAnimationController::add(const std::string& Name, const std::vector<int32_t>& Frames, double FrameRate,
                                bool Looped, bool FlipX, bool FlipY) {
    if (!_sprite || _sprite->numFrames == 0) return;
    std::vector<int32_t> kept;
    kept.reserve(Frames.size());
    // A negative index has no frame to show or to time, so it goes like one past the end.
    for (const int32_t index : Frames) {
        // Example: a sprite with 4 frames and Frames {-1, 0, 3, 4} keeps {0, 3}.
        if (index >= 0 && index < _sprite->numFrames) kept.push_back(index);
    }
    if (kept.empty()) return;
    _animations[Name] = std::make_shared<NxAnimation>(this, Name, std::move(kept), FrameRate, Looped, FlipX, FlipY);
}

void NxAnimationController::play(const std::optional<std::string>& AnimName, bool Force, bool Reversed,
                                 int32_t Frame) {
    // A callback below may destroy the sprite and with it this controller.
    const auto keep = weak_from_this().lock();
    if (!AnimName) {
        if (_curAnim) _curAnim->stop();
        _curAnim = nullptr;
        return;
    }
    const auto found = _animations.find(*AnimName);
    if (found == _animations.end()) return;
    // A local copy keeps the animation alive through play even if a callback changes the map.
    const auto next = found->second;

    bool oldFlipX = false;
    bool oldFlipY = false;
    // Only a switch to another name stops the previous animation; replaying the current name lets
    // its play choose between restarting and resuming.
    if (_curAnim && _curAnim->name != *AnimName) {
        oldFlipX = _curAnim->flipX;
        oldFlipY = _curAnim->flipY;
        _curAnim->stop();
    }
    _curAnim = next;
    next->play(Force, Reversed, Frame);
    // The old flip values stay false unless the animation changed, so a flipped animation played
    // with none before also marks the sprite dirty.
    if (_sprite && (oldFlipX != next->flipX || oldFlipY != next->flipY)) _sprite->dirty = true;
}

void NxAnimationController::update(double elapsed) {
    // Most sprites play nothing: no need to pin the controller.
    if (!_curAnim && !(_prerotated && _sprite)) return;
    const auto keep = weak_from_this().lock();
    if (_curAnim) {
        // The local copy keeps the animation alive if its update leads to _curAnim being cleared.
        const auto current = _curAnim;
        current->update(elapsed);
    } else if (_prerotated && _sprite) {
        const auto prerotated = _prerotated;
        prerotated->set_angle(_sprite->angle);
    }
}

int32_t NxAnimationController::set_frameIndex(int32_t Frame) {
    const auto keep = weak_from_this().lock();
    if (!_sprite || !_sprite->frames || _sprite->numFrames <= 0) return frameIndex;
    // The remainder keeps the sign: with 8 frames, 10 gives 2, while -3 stays -3, falls outside
    // the list and passes nullptr to set_frame.
    Frame = Frame % _sprite->numFrames;
    const auto& list = _sprite->frames->frames;
    const bool inside = Frame >= 0 && static_cast<size_t>(Frame) < list.size();
    _sprite->set_frame(inside ? list[static_cast<size_t>(Frame)] : nullptr);
    frameIndex = Frame;
    if (callback) {
        const auto current = _curAnim;
        // Without a current animation, the frame index is reported as the position too.
        callback(current ? std::optional<std::string>(current->name) : std::nullopt,
                 current ? current->curFrame : Frame, Frame);
    }
    return frameIndex;
}

double NxAnimationController::getFrameDuration(int32_t index) const {
    if (!_sprite || !_sprite->frames || index < 0) return 0;
    const auto& list = _sprite->frames->frames;
    // A null entry counts as having no duration, so the animation falls back to its frame rate.
    if (static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) return 0;
    return list[static_cast<size_t>(index)]->duration;
}

void NxAnimationController::clearAnimations() {
    // Swapped out first: an animation's destroy must not find itself still listed.
    auto old = std::exchange(_animations, {});
    for (auto& [name, anim] : old) {
        if (anim) anim->destroy();
    }
    // The current animation was destroyed with the others, so it is forgotten.
    _curAnim = nullptr;
}

void NxAnimationController::clearPrerotated() {
    if (_prerotated) _prerotated->destroy();
    _prerotated = nullptr;
}

void NxAnimationController::destroyAnimations() {
    clearAnimations();
    clearPrerotated();
}

void NxAnimationController::destroy() {
    destroyAnimations();
    callback = nullptr;
    // With no sprite, add, set_frameIndex and getFrameDuration do nothing afterwards.
    _sprite = nullptr;
}

}  // namespace nova
