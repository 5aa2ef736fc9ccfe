#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/input/gamepad/NxGamepadAnalogList.hpp"
#include "engine/input/gamepad/NxGamepadAnalogStick.hpp"
#include "engine/input/gamepad/NxGamepadAttachment.hpp"
#include "engine/input/gamepad/NxGamepadButton.hpp"
#include "engine/input/gamepad/NxGamepadButtonList.hpp"
#include "engine/input/gamepad/NxGamepadDeadZoneMode.hpp"
#include "engine/input/gamepad/NxGamepadMapping.hpp"
#include "engine/input/gamepad/NxGamepadModel.hpp"
#include "engine/input/gamepad/NxGamepadMotionValueList.hpp"
#include "engine/input/gamepad/NxGamepadPointerValueList.hpp"

namespace aster {
class GameInputDevice;
}

namespace nova {

class NxGamepadManager;

/// One game controller. Each step `update` reads every control of its device into the input
/// under the control's raw id: pressed while the reading lies outside the dead zone, released
/// inside it, unchanged exactly on it. A stick's axes also press and release the stick's four
/// direction inputs when they cross its threshold. Generic ids reach raw ids through `mapping`,
/// which follows `model`.
class NxGamepad : public INxDestroyable {
public:
    /// Without a model, XINPUT. The attachment, when given, is kept and handed to every mapping
    /// the gamepad makes; without one the mappings keep their own default.
    NxGamepad(int32_t id, NxGamepadManager* manager, std::optional<NxGamepadModel> model = std::nullopt,
              std::optional<NxGamepadAttachment> attachment = std::nullopt);
    ~NxGamepad() override = default;
    NxGamepad(const NxGamepad&) = delete;
    NxGamepad& operator=(const NxGamepad&) = delete;

    /// Reads the device once per step; without a device, or once destroyed, nothing changes.
    void update();
    /// Every input to RELEASED (readings stay), every `axis` entry to 0.
    void reset();
    /// Drops the inputs, `axis` and `manager`; the gamepad must not be updated afterwards.
    void destroy() override;

    /// The input at the raw id, made on first use; none for a negative id and for an id that is
    /// neither a device control nor a direction of the mapping's sticks.
    std::shared_ptr<NxGamepadButton> getButton(int32_t rawID);
    /// The control's reading, negated on a flipped stick axis; 0 without an enabled device or
    /// for an id outside its controls. No dead zone.
    [[nodiscard]] double getAxisValue(int32_t axisID) const;
    [[nodiscard]] bool isAxisForAnalogStick(int32_t axisID) const;
    /// The reading when its magnitude exceeds the dead zone, else 0.
    [[nodiscard]] double getAnalogAxisValueIndependent(int32_t axisID) const;
    /// The reading when the stick's (x, y) length exceeds the dead zone, else 0.
    [[nodiscard]] double getAnalogAxisValueCircular(const NxGamepadStickRef& stick, int32_t axisID) const;
    /// The stick's x (y) reading dead-zoned by `deadZoneMode`; 0 without a stick.
    [[nodiscard]] double getAnalogXAxisValue(const NxGamepadStickRef& stick) const;
    [[nodiscard]] double getAnalogYAxisValue(const NxGamepadStickRef& stick) const;
    [[nodiscard]] double getYAxisRaw(const NxGamepadStickRef& stick) const;
    /// The reading under the generic id's raw id with the per-axis dead zone, whatever
    /// `deadZoneMode` says; 0 for an id the mapping does not map.
    [[nodiscard]] double getAxis(int32_t genericID) const;

    /// The direction emulation for one stick axis, from the previous reading to the new one.
    void handleAxisMove(int32_t axisID, double newValue, double oldValue);
    /// One direction (1: right or down, -1: left or up): pressed on crossing the threshold
    /// outward, released on crossing it back, nothing otherwise.
    void handleAxisMoveSub(const NxGamepadAnalogStick& stick, int32_t axisID, double value, double oldValue,
                           int32_t direction = 1);

    [[nodiscard]] std::shared_ptr<NxGamepadMapping> createMappingForModel(NxGamepadModel value) const;
    /// Replaces the mapping; the inputs and lists stay.
    NxGamepadModel set_model(NxGamepadModel value);
    /// The manager's global dead zone when it has one, else the gamepad's own.
    [[nodiscard]] double get_deadZone() const;

    int32_t id;
    NxGamepadModel model;
    NxGamepadModel detectedModel;
    std::shared_ptr<NxGamepadMapping> mapping;
    bool connected = true;
    std::optional<NxGamepadAttachment> attachment;
    NxGamepadDeadZoneMode deadZoneMode = NxGamepadDeadZoneMode::INDEPENDENT_AXES;
    NxGamepadButtonList pressed;
    NxGamepadButtonList released;
    NxGamepadButtonList justPressed;
    NxGamepadButtonList justReleased;
    NxGamepadAnalogList analog;
    NxGamepadMotionValueList motion;
    NxGamepadPointerValueList pointer;
    std::vector<double> axis;
    /// Not owned; the source of the global dead zone.
    NxGamepadManager* manager;
    double _deadZone = 0.15;
    /// Not owned; bound by the manager.
    std::shared_ptr<aster::GameInputDevice> _device;
    /// Indexed by raw id; entries appear the first time they are needed.
    std::vector<std::shared_ptr<NxGamepadButton>> buttons;

private:
    [[nodiscard]] bool isStickDirection(int32_t rawID) const;
};

}  // namespace nova
