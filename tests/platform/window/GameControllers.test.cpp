/*
 * Checks that SDL game controllers reach GameInput as devices. A static test fixes how
 * GameControllers::axisValue scales raw axis readings. The fixture attaches SDL virtual joysticks
 * under an offscreen video driver, pumps events through a WindowBackend and logs the added and
 * removed events GameInput dispatches. The tests follow a controller from connection, through
 * readings that appear only once its device is enabled, to removal on disconnect or when the
 * window is destroyed.
 */
#include "platform/window/GameControllers.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/Application.hpp"
#include "platform/app/Lib.hpp"
#include "platform/gameinput/GameInput.hpp"
#include "platform/window/WindowBackend.hpp"

using aster::Event;
using aster::GameControllers;
using aster::GameInput;
using aster::GameInputDevice;
using aster::GameInputEvent;
using aster::WindowBackend;

namespace {

struct AxisCase {
    SDL_GameControllerAxis axis;
    int16_t reading;
    double value;
};

// Sticks divide by 32767, so ±32767 give ±1 and 16384 gives about 0.5; triggers use the same scale
// but clamp at 0.
const AxisCase kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, 0, 0},
    {SDL_CONTROLLER_AXIS_LEFTX, 32767, 1},
    {SDL_CONTROLLER_AXIS_LEFTX, -32767, -1},
    // One step beyond -32767 would read below -1.
    {SDL_CONTROLLER_AXIS_LEFTY, -32768, -1},
    {SDL_CONTROLLER_AXIS_RIGHTX, 16384, 16384.0 / 32767},
    {SDL_CONTROLLER_AXIS_RIGHTY, -8192, -8192.0 / 32767},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0, 0},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 1},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384, 16384.0 / 32767},
    // Triggers never read below rest.
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768, 0},
};

}  // namespace

TEST(GameControllers, SticksReadMinusOneToOneAndTriggersZeroToOne) {
    for (const auto& c : kAxes) {
        SCOPED_TRACE(std::to_string(c.axis) + " " + std::to_string(c.reading));
        EXPECT_DOUBLE_EQ(GameControllers::axisValue(c.axis, c.reading), c.value);
    }
}

namespace {

// SDL's virtual joysticks are real controllers to SDL, with its standard layout, and need no
// device: the whole road from SDL's controller events to the game-input list is exercised.
class GameControllersTest : public ::testing::Test {
protected:
    // The offscreen driver lets a WindowBackend open without a display. The listeners log each
    // device by name, or "(none)" when it has none, so tests can compare the order of arrivals and
    // departures.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // SDL drops controller readings while no window has the focus, and no test window has it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        aster::Application::meta() = {"vaskor", "PadTest", "Pad test", "1.0", "1"};
        window = std::make_unique<WindowBackend>();
        input.addEventListener(GameInputEvent::DEVICE_ADDED, [this](Event& event) {
            const auto& name = event.as<GameInputEvent>().device->name;
            heard.push_back("added " + name.value_or("(none)"));
        });
        input.addEventListener(GameInputEvent::DEVICE_REMOVED, [this](Event& event) {
            const auto& name = event.as<GameInputEvent>().device->name;
            heard.push_back("removed " + name.value_or("(none)"));
        });
    }
    // The window is reset first because destroying it disconnects its devices. The checks then
    // require no device left and every SDL subsystem shut down, so a test that leaks either fails
    // here.
    void TearDown() override {
        window.reset();
        unsetenv("SDL_VIDEODRIVER");
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        EXPECT_EQ(GameInput::get_numDevices(), 0);
        EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL left running";
    }

    /// A controller with SDL's standard layout under the name; its device index.
    static int attach(const char* name) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Full axis and button counts make the virtual stick match SDL's standard controller
        // layout, so SDL treats it as a game controller.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        return index;
    }

    // Connections, disconnections and readings reach GameInput only when the backend pumps SDL's
    // events, so each change is followed by a pump.
    void pump() { window->pumpEvents(window->stage()); }

    // Reads device 0 only; the tests that use it attach exactly one controller.
    static double value(int control) { return GameInput::getDeviceAt(0)->getControlAt(control)->value; }

    std::unique_ptr<WindowBackend> window;
    GameInput input;
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(GameControllersTest, AConnectedControllerBecomesANamedDeviceAndLeavesWhenDisconnected) {
    const int index = attach("Wireless Controller");
    pump();
    ASSERT_EQ(GameInput::get_numDevices(), 1);
    EXPECT_EQ(GameInput::getDeviceAt(0)->name, "Wireless Controller");
    // The device exposes 21 controls whatever the controller's name, the range the readings test
    // loops over.
    EXPECT_EQ(GameInput::getDeviceAt(0)->get_numControls(), 21);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    pump();
    EXPECT_EQ(GameInput::get_numDevices(), 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"added Wireless Controller", "removed Wireless Controller"}));
}

TEST_F(GameControllersTest, ReadingsArriveInTheDeviceControlOrderOnlyWhileTheDeviceIsEnabled) {
    const int index = attach("Pad");
    pump();
    ASSERT_EQ(GameInput::get_numDevices(), 1);
    // SDL returns a joystick for an instance ID only while it is open, so a non-null result shows
    // the backend opened the controller on connection.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    pump();
    // The readings are already in SDL's state, but a disabled device must keep every control at 0.
    for (int i = 0; i < 21; ++i) EXPECT_EQ(value(i), 0) << "control " << i << " while disabled";

    GameInput::getDeviceAt(0)->enabled = true;
    // Enabling alone, with SDL's state unchanged, must make the next pump show each held reading
    // at its GameInputDevice index while the rest stay 0.
    pump();
    std::vector<double> expected(21, 0.0);
    expected[GameInputDevice::LEFT_X] = -1;
    expected[GameInputDevice::RIGHT_Y] = 1;
    expected[GameInputDevice::RIGHT_TRIGGER] = 1;
    expected[GameInputDevice::BUTTON_B] = 1;
    expected[GameInputDevice::BUTTON_DPAD_RIGHT] = 1;
    for (int i = 0; i < 21; ++i) EXPECT_EQ(value(i), expected[i]) << "control " << i;

    // Releasing B checks that a reading also returns to 0, not only rises.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 0);
    pump();
    EXPECT_EQ(value(GameInputDevice::BUTTON_B), 0);
}

TEST_F(GameControllersTest, ClosingTheWindowDisconnectsItsControllersDevices) {
    attach("First");
    attach("Second");
    pump();
    ASSERT_EQ(GameInput::get_numDevices(), 2);
    // No pump is needed: destroying the backend must remove both devices at once, and the log
    // shows they leave in reverse order of arrival.
    window.reset();
    EXPECT_EQ(GameInput::get_numDevices(), 0);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"added First", "added Second", "removed Second", "removed First"}));
}
