#include "engine/foundation/NxMath.hpp"

#include <algorithm>

#include <cmath>

#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRect.hpp"

namespace nova {

double NxMath::roundDecimal(double value, int32_t precision) {
    double m = 1;
    // Past about 309 steps m is infinite and stays so; stopping there keeps a huge precision cheap.
    for (int32_t i = 0; i < precision && std::isfinite(m); ++i) m *= 10;
    const double scaled = value * m;
    // An overflowing product would turn a finite value into inf or NaN; such a value (or such
    // a precision) leaves no decimals to round away.
    if (std::isfinite(value) && !std::isfinite(scaled)) return value;
    return std::floor(scaled + 0.5) / m;
}

bool NxMath::pointInNxRect(double pointX, double pointY, const std::shared_ptr<NxRect>& rect) {
    if (!rect) throw NxError("NxMath.pointInNxRect: rect is null");
    return pointX >= rect->x && pointX <= rect->x + rect->width && pointY >= rect->y &&
           pointY <= rect->y + rect->height;
}

}  // namespace nova
