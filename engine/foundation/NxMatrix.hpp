#pragma once

#include "platform/geom/Matrix.hpp"

namespace nova {

/// The engine's name for the platform's affine matrix; identity when made without arguments.
class NxMatrix : public aster::Matrix {
public:
    using aster::Matrix::Matrix;
};

}  // namespace nova
