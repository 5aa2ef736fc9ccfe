#pragma once

namespace aster {

/// One control of a game-input device: an axis (-1 to 1; triggers 0 to 1) or a button (0 or 1).
/// Its device keeps `value` at the control's latest reading while the device is enabled.
class GameInputControl {
public:
    double value = 0;
};

}  // namespace aster
