/*
 * A plain two-dimensional point of two doubles: it starts at the origin, clone copies it, and ==
 * compares it member by member.
 */
#pragma once

namespace aster {

class Point {
public:
    Point() = default;
    Point(double x, double y) : x(x), y(y) {}

    void setTo(double newX, double newY) {
        x = newX;
        y = newY;
    }
    [[nodiscard]] Point clone() const { return *this; }
    [[nodiscard]] bool operator==(const Point&) const = default;

    double x = 0;
    double y = 0;
};

}  // namespace aster
