/*
 * Turns a game input device's control readings into per-id button states and dead-zoned axis
 * values. update walks the controls once per step: stick axes first drive their direction buttons
 * from the old to the new reading, then each control's button takes the new reading and a state
 * from the dead zone. The mapping, rebuilt when the model changes, decides which axes belong to
 * sticks, which are flipped, and which raw id a generic id means.
 */
#include "engine/input/gamepad/NxGamepad.hpp"

#include <cmath>

#include "engine/input/gamepad/NxGamepadGenericID.hpp"
#include "engine/input/gamepad/NxGamepadManager.hpp"
#include "platform/gameinput/GameInputDevice.hpp"

namespace nova {

namespace {
constexpr int32_t kAxes = 6;

// Both helpers accept a null stick, as a mapping may leave its right stick empty.
bool isAxisOf(const NxGamepadStickRef& stick, int32_t axisID) {
    return stick && (axisID == stick->x || axisID == stick->y);
}

bool isDirectionOf(const NxGamepadStickRef& stick, int32_t rawID) {
    return stick && (rawID == stick->rawUp || rawID == stick->rawDown || rawID == stick->rawLeft ||
                     rawID == stick->rawRight);
}
}  // namespace

NxGamepad::NxGamepad(int32_t id, NxGamepadManager* manager, std::optional<NxGamepadModel> model,
                     std::optional<NxGamepadAttachment> attachment)
    : id(id),
      model(model.value_or(NxGamepadModel::XINPUT)),
      detectedModel(this->model),
      attachment(attachment),
      pressed(NxInputState::PRESSED, this),
      released(NxInputState::RELEASED, this),
      justPressed(NxInputState::JUST_PRESSED, this),
      justReleased(NxInputState::JUST_RELEASED, this),
      analog(this),
      motion(this),
      pointer(this),
      axis(kAxes, 0.0),
      manager(manager) {
    // Made in the body, not the initializer list: mapping is declared before attachment, which
    // createMappingForModel reads.
    mapping = createMappingForModel(this->model);
}

void NxGamepad::update() {
    // destroy clears connected, so a destroyed gamepad stops reading here.
    if (!_device || !connected) return;
    const int32_t count = _device->get_numControls();
    const double deadZone = get_deadZone();
    for (int32_t i = 0; i < count; ++i) {
        const aster::GameInputControl* control = _device->getControlAt(i);
        const auto input = getButton(i);
        if (!control || !input) continue;
        // Must run before the store below: input->value still holds last step's reading, which the
        // crossing test needs as the old value.
        if (isAxisForAnalogStick(i)) handleAxisMove(i, control->value, input->value);
        input->value = control->value;
        const double magnitude = std::abs(control->value);
        // The state follows the unflipped magnitude, so an axis's own button is pressed whichever
        // way it leans; with dead zone 0.15, a reading of -0.4 presses and 0.1 releases.
        if (magnitude < deadZone) {
            input->release();
        } else if (magnitude > deadZone) {
            input->press();
        }
    }
    // Buttons update after all readings are in, including the direction buttons handleAxisMove
    // pressed or released.
    for (const auto& button : buttons) {
        if (button) button->update();
    }
}

void NxGamepad::reset() {
    for (const auto& button : buttons) {
        if (button) button->reset();
    }
    for (double& value : axis) value = 0;
}

void NxGamepad::destroy() {
    connected = false;
    buttons.clear();
    axis.clear();
    manager = nullptr;
}

std::shared_ptr<NxGamepadButton> NxGamepad::getButton(int32_t rawID) {
    if (rawID < 0) return nullptr;
    const auto index = static_cast<std::size_t>(rawID);
    if (index < buttons.size() && buttons[index]) return buttons[index];
    // Tables name ids no control carries (a guide button at 16777234): growing the list to them
    // would cost memory for an input that can never be pressed.
    const int32_t controls =
        _device ? _device->get_numControls() : static_cast<int32_t>(aster::GameInputDevice::kNumControls);
    // Stick direction ids pass even past the control count, because handleAxisMoveSub presses them
    // by id.
    if (rawID >= controls && !isStickDirection(rawID)) return nullptr;
    if (index >= buttons.size()) buttons.resize(index + 1);
    buttons[index] = std::make_shared<NxGamepadButton>(rawID);
    return buttons[index];
}

bool NxGamepad::isStickDirection(int32_t rawID) const {
    return isDirectionOf(mapping->leftStick, rawID) || isDirectionOf(mapping->rightStick, rawID);
}

double NxGamepad::getAxisValue(int32_t axisID) const {
    if (axisID == -1) return 0;
    double value = 0;
    if (_device && _device->enabled && axisID >= 0 && axisID <= _device->get_numControls() - 1) {
        if (const auto* control = _device->getControlAt(axisID)) value = control->value;
    }
    // Flipping happens here, after the device read, so every dead-zoned getter below sees stick
    // axes in the flipped direction.
    if (isAxisForAnalogStick(axisID) && mapping->isAxisFlipped(axisID)) value = -value;
    return value;
}

bool NxGamepad::isAxisForAnalogStick(int32_t axisID) const {
    return isAxisOf(mapping->leftStick, axisID) || isAxisOf(mapping->rightStick, axisID);
}

double NxGamepad::getAnalogAxisValueIndependent(int32_t axisID) const {
    const double value = getAxisValue(axisID);
    return std::abs(value) > get_deadZone() ? value : 0;
}

double NxGamepad::getAnalogAxisValueCircular(const NxGamepadStickRef& stick, int32_t axisID) const {
    if (!stick) return 0;
    const double x = getAxisValue(stick->x);
    const double y = getAxisValue(stick->y);
    // Circular mode gates both axes on the stick's length: with dead zone 0.15, x 0.1 and y 0.12
    // give a length near 0.156, so each axis keeps its value, where independent mode would zero
    // both.
    const double length = std::sqrt(x * x + y * y);
    return length > get_deadZone() ? getAxisValue(axisID) : 0;
}

double NxGamepad::getAnalogXAxisValue(const NxGamepadStickRef& stick) const {
    if (!stick) return 0;
    return deadZoneMode == NxGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->x)
                                                           : getAnalogAxisValueIndependent(stick->x);
}

double NxGamepad::getAnalogYAxisValue(const NxGamepadStickRef& stick) const {
    if (!stick) return 0;
    return deadZoneMode == NxGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->y)
                                                           : getAnalogAxisValueIndependent(stick->y);
}

double NxGamepad::getYAxisRaw(const NxGamepadStickRef& stick) const {
    return getAnalogYAxisValue(stick);
}

double NxGamepad::getAxis(int32_t genericID) const {
    const int32_t rawID = mapping->getRawID(genericID);
    // A negative raw id, as an unmapped generic id can give, reads 0; others go through the
    // per-axis dead zone.
    if (rawID < 0) return 0;
    return getAnalogAxisValueIndependent(rawID);
}

void NxGamepad::handleAxisMove(int32_t axisID, double newValue, double oldValue) {
    // Flips both readings so the same direction ids fire whichever way the hardware reports the
    // axis.
    if (mapping->isAxisFlipped(axisID)) {
        newValue = -newValue;
        oldValue = -oldValue;
    }
    NxGamepadStickRef stick;
    if (isAxisOf(mapping->leftStick, axisID)) {
        stick = mapping->leftStick;
    } else if (isAxisOf(mapping->rightStick, axisID)) {
        stick = mapping->rightStick;
    } else {
        return;
    }
    // ONLY_ANALOG sticks leave their direction buttons untouched; BOTH and ONLY_DIGITAL emulate
    // them.
    if (stick->mode == NxAnalogToDigitalMode::ONLY_ANALOG) return;
    // Both directions are tested on every move, so a jump from 0.7 to -0.7 past threshold 0.5
    // releases right and presses left in the same call.
    handleAxisMoveSub(*stick, axisID, newValue, oldValue, 1);
    handleAxisMoveSub(*stick, axisID, newValue, oldValue, -1);
}

void NxGamepad::handleAxisMoveSub(const NxGamepadAnalogStick& stick, int32_t axisID, double value,
                                  double oldValue, int32_t direction) {
    int32_t rawID = -1;
    if (axisID == stick.x) {
        rawID = direction < 0 ? stick.rawLeft : stick.rawRight;
    } else if (axisID == stick.y) {
        rawID = direction < 0 ? stick.rawUp : stick.rawDown;
    }
    const double threshold = stick.digitalThreshold;
    // Multiplying by direction turns the left or up side positive: threshold 0.5, old -0.3, new
    // -0.7 give before 0.3 and now 0.7 for direction -1, pressing left, while direction 1 sees
    // -0.3 to -0.7 and does nothing.
    const double now = direction * value;
    const double before = direction * oldValue;
    if (now > threshold && before <= threshold) {
        if (auto button = getButton(rawID)) button->press();
    } else if (now <= threshold && before > threshold) {
        if (auto button = getButton(rawID)) button->release();
    }
}

std::shared_ptr<NxGamepadMapping> NxGamepad::createMappingForModel(NxGamepadModel value) const {
    return NxGamepadMapping::createForModel(value, attachment);
}

NxGamepadModel NxGamepad::set_model(NxGamepadModel value) {
    model = value;
    // Only the mapping is rebuilt, with the stored attachment; detectedModel and the buttons keep
    // their values.
    mapping = createMappingForModel(value);
    return model;
}

double NxGamepad::get_deadZone() const {
    // A global dead zone on the manager overrides _deadZone; after destroy, manager is null and
    // the gamepad's own value applies.
    if (manager && manager->globalDeadZone) return *manager->globalDeadZone;
    return _deadZone;
}

}  // namespace nova
