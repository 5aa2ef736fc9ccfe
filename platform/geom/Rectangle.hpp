#pragma once

#include "platform/geom/Point.hpp"

namespace aster {

/// An axis-aligned rectangle; the right and bottom edges are outside it.
class Rectangle {
public:
    Rectangle() = default;
    Rectangle(double x, double y, double width, double height)
        : x(x), y(y), width(width), height(height) {}

    /// For operations that need a real area: a negative or non-finite size is an aster::Error.
    [[nodiscard]] static Rectangle checked(double x, double y, double width, double height);

    [[nodiscard]] double left() const { return x; }
    [[nodiscard]] double right() const { return x + width; }
    [[nodiscard]] double top() const { return y; }
    [[nodiscard]] double bottom() const { return y + height; }

    [[nodiscard]] bool isEmpty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] bool contains(double px, double py) const;
    [[nodiscard]] bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    /// Edges that only touch do not intersect.
    [[nodiscard]] bool intersects(const Rectangle& other) const;
    /// The common area, or (0, 0, 0, 0) when there is none.
    [[nodiscard]] Rectangle intersection(const Rectangle& other) const;
    /// The smallest rectangle holding both; an empty one does not count.
    [[nodiscard]] Rectangle unionWith(const Rectangle& other) const;

    void offset(double dx, double dy);
    /// Grows by dx on the left and on the right, dy on the top and on the bottom.
    void inflate(double dx, double dy);
    void setTo(double newX, double newY, double newWidth, double newHeight);
    void setEmpty() { setTo(0, 0, 0, 0); }
    [[nodiscard]] Rectangle clone() const { return *this; }
    [[nodiscard]] bool operator==(const Rectangle&) const = default;

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

}  // namespace aster
