/*
 * One grave's occupant, a sprite group holding one picture per look, all created dead. show
 * revives one picture and tweens the group up by its height. update counts the hold down and then
 * tweens it back to startY. On completion of that sink, onHidden may report a miss. While it is
 * showing and not yet hit, each new click is tested against it, and a strike reports to the stage
 * and ends the hold. The plush chance and the shown flag are statics shared by every target.
 */
#include "game/stage/Target.hpp"

#include <string>
#include <utility>

#include "engine/core/NxG.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/foundation/NxRandom.hpp"
#include "engine/motion/NxEase.hpp"
#include "engine/motion/NxTween.hpp"
#include "engine/motion/TweenOptions.hpp"
#include "game/ui/InteractionUtils.hpp"

namespace game {

namespace {
// Almost no hold is left, so the next update ends it and the target sinks at once.
constexpr double kHoldAfterStrike = 0.001;
constexpr std::size_t kPlushIndex = 5;
// The same value PLUSH_CHANCE starts with.
constexpr double kInitialPlushChance = 0.1;
}  // namespace

std::shared_ptr<Target> Target::create(double X, double Y, HitCallback hitCallback, MissCallback missCallback) {
    std::shared_ptr<Target> target(new Target());
    target->initTarget(X, Y, std::move(hitCallback), std::move(missCallback));
    return target;
}

void Target::initTarget(double X, double Y, HitCallback onHit, MissCallback onMiss) {
    initSpriteGroup(X, Y, 0);
    hitCallback = std::move(onHit);
    missCallback = std::move(onMiss);
    startY = Y;
    // Adding order is drawing order; tibbo indices follow TIBBO_ASSETS, so index 5 is the plush.
    zidi = addPicture(ZIDI);
    for (const char* path : TIBBO_ASSETS) tibbo.push_back(addPicture(path));
    hitTibbo = addPicture(HIT_TIBBO);
    hitTibboPlush = addPicture(HIT_TIBBO_PLUSH);
}

std::shared_ptr<nova::NxSprite> Target::addPicture(const char* path) {
    auto picture = nova::NxSprite::create(0, 0, std::string(path));
    // Dead until show revives it, so a fresh target shows nothing.
    picture->kill();
    add(picture);
    return picture;
}

void Target::killAll() {
    zidi->kill();
    for (const auto& picture : tibbo) picture->kill();
    hitTibbo->kill();
    hitTibboPlush->kill();
}

// Still true during the sink after the hold has ended, so a sinking target can be struck and
// cannot take a new cue.
bool Target::isShowing() const { return holdTimer > 0 || startY > y; }

void Target::show(double hold, bool showTibbo) {
    killAll();
    hit = false;
    if (showTibbo) {
        // PLUSH_CHANCE is a percentage. At 0.1, a roll below 0.1 out of 100 gives the plush; after
        // one plush-less stage the threshold is 0.4.
        const double chance = nova::NxG::random->float_(0, 100);
        isPlush = PLUSH_CHANCE > chance;
        const auto index = isPlush ? kPlushIndex : static_cast<std::size_t>(nova::NxG::random->int_(0, 4));
        tibbo[index]->revive();
        if (isPlush) {
            // A plush brings the chance back to its starting value and tells the stage one was
            // seen.
            PLUSH_CHANCE = kInitialPlushChance;
            PLUSH_SHOWN = true;
        }
    } else {
        zidi->revive();
    }
    isTibbo = showTibbo;
    // The hold counts from the start of the rise. A hold of 1.0 gives a 1.3 s timer, so the
    // character stands at the top for 1.0 s.
    holdTimer = hold + MOVE_SECONDS;
    auto rise = std::make_shared<nova::TweenOptions>();
    rise->ease = nova::NxEase::sineIn;
    // It rises by the group's height, so it ends with its bottom at its resting top line.
    nova::NxTween::tween(shared_from_this(), {{"y", startY - get_height()}}, MOVE_SECONDS, rise);
}

void Target::update(double elapsed) {
    NxTypedSpriteGroup::update(elapsed);

    if (holdTimer > 0) {
        holdTimer -= elapsed;
        // Fires once: after this the timer is at 0 or below and is no longer counted.
        if (holdTimer <= 0) {
            auto sink = std::make_shared<nova::TweenOptions>();
            sink->ease = nova::NxEase::sineOut;
            // Weak: the tween manager outlives the state that owns the target.
            const std::weak_ptr<Target> self = std::static_pointer_cast<Target>(shared_from_this());
            sink->onComplete = [self](nova::NxTween& tween) {
                if (const auto target = self.lock()) target->onHidden(tween);
            };
            nova::NxTween::tween(shared_from_this(), {{"y", startY}}, MOVE_SECONDS, sink);
        }
    }

    // Only one strike per showing, and only on the frame a click begins.
    if (!isShowing() || hit || !InteractionUtils::justClicked()) return;
    const auto point = InteractionUtils::clickPoint();
    if (strikes(*point)) {
        hit = true;
        if (hitCallback) hitCallback(isTibbo);
        holdTimer = kHoldAfterStrike;
        if (isTibbo) {
            // A struck zidi keeps its picture; a title character is swapped for its hit picture,
            // the plush one if it was the plush.
            killAll();
            (isPlush ? hitTibboPlush : hitTibbo)->revive();
        }
    }
    // The point goes back whether or not it struck.
    point->put();
}

bool Target::strikes(const nova::NxPoint& point) const {
    const bool inBox = point.x >= x && point.x <= x + get_width() && point.y >= y && point.y <= y + get_height();
    // Only the part above the resting top counts, since the grave front covers the rest. With
    // startY 380 and the target mid-sink at y 300, a click at y 400 is inside the box but misses.
    return inBox && point.y < startY;
}

void Target::onHidden(nova::NxTween& /*tween*/) {
    // Reports from the top centre where the target ended. A struck character or a zidi reports
    // nothing.
    if (!hit && isTibbo && missCallback) missCallback(x + get_width() * 0.5, y);
}

}  // namespace game
