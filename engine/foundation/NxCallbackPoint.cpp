/*
 * Wires a point's coordinate writes to caller callbacks. set runs the base set first, which
 * dispatches to the overridden set_x and set_y, so one set call fires the x, then the y, then the
 * xy callback.
 */
#include "engine/foundation/NxCallbackPoint.hpp"

#include <utility>

namespace nova {

NxCallbackPoint::NxCallbackPoint(Callback setXCallback, Callback setYCallback, Callback setXYCallback)
    : NxBasePoint(),
      _setXCallback(std::move(setXCallback)),
      _setYCallback(std::move(setYCallback)),
      _setXYCallback(std::move(setXYCallback)) {
    // Only a given x callback fills the gaps; with it alone, set(1, 2) calls it three times.
    if (_setXCallback) {
        if (!_setYCallback) _setYCallback = _setXCallback;
        if (!_setXYCallback) _setXYCallback = _setXCallback;
    }
}

NxBasePoint& NxCallbackPoint::set(double x, double y) {
    NxBasePoint::set(x, y);
    if (_setXYCallback) _setXYCallback(*this);
    return *this;
}

void NxCallbackPoint::put() {}

void NxCallbackPoint::destroy() {
    NxBasePoint::destroy();
    _setXCallback = nullptr;
    _setYCallback = nullptr;
    _setXYCallback = nullptr;
}

double NxCallbackPoint::set_x(double value) {
    x = value;
    if (_setXCallback) _setXCallback(*this);
    return value;
}

double NxCallbackPoint::set_y(double value) {
    y = value;
    if (_setYCallback) _setYCallback(*this);
    return value;
}

}  // namespace nova
