#pragma once

#include <cstdint>
#include <memory>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace aster {

class GameInputDevice;

/// SDL's game controllers as game-input devices (platform/gameinput). Each controller SDL
/// reports becomes one device appended to `GameInput`'s list; SDL's standard controller layout
/// is exactly the device's six axes and fifteen buttons.
class GameControllers {
public:
    /// Starts SDL's game-controller subsystem; when it cannot start there are no controllers,
    /// and nothing else fails.
    GameControllers();
    /// Disconnects its devices (each gets its "deviceRemoved") and stops the subsystem.
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    /// Handles a controller being connected or disconnected; false for any other event.
    bool deliver(const SDL_Event& event);
    /// Copies each enabled device's current controller state into its controls.
    void poll();
    [[nodiscard]] std::size_t size() const { return open.size(); }

    /// A stick reading (-32768 to 32767) as -1 to 1; a trigger reading (0 to 32767) as 0 to 1.
    [[nodiscard]] static double axisValue(int axis, int16_t reading);

private:
    struct Controller {
        _SDL_GameController* handle;
        int32_t instance;
        std::shared_ptr<GameInputDevice> device;
    };

    void connect(int deviceIndex);
    void disconnect(int32_t instance);

    bool started = false;
    std::vector<Controller> open;
};

}  // namespace aster
