/*
 * Checks the start-up splash: its five timed logo steps, its fade, its settings and its hand-over
 * to the game's first state. `startWithSplash` builds an `NxGame` whose last argument keeps the
 * splash, so adding it to the stage makes the splash the current state at once. `run` advances the
 * clock in frames of at most 20 ms, so each step's time is reached within a frame. `fills` counts
 * `BeginFill` commands in the sprite's graphics, one per logo part drawn, which tells how many
 * steps have run.
 */
#include "engine/ui/NxSplash.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/NxAssets.hpp"
#include "engine/core/NxTypedGroup.hpp"
#include "engine/input/NxKey.hpp"
#include "engine/input/NxKeyboard.hpp"
#include "engine/motion/NxSound.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/text/TextField.hpp"
#include "tests/engine/core/GameFixture.hpp"

using namespace nova;
using nova::test::RecordingState;

namespace {

class NxSplashTest : public test::GameFixture {
protected:
    /// The game as it starts without skipping the splash: the splash is created at once.
    std::shared_ptr<NxSplash> startWithSplash(int32_t width = 853, int32_t height = 480) {
        backend.resize(width, height);
        // The state factory records what it made in `first`, so a test can tell whether and when
        // the splash handed over.
        game = std::make_shared<NxGame>(
            1920, 1080, [this] { return first = std::make_shared<RecordingState>(nullptr, "first"); }, 60, 60, false);
        aster::Lib::current()->addChild(game);
        // Returns null if the current state is not a splash.
        return std::dynamic_pointer_cast<NxSplash>(NxG::get_state());
    }

    /// Runs frames of at most 20 ms until the clock has moved `ms` more.
    void run(int ms) {
        while (ms > 0) {
            // For example `run(45)` runs frames of 20, 20 and 5 ms.
            const int step = std::min(ms, 20);
            frame(step);
            ms -= step;
        }
    }

    static int fills(const aster::Graphics& graphics) {
        // Each logo part adds one fill, so this count equals the number of steps that have drawn.
        return static_cast<int>(std::count_if(graphics.commands().begin(), graphics.commands().end(), [](const auto& c) {
            return std::holds_alternative<aster::gfx::BeginFill>(c);
        }));
    }

    static int playingSounds() {
        int count = 0;
        for (const auto& sound : *NxG::sound->list->members)
            if (sound && sound->exists && sound->get_playing()) ++count;
        return count;
    }

    std::shared_ptr<RecordingState> first;
};

TEST_F(NxSplashTest, TheFiveStepsRunAtTheirTimesEachRecolouringTheCaption) {
    const auto splash = startWithSplash();
    ASSERT_TRUE(splash);
    ASSERT_TRUE(splash->_sprite);
    ASSERT_TRUE(splash->_text);
    const std::string caption = splash->_text->get_text();
    EXPECT_FALSE(caption.empty());
    EXPECT_EQ(splash->_curPart, 0);
    EXPECT_EQ(fills(splash->_sprite->graphics), 0);

    // Each step's time in ms with its colour; checked a millisecond before and after it.
    struct Step {
        int ms;
        uint32_t color;
    };
    // Times in milliseconds from the start, each paired with the caption colour that step sets.
    const Step steps[] = {{41, 0x00B922}, {184, 0xFFC132}, {334, 0xF5274E}, {495, 0x3641FF}, {636, 0x04CDFB}};
    int now = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // Runs to one millisecond before the step. Then `run(2)` takes the clock one past it, so
        // `now` is set to that point for the next gap.
        run(steps[i].ms - 1 - now);
        EXPECT_EQ(splash->_curPart, i);
        EXPECT_EQ(fills(splash->_sprite->graphics), i);
        run(2);
        now = steps[i].ms + 1;
        EXPECT_EQ(splash->_curPart, i + 1);
        EXPECT_EQ(fills(splash->_sprite->graphics), i + 1);
        EXPECT_EQ(splash->_text->get_textColor(), steps[i].color);
        EXPECT_EQ(splash->_text->get_text(), caption);
        // The sprite stays fully opaque through the first four steps. The fade is only checked
        // after the fifth.
        if (i < 4) {
            EXPECT_EQ(splash->_sprite->alpha, 1);
        }
    }
    // Then both fade with quadOut over three seconds: half way, a quarter of the alpha is left.
    run(1500);
    EXPECT_NEAR(splash->_sprite->alpha, 0.25, 0.02);
    EXPECT_NEAR(splash->_text->alpha, 0.25, 0.02);
    EXPECT_EQ(NxG::get_state(), splash);
    EXPECT_EQ(first, nullptr);
}

TEST_F(NxSplashTest, HandsOverToTheNextStateAsTheGamesStartAndTakesItsPicturesOffTheStage) {
    // Logs the game's signals, so the single `postGameStart` at hand-over can be counted.
    recordSignals();
    const auto splash = startWithSplash();
    aster::Stage& stage = aster::Lib::stage();
    const auto sprite = splash->_sprite;
    const auto text = splash->_text;
    EXPECT_TRUE(stage.contains(sprite.get()));
    EXPECT_TRUE(stage.contains(text.get()));
    EXPECT_EQ(std::count(log.begin(), log.end(), "postGameStart"), 0);

    // The last step at 0.636 s, then three seconds of fading: the switch follows within a frame.
    int ms = 0;
    // The 5000 ms cap ends the loop if the splash never hands over.
    while (NxG::get_state() == splash && ms < 5000) {
        frame(10);
        ms += 10;
    }
    // The last step at 636 ms plus 3000 ms of fade gives 3636. In 10 ms frames the switch must
    // fall before 3660.
    EXPECT_GE(ms, 3636);
    EXPECT_LE(ms, 3660);
    ASSERT_TRUE(first);
    // The local `splash` pointer keeps the object alive after the switch, so its fields can still
    // be read below.
    EXPECT_TRUE(splash);
    EXPECT_EQ(NxG::get_state(), first);
    EXPECT_FALSE(stage.contains(sprite.get()));
    EXPECT_FALSE(stage.contains(text.get()));
    EXPECT_EQ(std::count(log.begin(), log.end(), "postGameStart"), 1);
    // The game clears its just-started flag once the real first state is running.
    EXPECT_FALSE(game->_gameJustStarted);
    // The splash let go of what it held when the switch destroyed it.
    EXPECT_FALSE(splash->_sprite);
    EXPECT_FALSE(splash->_text);
    EXPECT_EQ(splash->_gfx, nullptr);
}

TEST_F(NxSplashTest, PutsBackTheSettingsItChanged) {
    // The game starts without the splash, so the splash is then switched in by hand with its own
    // `nextState`.
    startGame([this] { return first = std::make_shared<RecordingState>(nullptr, "first"); });
    frame(0);
    // These settings are changed before the splash starts, so afterwards it can be seen whether it
    // put them back.
    NxG::cameras->set_bgColor(0xFF336699);
    NxG::fixedTimestep = true;
    NxG::autoPause = false;
    std::shared_ptr<RecordingState> second;
    NxSplash::nextState = [&second] { return second = std::make_shared<RecordingState>(nullptr, "second"); };
    NxG::switchState(std::make_shared<NxSplash>());
    frame(17);
    const auto splash = std::dynamic_pointer_cast<NxSplash>(NxG::get_state());
    ASSERT_TRUE(splash);
    // While it runs, the splash sets a black background, turns off the fixed timestep and disables
    // the keyboard.
    EXPECT_EQ(NxG::cameras->get_bgColor(), 0xFF000000u);
    EXPECT_FALSE(NxG::fixedTimestep);
    EXPECT_FALSE(NxG::autoPause);
    EXPECT_FALSE(NxG::keys->enabled);
    backend.keyDown(NxKey::A, 'a');
    frame(17);
    // With keys disabled, a key press during the splash is never seen as pressed.
    EXPECT_FALSE(NxG::keys->checkStatus(NxKey::A, NxInputState::PRESSED));
    backend.keyUp(NxKey::A, 'a');

    // Four seconds covers the last step at 636 ms plus the three-second fade, so `second` has been
    // made by then.
    run(4000);
    ASSERT_TRUE(second);
    EXPECT_EQ(NxG::get_state(), second);
    EXPECT_EQ(NxG::cameras->get_bgColor(), 0xFF336699u);
    EXPECT_TRUE(NxG::fixedTimestep);
    EXPECT_FALSE(NxG::autoPause);
    EXPECT_TRUE(NxG::keys->enabled);
    backend.keyDown(NxKey::A, 'a');
    frame(17);
    EXPECT_TRUE(NxG::keys->checkStatus(NxKey::A, NxInputState::PRESSED));
}

TEST_F(NxSplashTest, PlaysTheJingle) {
    startWithSplash();
    // Right after start one sound plays, and it must be the splash's jingle asset.
    ASSERT_EQ(playingSounds(), 1);
    std::shared_ptr<NxSound> jingle;
    for (const auto& sound : *NxG::sound->list->members)
        if (sound && sound->get_playing()) jingle = sound;
    ASSERT_TRUE(jingle);
    EXPECT_EQ(jingle->_sound, NxAssets::getSound("nova/sounds/nova"));
}

TEST_F(NxSplashTest, MutedItRunsSilentlyWithTheSameTiming) {
    // The static flag makes the splash play no sound. The logo still appears at the same times:
    // part 1 at 41 ms and part 5 by 642 ms.
    NxSplash::muted = true;
    const auto splash = startWithSplash();
    EXPECT_EQ(playingSounds(), 0);
    run(40);
    EXPECT_EQ(splash->_curPart, 0);
    run(2);
    EXPECT_EQ(splash->_curPart, 1);
    run(600);
    EXPECT_EQ(splash->_curPart, 5);
    EXPECT_EQ(playingSounds(), 0);
}

TEST_F(NxSplashTest, DrawsTheFiveColouredLogoAroundItsOrigin) {
    const auto splash = startWithSplash();
    run(700);
    ASSERT_EQ(splash->_curPart, 5);
    // The mark spans -50..50: drawn with its origin at the bitmap's middle.
    aster::BitmapData picture(100, 100, true, 0);
    picture.draw(*splash->_sprite, aster::Matrix(1, 0, 0, 1, 50, 50));
    struct Probe {
        int x, y;
        uint32_t color;
    };
    // The centre and one point inside each corner carry that part's colour, now fully opaque.
    // Points halfway along each edge stay transparent, since the corner shapes do not reach them.
    const Probe probes[] = {
        {50, 50, 0xFF00B922}, {30, 50, 0xFF00B922}, {50, 70, 0xFF00B922},  // the middle diamond
        {3, 3, 0xFFFFC132},   {20, 8, 0xFFFFC132},                         // top left
        {96, 3, 0xFFF5274E},  {80, 8, 0xFFF5274E},                         // top right
        {3, 96, 0xFF3641FF},  {20, 92, 0xFF3641FF},                        // bottom left
        {96, 96, 0xFF04CDFB}, {80, 92, 0xFF04CDFB},                        // bottom right
        {50, 5, 0},           {5, 50, 0},           {95, 50, 0}, {50, 95, 0},  // the gaps between corners
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(picture.getPixel32(p.x, p.y), p.color);
    }
}

TEST_F(NxSplashTest, CentresTheLogoAboveTheMiddleAndSpansTheCaptionAcrossTheStage) {
    struct Case {
        int width, height;
        double scale;
        double spriteX, spriteY, textY, textWidth;
    };
    // `onResize` puts the sprite at x = width / 2 and y = height / 2 - 20 × scale, and the caption
    // at y = height / 2 + 60 × scale, with width = stage width / scale. At 1920 × 1080 and scale 2
    // that gives y 500, caption y 660 and width 960.
    const Case cases[] = {
        {1920, 1080, 1, 960, 520, 600, 1920},
        {1920, 1080, 2, 960, 500, 660, 960},
        {853, 480, 1, 426.5, 220, 300, 853},
    };
    const auto splash = startWithSplash(1920, 1080);
    // Made on that stage with the game unscaled, the splash placed itself.
    EXPECT_EQ(splash->_sprite->x, 960);
    EXPECT_EQ(splash->_sprite->y, 520);
    EXPECT_EQ(splash->_text->y, 600);
    EXPECT_EQ(splash->_text->get_width(), 1920);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.scale));
        // The splash takes its scale from the game's scale, so that is set before each resize.
        game->scaleX = c.scale;
        game->scaleY = c.scale;
        splash->onResize(c.width, c.height);
        EXPECT_EQ(splash->_sprite->x, c.spriteX);
        EXPECT_EQ(splash->_sprite->y, c.spriteY);
        EXPECT_EQ(splash->_text->x, 0);
        EXPECT_EQ(splash->_text->y, c.textY);
        EXPECT_EQ(splash->_text->get_width(), c.textWidth);
        EXPECT_EQ(splash->_sprite->scaleX, c.scale);
        EXPECT_EQ(splash->_sprite->scaleY, c.scale);
        EXPECT_EQ(splash->_text->scaleX, c.scale);
        EXPECT_EQ(splash->_text->scaleY, c.scale);
    }
    const auto format = splash->_text->get_defaultTextFormat();
    EXPECT_EQ(format.font, NxAssets::FONT_DEFAULT);
    EXPECT_EQ(format.size, 16);
    EXPECT_EQ(format.align, aster::TextFormatAlign::CENTER);
    EXPECT_FALSE(splash->_text->selectable);
}

}  // namespace
