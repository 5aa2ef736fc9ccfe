#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "engine/core/NxTypedSpriteGroup.hpp"

namespace nova {
class NxTween;
}

namespace game {

/// One grave's occupant: hidden behind the grave front until shown, it rises by its own
/// height, holds, sinks back, and decides for itself whether a click strikes it. A title
/// character that sinks unstruck reports a miss; a `zidi` never does.
class Target : public nova::NxTypedSpriteGroup<nova::NxSprite> {
public:
    using HitCallback = std::function<void(bool isTibbo)>;
    using MissCallback = std::function<void(double X, double Y)>;

    static constexpr const char* ZIDI = "assets/images/zidi.png";
    static constexpr const char* HIT_TIBBO = "assets/images/spr_tib_h.png";
    static constexpr const char* HIT_TIBBO_PLUSH = "assets/images/spr_tib_h2.png";
    /// Rise and sink each take this long.
    static constexpr double MOVE_SECONDS = 0.3;

    /// Percent chance that a title character is the plush; the stage raises it between stages.
    inline static double PLUSH_CHANCE = 0.1;
    /// A plush has been shown during the current stage.
    inline static bool PLUSH_SHOWN = false;
    /// Index 5 is the plush.
    inline static const std::array<const char*, 6> TIBBO_ASSETS = {
        "assets/images/spr_tib_1.png", "assets/images/spr_tib_2.png", "assets/images/spr_tib_3.png",
        "assets/images/spr_tib_4.png", "assets/images/spr_tib_5.png", "assets/images/spr_tib_6.png"};

    /// X, Y: the resting top-left, behind the grave front.
    [[nodiscard]] static std::shared_ptr<Target> create(double X, double Y, HitCallback hitCallback,
                                                        MissCallback missCallback);

    /// Shows a title character (possibly the plush) or a `zidi` for `hold` seconds after the
    /// rise begins. Only for a target that is not showing.
    void show(double hold, bool isTibbo);
    /// Counting its hold or anywhere above its resting place.
    [[nodiscard]] bool isShowing() const;
    void killAll();
    /// The hold countdown, then the strike test.
    void update(double elapsed) override;
    /// The sink has ended: an unstruck title character is a miss at its top centre.
    void onHidden(nova::NxTween& tween);

    std::shared_ptr<nova::NxSprite> zidi;
    std::vector<std::shared_ptr<nova::NxSprite>> tibbo;
    std::shared_ptr<nova::NxSprite> hitTibbo;
    std::shared_ptr<nova::NxSprite> hitTibboPlush;
    bool isTibbo = true;
    /// Kept from the last title character while a `zidi` shows.
    bool isPlush = true;
    /// Seconds before the sink starts; 0 or less when not counting.
    double holdTimer = 0;
    double startY = 0;
    bool hit = false;
    HitCallback hitCallback;
    MissCallback missCallback;

protected:
    Target() = default;
    void initTarget(double X, double Y, HitCallback onHit, MissCallback onMiss);

private:
    [[nodiscard]] std::shared_ptr<nova::NxSprite> addPicture(const char* path);
    /// Whether the point strikes the part of the target standing above its resting top line.
    [[nodiscard]] bool strikes(const nova::NxPoint& point) const;
};

}  // namespace game
