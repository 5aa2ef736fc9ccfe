#pragma once

#include <cstdint>
#include <vector>

#include "platform/geom/ColorTransform.hpp"
#include "platform/geom/Matrix.hpp"

namespace aster {

/// Internal to platform/render: the platform's per-vertex inputs, interleaved.
struct GLVertex {
    float x, y;
    float u, v;
    float alpha;
    float multiplier[4];
    float offset[4];
};

/// The per-vertex colour inputs of one drawing.
struct GLTint {
    float alpha = 1;
    float multiplier[4] = {1, 1, 1, 1};
    float offset[4] = {0, 0, 0, 0};
    bool hasColorTransform = false;

    static GLTint of(const ColorTransform& ct);
    /// A solid fill samples a white texel: the fill colour rides in the multipliers, its alpha in
    /// the alpha, so the object's colour transform still applies after it.
    static GLTint solid(uint32_t rgb, double fillAlpha, const ColorTransform& ct);
};

/// The vertices and triangle indices of the drawing being put together, kept between drawings
/// so a steady scene does not allocate.
class GLBatch {
public:
    void clear() {
        vertices.clear();
        indices.clear();
    }
    [[nodiscard]] bool empty() const { return indices.empty(); }

    /// Corners top-left, top-right, bottom-left, bottom-right of (x, y, w, h) through `m`.
    void addQuad(double x, double y, double w, double h, const Matrix& m, double u0, double v0, double u1, double v1,
                 const GLTint& tint);
    static void setTint(GLVertex& v, const GLTint& tint);

    std::vector<GLVertex> vertices;
    std::vector<uint32_t> indices;
};

}  // namespace aster
