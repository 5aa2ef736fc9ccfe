#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/INxDestroyable.hpp"

namespace nova {

class NxAnimation;
class NxPrerotatedAnimation;
class NxSprite;

/// The named animations of one sprite. It plays one at a time and turns the animation's current
/// entry into the sprite's frame through `set_frameIndex`, calling `callback` on every change.
/// The sprite owns it, steps it from its update, and destroys it with itself.
class NxAnimationController : public INxDestroyable, public std::enable_shared_from_this<NxAnimationController> {
public:
    /// Called after every change of the frame: the current animation's name (none without
    /// one), its position (the frame index without one), and the frame index.
    using FrameCallback = std::function<void(const std::optional<std::string>& name, int32_t frameNumber,
                                             int32_t frameIndex)>;
    using FinishCallback = std::function<void(const std::string& name)>;

    explicit NxAnimationController(NxSprite* Sprite);
    ~NxAnimationController() override = default;

    /// Stores an animation under Name (replacing one of that name) with the frame indices that
    /// the sprite has; indices outside its frames, negative ones included, are dropped. Nothing
    /// is added when no index is left or the sprite has no frames.
    void add(const std::string& Name, const std::vector<int32_t>& Frames, double FrameRate = 30.0, bool Looped = true,
             bool FlipX = false, bool FlipY = false);
    /// Plays the animation stored under AnimName (see `NxAnimation::play`), stopping the one
    /// playing before. A name never added changes nothing; no name stops and forgets the
    /// current animation.
    void play(const std::optional<std::string>& AnimName, bool Force = false, bool Reversed = false,
              int32_t Frame = 0);
    /// Steps the current animation, or without one turns the prerotated frames to the
    /// sprite's angle.
    void update(double elapsed);
    /// Shows the sprite's frame at Frame modulo the frame count (a negative index shows the
    /// first frame) and calls `callback`. Nothing happens while the sprite has no frames.
    int32_t set_frameIndex(int32_t Frame);
    /// The `duration` of the sprite's frame at the index; 0 when there is no such frame.
    [[nodiscard]] double getFrameDuration(int32_t index) const;
    void clearAnimations();
    void clearPrerotated();
    void destroyAnimations();
    /// Keeps `finishCallback`.
    void destroy() override;

    /// Written through `set_frameIndex`.
    int32_t frameIndex = -1;
    FrameCallback callback;
    FinishCallback finishCallback;
    /// The owner; not owned, empty after `destroy`.
    NxSprite* _sprite = nullptr;
    /// Side by side: every update of every sprite reads both.
    std::shared_ptr<NxAnimation> _curAnim;
    std::shared_ptr<NxPrerotatedAnimation> _prerotated;
    std::map<std::string, std::shared_ptr<NxAnimation>> _animations;
};

}  // namespace nova
