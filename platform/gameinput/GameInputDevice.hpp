#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "platform/gameinput/GameInputControl.hpp"

namespace aster {

/// One connected game controller. Its controls come in a fixed order: six axes, then fifteen
/// buttons in the platform's button order. Devices are compared by identity; make them with
/// `std::make_shared` and hand them to `GameInput::addDevice`.
class GameInputDevice {
public:
    /// Control indices.
    enum Control : int {
        LEFT_X = 0,
        LEFT_Y = 1,
        RIGHT_X = 2,
        RIGHT_Y = 3,
        LEFT_TRIGGER = 4,
        RIGHT_TRIGGER = 5,
        BUTTON_A = 6,
        BUTTON_B = 7,
        BUTTON_X = 8,
        BUTTON_Y = 9,
        BUTTON_BACK = 10,
        BUTTON_GUIDE = 11,
        BUTTON_START = 12,
        BUTTON_LEFT_STICK = 13,
        BUTTON_RIGHT_STICK = 14,
        BUTTON_LEFT_SHOULDER = 15,
        BUTTON_RIGHT_SHOULDER = 16,
        BUTTON_DPAD_UP = 17,
        BUTTON_DPAD_DOWN = 18,
        BUTTON_DPAD_LEFT = 19,
        BUTTON_DPAD_RIGHT = 20,
    };
    static constexpr int kNumAxes = 6;
    static constexpr int kNumButtons = 15;
    static constexpr int kNumControls = kNumAxes + kNumButtons;

    explicit GameInputDevice(std::optional<std::string> name = std::nullopt) : name(std::move(name)) {}

    [[nodiscard]] int get_numControls() const { return kNumControls; }
    /// The control at the index; nullptr outside 0 to `get_numControls() - 1`.
    [[nodiscard]] const GameInputControl* getControlAt(int index) const;

    /// The back-end's side: records a control's new reading while the device is enabled and
    /// ignores it while disabled. Throws aster::Error for an index outside the controls or a
    /// value outside the control's range (axes -1 to 1, buttons 0 to 1), NaN included.
    void setControlValue(int index, double value);

    /// The platform records control values only while this is true.
    bool enabled = false;
    /// The controller's name as the system reports it; none when it reports none.
    std::optional<std::string> name;

private:
    std::array<GameInputControl, kNumControls> controls{};
};

}  // namespace aster
