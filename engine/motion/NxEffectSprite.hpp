#pragma once

#include <memory>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "engine/motion/INxEffect.hpp"

namespace nova {

/// Shows another sprite's current frame image through a chain of effects. Each draw copies the
/// target's frame, passes it through every active effect in order and draws the result shifted
/// by the sum of their offsets, so an effect that grows the image stays centred on the picture.
/// Only the target's frame image is used, never its position or drawing settings; the target
/// need not be in any group and is not owned. The effects are owned.
class NxEffectSprite : public NxSprite {
public:
    [[nodiscard]] static std::shared_ptr<NxEffectSprite> create(
        const std::shared_ptr<NxSprite>& Target, std::vector<std::shared_ptr<INxEffect>> Effects = {});

    /// Destroys the effects, returns the offset point, lets go of the target, then the sprite.
    void destroy() override;
    /// Advances a many-framed target's animation and the active effects, then the sprite itself.
    void update(double elapsed) override;
    /// Refreshes the picture from the target through the chain, then draws it.
    void draw() override;
    /// The sprite's screen position plus the effects' offset of the last draw.
    std::shared_ptr<NxPoint> getScreenPosition(std::shared_ptr<NxPoint> point = nullptr,
                                               const std::shared_ptr<NxCamera>& camera = nullptr) override;

    /// False: the plain copy of the target's frame, unshifted.
    bool effectsEnabled = true;
    std::shared_ptr<NxSprite> target;
    bool updateTargetAnimation = true;
    /// Applied in order; elements are never empty.
    std::vector<std::shared_ptr<INxEffect>> effects;
    /// The sum of the applied effects' offsets at the last draw.
    std::shared_ptr<NxPoint> _effectOffset;

protected:
    NxEffectSprite() = default;

private:
    /// The last bitmap this sprite gave itself; the only one it may dispose.
    std::weak_ptr<aster::BitmapData> _madeBitmap;
};

}  // namespace nova
