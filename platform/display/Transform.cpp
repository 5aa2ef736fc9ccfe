/*
 * Builds a display object's local matrix from its x, y, scale and rotation fields, and writes
 * those fields back from a matrix. It also chains local matrices up the parent links to reach the
 * topmost ancestor's coordinates. Rotation is kept in degrees, and set_matrix reverses get_matrix
 * for any matrix without skew.
 */
#include "platform/display/Transform.hpp"

#include <cmath>
#include <numbers>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace aster {

namespace {
// Quarter turns come out exact, so an object rotated by 90 degrees keeps whole-pixel corners.
void sinCosDegrees(double degrees, double& sinA, double& cosA) {
    const double turn = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -90 stays -90 after fmod and becomes 270 here.
    const double whole = turn < 0 ? turn + 360.0 : turn;
    if (whole == 0) {
        sinA = 0, cosA = 1;
    } else if (whole == 90) {
        sinA = 1, cosA = 0;
    } else if (whole == 180) {
        sinA = 0, cosA = -1;
    } else if (whole == 270) {
        sinA = -1, cosA = 0;
    } else {
        // Other angles use the unreduced degrees, which gives the same sine and cosine because
        // both repeat every turn.
        const double radians = degrees * std::numbers::pi / 180.0;
        sinA = std::sin(radians);
        cosA = std::cos(radians);
    }
}
}  // namespace

Matrix Transform::get_matrix() const {
    double sinA = 0;
    double cosA = 1;
    sinCosDegrees(owner.rotation, sinA, cosA);
    return {cosA * owner.scaleX, sinA * owner.scaleX, -sinA * owner.scaleY, cosA * owner.scaleY,
            owner.x, owner.y};
}

Matrix Transform::set_matrix(const Matrix& value) {
    owner.x = value.tx;
    owner.y = value.ty;
    owner.scaleX = std::sqrt(value.a * value.a + value.b * value.b);
    owner.scaleY = std::sqrt(value.c * value.c + value.d * value.d);
    // A mirrored matrix (negative determinant) cannot come from two positive scales, so the flip
    // goes on scaleY: (1, 0, 0, -1) gives scaleX 1, scaleY -1, rotation 0.
    if (value.determinant() < 0) owner.scaleY = -owner.scaleY;
    owner.rotation = std::atan2(value.b, value.a) * 180.0 / std::numbers::pi;
    return value;
}

Matrix Transform::get_concatenatedMatrix() const {
    Matrix result = owner.localMatrix();
    // concat appends, so the local matrix applies first, then each ancestor's matrix from the
    // nearest parent upward.
    for (const DisplayObject* node = owner.get_parent(); node; node = node->get_parent()) {
        result.concat(node->localMatrix());
    }
    return result;
}

}  // namespace aster
