/*
 * Builds the geometry of one drawing. addQuad writes four transformed corners and six indices.
 * setTint records a run of vertices sharing colour inputs, one TintRun per change. GLTint::of and
 * solid turn a colour transform, or a fill colour under one, into those inputs. A reader uses
 * firstTint as a constant when oneTint holds, or has spreadTint expand the runs into one value per
 * vertex, in vertex order.
 */
#include "platform/render/GLBatch.hpp"

#include <algorithm>
#include <cmath>

namespace aster {

GLTint GLTint::of(const ColorTransform& ct) {
    GLTint t;
    t.alpha = static_cast<float>(ct.alphaMultiplier);
    t.multiplier[0] = static_cast<float>(ct.redMultiplier);
    t.multiplier[1] = static_cast<float>(ct.greenMultiplier);
    t.multiplier[2] = static_cast<float>(ct.blueMultiplier);
    t.offset[0] = static_cast<float>(ct.redOffset);
    t.offset[1] = static_cast<float>(ct.greenOffset);
    t.offset[2] = static_cast<float>(ct.blueOffset);
    t.offset[3] = static_cast<float>(ct.alphaOffset);
    // The alpha multiplier is left out because it already rides in alpha, so a transform that only
    // fades keeps the flag false.
    t.hasColorTransform = ct.redMultiplier != 1 || ct.greenMultiplier != 1 || ct.blueMultiplier != 1 ||
                          ct.redOffset != 0 || ct.greenOffset != 0 || ct.blueOffset != 0 || ct.alphaOffset != 0;
    return t;
}

GLTint GLTint::solid(uint32_t rgb, double fillAlpha, const ColorTransform& ct) {
    GLTint t = of(ct);
    // NaN counts as 0 and the rest is clamped to [0, 1]. For example, 1.5 gives 1, so with an
    // alpha multiplier of 0.5 the tint's alpha is 0.5.
    const double a = std::clamp(std::isnan(fillAlpha) ? 0.0 : fillAlpha, 0.0, 1.0);
    t.alpha = static_cast<float>(a * ct.alphaMultiplier);
    // Each channel byte is divided by 255 and multiplied by the transform's multiplier. For
    // example, rgb 0xFF8000 with multipliers of 1 gives 1, about 0.502 and 0.
    t.multiplier[0] = static_cast<float>(((rgb >> 16) & 0xFF) / 255.0 * ct.redMultiplier);
    t.multiplier[1] = static_cast<float>(((rgb >> 8) & 0xFF) / 255.0 * ct.greenMultiplier);
    t.multiplier[2] = static_cast<float>((rgb & 0xFF) / 255.0 * ct.blueMultiplier);
    t.hasColorTransform = true;
    return t;
}

bool GLTint::sameInputs(const GLTint& other) const {
    // Floats are compared exactly and hasColorTransform is not compared.
    return alpha == other.alpha && std::equal(multiplier, multiplier + 4, other.multiplier) &&
           std::equal(offset, offset + 4, other.offset);
}

void GLBatch::setTint(const GLTint& tint) {
    // Vertices added before any tint get a default run from vertex 0, so the runs cover every
    // vertex from the first.
    if (tints.empty() && !vertices.empty()) tints.push_back({0, GLTint()});
    if (!tints.empty() && tints.back().tint.sameInputs(tint)) return;
    // A run that no vertex took yet gives way.
    if (!tints.empty() && tints.back().first == vertices.size()) {
        tints.back().tint = tint;
        return;
    }
    tints.push_back({vertices.size(), tint});
}

const GLTint& GLBatch::firstTint() const {
    static const GLTint kPlain;
    return tints.empty() ? kPlain : tints.front().tint;
}

void GLBatch::spreadTint(size_t offset, size_t size, std::vector<float>& out) const {
    out.reserve(out.size() + vertices.size() * size);
    for (size_t r = 0; r < tints.size(); ++r) {
        // A run ends where the next begins, and the last ends at the end of vertices. For example,
        // runs at 0 and 8 with 12 vertices give 8 and 4 copies.
        const size_t end = r + 1 < tints.size() ? tints[r + 1].first : vertices.size();
        const float* values = tints[r].tint.input(offset);
        for (size_t v = tints[r].first; v < end; ++v) out.insert(out.end(), values, values + size);
    }
}

void GLBatch::addQuad(double x, double y, double w, double h, const Matrix& m, double u0, double v0, double u1,
                      double v1) {
    const auto base = static_cast<uint32_t>(vertices.size());
    // Written in place: this runs for every sprite of every frame.
    vertices.resize(vertices.size() + 4);
    GLVertex* out = vertices.data() + base;
    const double corners[4][4] = {{x, y, u0, v0}, {x + w, y, u1, v0}, {x, y + h, u0, v1}, {x + w, y + h, u1, v1}};
    for (int k = 0; k < 4; ++k) {
        const double* c = corners[k];
        // `Matrix::transformPoint`'s sums, spelt out so that they inline.
        out[k].x = static_cast<float>(m.a * c[0] + m.c * c[1] + m.tx);
        out[k].y = static_cast<float>(m.b * c[0] + m.d * c[1] + m.ty);
        out[k].u = static_cast<float>(c[2]);
        out[k].v = static_cast<float>(c[3]);
    }
    // The triangles are (TL, TR, BL) and (TR, BR, BL). For example, base 8 gives 8, 9, 10, 9, 11,
    // 10.
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    ++quads;
}

}  // namespace aster
