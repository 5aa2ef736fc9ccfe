// The keyboard cursor in the real window, on a virtual display: a 1280 x 720 game in the window it
// opens with (853 x 480), then in the window made 640 x 480 and 700 x 500 as a user would. Keys
// and the pointer come as the window system's events; Enter clicks a radio, a button and a
// stepper's plus at every size, and a pointer click where the cursor sent its press clicks too.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/MouseEvent.hpp"
#include "platform/window/WindowBackend.hpp"
#include "uikit/core/NxUIState.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "uikit/widgets/NxUICursor.hpp"
#include "uikit/widgets/NxUINumericStepper.hpp"
#include "uikit/widgets/NxUIRadioGroup.hpp"
#include "tests/uikit/LayoutLibrary.hpp"


namespace nova {
namespace {

const char* const kLayout = R"(<data>
    <radio_group id="speed" x="60" y="60">
        <radio id="slow" label="Slow"/>
        <radio id="fast" label="Fast"/>
    </radio_group>
    <button id="go" x="400" y="60" label="Go"/>
    <num_stepper id="volume" value="5" x="60" y="300"/>
</data>)";

class ScreenState : public NxUIState {
public:
    ScreenState() {
        _xml_id = "screen";
        _makeCursor = true;
    }
    void update(double elapsed) override {
        ++steps;
        NxUIState::update(elapsed);
    }
    void getEvent(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue&,
                  const std::optional<UIList>&) override {
        if (name == "click_button") clicked.push_back(sender.get());
    }
    /// How many times this button reported a click.
    [[nodiscard]] long clicksOf(const NxBasic* button) const { return std::count(clicked.begin(), clicked.end(), button); }

    int steps = 0;
    std::vector<const NxBasic*> clicked;
};

class KeyboardClickInTheWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: this runs under xvfb-run";
        aster::Application::meta() = {"vaskor", "KeyboardClickInTheWindow", "Keyboard click", "1.0", "1"};
        NxG::restoreProgramStart();
        layouts.add("screen", kLayout);
        window = std::make_unique<aster::WindowBackend>();
        aster::Lib::current()->addChild(std::make_shared<NxGame>(1280, 720, [this] { return state; }, 60, 60, true));
        // A virtual display has no window manager to give the window the focus.
        NxG::autoPause = false;
        steps(5);
    }
    void TearDown() override {
        NxG::restoreProgramStart();
        window.reset();
    }

    /// Frames until the game has run this many more update steps.
    void steps(int count) {
        const int until = state->steps + count;
        for (int frame = 0; frame < 600 && state->steps < until; ++frame) {
            SDL_Delay(5);
            window->frame(window->stage());
        }
        ASSERT_GE(state->steps, until) << "the game stopped stepping";
    }
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void strike(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        push(event);
        steps(2);
        event.type = SDL_KEYUP;
        push(event);
        steps(2);
    }
    void pointerClick(int X, int Y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = X;
        event.motion.y = Y;
        push(event);
        steps(1);
        event = {};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = X;
        event.button.y = Y;
        push(event);
        steps(2);
        event.type = SDL_MOUSEBUTTONUP;
        push(event);
        steps(2);
    }
    /// The window resized as a user would, and the game told.
    void resizeWindow(int width, int height) {
        SDL_Window* sdlWindow = nullptr;
        for (Uint32 id = 1; !sdlWindow && id < 64; ++id) sdlWindow = SDL_GetWindowFromID(id);
        ASSERT_NE(sdlWindow, nullptr);
        SDL_SetWindowSize(sdlWindow, width, height);
        auto& stage = window->stage();
        for (int frame = 0; frame < 300 && (stage.get_stageWidth() != width || stage.get_stageHeight() != height); ++frame) {
            SDL_Delay(5);
            window->frame(stage);
        }
        ASSERT_EQ(stage.get_stageWidth(), width);
        ASSERT_EQ(stage.get_stageHeight(), height);
    }
    template <class T>
    bool tabTo(const std::shared_ptr<T>& widget) {
        const auto on = [&] {
            return dynamic_cast<const void*>(state->cursor->currentWidget().get()) ==
                   dynamic_cast<const void*>(widget.get());
        };
        for (int i = 0; i < 20 && !on(); ++i) strike(SDLK_TAB);
        return on();
    }
    template <class T>
    [[nodiscard]] std::shared_ptr<T> asset(const std::string& id) const {
        return std::dynamic_pointer_cast<T>(state->_ui->getAsset(id));
    }

    test::LayoutLibrary layouts;
    std::unique_ptr<aster::WindowBackend> window;
    std::shared_ptr<ScreenState> state = std::make_shared<ScreenState>();
};

TEST_F(KeyboardClickInTheWindow, EnterClicksTheCursorsWidgetAsTheWindowIsResized) {
    const auto radios = asset<NxUIRadioGroup>("speed");
    const auto go = asset<NxUIButton>("go");
    const auto stepper = asset<NxUINumericStepper>("volume");
    ASSERT_TRUE(state->cursor && radios && go && stepper);
    std::vector<aster::Point> presses;
    const auto listener = window->stage().addEventListener(aster::MouseEvent::MOUSE_DOWN, [&](aster::Event& e) {
        presses.push_back({e.as<aster::MouseEvent>().stageX, e.as<aster::MouseEvent>().stageY});
    });
    struct Size {
        int width;
        int height;
    };
    int round = 0;
    for (const Size size : {Size{853, 480}, Size{640, 480}, Size{700, 500}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        resizeWindow(size.width, size.height);
        ++round;
        const auto& radio = radios->getRadios()[static_cast<std::size_t>(round % 2)];
        ASSERT_TRUE(tabTo(radio));
        strike(SDLK_RETURN);
        EXPECT_TRUE(radio->checked) << "the radio";

        ASSERT_TRUE(tabTo(go));
        strike(SDLK_RETURN);
        EXPECT_EQ(state->clicksOf(go.get()), round) << "the button";

        ASSERT_TRUE(tabTo(stepper->button_plus));
        presses.clear();
        strike(SDLK_RETURN);
        EXPECT_EQ(stepper->value, 5 + round) << "the stepper's plus";

        // The window's pointer, where the cursor sent its press, clicks the same button.
        ASSERT_EQ(presses.size(), 1u);
        const aster::Point at = presses[0];
        pointerClick(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
        EXPECT_EQ(stepper->value, 6 + round) << "a pointer click at the press's position";
        stepper->set_value(5 + round);
    }
    window->stage().removeEventListener(aster::MouseEvent::MOUSE_DOWN, listener);
}

}  // namespace
}  // namespace nova
