#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/NxBasic.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/NxTypedGroup.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/motion/NxEffectSprite.hpp"
#include "engine/ui/NxClickArea.hpp"

namespace game {

/// A picture that bobs up and down by 10 px, a caption 10 px above it and an invisible click
/// region around both (10 px to spare each side, 50 above, 40 below). While a pointer is over the
/// region, or a press on it is held, the picture has a 5 px white outline. Only the picture moves.
class MainMenuButton : public nova::NxTypedGroup<nova::NxBasic> {
public:
    static constexpr const char* FONT = "assets/fonts/PermanentMarker.ttf";
    /// Radians of bobbing phase per second.
    static constexpr double WOBBLE_SPEED = 2.5;
    /// How far the picture moves above and below its resting place.
    static constexpr double WOBBLE_HEIGHT = 10;

    /// `graphic` is the picture's asset path; `callback` runs on a click on the region.
    [[nodiscard]] static std::shared_ptr<MainMenuButton> create(const std::string& graphic, const std::string& label,
                                                                double x, double y, std::function<void()> callback);

    /// Members first, then the bobbing and the outline's switch.
    void update(double elapsed) override;
    /// The members, then the picture, which is no member.
    void destroy() override;

    /// A polynomial sine of `a` radians: 0 at 0, 1 at pi/2, -1 at 3pi/2, good to about 0.1%.
    [[nodiscard]] static double fastSin(double a);

    std::shared_ptr<nova::NxClickArea> region;
    std::shared_ptr<nova::NxText> label;
    /// Starts at a random value from 0 to pi, so the menu's buttons bob out of step.
    double wobblePhase = 0;
    /// The picture's resting y.
    double spriteY = 0;
    /// The picture; not a member, shown through `focusEffect`.
    std::shared_ptr<nova::NxSprite> sprite;
    std::shared_ptr<nova::NxEffectSprite> focusEffect;

protected:
    MainMenuButton() = default;
    void initMainMenuButton(const std::string& graphic, const std::string& labelText, double x, double y,
                            std::function<void()> callback);
};

}  // namespace game
