/*
 * Exercises AbstractScriptedStageState through ScriptedStage, which only inherits the base's
 * constructors. SetUp registers a "scripted" library holding a ten-second track and a three-line
 * chart, and sets the plush statics. It then switches to the stage, runs one step so the stage
 * builds itself, and pauses the music at 0 so that only holdMusicAt moves its position. The tests
 * drive the stage with single steps or call onTargetHit, onTargetMiss and onStageEnd directly,
 * then read its public cue, target and score fields. TearDown restores the plush statics and
 * clears Main::SAVE, since these outlive the fixture.
 */
#include "game/stage/AbstractScriptedStageState.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/SoundFrontEnd.hpp"
#include "engine/foundation/NxRandom.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/motion/NxSound.hpp"
#include "engine/motion/NxTween.hpp"
#include "engine/motion/NxTweenManager.hpp"
#include "game/Main.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Assets.hpp"
#include "tests/game/GameScreenFixture.hpp"

namespace game {
namespace {

// Adds nothing to the base; the tests hold the stage by this type.
class ScriptedStage : public AbstractScriptedStageState {
public:
    using AbstractScriptedStageState::AbstractScriptedStageState;
};

/// A ten-second track and a chart of three cues: 1000 ms (after the offset), 1000 ms again and 4000 ms.
class ScriptedStageTest : public test::GameScreenFixture {
protected:
    static constexpr const char* TRACK = "scripted:long";
    static constexpr const char* CHART = "scripted:chart";

    void SetUp() override {
        const std::string chartPath = testing::TempDir() + "scripted_stage_chart.txt";
        // The chart's times are 300 ms later than the times the stage holds: the first test reads
        // 1000 and 4000.
        std::ofstream(chartPath) << "1300 2 1 0\n1300 0.5 0 1\n4300 1 2 2\n";
        auto library = std::make_shared<aster::AssetLibrary>();
        library->add("long", {aster::AssetType::MUSIC, std::string(NOVA_TEST_DATA) + "/sounds/ten-seconds.ogg", false});
        library->add("chart", {aster::AssetType::TEXT, chartPath, false});
        aster::Assets::registerLibrary("scripted", library);
        start(1920, 1080);
        // Set before the stage is built; TearDown restores 0.1 and false.
        Target::PLUSH_CHANCE = 0;
        Target::PLUSH_SHOWN = false;
        stage = std::make_shared<ScriptedStage>(TRACK, CHART, 8000, 9000);
        nova::NxG::switchState(stage);
        // One step runs the stage's creation, so the cues and targets exist for the assertions.
        act("s");
        ASSERT_EQ(nova::NxG::get_state(), stage);
        holdMusicAt(0);
    }
    void TearDown() override {
        Main::SAVE = nullptr;
        Target::PLUSH_CHANCE = 0.1;
        Target::PLUSH_SHOWN = false;
    }

    /// A paused sound keeps the position it is given.
    void holdMusicAt(double ms) {
        auto& music = nova::NxG::sound->music;
        ASSERT_TRUE(music);
        // A playing sound would move its position again on the next step, so it is paused before
        // the position is set.
        if (music->get_playing()) music->pause();
        music->_time = ms;
    }

    /// Replaces the chart with one cue due at once.
    void dueCue(int32_t tibbo, int32_t zidi) {
        // All three fields are set together so the list, the next cue and its index agree. Time 0
        // is due at any music position, and hold 5 is the 5 seconds the hold test adds to.
        stage->cues = {Cue{0, 5, tibbo, zidi}};
        stage->nextCue = stage->cues[0];
        stage->nextCueIndex = 0;
    }

    struct Shown {
        int tibbo = 0;
        int zidi = 0;
    };
    // Counts the showing targets among the given graves, split by whether each one shows a title
    // character.
    [[nodiscard]] Shown shownBy(const std::vector<std::size_t>& graves) const {
        Shown shown;
        for (const std::size_t g : graves) {
            const auto& t = *stage->target[g];
            if (!t.isShowing()) continue;
            (t.isTibbo ? shown.tibbo : shown.zidi)++;
        }
        return shown;
    }

    // Used to tell whether a strike or a miss started a sound.
    [[nodiscard]] static int livingSounds() {
        int count = 0;
        nova::NxG::sound->list->forEachExists([&](const auto&) { ++count; });
        return count;
    }
    /// Texts of the floating texts on screen.
    [[nodiscard]] std::vector<std::string> indicatorTexts() const {
        std::vector<std::string> texts;
        stage->hitDisplay->forEachExists([&](const auto& indicator) {
            if (indicator->alive) texts.push_back(indicator->text);
        });
        return texts;
    }

    std::shared_ptr<ScriptedStage> stage;
};

TEST_F(ScriptedStageTest, ReadsTheChartEarlyAndCountsDownToItsFirstCue) {
    ASSERT_EQ(stage->cues.size(), 3u);
    EXPECT_EQ(stage->cues[0].time, 1000);
    EXPECT_EQ(stage->cues[2].time, 4000);
    // The countdown ends at the first cue's time.
    EXPECT_EQ(stage->countdownEnd, 1000);
    ASSERT_TRUE(stage->nextCue);
    EXPECT_EQ(stage->nextCue->time, 1000);
    EXPECT_EQ(stage->scoreText->text, "Score: 0 (combo x0)");
    ASSERT_EQ(stage->target.size(), 6u);
    EXPECT_DOUBLE_EQ(stage->target[4]->x, 1383);
    EXPECT_DOUBLE_EQ(stage->target[4]->y, 825);

    // Each target lies under its own front; the score line and the floating texts come last.
    const auto& members = *stage->members;
    for (std::size_t g = 0; g < 6; ++g) {
        // Two members come before the graves, so grave g sits at 2 + 2g with its front right after
        // it: grave 0 at 2 and 3, grave 5 at 12 and 13.
        const auto at = 2 + 2 * g;
        EXPECT_EQ(members[at], stage->target[g]) << g;
        const auto front = std::dynamic_pointer_cast<nova::NxSprite>(members[at + 1]);
        ASSERT_TRUE(front) << g;
        EXPECT_DOUBLE_EQ(front->x, AbstractScriptedStageState::GRAVES[g].frontX) << g;
        EXPECT_DOUBLE_EQ(front->y, AbstractScriptedStageState::GRAVES[g].frontY) << g;
    }
    EXPECT_EQ(members[members.size() - 2], stage->scoreText);
    EXPECT_EQ(members.back(), stage->hitDisplay);
}

TEST_F(ScriptedStageTest, ACueIsDueOnItsTimeAndOneCueGoesPerUpdate) {
    holdMusicAt(999);
    act("s");
    EXPECT_EQ(stage->nextCueIndex, 0) << "one millisecond early";
    EXPECT_EQ(shownBy({0, 1, 2, 3, 4, 5}).tibbo, 0);

    holdMusicAt(1000);
    act("s");
    EXPECT_EQ(stage->nextCueIndex, 1);
    EXPECT_EQ(shownBy({0, 1, 2, 3, 4, 5}).tibbo, 1);
    EXPECT_EQ(shownBy({0, 1, 2, 3, 4, 5}).zidi, 0) << "the second cue of the same time waits a step";
    act("s");
    EXPECT_EQ(stage->nextCueIndex, 2);
    EXPECT_EQ(shownBy({0, 1, 2, 3, 4, 5}).zidi, 1);
    act("ss");
    EXPECT_EQ(stage->nextCueIndex, 2) << "the last cue is not due before 4000";

    // At 9000 the last cue, due at 4000, is taken; the index reads 3, past the end, only after a
    // further step.
    holdMusicAt(9000);
    act("s");
    EXPECT_FALSE(stage->nextCue) << "the chart is used up";
    act("s");
    EXPECT_EQ(stage->nextCueIndex, 3);
}

TEST_F(ScriptedStageTest, CuesGoToFreeGravesInShuffledOrderTitleCharactersFirst) {
    struct Case {
        int32_t tibbo;
        int32_t zidi;
        std::vector<std::size_t> busy;
        int expectTibbo;
        int expectZidi;
    };
    // Worked cases: 3 and 2 with four of six graves busy leave two free graves, both given title
    // characters. 9 and 9 fill all six graves with title characters. 1 and 4 with one grave busy
    // use all five free graves.
    const Case cases[] = {
        {3, 2, {}, 3, 2}, {3, 2, {0, 2, 4, 5}, 2, 0}, {9, 9, {}, 6, 0},
        {0, 0, {}, 0, 0}, {1, 4, {3}, 1, 4},        {0, 3, {}, 0, 3},
    };
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        const auto& test = cases[c];
        SCOPED_TRACE(c);
        // Tweens and every target are reset so that targets shown in the previous case are not
        // counted here.
        nova::NxTween::globalManager->clear();
        for (const auto& t : stage->target) {
            t->holdTimer = 0;
            t->set_y(t->startY);
            t->killAll();
        }
        // A busy zidi far from the test: it must neither take nor count a character.
        for (const std::size_t g : test.busy) stage->target[g]->show(60, false);
        dueCue(test.tibbo, test.zidi);
        *nova::NxG::random = nova::NxRandom(static_cast<int32_t>(7 + c));
        nova::NxRandom expected(static_cast<int32_t>(7 + c));
        std::vector<int32_t> order(6);
        std::iota(order.begin(), order.end(), 0);
        expected.shuffle(order);

        act("s");
        EXPECT_FALSE(stage->nextCue) << "consumed even when it showed nothing";
        std::vector<std::size_t> free;
        // Free graves in shuffled order with the busy ones left out; shownBy reads only these, so
        // busy graves never count.
        for (const int32_t g : order) {
            const auto grave = static_cast<std::size_t>(g);
            if (std::find(test.busy.begin(), test.busy.end(), grave) == test.busy.end()) free.push_back(grave);
        }
        const auto shown = shownBy(free);
        EXPECT_EQ(shown.tibbo, test.expectTibbo);
        EXPECT_EQ(shown.zidi, test.expectZidi);
        // Title characters on the first free graves of the order, the zidi on the next.
        for (std::size_t i = 0; i < free.size(); ++i) {
            const auto& t = *stage->target[free[i]];
            const auto rank = static_cast<int>(i);
            // Free graves past tibbo + zidi in the order stay hidden.
            EXPECT_EQ(t.isShowing(), rank < test.expectTibbo + test.expectZidi) << "grave " << free[i];
            if (t.isShowing()) {
                EXPECT_EQ(t.isTibbo, rank < test.expectTibbo) << "grave " << free[i];
            }
        }
    }
}

TEST_F(ScriptedStageTest, TargetsShownInAnUpdateStartTheirHoldAfterThatUpdatesStrikeTests) {
    dueCue(6, 0);
    act("s");
    for (const auto& t : stage->target) {
        // The 5 is the cue's hold set by dueCue.
        EXPECT_DOUBLE_EQ(t->holdTimer, 5 + Target::MOVE_SECONDS) << "not counted down in the update that showed it";
    }
}

TEST_F(ScriptedStageTest, ScoresStrikesWithTheComboBonusAndMissesBreakTheRun) {
    struct Case {
        const char* events;  // t: title hit, z: zidi hit, m: miss
        int32_t lastPoints;
        const char* line;
        bool perfect;
    };
    // Once the combo reaches 2, a title hit scores 100 plus the combo after the hit, so ttt scores
    // 100, 102 and 103 for 305. Ten title hits sum to 100 plus 102 through 110, which is 1054; the
    // zidi then takes 100, giving 954 and clearing the combo. A miss scores nothing but also
    // clears the combo, so tmt scores 100 twice.
    const Case cases[] = {
        {"t", 100, "Score: 100 (combo x0)", true},
        {"tt", 102, "Score: 202 (combo x2)", true},
        {"ttt", 103, "Score: 305 (combo x3)", true},
        {"z", -100, "Score: -100 (combo x0)", false},
        {"ttttttttttz", -100, "Score: 954 (combo x0)", false},
        {"tm", 100, "Score: 100 (combo x0)", false},
        {"tmt", 100, "Score: 200 (combo x0)", false},
        {"tzt", 100, "Score: 100 (combo x0)", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.events);
        // Score, combo, perfect and the floating texts would carry over between cases, so each
        // case clears them first.
        stage->score = 0;
        stage->combo = 0;
        stage->perfect = true;
        stage->hitDisplay->forEach([](const auto& indicator) { indicator->kill(); });
        int32_t points = 0;
        for (const char* e = test.events; *e != '\0'; ++e) {
            const int soundsBefore = livingSounds();
            const int32_t scoreBefore = stage->score;
            if (*e == 'm') {
                stage->onTargetMiss(400, 300);
                EXPECT_EQ(livingSounds(), soundsBefore) << "a miss is silent";
                EXPECT_EQ(stage->score, scoreBefore);
            } else {
                stage->onTargetHit(*e == 't');
                EXPECT_EQ(livingSounds(), soundsBefore + 1) << "a strike sounds";
                points = stage->score - scoreBefore;
            }
        }
        EXPECT_EQ(points, test.lastPoints);
        const auto texts = indicatorTexts();
        EXPECT_EQ(texts.size(), std::string(test.events).size()) << "one floating text per event";
        // A miss shows "miss", a gain shows a plus sign, and a loss shows its own minus, as in
        // -100.
        const std::string last = test.events[std::string(test.events).size() - 1] == 'm' ? "miss"
                                 : points > 0                                              ? "+" + std::to_string(points)
                                                                                           : std::to_string(points);
        EXPECT_NE(std::find(texts.begin(), texts.end(), last), texts.end()) << last;
        EXPECT_EQ(stage->scoreText->text, test.line);
        EXPECT_EQ(stage->perfect, test.perfect);
    }
}

TEST_F(ScriptedStageTest, TheTwentyNinthTitleHitInARowAddsOneShort) {
    int32_t previous = 0;
    for (int i = 1; i <= 30; ++i) {
        stage->onTargetHit(true);
        const int32_t points = stage->score - previous;
        previous = stage->score;
        // Hits 2 to 30 score 100 plus their position in the run, except hit 29, which the test
        // expects at 128 rather than 129.
        const int32_t expected = i < 2 ? 100 : (i == 29 ? 128 : 100 + i);
        EXPECT_EQ(points, expected) << "hit " << i;
    }
    EXPECT_EQ(stage->scoreText->text, "Score: " + std::to_string(previous) + " (combo x30)");
    EXPECT_TRUE(stage->perfect);
}

TEST_F(ScriptedStageTest, OneClickOnTwoOverlappingTargetsStrikesBoth) {
    // A seventh grave overlapping the first: both risen boxes hold (350, 300).
    stage->loadTargetMaskPair(300, 380, "assets/images/hm-1.png", 250, 313);
    ASSERT_EQ(stage->target.size(), 7u);
    stage->target[0]->show(5, true);
    stage->target[6]->show(5, true);
    // The click comes after 21 steps, once both shown targets have risen.
    act("sssssssssssssssssssss");
    // The window shows the 1920 x 1080 game at 1 / 2.25.
    at(350 / 2.25, 300 / 2.25, "mds");
    EXPECT_TRUE(stage->target[0]->hit);
    EXPECT_TRUE(stage->target[6]->hit);
    // Both strikes count: 100 and then 102, for a score of 202 and a combo of 2.
    EXPECT_EQ(stage->combo, 2);
    EXPECT_EQ(stage->score, 202);
    EXPECT_EQ(stage->scoreText->text, "Score: 202 (combo x2)");
    EXPECT_EQ(indicatorTexts().size(), 2u);
}

TEST_F(ScriptedStageTest, AStageWithoutAPlushMakesItFourTimesLikelier) {
    struct Case {
        bool shown;
        double before;
        double after;
    };
    // With no plush shown, the chance is multiplied by four with no cap, so 25.6 becomes 102.4.
    // With a plush shown, the chance stays the same. PLUSH_SHOWN is cleared either way.
    const Case cases[] = {{false, 0.1, 0.4}, {false, 25.6, 102.4}, {true, 0.1, 0.1}};
    for (const auto& test : cases) {
        Target::PLUSH_SHOWN = test.shown;
        Target::PLUSH_CHANCE = test.before;
        stage->onStageEnd();
        EXPECT_DOUBLE_EQ(Target::PLUSH_CHANCE, test.after);
        EXPECT_FALSE(Target::PLUSH_SHOWN);
    }
}

TEST_F(ScriptedStageTest, ARunWithoutMissOrZidiStaysPerfectWhateverItsScore) {
    stage->onTargetHit(true);
    // The combo is cleared by hand: perfect depends only on misses and zidi hits, not on how long
    // the run is.
    stage->combo = 0;
    stage->onTargetHit(true);
    EXPECT_TRUE(stage->perfect);
}

}  // namespace
}  // namespace game
