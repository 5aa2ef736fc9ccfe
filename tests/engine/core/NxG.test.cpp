/*
 * Tests NxG's global setup. It covers the size taken from the NxGame constructor, the world
 * bounds, how the two frame-rate setters set the step and the accumulation cap, and the choice of
 * render method from the platform's context type. It also covers the loop settings restored by
 * reset and how the save slot is named, bound and written. GameFixture-based tests start a game
 * through the fixture. NxGSaveTest and ProgramOrderTest redirect storage to a scratch folder per
 * process, and ProgramOrderTest creates the back-end itself, starts and ends games in one process
 * and records trace output. restoreProgramStart is called between games so that NxG's globals do
 * not carry over.
 */
#include "engine/core/NxG.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

#include "GameFixture.hpp"
#include "engine/core/NxObject.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/foundation/NxSaveObject.hpp"
#include "engine/foundation/NxSaveValue.hpp"
#include "engine/foundation/NxSharedObject.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Stage.hpp"
#include "tests/platform/TraceRecorder.hpp"

using namespace nova;
using nova::test::GameFixture;

namespace {

// Adds nothing to GameFixture; it only groups these tests.
class NxGTest : public GameFixture {};

}  // namespace

// Checks that the constructor stores the magnitude of each dimension in both the current and the
// initial size.
TEST_F(NxGTest, InitTakesTheWholeSizeOfTheGameAndResetFramesTheWorldAroundIt) {
    const struct {
        int32_t width, height;
        int32_t expectedWidth, expectedHeight;
    } cases[] = {
        {1920, 1080, 1920, 1080},
        {-800, 600, 800, 600},
        // The size of the lowest integer does not fit in one: it is taken as the highest.
        {INT32_MIN, -1, INT32_MAX, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Globals are reset before each case so that one game's size cannot leak into the next.
        NxG::restoreProgramStart();
        NxGame game(c.width, c.height, nullptr, 60, 60, true);
        EXPECT_EQ(NxG::width, c.expectedWidth);
        EXPECT_EQ(NxG::height, c.expectedHeight);
        EXPECT_EQ(NxG::initialWidth, c.expectedWidth);
        EXPECT_EQ(NxG::initialHeight, c.expectedHeight);
    }
    NxG::restoreProgramStart();
    startGame(nullptr);
    // The expected bounds put a margin of 10 on each side of a 1920 by 1080 area.
    const NxRect& world = *NxG::worldBounds;
    EXPECT_EQ(world.x, -10);
    EXPECT_EQ(world.y, -10);
    EXPECT_EQ(world.width, 1940);
    EXPECT_EQ(world.height, 1100);
}

// The cases run in order, each setter applying on top of the last. The step is 1000 / update rate.
// The draw setter sets the cap to 2000 / draw rate - 1. For example, with draw 60 and update 30
// that gives 32.33 against a 33.33 step, so the cap is raised to 33.33. The update setter changes
// only the step, and it raises the cap if the cap falls below the step; that is why update 120
// keeps 33.33. A negative rate is taken as its magnitude, and the stage rate follows the draw
// rate.
TEST_F(NxGTest, TheFrameRatesSetTheStepAndKeepTheCapAtLeastOneStep) {
    startGame(nullptr);
    const struct {
        const char* name;
        void (*set)();
        double stepMS, cap;
        double stageRate;
    } cases[] = {
        {"60 / 60 from the game object", [] {}, 1000.0 / 60, 2000.0 / 60 - 1, 60},
        {"update rate 30", [] { NxG::set_updateFramerate(30); }, 1000.0 / 30, 1000.0 / 30, 60},
        {"draw rate 60 again", [] { NxG::set_drawFramerate(60); }, 1000.0 / 30, 1000.0 / 30, 60},
        {"update rate 120", [] { NxG::set_updateFramerate(120); }, 1000.0 / 120, 1000.0 / 30, 60},
        {"draw rate 30", [] { NxG::set_drawFramerate(30); }, 1000.0 / 120, 2000.0 / 30 - 1, 30},
        {"negative update rate", [] { NxG::set_updateFramerate(-60); }, 1000.0 / 60, 2000.0 / 30 - 1, 30},
        {"negative draw rate", [] { NxG::set_drawFramerate(-60); }, 1000.0 / 60, 2000.0 / 60 - 1, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_DOUBLE_EQ(game->_stepMS, c.stepMS);
        EXPECT_DOUBLE_EQ(game->_stepSeconds, c.stepMS / 1000);
        EXPECT_DOUBLE_EQ(game->_maxAccumulation, c.cap);
        EXPECT_EQ(backend.stage().get_frameRate(), c.stageRate);
    }
    // The setter returns its argument unchanged but stores the magnitude; INT32_MIN has none in 32
    // bits, so it is stored as INT32_MAX.
    EXPECT_EQ(NxG::set_drawFramerate(-45), -45);
    EXPECT_EQ(NxG::drawFramerate, 45);
    EXPECT_EQ(NxG::set_drawFramerate(INT32_MIN), INT32_MIN);
    EXPECT_EQ(NxG::drawFramerate, INT32_MAX);
}

// A zero rate throws an NxError with a specific message and leaves the rates, the step, the cap
// and the stage rate as they were.
TEST_F(NxGTest, ARateOfZeroIsRefusedAndChangesNothing) {
    startGame(nullptr);
    const double stepMS = game->_stepMS;
    const double cap = game->_maxAccumulation;
    try {
        NxG::set_updateFramerate(0);
        ADD_FAILURE() << "no error";
    } catch (const NxError& e) {
        EXPECT_STREQ(e.what(), "The update rate must not be 0.");
    }
    try {
        NxG::set_drawFramerate(0);
        ADD_FAILURE() << "no error";
    } catch (const NxError& e) {
        EXPECT_STREQ(e.what(), "The draw rate must not be 0.");
    }
    EXPECT_EQ(NxG::updateFramerate, 60);
    EXPECT_EQ(NxG::drawFramerate, 60);
    EXPECT_EQ(game->_stepMS, stepMS);
    EXPECT_EQ(game->_maxAccumulation, cap);
    EXPECT_EQ(backend.stage().get_frameRate(), 60);
}

TEST(NxGFrameRates, WithoutAGameObjectTheSettersAreAClearError) {
    NxG::restoreProgramStart();
    // Both setters throw when no game object exists, and the rates stay at their program-start
    // value of 0.
    for (auto set : {&NxG::set_updateFramerate, &NxG::set_drawFramerate}) {
        try {
            set(60);
            ADD_FAILURE() << "no error";
        } catch (const NxError& e) {
            EXPECT_STREQ(e.what(), "The frame rates need the game object: create it first.");
        }
    }
    EXPECT_EQ(NxG::updateFramerate, 0);
    EXPECT_EQ(NxG::drawFramerate, 0);
}

namespace {
/// A headless platform that reports a rendering context of the test's choosing.
class ContextBackend : public aster::HeadlessBackend {
public:
    explicit ContextBackend(std::string type) : type(std::move(type)) {}
    // Reports the chosen context type instead of the headless back-end's own.
    [[nodiscard]] std::string contextType() const override { return type; }
    std::string type;
};
}  // namespace

// Only the exact lowercase names "opengl", "opengles" and "webgl" choose tiles; other case, a
// trailing space, "software" and the empty string all fall back to blitting. Blitting also turns
// on pixel-perfect positioning by default.
TEST(NxGRenderMethod, OnlyAnOpenGLFamilyContextDrawsTiles) {
    const struct {
        const char* type;
        bool tiles;
    } cases[] = {
        {"opengl", true}, {"opengles", true}, {"webgl", true},   {"OpenGL", false},
        {"opengl ", false}, {"software", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        NxG::restoreProgramStart();
        ContextBackend backend(c.type);
        // Reads the context of the back-end constructed just before it in this case.
        NxG::initRenderMethod();
        EXPECT_EQ(NxG::renderMethod, c.tiles ? NxRenderMethod::DRAW_TILES : NxRenderMethod::BLITTING);
        EXPECT_EQ(NxG::renderTile, c.tiles);
        EXPECT_EQ(NxG::renderBlit, !c.tiles);
        EXPECT_EQ(NxObject::defaultPixelPerfectPosition, !c.tiles);
    }
    NxG::restoreProgramStart();
}

// Changes the loop settings away from their defaults and checks that reset restores each one,
// including the world bounds' x of -10 and 6 world divisions.
TEST_F(NxGTest, AResetRestoresTheLoopSettings) {
    startGame(nullptr);
    NxG::autoPause = false;
    NxG::fixedTimestep = false;
    NxG::timeScale = 2;
    NxG::maxElapsed = 1;
    NxG::elapsed = 0.5;
    NxG::worldDivisions = 3;
    NxG::worldBounds->x = 99;
    NxG::reset();
    EXPECT_TRUE(NxG::autoPause);
    EXPECT_TRUE(NxG::fixedTimestep);
    EXPECT_EQ(NxG::timeScale, 1);
    EXPECT_EQ(NxG::maxElapsed, 0.1);
    EXPECT_EQ(NxG::elapsed, 0);
    EXPECT_EQ(NxG::worldDivisions, 6);
    EXPECT_EQ(NxG::worldBounds->x, -10);
}

namespace {
/// A per-user folder of its own, so that save slots land in a scratch directory.
class NxGSaveTest : public GameFixture {
protected:
    NxGSaveTest() {
        // The folder name includes the process id, so separate test processes do not share a
        // storage folder; a stale one is removed first.
        base = std::filesystem::temp_directory_path() / ("nova-nxg-save-" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
        // Forgets cached shared objects, so no earlier test's save data is seen.
        NxSharedObject::forgetAll();
        aster::Application::meta().company = "Vaskor";
        aster::Application::meta().file = "Tibbo Plim";
        // The company and file set here decide the folder and the default slot name.
        aster::Application::setStorageBase(base);
    }
    ~NxGSaveTest() override {
        // Clean-up runs in reverse: globals, cached objects, application settings, then the
        // folder, ignoring any removal error.
        NxG::restoreProgramStart();
        NxSharedObject::forgetAll();
        aster::Application::reset();
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
    std::filesystem::path base;
};
}  // namespace

TEST_F(NxGSaveTest, TheDefaultSlotIsNamedAfterTheApplicationFile) {
    startGame(nullptr);
    // The default slot takes the application file name, passed through NxSave::validate.
    ASSERT_TRUE(NxG::save->checkStatus());
    EXPECT_EQ(NxG::save->status.name, NxSave::validate("Tibbo Plim"));
}

TEST_F(NxGSaveTest, ASlotBoundBeforeTheGameIsKeptAsItIs) {
    // A slot bound before the game starts keeps its name rather than being replaced by the
    // default.
    ASSERT_TRUE(NxG::save->bind("earlySlot"));
    startGame(nullptr);
    EXPECT_EQ(NxG::save->status.name, "earlySlot");
}

// A flush writes the slot file into the company folder under the validated file name. The
// application's storage directory is a separate subfolder named after the file, and it stays
// empty.
TEST_F(NxGSaveTest, TheDefaultSlotsFileLiesBesideTheStorageDirectoryNotInIt) {
    startGame(nullptr);
    NxG::save->data->set("volume", 0.5);
    ASSERT_TRUE(NxG::save->flush());
    const auto file = base / "Vaskor" / (NxSave::validate("Tibbo Plim") + ".sol");
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    const std::filesystem::path folder = aster::Application::storageDirectory();
    EXPECT_EQ(folder, base / "Vaskor" / "Tibbo Plim" / "");
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the storage directory holds no save";
}

namespace {
/// Games started in a program's order (the meta, then the back-end, then the game) and started
/// again in the same process, with a data root of the test's own and the trace recorded.
class ProgramOrderTest : public ::testing::Test {
protected:
    ProgramOrderTest() {
        NxG::restoreProgramStart();
        aster::Application::reset();
        base = std::filesystem::temp_directory_path() / ("nova-program-order-" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
    }
    ~ProgramOrderTest() override {
        endGame();
        aster::Application::reset();
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }

    // The steps follow a program's order: the back-end is built first, then the storage base is
    // set, the game is added to the root display object, and three frames of 17 ms are run.
    void startGame() {
        backend = std::make_unique<aster::HeadlessBackend>();
        aster::Application::setStorageBase(base);  // installing the back-end forgot it
        state = std::make_shared<test::RecordingState>();
        aster::Lib::current()->addChild(std::make_shared<NxGame>(640, 480, [this] { return state; }, 60, 60, true));
        for (int i = 0; i < 3; ++i) {
            backend->advance(17);
            backend->frame();
        }
    }
    void endGame() {
        NxG::restoreProgramStart();
        state = nullptr;
        // The back-end is released last, after the globals and the state.
        backend.reset();
    }
    /// The best score the game's save holds, if any.
    static std::optional<int32_t> best() {
        // Without bound data or a "best" key there is no score; -100 is the default passed to
        // asInt.
        if (!NxG::save->data || !NxG::save->data->has("best")) return std::nullopt;
        return NxG::save->data->get("best").asInt(-100);
    }

    std::filesystem::path base;
    std::unique_ptr<aster::HeadlessBackend> backend;
    std::shared_ptr<test::RecordingState> state;
    aster::test::TraceRecorder trace;
};
}  // namespace

TEST_F(ProgramOrderTest, TheMetaSetBeforeTheHeadlessBackEndNamesTheSaveAndAFlushWritesIt) {
    // The first two fields give the company folder and the save file name.
    aster::Application::meta() = {"Me", "stars", "Stars", "1.0.0", "1"};
    startGame();
    EXPECT_EQ(aster::Application::meta().file, "stars");
    ASSERT_TRUE(NxG::save->checkStatus());
    EXPECT_EQ(NxG::save->status.name, "stars");
    NxG::save->data->set("best", 5);
    ASSERT_TRUE(NxG::save->flush());
    EXPECT_TRUE(std::filesystem::is_regular_file(base / "Me" / "stars.sol"));
    // No trace output is expected when the meta is complete.
    EXPECT_TRUE(trace.lines.empty()) << trace.lines.front();
}

// With no file name in the meta the save stays unbound with no data, one trace line explains why,
// and the state still receives all three updates.
TEST_F(ProgramOrderTest, WithoutAFileNameTheGameSaysWhyItHasNoSaveAndPlaysOn) {
    startGame();
    EXPECT_FALSE(NxG::save->checkStatus());
    EXPECT_EQ(NxG::save->data, nullptr);
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0],
              "NxG: the save is not bound: the application meta has no file name. Set aster::Application::meta() "
              "(company and file) before making the back-end.");
    EXPECT_EQ(state->updates, 3) << "the game plays on";
}

// Each case starts from an empty folder, writes a score, ends the game and starts it again. Only a
// flushed file that still exists gives back 5. The unflushed 7 is never read back, which shows the
// new game loads the save from disk and not from the last game's memory.
TEST_F(ProgramOrderTest, AGameStartedAgainReadsTheSaveFromItsFileNotFromTheLastGamesMemory) {
    struct Case {
        const char* name;
        bool flush;
        bool removeTheFolder;
        std::optional<int32_t> read;
    };
    const Case cases[] = {
        {"written and flushed", true, false, 5},
        {"flushed, then the folder deleted", true, true, std::nullopt},
        {"written without a flush", false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(base);
        aster::Application::meta() = {"Me", "stars", "Stars", "1.0.0", "1"};
        startGame();
        // A fresh folder must hold no score before the write.
        ASSERT_EQ(best(), std::nullopt);
        NxG::save->data->set("best", c.flush ? 5 : 7);
        if (c.flush) ASSERT_TRUE(NxG::save->flush());
        endGame();
        if (c.removeTheFolder) std::filesystem::remove_all(base);
        startGame();
        EXPECT_EQ(best(), c.read);
        endGame();
    }
}
