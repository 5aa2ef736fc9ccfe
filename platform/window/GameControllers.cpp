/*
 * Turns SDL game controllers into game-input devices. deliver routes add and remove events to
 * connect and disconnect. These keep the open list of SDL handles, joystick instance ids and
 * shared devices in step with GameInput's device list. poll copies each enabled device's axis and
 * button states into its controls, using each control's position in the two tables. The destructor
 * disconnects every open controller before the subsystem stops.
 */
#include "platform/window/GameControllers.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/gameinput/GameInput.hpp"

namespace aster {

namespace {
// SDL's standard layout in the device's control order.
constexpr SDL_GameControllerAxis kAxes[GameInputDevice::kNumAxes] = {
    SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
};
constexpr SDL_GameControllerButton kButtons[GameInputDevice::kNumButtons] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};
}  // namespace

GameControllers::GameControllers() {
    // When this is false, connect ignores every device, so no controller is ever listed.
    started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

GameControllers::~GameControllers() {
    // Newest first, so the devices still listed keep their order while the others leave.
    while (!open.empty()) disconnect(open.back().instance);
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GameControllers::deliver(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added event, SDL's which is a device index. For a removed one it is a
            // joystick instance id, which is why connect and disconnect take different kinds of
            // number.
            connect(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            disconnect(event.cdevice.which);
            return true;
        default:
            return false;
    }
}

void GameControllers::connect(int deviceIndex) {
    // An open that fails leaves no device and reports nothing.
    if (!started) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) return;
    const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    // SDL may announce a controller it announced before; opening it again only added a reference.
    const bool known = std::any_of(open.begin(), open.end(), [&](const Controller& controller) {
        return controller.instance == instance;
    });
    if (known) {
        SDL_GameControllerClose(handle);
        return;
    }
    const char* name = SDL_GameControllerName(handle);
    // A controller with no name gets a device with no name rather than an empty one.
    auto device = std::make_shared<GameInputDevice>(name ? std::optional<std::string>(name) : std::nullopt);
    open.push_back({handle, instance, device});
    GameInput::addDevice(device);
}

void GameControllers::disconnect(int32_t instance) {
    const auto found = std::find_if(open.begin(), open.end(), [&](const Controller& controller) {
        return controller.instance == instance;
    });
    if (found == open.end()) return;
    // The entry is copied before erase invalidates the iterator. The copied shared pointer keeps
    // the device alive until GameInput has been told it left.
    const Controller controller = *found;
    open.erase(found);
    SDL_GameControllerClose(controller.handle);
    GameInput::removeDevice(controller.device);
}

void GameControllers::poll() {
    for (const auto& controller : open) {
        GameInputDevice& device = *controller.device;
        if (!device.enabled) continue;
        for (int i = 0; i < GameInputDevice::kNumAxes; ++i) {
            const SDL_GameControllerAxis axis = kAxes[i];
            // A control id is LEFT_X plus the table position, so kAxes must stay in the device's
            // axis order. The same holds for kButtons from BUTTON_A.
            device.setControlValue(GameInputDevice::LEFT_X + i,
                                   axisValue(axis, SDL_GameControllerGetAxis(controller.handle, axis)));
        }
        for (int i = 0; i < GameInputDevice::kNumButtons; ++i) {
            const bool down = SDL_GameControllerGetButton(controller.handle, kButtons[i]) != 0;
            // A button's control is exactly 1 while held and 0 otherwise.
            device.setControlValue(GameInputDevice::BUTTON_A + i, down ? 1 : 0);
        }
    }
}

double GameControllers::axisValue(int axis, int16_t reading) {
    // Readings are divided by 32767, so 16384 gives about 0.5. The lowest stick reading, -32768,
    // gives slightly below -1, and the clamp brings it back to -1. A trigger never goes below 0.
    const double value = static_cast<double>(reading) / SDL_JOYSTICK_AXIS_MAX;
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    return std::clamp(value, trigger ? 0.0 : -1.0, 1.0);
}

}  // namespace aster
