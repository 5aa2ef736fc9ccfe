#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/geom/ColorTransform.hpp"
#include "platform/geom/Matrix.hpp"

namespace aster {

/// Internal to platform/render: the platform's per-vertex inputs, interleaved. The colour inputs
/// are kept apart, as runs of vertices sharing one `GLTint`: a drawing almost always has one, so
/// it goes to GL as a constant rather than as nine floats of every vertex.
struct GLVertex {
    float x, y;
    float u, v;
};

/// The per-vertex colour inputs of one drawing.
struct GLTint {
    float alpha = 1;
    float multiplier[4] = {1, 1, 1, 1};
    float offset[4] = {0, 0, 0, 0};
    bool hasColorTransform = false;

    /// The same colour inputs: the flag follows from them.
    [[nodiscard]] bool sameInputs(const GLTint& other) const;
    /// `size` floats at `offset` bytes into the tint: `alpha`, `multiplier` or `offset`.
    [[nodiscard]] const float* input(size_t offset) const {
        return reinterpret_cast<const float*>(reinterpret_cast<const char*>(this) + offset);
    }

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
        tints.clear();
        quads = 0;
    }
    [[nodiscard]] bool empty() const { return indices.empty(); }
    /// Whether everything since `clear` came from `addQuad`: four vertices each, in its order.
    [[nodiscard]] bool onlyQuads() const {
        return quads * 4 == vertices.size() && quads * 6 == indices.size();
    }

    /// The colour inputs of the vertices added from now on.
    void setTint(const GLTint& tint);
    /// Corners top-left, top-right, bottom-left, bottom-right of (x, y, w, h) through `m`, with
    /// the tint set last.
    void addQuad(double x, double y, double w, double h, const Matrix& m, double u0, double v0, double u1, double v1);
    void addQuad(double x, double y, double w, double h, const Matrix& m, double u0, double v0, double u1, double v1,
                 const GLTint& tint) {
        setTint(tint);
        addQuad(x, y, w, h, m, u0, v0, u1, v1);
    }
    /// Whether every vertex has the same colour inputs, those of `firstTint`.
    [[nodiscard]] bool oneTint() const { return tints.size() <= 1; }
    [[nodiscard]] const GLTint& firstTint() const;
    /// Appends, for every vertex in order, the `size` floats of its tint at `offset` (see
    /// `GLTint::input`).
    void spreadTint(size_t offset, size_t size, std::vector<float>& out) const;
    /// Reorders each run of four corners from `addQuad`'s order to around the quad from the
    /// top-right (top-right, bottom-right, bottom-left, top-left): GL_QUADS splits a quad along
    /// its first and third corners, which then gives `addQuad`'s two triangles, so values that
    /// differ per corner are interpolated the same. `count` values, `components` per corner.
    template <typename T>
    static void cornersAround(T* values, size_t count, size_t components = 1) {
        const auto corner = [components](T* quad, size_t k) { return quad + k * components; };
        for (size_t at = 0; at + 4 * components <= count; at += 4 * components) {
            T* quad = values + at;
            std::swap_ranges(corner(quad, 0), corner(quad, 1), corner(quad, 1));
            std::swap_ranges(corner(quad, 1), corner(quad, 2), corner(quad, 3));
        }
    }

    std::vector<GLVertex> vertices;
    std::vector<uint32_t> indices;

private:
    struct TintRun {
        size_t first;  // the run's first vertex
        GLTint tint;
    };
    std::vector<TintRun> tints;
    size_t quads = 0;
};

}  // namespace aster
