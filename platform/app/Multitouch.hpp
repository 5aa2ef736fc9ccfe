#pragma once

namespace aster {

/// Numbered as the engine expects them (TOUCH_POINT = 2).
enum class MultitouchInputMode { GESTURE = 0, NONE = 1, TOUCH_POINT = 2 };

/// What the device offers for touch input and how a back-end reports touches. In TOUCH_POINT mode
/// a finger becomes "touchBegin"/"touchMove"/"touchEnd" events; in NONE or GESTURE mode a new
/// finger sends none (there are no gesture events), though the system may still move the mouse
/// for it. A touch that began as touch events ends as touch events whatever the mode is by then.
class Multitouch {
public:
    static constexpr int kDefaultMaxTouchPoints = 2;

    [[nodiscard]] static int get_maxTouchPoints();
    [[nodiscard]] static bool get_supportsTouchEvents();
    [[nodiscard]] static MultitouchInputMode get_inputMode();
    /// A value outside the three modes throws aster::Error and changes nothing.
    static MultitouchInputMode set_inputMode(MultitouchInputMode value);

    /// Back-end use: whether a touch device is present.
    static void setTouchSupport(bool supported);
    /// Back-end use: the state at program start (no touch support, TOUCH_POINT mode).
    static void reset();
};

}  // namespace aster
