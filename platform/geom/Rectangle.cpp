/*
 * Implements the rectangle operations declared in the header, working on the rectangle's left and
 * top edges and the right and bottom edges derived from them. checked validates its input and
 * throws aster::Error. contains treats the area as half-open. intersection and unionWith combine
 * two rectangles edge by edge.
 */
#include "platform/geom/Rectangle.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/Error.hpp"

namespace aster {

Rectangle Rectangle::checked(double x, double y, double width, double height) {
    // NaN fails isfinite, so it is rejected here before the sign tests, which a NaN would pass
    // because every comparison with it is false.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height) ||
        width < 0 || height < 0) {
        std::ostringstream message;
        message << "Invalid rectangle (x=" << x << ", y=" << y << ", width=" << width
                << ", height=" << height << ")";
        throw Error(message.str());
    }
    return {x, y, width, height};
}

bool Rectangle::contains(double px, double py) const {
    // Half-open: for (0, 0, 10, 10), px = 0 is inside and px = 10 is outside.
    return px >= x && px < x + width && py >= y && py < y + height;
}

bool Rectangle::intersects(const Rectangle& other) const {
    return !intersection(other).isEmpty();
}

Rectangle Rectangle::intersection(const Rectangle& other) const {
    const double x0 = std::max(x, other.x);
    const double y0 = std::max(y, other.y);
    const double x1 = std::min(right(), other.right());
    const double y1 = std::min(bottom(), other.bottom());
    // Touching rectangles give x1 == x0, so (0, 0, 10, 10) and (10, 0, 5, 5) yield the default
    // empty rectangle.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rectangle Rectangle::unionWith(const Rectangle& other) const {
    // An empty side is skipped wherever it lies, so its position never stretches the result.
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    const double x0 = std::min(x, other.x);
    const double y0 = std::min(y, other.y);
    return {x0, y0, std::max(right(), other.right()) - x0, std::max(bottom(), other.bottom()) - y0};
}

void Rectangle::offset(double dx, double dy) {
    x += dx;
    y += dy;
}

void Rectangle::inflate(double dx, double dy) {
    x -= dx;
    width += 2 * dx;
    y -= dy;
    height += 2 * dy;
}

void Rectangle::setTo(double newX, double newY, double newWidth, double newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
}

}  // namespace aster
