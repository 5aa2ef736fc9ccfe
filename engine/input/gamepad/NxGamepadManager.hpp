#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/NxSignal.hpp"
#include "engine/input/INxInputManager.hpp"
#include "engine/input/gamepad/NxGamepadModel.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "platform/gameinput/GameInput.hpp"

namespace nova {

class NxGamepad;

/// The connected game controllers: a gamepad per platform device, its model recognised from the
/// device's name, announced through `deviceConnected` and `deviceDisconnected`. Nothing in the
/// engine makes one; a program that wants gamepads makes one and updates it once per step.
///
/// A gamepad's id starts as its device's place in the platform's list, but that place moves
/// down when an earlier device leaves: a new device never takes over the gamepad of another
/// device that is still connected, it takes the first free id instead.
class NxGamepadManager : public INxInputManager {
public:
    using Signal = NxSignal1<std::shared_ptr<NxGamepad>>;

    /// Listens to the platform and adopts the devices already connected, in list order.
    NxGamepadManager();
    /// Destroys the gamepads and stops listening, when `destroy` has not.
    ~NxGamepadManager() override;
    NxGamepadManager(const NxGamepadManager&) = delete;
    NxGamepadManager& operator=(const NxGamepadManager&) = delete;

    void onDeviceAdded(const aster::GameInputEvent& event);
    void onDeviceRemoved(const aster::GameInputEvent& event);
    /// Enables the device, binds it to a gamepad and announces it; nothing for a device that is
    /// not in the platform's list.
    void addGamepad(const std::shared_ptr<aster::GameInputDevice>& device);
    /// The device's place in the platform's list; -1 when absent.
    [[nodiscard]] static int32_t findGamepadIndex(const std::shared_ptr<aster::GameInputDevice>& device);
    /// The model a device name names; UNKNOWN for none. Case, "-" and "_" do not count.
    [[nodiscard]] static NxGamepadModel getModelFromDeviceName(const std::optional<std::string>& name);
    /// The gamepad at the id, made with the model when there is none (an existing one keeps its
    /// model); it becomes `lastActive`, and `firstActive` when there is none. None for a negative id.
    std::shared_ptr<NxGamepad> createByID(int32_t id, NxGamepadModel model);
    /// Removes every gamepad bound to the device.
    void removeGamepad(const std::shared_ptr<aster::GameInputDevice>& device);
    /// Announces the gamepad's disconnection, then destroys it; its id and slot become free.
    void removeByID(int32_t id);

    void update() override;
    void reset() override;
    void onFocus() override {}
    void onFocusLost() override;
    /// Destroys every gamepad without a signal and stops listening.
    void destroy() override;

    /// The platform object every manager listens on; made at program start.
    inline static const std::shared_ptr<aster::GameInput> _gameInput = std::make_shared<aster::GameInput>();

    /// Set by the first gamepad made while it is empty; emptied when that one goes.
    std::shared_ptr<NxGamepad> firstActive;
    /// The gamepad most recently made or bound; emptied when that one goes.
    std::shared_ptr<NxGamepad> lastActive;
    /// When present, every gamepad's dead zone.
    std::optional<double> globalDeadZone;
    const std::shared_ptr<Signal> deviceConnected = std::make_shared<Signal>();
    /// Dispatched with the gamepad still intact; it is destroyed right after.
    const std::shared_ptr<Signal> deviceDisconnected = std::make_shared<Signal>();
    /// Indexed by id; removed ids leave empty entries.
    std::vector<std::shared_ptr<NxGamepad>> _gamepads;
    /// Live gamepads by slot: a new one takes the first empty slot.
    std::vector<std::shared_ptr<NxGamepad>> _activeGamepads;

private:
    /// The id for a device found at `index` of the platform's list.
    [[nodiscard]] int32_t idForDevice(const std::shared_ptr<aster::GameInputDevice>& device,
                                      int32_t index) const;
    void detach();

    aster::ListenerId addedListener = 0;
    aster::ListenerId removedListener = 0;
    bool listening = false;
};

}  // namespace nova
