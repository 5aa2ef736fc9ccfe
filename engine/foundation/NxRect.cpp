/*
 * Pooled rectangles. get reuses one from a function-local static NxPool, which allocates through
 * ObjectAllocator when it is empty, and overwrites every field. put marks the rectangle as in the
 * pool and hands its own shared_ptr to putUnsafe, relying on _inPool to ignore a second put.
 * putWeak lets a callee release temporary rectangles marked weak. intersection and
 * getRotatedBounds write into a result the caller passes or a pooled one, and release weak
 * arguments.
 */
#include "engine/foundation/NxRect.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/foundation/NxError.hpp"
#include "platform/memory/ObjectAllocator.hpp"

namespace nova {

NxRect::NxRect(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}

NxPool<NxRect>& NxRect::_pool() {
    static NxPool<NxRect> instance([] { return std::allocate_shared<NxRect>(aster::ObjectAllocator<NxRect>()); });
    return instance;
}

std::shared_ptr<NxRect> NxRect::get(double x, double y, double width, double height) {
    auto rect = _pool().get();
    rect->x = x;
    rect->y = y;
    rect->width = width;
    rect->height = height;
    // Clearing _inPool lets put work again for this use.
    rect->_inPool = false;
    return rect;
}

void NxRect::destroy() {}

void NxRect::put() {
    if (_inPool) return;
    auto self = weak_from_this().lock();
    // A rectangle not owned by a shared_ptr would leave a dangling entry in the pool.
    if (!self) throw NxError("NxRect.put: the rectangle is not held by a shared_ptr");
    _inPool = true;
    // Clearing _weak here means get returns non-weak rectangles, whether reused or new.
    _weak = false;
    _pool().putUnsafe(self);
}

void NxRect::putWeak() {
    if (_weak && !_inPool) put();
}

NxRect& NxRect::set(double newX, double newY, double newWidth, double newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    return *this;
}

std::shared_ptr<NxRect> NxRect::intersection(const std::shared_ptr<NxRect>& rect,
                                             std::shared_ptr<NxRect> result) {
    if (!rect) throw NxError("NxRect.intersection: rect is null");
    if (!result) result = get();

    const double x0 = std::max(x, rect->x);
    const double x1 = std::min(x + width, rect->x + rect->width);
    // Rectangles spanning 0..10 and 10..20 give x0 = x1 = 10, which counts as no overlap. Every
    // path releases rect, but only after its edges have been read.
    if (x0 >= x1) {
        rect->putWeak();
        return result;
    }
    const double y0 = std::max(y, rect->y);
    const double y1 = std::min(y + height, rect->y + rect->height);
    if (y0 >= y1) {
        rect->putWeak();
        return result;
    }
    rect->putWeak();
    result->set(x0, y0, x1 - x0, y1 - y0);
    return result;
}

std::shared_ptr<NxRect> NxRect::getRotatedBounds(double degrees, std::shared_ptr<NxPoint> origin,
                                                 std::shared_ptr<NxRect> newRect) {
    if (!origin) origin = NxPoint::weak(0, 0);
    if (!newRect) newRect = get();
    // The pivot coordinates are read before origin is released.
    rotatedBoundsInto(degrees, origin->x, origin->y, *newRect);
    origin->putWeak();
    return newRect;
}

void NxRect::rotatedBoundsInto(double degrees, double originX, double originY, NxRect& result) const {
    // Most pictures are not turned: no remainder to take.
    double d = degrees == 0 ? 0 : std::fmod(degrees, 360.0);
    // Multiples of 360, such as -360 or 720, also leave no remainder and copy the rectangle
    // unchanged.
    if (d == 0) {
        result.set(x, y, width, height);
        return;
    }
    // fmod keeps the sign of its first argument, so -90 arrives here and becomes 270.
    if (d < 0) d += 360;

    const double r = (std::numbers::pi / 180) * d;
    const double c = std::cos(r);
    const double s = std::sin(r);

    const double left = -originX;
    const double top = -originY;
    const double right = width - originX;
    const double bottom = height - originY;
    // (px, py) is the pivot; left, top, right and bottom are the edges' offsets from it.
    const double px = x + originX;
    const double py = y + originY;

    // The corner that ends up top-left depends on the quadrant the rotation falls in.
    double newX;
    double newY;
    if (d < 90) {
        newX = px + left * c - bottom * s;
        newY = py + left * s + top * c;
    } else if (d < 180) {
        // Example: rectangle (0, 0, 10, 20) with origin (0, 0) at 90 degrees has c = 0 and s = 1,
        // so newX = -20 and newY = 0. The result is (-20, 0, 20, 10).
        newX = px + right * c - bottom * s;
        newY = py + left * s + bottom * c;
    } else if (d < 270) {
        newX = px + right * c - top * s;
        newY = py + right * s + bottom * c;
    } else {
        newX = px + left * c - top * s;
        newY = py + right * s + top * c;
    }
    result.set(newX, newY, std::abs(height * s) + std::abs(width * c),
               std::abs(height * c) + std::abs(width * s));
}

}  // namespace nova
