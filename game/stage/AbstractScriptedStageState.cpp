/*
 * Runs a scripted stage by handing out the chart's cues as the music reaches them. The cues are
 * read once, shifted by the chart offset. Each cue shows its counts of title characters and zidi
 * on randomly picked idle targets. Targets report strikes and misses through callbacks that hold
 * only a weak pointer to the stage. Those reports drive the score, the combo and the perfect flag,
 * refresh the score line and pop a pooled floating indicator. The first cue's time is passed to
 * the base as the countdown end, so the 3-2-1 is timed to finish at the first cue.
 */
#include "game/stage/AbstractScriptedStageState.hpp"

#include <cmath>
#include <numeric>
#include <utility>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/frontEnds/SoundFrontEnd.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/foundation/NxRandom.hpp"
#include "engine/graphics/NxText.hpp"
#include "game/script/Script.hpp"
#include "game/ui/InteractionUtils.hpp"

namespace game {

namespace {
constexpr int32_t kTibboPoints = 100;
constexpr int32_t kZidiPoints = -100;
}  // namespace

AbstractScriptedStageState::Chart AbstractScriptedStageState::readChart(const std::string& path) {
    Chart chart{Script::load(path, CHART_OFFSET), 0};
    // update takes cues strictly in list order, so the first entry is the first to fire; an empty
    // chart leaves the countdown end at 0.
    if (!chart.cues.empty()) chart.countdownEnd = chart.cues.front().time;
    return chart;
}

// Delegates so the chart is read before the base is built, because the base constructor needs the
// countdown end taken from it.
AbstractScriptedStageState::AbstractScriptedStageState(std::string track, const std::string& chart, int32_t endFade,
                                                       int32_t endSwap)
    : AbstractScriptedStageState(readChart(chart), std::move(track), endFade, endSwap) {}

AbstractScriptedStageState::AbstractScriptedStageState(Chart chart, std::string track, int32_t endFade,
                                                       int32_t endSwap)
    : AbstractStageState(std::move(track), chart.countdownEnd, endFade, endSwap), cues(std::move(chart.cues)) {
    // For an empty chart nextCue stays empty, and update then returns before doing any cue work on
    // every frame.
    if (!cues.empty()) nextCue = cues.front();
}

void AbstractScriptedStageState::create() {
    AbstractStageState::create();

    scoreText = nova::NxText::create(SCORE_X, SCORE_Y, SCORE_WIDTH, std::string("0"));
    scoreText->setFormat(std::string(FONT), SCORE_SIZE, SCORE_COLOR);
    scoreText->set_angle(SCORE_ANGLE);
    scoreText->set_antialiasing(true);
    add(scoreText);
    // Needs scoreText, so it must follow its creation; at this point it shows "Score: 0 (combo
    // x0)".
    updateScoreboard();

    hitDisplay = std::make_shared<nova::NxTypedGroup<HitIndicator>>();
    add(hitDisplay);
}

void AbstractScriptedStageState::createBackground() {
    // Rebuilt from GRAVES each time, so an index into target always names the grave at the same
    // index of GRAVES.
    target.clear();
    for (const auto& grave : GRAVES) {
        loadTargetMaskPair(grave.targetX, grave.targetY, grave.front, grave.frontX, grave.frontY);
    }
}

void AbstractScriptedStageState::loadTargetMaskPair(double targetX, double targetY, const std::string& front,
                                                    double frontX, double frontY) {
    // Weak: the stage owns its targets.
    const std::weak_ptr<AbstractScriptedStageState> self =
        std::static_pointer_cast<AbstractScriptedStageState>(shared_from_this());
    // The lambdas hold only a weak pointer, so a callback arriving after the stage is gone does
    // nothing.
    auto occupant = Target::create(
        targetX, targetY,
        [self](bool isTibbo) {
            if (const auto state = self.lock()) state->onTargetHit(isTibbo);
        },
        [self](double X, double Y) {
            if (const auto state = self.lock()) state->onTargetMiss(X, Y);
        });
    add(occupant);
    target.push_back(occupant);

    auto frontPicture = nova::NxSprite::create(frontX, frontY);
    frontPicture->loadGraphic(front);
    add(frontPicture);
}

void AbstractScriptedStageState::update(double elapsed) {
    AbstractStageState::update(elapsed);
    // Returns when no cue is left or the next one is not yet due; musicPosition is in
    // milliseconds, like the cue times.
    if (!nextCue || musicPosition() < nextCue->time) return;

    // A shuffled list of grave indices, so a cue's characters land on random graves; with six
    // graves, order might be 3,0,5,1,4,2.
    std::vector<int32_t> order(target.size());
    std::iota(order.begin(), order.end(), 0);
    nova::NxG::random->shuffle(order);
    const Cue cue = *nextCue;
    int32_t shown = 0;
    for (const int32_t g : order) {
        const auto& t = target[static_cast<std::size_t>(g)];
        // Graves still showing are skipped. Example: a cue of 2 title characters and 1 zidi with
        // four idle graves gives the first two idle graves in shuffled order a title character and
        // the third a zidi, then breaks at the fourth; with only two idle graves, the zidi is
        // dropped.
        if (t->isShowing()) continue;
        if (shown < cue.tibbo) {
            t->show(cue.hold, true);
        } else if (shown < cue.tibbo + cue.zidi) {
            t->show(cue.hold, false);
        } else {
            break;
        }
        ++shown;
    }

    // The cue is consumed even when too few graves were idle to show all of it.
    ++nextCueIndex;
    if (static_cast<std::size_t>(nextCueIndex) < cues.size()) {
        nextCue = cues[static_cast<std::size_t>(nextCueIndex)];
    } else {
        nextCue.reset();
    }
}

void AbstractScriptedStageState::onTargetHit(bool isTibbo) {
    if (isTibbo) {
        ++combo;
        nova::NxG::sound->play(std::string(HIT_SOUND));
    } else {
        // Striking a zidi breaks the combo, costs 100 points and ends a perfect run.
        combo = 0;
        nova::NxG::sound->play(std::string(MISS_SOUND));
        perfect = false;
    }
    // No bonus for a combo below 2. Example: combo 2 gives floor(2 × 0.01 × 100) = 2, so the
    // strike is worth 102.
    const int32_t bonus =
        combo < 2 ? 0 : static_cast<int32_t>(std::floor((static_cast<double>(combo) * COMBO_MULTIPLIER) * 100));
    const int32_t points = isTibbo ? bonus + kTibboPoints : kZidiPoints;
    score += points;
    updateScoreboard();

    const auto indicator = createHitIndicator();
    // The indicator appears at the click that caused the strike; the point is put back once its
    // coordinates are read, as in Target::update.
    const auto point = InteractionUtils::clickPoint();
    indicator->score(point->x, point->y, points);
    point->put();
}

// A miss costs no points, but it breaks the combo and the perfect run; its text sits at the
// sinking target's top centre.
void AbstractScriptedStageState::onTargetMiss(double X, double Y) {
    createHitIndicator()->miss(X, Y);
    combo = 0;
    updateScoreboard();
    perfect = false;
}

void AbstractScriptedStageState::updateScoreboard() {
    // A combo of 1 shows as x0, which matches the bonus starting only at 2.
    const int32_t shownCombo = combo <= 1 ? 0 : combo;
    scoreText->set_text("Score: " + std::to_string(score) + " (combo x" + std::to_string(shownCombo) + ")");
}

std::shared_ptr<HitIndicator> AbstractScriptedStageState::createHitIndicator() {
    const auto indicator =
        hitDisplay->recycle<HitIndicator>([] { return HitIndicator::create(); }, false, true);
    // recycle returns the group's own type, so the result is cast back to reach score and miss.
    return std::static_pointer_cast<HitIndicator>(indicator);
}

void AbstractScriptedStageState::onStageEnd() {
    // Target::show has already reset the chance to 0.1 when a plush appeared, so only the flag
    // needs clearing. Otherwise the chance grows from 0.1 to 0.4, then to 1.6 percent.
    if (Target::PLUSH_SHOWN) {
        Target::PLUSH_SHOWN = false;
    } else {
        Target::PLUSH_CHANCE *= 4;
    }
}

}  // namespace game
