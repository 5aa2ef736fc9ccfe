#pragma once

#include "platform/geom/ColorTransform.hpp"
#include "platform/geom/Matrix.hpp"

namespace aster {

class DisplayObject;

/// A display object's placement, read as a matrix, and its colour transform.
class Transform {
public:
    explicit Transform(DisplayObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// Scale, then rotation, then translation, from the owner's x, y, scaleX, scaleY, rotation.
    [[nodiscard]] Matrix get_matrix() const;
    /// Sets x, y, scaleX, scaleY and rotation from the matrix; a skew cannot be kept.
    Matrix set_matrix(const Matrix& value);
    /// Local coordinates to the coordinates of the topmost ancestor (the stage when on it).
    [[nodiscard]] Matrix get_concatenatedMatrix() const;

    ColorTransform colorTransform;

private:
    DisplayObject& owner;
};

}  // namespace aster
