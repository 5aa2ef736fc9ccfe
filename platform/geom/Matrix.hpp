#pragma once

#include "platform/geom/Point.hpp"

namespace aster {

/// A 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
/// Operations append to the transform: m.translate(...) moves after what m already does.
class Matrix {
public:
    Matrix() = default;
    Matrix(double a, double b, double c, double d, double tx, double ty)
        : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}

    void identity();
    void setTo(double a, double b, double c, double d, double tx, double ty);
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    /// Radians; with y pointing down, a positive angle turns clockwise on screen.
    void rotate(double angle);
    /// This transform followed by `m`.
    void concat(const Matrix& m);
    void copyFrom(const Matrix& m) { *this = m; }
    /// Throws aster::Error when the transform collapses the plane (determinant 0).
    void invert();
    [[nodiscard]] double determinant() const { return a * d - b * c; }
    /// Whether drawing through this transform can be undone: a finite, non-zero determinant and a
    /// finite translation. Renderers skip content placed by a transform that fails this.
    [[nodiscard]] bool isInvertible() const;
    [[nodiscard]] Point transformPoint(const Point& p) const;
    /// Like transformPoint, without the translation.
    [[nodiscard]] Point deltaTransformPoint(const Point& p) const;
    /// Rotate, then scale (radians), then translate.
    void createBox(double scaleX, double scaleY, double rotation = 0, double tx = 0, double ty = 0);
    /// Maps the gradient space (-819.2 .. 819.2 on both axes) onto a box of width x height at
    /// (tx, ty), rotated about its centre.
    void createGradientBox(double width, double height, double rotation = 0, double tx = 0,
                           double ty = 0);
    [[nodiscard]] Matrix clone() const { return *this; }
    [[nodiscard]] bool operator==(const Matrix&) const = default;

    /// Width of the square that gradients are defined on before the box maps them.
    static constexpr double kGradientSpan = 1638.4;

    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;
};

}  // namespace aster
