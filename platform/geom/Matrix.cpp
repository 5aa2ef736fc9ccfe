/*
 * Implements affine matrix operations, each appending to the current transform through concat,
 * along with inversion and the box builders for scaled, rotated and gradient placement.
 */
#include "platform/geom/Matrix.hpp"

#include <cmath>

#include "platform/Error.hpp"

namespace aster {

void Matrix::identity() { *this = Matrix(); }

void Matrix::setTo(double na, double nb, double nc, double nd, double ntx, double nty) {
    a = na;
    b = nb;
    c = nc;
    d = nd;
    tx = ntx;
    ty = nty;
}

void Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

void Matrix::scale(double sx, double sy) {
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    tx *= sx;
    ty *= sy;
}

void Matrix::rotate(double angle) {
    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);
    // Appended through concat, so the rotation turns about the origin after the existing
    // transform, translation included.
    concat(Matrix(cosA, sinA, -sinA, cosA, 0, 0));
}

void Matrix::concat(const Matrix& m) {
    // The copy is needed because each new field reads the old values of several others.
    const Matrix t = *this;
    a = t.a * m.a + t.b * m.c;
    b = t.a * m.b + t.b * m.d;
    c = t.c * m.a + t.d * m.c;
    d = t.c * m.b + t.d * m.d;
    // After translate(10, 0), concat with a 2x scale gives tx 20, so the earlier move is scaled
    // too.
    tx = t.tx * m.a + t.ty * m.c + m.tx;
    ty = t.tx * m.b + t.ty * m.d + m.ty;
}

void Matrix::invert() {
    const double det = determinant();
    if (det == 0 || !std::isfinite(det)) throw Error("Matrix.invert: the matrix is not invertible");
    const Matrix t = *this;
    a = t.d / det;
    b = -t.b / det;
    c = -t.c / det;
    d = t.a / det;
    // The old translation is undone through the inverted linear part.
    tx = (t.c * t.ty - t.d * t.tx) / det;
    ty = (t.b * t.tx - t.a * t.ty) / det;
}

bool Matrix::isInvertible() const {
    const double det = determinant();
    // A finite, non-zero determinant does not rule out an infinite or NaN translation, so those
    // are tested too.
    return det != 0 && std::isfinite(det) && std::isfinite(tx) && std::isfinite(ty);
}

Point Matrix::transformPoint(const Point& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Point Matrix::deltaTransformPoint(const Point& p) const {
    return {a * p.x + c * p.y, b * p.x + d * p.y};
}

void Matrix::createBox(double scaleX, double scaleY, double rotation, double ntx, double nty) {
    const double cosA = std::cos(rotation);
    const double sinA = std::sin(rotation);
    // Rotation then scale: x' = scaleX*(cos x - sin y), y' = scaleY*(sin x + cos y).
    setTo(cosA * scaleX, sinA * scaleY, -sinA * scaleX, cosA * scaleY, ntx, nty);
}

void Matrix::createGradientBox(double width, double height, double rotation, double ntx,
                               double nty) {
    // A width of 1638.4 gives scale 1; a width of 100 at tx 0 gives a scale of about 0.061 and a
    // centre x of 50.
    createBox(width / kGradientSpan, height / kGradientSpan, rotation, ntx + width / 2,
              nty + height / 2);
}

}  // namespace aster
