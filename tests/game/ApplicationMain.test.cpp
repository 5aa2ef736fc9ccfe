/*
 * Checks the program's start on the headless back-end. The loading screen shows first and the
 * default asset library loads; then a document object holding the game replaces the loader, the
 * menu is the first state and the save slot is bound. Probe subclasses of the menu and of the itch
 * HTTP client each record a Moment when they run, so one test can order the store lookup, the
 * menu's creation, auto-pause and the cursor choice. The fixture's destructor restores the engine,
 * shared objects, assets, the environment key, the client and the menu factory. Window attributes
 * are checked on their own, without a start.
 */
#include "game/ApplicationMain.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/foundation/NxSharedObject.hpp"
#include "engine/input/NxMouse.hpp"
#include "game/DocumentClass.hpp"
#include "game/Main.hpp"
#include "game/ManifestResources.hpp"
#include "game/MenuState.hpp"
#include "game/Preloader.hpp"
#include "game/itch/ItchClient.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/DisplayPreloader.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Stage.hpp"

namespace game {
namespace {

/// What the engine and the itch lookup looked like at one moment of the start.
struct Moment {
    // seen marks that the probe ran at all; a Moment left at its defaults means that moment never
    // came.
    bool seen = false;
    bool autoPause = false;
    bool systemCursor = false;
    int itchRequests = 0;
    bool menuCreated = false;
};

// These are globals because the engine builds ProbeMenu through the state factory. Both must point
// at live objects whenever a ProbeMenu is created, since create dereferences them.
Moment* gMenuMoment = nullptr;
int* gItchRequests = nullptr;

// This is false while the engine has no mouse yet, so moments taken early read as no system
// cursor.
bool systemCursor() { return nova::NxG::mouse && nova::NxG::mouse->useSystemCursor; }

/// The menu, noting the moment of its creation.
class ProbeMenu : public MenuState {
public:
    void create() override {
        // The base create runs first, so the moment records a fully built menu. The request count
        // read here tells whether the lookup came before it.
        MenuState::create();
        *gMenuMoment = {true, nova::NxG::autoPause, systemCursor(), *gItchRequests, true};
    }
};

/// The itch lookup's client, noting the moment the request is made; it sends nothing.
class ProbeClient : public IHttpClient {
public:
    // menu->seen tells whether the menu existed when the request was made, so menu must be set
    // before the start. at throws if the request has no Authorization header.
    void get(const HttpRequest& request) override {
        ++requests;
        authorization = request.headers.at("Authorization");
        moment = {true, nova::NxG::autoPause, systemCursor(), requests, menu->seen};
    }
    // Posts are counted but not recorded; the start test expects one request in all.
    void post(const HttpRequest&) override { ++requests; }

    int requests = 0;
    std::string authorization;
    Moment moment;
    const Moment* menu = nullptr;
};

/// The program's start on the headless back-end, with the assets the build puts beside the
/// program, a save folder of its own and the engine as a fresh process has it.
class ProgramStart : public ::testing::Test {
protected:
    ProgramStart() {
        nova::NxG::restoreProgramStart();
        nova::NxSharedObject::forgetAll();
        aster::Assets::reset();
        // The folder is named by process id only, so it is removed before use and again in the
        // destructor.
        base = std::filesystem::temp_directory_path() / ("tibbo-start-" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
        aster::Application::setStorageBase(base);
        // Resources are rooted at the game's directory given by the build, so preload finds the
        // real default library.
        ManifestResources::init(nlohmann::json{{"rootPath", TIBBO_GAME_DIR}});
        ApplicationMain::setMeta();
        // The key is kept so the destructor can restore it, or unset it, after tests that set
        // their own.
        savedKey = std::getenv("ITCHIO_API_KEY") ? std::optional<std::string>(std::getenv("ITCHIO_API_KEY")) : std::nullopt;
        Main::SAVE = nullptr;
        Main::ITCH_USER_ID = std::nullopt;
    }
    ~ProgramStart() override {
        nova::NxG::restoreProgramStart();
        Main::SAVE = nullptr;
        Main::ITCH_USER_ID = std::nullopt;
        // savedClient and savedMenu were taken by member initializers when the fixture was built,
        // before any test replaced them.
        ItchClient::client().client = savedClient;
        Main::menuState = savedMenu;
        if (savedKey) {
            ::setenv("ITCHIO_API_KEY", savedKey->c_str(), 1);
        } else {
            ::unsetenv("ITCHIO_API_KEY");
        }
        nova::NxSharedObject::forgetAll();
        aster::Assets::reset();
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }

    /// Frames until the loading screen is gone and the game started.
    void frameUntilStarted(const aster::DisplayPreloader& preloader) {
        // It allows up to 3000 frames with a 1 ms sleep after each that has not started, so the
        // background load gets at least three seconds before the assertion fails.
        for (int i = 0; i < 3000 && !preloader.started(); ++i) {
            backend.frame();
            if (!preloader.started()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(preloader.started()) << "the \"default\" library never finished loading";
    }

    aster::HeadlessBackend backend;
    std::filesystem::path base;
    std::optional<std::string> savedKey;
    std::shared_ptr<IHttpClient> savedClient = ItchClient::client().client;
    nova::NxStateFactory savedMenu = Main::menuState;
};

TEST_F(ProgramStart, ShowsTheLoadingScreenThenStartsTheGameOnTheMenu) {
    // preload puts the Preloader on the stage at once, before any game exists; only frames drive
    // the load.
    const auto preloader = ApplicationMain::preload();
    auto screen = std::dynamic_pointer_cast<Preloader>(aster::Lib::current()->getChildAt(0));
    ASSERT_NE(screen, nullptr) << "the loading screen is on the stage at once";
    ASSERT_NE(screen->buffer, nullptr);
    EXPECT_EQ(nova::NxG::game, nullptr);

    frameUntilStarted(*preloader);
    // Once the game has started, the loader is destroyed and detached. The document is left as the
    // root's only child, with the game as its only child.
    EXPECT_TRUE(screen->_destroyed);
    EXPECT_EQ(screen->get_parent(), nullptr);
    ASSERT_EQ(aster::Lib::current()->get_numChildren(), 1);
    auto document = std::dynamic_pointer_cast<DocumentClass>(aster::Lib::current()->getChildAt(0));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->get_numChildren(), 1);
    EXPECT_EQ(document->getChildAt(0).get(), static_cast<aster::DisplayObject*>(nova::NxG::game));
    EXPECT_NE(std::dynamic_pointer_cast<MenuState>(nova::NxG::get_state()), nullptr) << "the menu is the first state";
    EXPECT_EQ(nova::NxG::width, Main::WIDTH);
    EXPECT_EQ(nova::NxG::height, Main::HEIGHT);
    ASSERT_NE(Main::SAVE, nullptr);
    EXPECT_TRUE(Main::SAVE->checkStatus()) << "the game's slot is bound";
}

TEST_F(ProgramStart, TheLoadingScreenIsPresentedWithItsArtAndBarBeforeTheLibraryIsInAndBeforeTheMenu) {
    struct Present {
        bool art = false;
        bool bar = false;
        bool libraryIn = false;
        bool menu = false;
    };
    std::vector<Present> presents;
    // Runs at each present and records what that picture showed. It notes whether a Preloader
    // still had its art (the 1920-wide bitmap) and its bar in the buffer, whether the default
    // library was in, and whether the menu was on stage.
    backend.setPresentListener([&](const aster::Stage&) {
        Present present;
        for (int i = 0; i < aster::Lib::current()->get_numChildren(); ++i) {
            const auto screen = std::dynamic_pointer_cast<Preloader>(aster::Lib::current()->getChildAt(i));
            if (!screen || !screen->buffer || screen->buffer->get_parent() != screen.get()) continue;
            const auto art = std::dynamic_pointer_cast<aster::Bitmap>(screen->buffer->getChildAt(0));
            present.art = art && art->bitmapData && art->bitmapData->width() == 1920 && art->visible;
            present.bar = screen->bar && screen->bar->get_parent() == screen->buffer.get() && screen->barMask &&
                          screen->bar->visible;
        }
        present.libraryIn = aster::Assets::getLibrary("default") != nullptr;
        const auto* game = nova::NxG::game;
        present.menu = game && game->get_stage() && std::dynamic_pointer_cast<MenuState>(nova::NxG::get_state());
        presents.push_back(present);
    });

    const auto preloader = ApplicationMain::preload();
    frameUntilStarted(*preloader);
    // One more frame after the start makes sure a present showing the menu happens.
    backend.frame();

    ASSERT_FALSE(presents.empty());
    EXPECT_TRUE(presents.front().art) << "the first picture is the loading art";
    EXPECT_TRUE(presents.front().bar);
    EXPECT_FALSE(presents.front().libraryIn) << "shown while the library is read";
    EXPECT_FALSE(presents.front().menu);
    const auto menu = std::find_if(presents.begin(), presents.end(), [](const Present& p) { return p.menu; });
    ASSERT_NE(menu, presents.end()) << "the menu is presented in the end";
    // From the first present with the menu onward, no picture may show the loader's art or bar.
    EXPECT_FALSE(std::any_of(menu, presents.end(), [](const Present& p) { return p.art || p.bar; }));
    EXPECT_TRUE(menu->libraryIn);
}

TEST_F(ProgramStart, CreatesTheMenuAndStartsTheLookupBeforeAutoPauseGoesOffAndTheCursorIsChosen) {
    ::setenv("ITCHIO_API_KEY", " key ", 1);
    Moment menu;
    auto client = std::make_shared<ProbeClient>();
    client->menu = &menu;
    gMenuMoment = &menu;
    gItchRequests = &client->requests;
    ItchClient::client().client = client;
    // The factory is replaced before preload, so the engine builds the probe menu.
    Main::menuState = nova::stateFactory<ProbeMenu>();
    // Auto-pause is switched on so the test can see the start turn it off only after the menu is
    // created.
    nova::NxG::autoPause = true;

    const auto preloader = ApplicationMain::preload();
    frameUntilStarted(*preloader);

    ASSERT_TRUE(client->moment.seen);
    EXPECT_EQ(client->requests, 1);
    EXPECT_EQ(client->authorization, " key ");
    // The expected order is the lookup request, then the menu's creation, then auto-pause off,
    // then the system cursor.
    EXPECT_FALSE(client->moment.menuCreated) << "the lookup starts before the game object";
    EXPECT_TRUE(client->moment.autoPause);

    ASSERT_TRUE(menu.seen);
    EXPECT_EQ(menu.itchRequests, 1) << "the lookup was started before the menu";
    EXPECT_TRUE(menu.autoPause) << "auto-pause goes off after the menu is created";
    EXPECT_FALSE(menu.systemCursor) << "the system cursor is chosen last";

    EXPECT_FALSE(nova::NxG::autoPause);
    EXPECT_TRUE(systemCursor());
    // The globals are cleared before the moment and the client they point at go out of scope.
    gMenuMoment = nullptr;
    gItchRequests = nullptr;
}

TEST_F(ProgramStart, AStageWhoseFirstChildIsNoContainerGetsAFreshOne) {
    auto& stage = backend.stage();
    auto plain = std::make_shared<aster::Shape>();
    // The first child is a plain shape, so start must add a container of its own at the end and
    // leave the shape where it is.
    stage.addChildAt(plain, 0);
    const int before = stage.get_numChildren();
    ApplicationMain::start(stage);
    ASSERT_EQ(stage.get_numChildren(), before + 1);
    auto container = std::dynamic_pointer_cast<aster::DisplayObjectContainer>(stage.getChildAt(before));
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->get_numChildren(), 1);
    EXPECT_NE(std::dynamic_pointer_cast<DocumentClass>(container->getChildAt(0)), nullptr);
    EXPECT_EQ(plain->get_parent(), &stage);
}

TEST(ApplicationMainWindow, TheConfigurationReplacesOnlyAttributesOfItsNamesAndKinds) {
    // No configuration gives the built-in defaults.
    const auto plain = ApplicationMain::windowAttributes(std::nullopt);
    EXPECT_EQ(plain.width, 853);
    EXPECT_EQ(plain.height, 480);
    EXPECT_TRUE(plain.resizable);
    EXPECT_FALSE(plain.fullscreen);
    EXPECT_FALSE(plain.allowHighDPI);
    EXPECT_EQ(plain.frameRate, 60);
    EXPECT_TRUE(plain.hardware);
    EXPECT_TRUE(plain.depthBuffer);
    EXPECT_TRUE(plain.stencilBuffer);
    EXPECT_EQ(plain.colorDepth, 32);
    EXPECT_FALSE(plain.vsync);
    EXPECT_EQ(plain.background, 0u);

    // Only known names with a value of the right JSON kind are taken. Width and vsync apply and
    // stencil turns stencilBuffer off; height given as text, and unknown names such as rootPath or
    // colour, change nothing.
    const auto changed = ApplicationMain::windowAttributes(nlohmann::json{
        {"width", 1280}, {"vsync", true}, {"stencil", false}, {"rootPath", "data"}, {"height", "tall"}, {"colour", 5}});
    EXPECT_EQ(changed.width, 1280);
    EXPECT_TRUE(changed.vsync) << "a context attribute";
    EXPECT_FALSE(changed.stencilBuffer);
    EXPECT_EQ(changed.height, 480) << "a value of another kind changes nothing";
    EXPECT_EQ(changed.background, 0u);
    EXPECT_TRUE(changed.resizable);
}

}  // namespace
}  // namespace game
