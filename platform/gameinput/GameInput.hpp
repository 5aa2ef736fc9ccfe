#pragma once

#include <memory>

#include "platform/events/EventDispatcher.hpp"
#include "platform/gameinput/GameInputDevice.hpp"
#include "platform/gameinput/GameInputEvent.hpp"

namespace aster {

/// The connected game controllers, in connection order, and their connection events. Every
/// GameInput object receives "deviceAdded" and "deviceRemoved" (GameInputEvent), objects in
/// the order they were made. A device is in the list before "deviceAdded" is sent and out of
/// it (later devices move down one) before "deviceRemoved" is sent.
///
/// The list is fed by a back-end: the window back-end's game controllers, or a test that
/// makes its own devices and connects them with `addDevice`.
class GameInput : public EventDispatcher {
public:
    GameInput();
    ~GameInput() override;

    [[nodiscard]] static int get_numDevices();
    /// The device at the index of the list; nullptr outside it.
    [[nodiscard]] static std::shared_ptr<GameInputDevice> getDeviceAt(int index);

    /// The back-end's side: appends the device, then tells every GameInput object. Throws
    /// aster::Error for a null device or one already connected.
    static void addDevice(const std::shared_ptr<GameInputDevice>& device);
    /// The back-end's side: takes the device out, then tells every GameInput object. False,
    /// and no event, when it was not connected.
    static bool removeDevice(const std::shared_ptr<GameInputDevice>& device);
};

}  // namespace aster
