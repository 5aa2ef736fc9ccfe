/*
 * Tests Transition and its two effects, the fade and the tile wipe, both alone and through a
 * transitionable state. The fixture starts a game with RecordingState. data() builds
 * TransitionData of one kind with a direction (dx, dy), a duration and a 200 x 100 region, and
 * stepTimers advances the global timer manager by one frame. A finished effect reports to its
 * callback only on the next timer step. The tests therefore end an effect first, then step the
 * timers, then check the callback. The last test drives NxG::switchState frame by frame with
 * frame(17).
 */
#include "engine/addons/Transition.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/addons/NxTransitionableState.hpp"
#include "engine/addons/TransitionFade.hpp"
#include "engine/addons/TransitionTiles.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/foundation/NxTimer.hpp"
#include "engine/foundation/NxTimerManager.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "tests/engine/core/GameFixture.hpp"

namespace nova {
namespace {

class TransitionTest : public test::GameFixture {
protected:
    TransitionTest() { startGame(stateFactory<test::RecordingState>()); }

    static std::shared_ptr<TransitionData> data(std::string_view kind, double dx = 0, double dy = 0,
                                                double duration = 1) {
        // Arguments in order: kind, colour, duration, the direction as a point, an unset argument,
        // and the region rectangle.
        return std::make_shared<TransitionData>(kind, 0xFFFF0000, duration, std::make_shared<NxPoint>(dx, dy),
                                                nullptr, std::make_shared<NxRect>(0, 0, 200, 100));
    }
    // The deferred finish callbacks run from this manager, and one call is one 60th of a second by
    // default.
    static void stepTimers(double elapsed = 1.0 / 60) { NxTimer::globalManager->update(elapsed); }
};

TEST_F(TransitionTest, TheEndStatusFollowsTheStartStatus) {
    // IN ends FULL and OUT ends EMPTY; every other start status ends EMPTY.
    const std::pair<EffectStatus, EffectStatus> cases[] = {
        {EffectStatus::IN, EffectStatus::FULL},     {EffectStatus::OUT, EffectStatus::EMPTY},
        {EffectStatus::EMPTY, EffectStatus::EMPTY}, {EffectStatus::FULL, EffectStatus::EMPTY},
        {EffectStatus::UNSET, EffectStatus::EMPTY},
    };
    for (const auto& [start, end] : cases) {
        const auto effect = TransitionFade::create(data(TransitionKind::FADE));
        effect->start(start);
        EXPECT_TRUE(effect->_started);
        // The start status is printed as an int, so a failure names its case.
        EXPECT_EQ(effect->_endStatus, end) << static_cast<int>(start);
        effect->destroy();
    }
}

TEST_F(TransitionTest, TheCallbackRunsOnceInTheStepAfterTheEnd) {
    const auto transition = std::make_shared<Transition>(data(TransitionKind::FADE));
    int calls = 0;
    transition->set_finishCallback([&] { ++calls; });
    ASSERT_TRUE(transition->get_finishCallback());
    // delayThenFinish only schedules the end: neither the callback nor the finished flag change
    // until a timer step.
    transition->_effect->delayThenFinish();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(transition->_effect->finished);
    stepTimers();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(transition->_effect->finished);
    // After reporting, the callback is cleared, so it can run at most once.
    EXPECT_FALSE(transition->get_finishCallback());
    // A second end reports nothing more.
    transition->_effect->delayThenFinish();
    stepTimers();
    EXPECT_EQ(calls, 1);
    transition->destroy();
}

TEST_F(TransitionTest, ADestroyedTransitionNeverReports) {
    auto transition = std::make_shared<Transition>(data(TransitionKind::TILES));
    int calls = 0;
    transition->set_finishCallback([&] { ++calls; });
    const auto effect = transition->_effect;
    effect->delayThenFinish();
    transition->destroy();
    stepTimers();
    EXPECT_EQ(calls, 0);
    // Once destroyed, the transition refuses a new callback and reports none.
    EXPECT_FALSE(transition->set_finishCallback([&] { ++calls; }));
    EXPECT_FALSE(transition->get_finishCallback());
    // The timer outliving the effect itself finds nothing to call.
    auto other = std::make_shared<Transition>(data(TransitionKind::FADE));
    other->set_finishCallback([&] { ++calls; });
    other->_effect->delayThenFinish();
    other->destroy();
    other = nullptr;
    stepTimers();
    EXPECT_EQ(calls, 0);
}

// A NONE kind leaves _effect empty. Every call below must then be a no-op, and set_finishCallback
// returns false.
TEST_F(TransitionTest, KindsOtherThanFadeAndTilesGiveNoEffect) {
    EXPECT_TRUE(std::dynamic_pointer_cast<TransitionFade>(Transition::createEffect(data(TransitionKind::FADE))));
    EXPECT_TRUE(std::dynamic_pointer_cast<TransitionTiles>(Transition::createEffect(data(TransitionKind::TILES))));
    const auto none = std::make_shared<Transition>(data(TransitionKind::NONE));
    EXPECT_FALSE(none->_effect);
    EXPECT_FALSE(none->set_finishCallback([] {}));
    none->setStatus(EffectStatus::FULL);
    none->start(EffectStatus::OUT);
    none->destroy();
}

// ---------------------------------------------------------------------------------------------
// The fade

TEST_F(TransitionTest, FadeTweenValuesPerDirectionAndWay) {
    // Region 200 x 100 in a 1920 x 1080 game: the band is 400 wide or 200 high; the diagonal
    // gradient is 4800 wide.
    struct Case {
        double dx, dy;
        const char* property;
        double inFrom, inTo;
    };
    // Each row gives dx, dy, the tweened property and its in start and end. The band is twice the
    // region: 400 wide or 200 high. Moving down, y goes from -200 to 0. Moving left, x goes from
    // the game width 1920 to -200. On diagonals x goes from -4800 to 0, or from 1920 to 1920 -
    // 4800 = -2880.
    const Case cases[] = {
        {0, 0, "alpha", 0, 1},        {0, 1, "y", -200, 0},      {0, -1, "y", 1080, -100},
        {1, 0, "x", -400, 0},         {1, 1, "x", -4800, 0},     {1, -1, "x", -4800, 0},
        {-1, 0, "x", 1920, -200},     {-1, 1, "x", 1920, -2880}, {-1, -1, "x", 1920, -2880},
    };
    for (const auto& c : cases) {
        for (const bool isIn : {true, false}) {
            const auto fade = TransitionFade::create(data(TransitionKind::FADE, c.dx, c.dy));
            TweenValues values;
            fade->setTweenValues(isIn, c.dx, c.dy, fade->back, values);
            // The out direction swaps the in endpoints.
            const double from = isIn ? c.inFrom : c.inTo;
            const double to = isIn ? c.inTo : c.inFrom;
            const std::string name = c.property;
            // setTweenValues has already put the sprite at its start value, so reading the
            // property checks the start.
            const double now = name == "alpha" ? fade->back->alpha : name == "x" ? fade->back->x : fade->back->y;
            SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << (isIn ? " in" : " out"));
            EXPECT_DOUBLE_EQ(now, from);
            ASSERT_EQ(values.size(), 1u);
            EXPECT_EQ(values[0].first, name);
            // The single entry pairs the property name with its target value.
            EXPECT_DOUBLE_EQ(values[0].second.toFloat(), to);
            fade->destroy();
        }
    }
}

TEST_F(TransitionTest, FadeSpriteSizesAndBandsOfOppositeDirectionsKeepTheirOwnPixels) {
    struct Case {
        double dx, dy, width, height;
    };
    // With no direction the sprite is the region, 200 x 100. A horizontal band doubles its width
    // to 400, and a vertical band doubles its height to 200.
    for (const auto& c : {Case{0, 0, 200, 100}, Case{1, 0, 400, 100}, Case{0, -1, 200, 200}}) {
        const auto fade = TransitionFade::create(data(TransitionKind::FADE, c.dx, c.dy));
        EXPECT_DOUBLE_EQ(fade->back->width, c.width);
        EXPECT_DOUBLE_EQ(fade->back->height, c.height);
        fade->destroy();
    }
    const auto right = TransitionFade::create(data(TransitionKind::FADE, 1, 0));
    const auto left = TransitionFade::create(data(TransitionKind::FADE, -1, 0));
    // Mirrored bands need separate graphics, or one direction's pixels would overwrite the
    // other's.
    ASSERT_NE(right->back->graphic, left->back->graphic);
    const auto rightPixels = right->back->get_pixels();
    const auto leftPixels = left->back->get_pixels();
    // Moving right the soft edge leads on the right of the band; moving left, mirrored.
    EXPECT_EQ(rightPixels->getPixel32(0, 0) >> 24, 0xFFu);
    EXPECT_LT(rightPixels->getPixel32(399, 0) >> 24, 0x10u);
    EXPECT_LT(leftPixels->getPixel32(0, 0) >> 24, 0x10u);
    EXPECT_EQ(leftPixels->getPixel32(399, 0) >> 24, 0xFFu);
    right->destroy();
    left->destroy();
}

// The gradient is cached in NxG::bitmap under a key holding the game size, and it is marked
// persist.
TEST_F(TransitionTest, TheDiagonalGradientIsMadeOncePerGameSize) {
    const auto first = TransitionFade::getGradient();
    ASSERT_TRUE(first);
    EXPECT_EQ(TransitionFade::getGradient(), first);
    // The width is 2.5 times the game width: 1920 gives 4800, and 800 gives 2000 below. The height
    // equals the game's.
    EXPECT_EQ(first->bitmap->width(), 4800);
    EXPECT_EQ(first->bitmap->height(), 1080);
    EXPECT_TRUE(first->persist);
    EXPECT_EQ(NxG::bitmap->_cache.at("nova/images/transitions/diagonal_gradient.png:1920x1080"), first);
    // Opaque at the top left, clear at the bottom right.
    EXPECT_EQ(first->bitmap->getPixel32(0, 0) >> 24, 0xFFu);
    EXPECT_EQ(first->bitmap->getPixel32(4799, 1079) >> 24, 0u);
    const int32_t width = NxG::width;
    // The width is restored right after the call, before any assertion can stop the test.
    NxG::width = 800;
    const auto other = TransitionFade::getGradient();
    NxG::width = width;
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    EXPECT_EQ(other->bitmap->width(), 2000);
}

// Both effects share one data object, so the second start replaces the tween hook the first set.
// Each effect's callback must still run once. Twenty 17 ms frames cover the 0.1 s tween plus the
// timer step.
TEST_F(TransitionTest, StartingTakesOverTheSharedHookAndATweenReportsOnlyToItsOwnEffect) {
    const auto shared = data(TransitionKind::FADE, 0, 0, 0.1);
    const auto first = TransitionFade::create(shared);
    const auto second = TransitionFade::create(shared);
    int firstCalls = 0;
    int secondCalls = 0;
    first->finishCallback = [&] { ++firstCalls; };
    second->finishCallback = [&] { ++secondCalls; };
    first->start(EffectStatus::IN);
    second->start(EffectStatus::OUT);
    ASSERT_TRUE(shared->tweenOptions->onComplete);
    for (int i = 0; i < 20; ++i) frame(17);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
    // IN ends opaque and OUT ends clear.
    EXPECT_DOUBLE_EQ(first->back->alpha, 1);
    EXPECT_DOUBLE_EQ(second->back->alpha, 0);
    first->destroy();
    second->destroy();
}

// ---------------------------------------------------------------------------------------------
// The tile wipe

/// White pixels of frame k of a strip.
int coveredIn(const aster::BitmapData& strip, int frame) {
    // Counts fully opaque pixels in the 32 x 32 cell that starts at x = frame * 32.
    int count = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) count += (strip.getPixel32(frame * 32 + x, y) >> 24) == 0xFF ? 1 : 0;
    return count;
}

TEST_F(TransitionTest, TheBuiltInStripsGrowFromEmptyToFull) {
    const GraphicTransTileSquare square;
    const GraphicTransTileCircle circle;
    const GraphicTransTileDiamond diamond;
    for (const aster::BitmapData* strip : {static_cast<const aster::BitmapData*>(&square),
                                           static_cast<const aster::BitmapData*>(&circle),
                                           static_cast<const aster::BitmapData*>(&diamond)}) {
        // 544 wide is 17 frames of 32 pixels, running from frame 0, empty, to frame 16, full.
        ASSERT_EQ(strip->width(), 544);
        ASSERT_EQ(strip->height(), 32);
        EXPECT_EQ(coveredIn(*strip, 0), 0);
        EXPECT_EQ(coveredIn(*strip, 16), 32 * 32);
        // Growing while the shape fits; once clipped, the disc may fill the frame early.
        for (int k = 0; k < 8; ++k) EXPECT_LT(coveredIn(*strip, k), coveredIn(*strip, k + 1)) << k;
        for (int k = 8; k < 16; ++k) EXPECT_LE(coveredIn(*strip, k), coveredIn(*strip, k + 1)) << k;
    }
    // Frame k: a square 2k across, a diamond 4k - 2 across on its middle rows.
    EXPECT_EQ(coveredIn(square, 3), 36);
    EXPECT_EQ(coveredIn(diamond, 1), 4);
    int middleRow = 0;
    for (int x = 0; x < 32; ++x) middleRow += (diamond.getPixel32(4 * 32 + x, 16) >> 24) == 0xFF ? 1 : 0;
    EXPECT_EQ(middleRow, 14);
}

// 200 / 32 rounds up to 7 columns and 100 / 32 to 4 rows. Moving left starts at x = 200 - 32 = 168
// and steps by -32, and moving up starts at y = 100 - 32 = 68. The delay adds step per column or
// row only along a moving axis, so for (1, 0) column 6 waits 6/7. With no direction, every delay
// is 0.
TEST_F(TransitionTest, TheTileGridStartsInTheCornerOfTheDirectionWithGrowingDelays) {
    struct Case {
        double dx, dy, firstX, firstY, xOff, yOff;
    };
    // Region 200 x 100 with 32 pixel tiles: 7 columns, 4 rows; step = 1 / 7.
    const double step = 1.0 / 7;
    for (const auto& c : {Case{1, 0, 0, 0, 32, 32}, Case{-1, 0, 168, 0, -32, 32}, Case{0, -1, 0, 68, 32, -32},
                          Case{-1, -1, 168, 68, -32, -32}, Case{0, 0, 0, 0, 32, 32}}) {
        const auto spec = data(TransitionKind::TILES, c.dx, c.dy);
        const auto tiles = TransitionTiles::create(spec);
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        const auto& members = *tiles->_grpSprites->_sprites;
        ASSERT_EQ(members.size(), 28u);
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 7; ++col) {
                const auto& tile = members[r * 7 + col];
                EXPECT_DOUBLE_EQ(tile->x, c.firstX + col * c.xOff);
                EXPECT_DOUBLE_EQ(tile->y, c.firstY + r * c.yOff);
                EXPECT_NEAR(tile->_delay, r * step * std::abs(c.dy) + col * step * std::abs(c.dx), 1e-9);
                // Every tile starts FULL.
                EXPECT_EQ(tile->status, EffectStatus::FULL);
            }
        }
        // The default tiles are written back into the shared data.
        ASSERT_TRUE(spec->tileData);
        EXPECT_FALSE(spec->tileData->asset);
        EXPECT_EQ(spec->tileData->width, 32);
        EXPECT_EQ(spec->tileData->height, 32);
        EXPECT_FALSE(spec->tileData->frameRate);
        tiles->destroy();
    }
}

TEST_F(TransitionTest, AZeroTileSizeCountsAs32) {
    const auto spec = data(TransitionKind::TILES);
    spec->tileData = std::make_shared<TileSpec>();
    spec->tileData->width = 0;
    const auto tiles = TransitionTiles::create(spec);
    // With the width treated as 32, the grid is again 7 x 4.
    EXPECT_EQ(tiles->_grpSprites->_sprites->size(), 28u);
    tiles->destroy();
}

// With a 0.35 s duration the delays reach 6/7 * 0.35 = 0.3 s, so the wipe needs more than 0.6 s.
TEST_F(TransitionTest, TilesRunTheirCourseAndTheEffectEndsOnceAllAreDone) {
    const auto spec = data(TransitionKind::TILES, 1, 0, 0.35);
    const auto tiles = TransitionTiles::create(spec);
    int calls = 0;
    tiles->finishCallback = [&] { ++calls; };
    // Starting OUT from FULL makes each tile shrink from full to empty.
    tiles->setStatus(EffectStatus::FULL);
    tiles->start(EffectStatus::OUT);
    const auto& members = *tiles->_grpSprites->_sprites;
    const auto first = members.front();
    const auto last = members[6];
    // After 0.01 s the first tile (delay 0) is running. Column 6 is still FULL, but it is marked
    // as starting.
    tiles->update(0.01);
    EXPECT_EQ(first->status, EffectStatus::OUT);
    EXPECT_EQ(last->status, EffectStatus::FULL);
    EXPECT_TRUE(last->_starting);
    // 15 frames at 40 per second: each tile needs 0.375 s after its delay of up to 0.3 s.
    double time = 0.01;
    bool sawLastOut = false;
    // Steps until the effect stops, with a 2 s cap so a stuck effect cannot loop forever.
    while (tiles->_started && time < 2) {
        tiles->update(0.01);
        time += 0.01;
        sawLastOut = sawLastOut || last->status == EffectStatus::OUT;
    }
    EXPECT_TRUE(sawLastOut);
    EXPECT_FALSE(tiles->_started);
    EXPECT_GT(time, 0.6);
    for (const auto& tile : members) EXPECT_EQ(tile->status, EffectStatus::EMPTY);
    // Even with every tile empty, the report still waits for the timer step.
    EXPECT_EQ(calls, 0);
    stepTimers();
    EXPECT_EQ(calls, 1);
    tiles->destroy();
}

TEST_F(TransitionTest, TilesWithoutAStripStillLetTheEffectEnd) {
    const auto spec = data(TransitionKind::TILES, 0, 0, 0.1);
    spec->tileData = std::make_shared<TileSpec>();
    // This path names no loadable strip; the effect must still end after its 0.1 s duration.
    spec->tileData->asset = NxGraphicSource(std::string("no/such/tile.png"));
    const auto tiles = TransitionTiles::create(spec);
    int calls = 0;
    tiles->finishCallback = [&] { ++calls; };
    tiles->setStatus(EffectStatus::EMPTY);
    tiles->start(EffectStatus::IN);
    tiles->update(0.2);
    stepTimers();
    EXPECT_EQ(calls, 1);
    tiles->destroy();
}

// ---------------------------------------------------------------------------------------------
// Through the state

class RecordingTransitionState : public NxTransitionableState {
public:
    RecordingTransitionState(std::shared_ptr<TransitionData> in, std::shared_ptr<TransitionData> out,
                             std::vector<std::string>* log)
        : NxTransitionableState(std::move(in), std::move(out)), log(log) {}
    // Logs before the base create, so each create shows up once whatever the transition does.
    void create() override {
        log->push_back("create");
        NxTransitionableState::create();
    }
    // The log is not owned: it points at the test's vector, which outlives the state.
    std::vector<std::string>* log;
};

// The first state enters with a 0.1 s tile wipe and leaves with a 0.25 s fade moving right; the
// second has no transitions.
TEST_F(TransitionTest, ASwitchWaitsForTheExitEffect) {
    std::vector<std::string> events;
    const auto in = data(TransitionKind::TILES, 0, 0, 0.1);
    const auto out = data(TransitionKind::FADE, 1, 0, 0.25);
    const auto first = std::make_shared<RecordingTransitionState>(in, out, &events);
    NxG::switchState(first);
    frame(17);
    frame(17);
    ASSERT_EQ(NxG::get_state(), first);
    // The entry wipe closes its sub-state after its tiles are done.
    for (int i = 0; i < 60 && first->subState; ++i) frame(17);
    EXPECT_FALSE(first->subState);

    const auto second = std::make_shared<RecordingTransitionState>(nullptr, nullptr, &events);
    NxG::switchState(second);
    frame(17);
    // The switch is held back while the first state's exit fade runs.
    ASSERT_EQ(NxG::get_state(), first);
    const auto exit = std::dynamic_pointer_cast<Transition>(first->subState);
    ASSERT_TRUE(exit);
    const auto fade = std::dynamic_pointer_cast<TransitionFade>(exit->_effect);
    ASSERT_TRUE(fade);
    int frames = 1;
    int finishedAt = 0;
    // Records the first frame on which the fade shows as finished, capped at 60 frames.
    while (NxG::get_state() == first && frames < 60) {
        if (fade->finished && !finishedAt) finishedAt = frames;
        frame(17);
        ++frames;
    }
    EXPECT_EQ(NxG::get_state(), second);
    // The switch comes in the step after the effect has reported, never before.
    ASSERT_GT(finishedAt, 0);
    EXPECT_EQ(frames, finishedAt + 1);
    // 0.25 s of tween, a step for the timer, and a step for the switch.
    EXPECT_GE(frames, 15);
    // Each state ran create once, so the switch built nothing twice.
    EXPECT_EQ(events, (std::vector<std::string>{"create", "create"}));
}

}  // namespace
}  // namespace nova
