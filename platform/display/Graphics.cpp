/*
 * Records drawing calls as a list of commands for a renderer to replay, and keeps beside it a
 * running bounding box, extent, and the pen position. Input checks throw Error before anything is
 * recorded, so a rejected call leaves both the list and the bounds untouched. Lines, rectangles
 * and circles pad the box by half the current line thickness, while quads and triangles add their
 * corners unpadded. hitTest replays the same list: a point hits when it lies inside any filled
 * path, rectangle, circle, quad or triangle.
 */
#include "platform/display/Graphics.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "platform/Error.hpp"

namespace aster {

namespace {
void requireFinite(const char* operation, std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) throw Error(std::string("Graphics.") + operation + ": non-finite value");
    }
}

void requireFinite(const char* operation, const std::vector<double>& values) {
    // All exponent bits set is an infinity or a NaN. Tested without a branch per value, so the
    // loop vectorises: quad batches bring ten values for every sprite of every frame.
    constexpr uint64_t kExponent = 0x7FF0000000000000u;
    bool nonFinite = false;
    for (double v : values) nonFinite |= (std::bit_cast<uint64_t>(v) & kExponent) == kExponent;
    if (nonFinite) throw Error(std::string("Graphics.") + operation + ": non-finite value");
}

struct Corner {
    double x, y;
};

// Even-odd rule, as the fill is drawn.
bool polygonContains(std::span<const Corner> polygon, double x, double y) {
    // Casts a ray to the right of the point and flips inside for each edge it crosses; horizontal
    // edges fail the straddle test and are never divided by. Example: square (0,0) (10,0) (10,10)
    // (0,10) and point (5,5): only the edge at x = 10 lies to the right, so inside.
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Corner& a = polygon[i];
        const Corner& b = polygon[j];
        // The half-open comparison puts a vertex at the point's height on one side, so a ray
        // through a shared vertex is not counted twice for a path passing through it.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Fixed-size corners: bounds are kept for every quad of every frame, so nothing is allocated here,
// and inlined into the walk over the quads, where the compiler left a call per quad.
[[gnu::always_inline]] inline std::array<Corner, 4> quadCorners(const gfx::DrawQuads& q, int quad) {
    // Indices, when given, choose which rectangle each quad draws, while transforms are still read
    // by quad number; each rectangle is four values: x, y, width, height.
    const size_t r = 4 * static_cast<size_t>(q.indices.empty() ? quad : q.indices[static_cast<size_t>(quad)]);
    const double w = q.rects[r + 2];
    const double h = q.rects[r + 3];
    // Without transforms the rectangle's own x and y place it; a 2-value transform replaces them
    // with its translation, and a 6-value one with a full matrix. Example: rect (10, 20, 4, 3)
    // alone gives corners (10,20) (14,20) (14,23) (10,23); with translation (5, 5) it gives (5,5)
    // (9,5) (9,8) (5,8).
    Matrix m(1, 0, 0, 1, q.rects[r], q.rects[r + 1]);
    const int stride = q.transformStride();
    const size_t t = static_cast<size_t>(stride) * static_cast<size_t>(quad);
    if (stride == 2) m = Matrix(1, 0, 0, 1, q.transforms[t], q.transforms[t + 1]);
    if (stride == 6) {
        m = Matrix(q.transforms[t], q.transforms[t + 1], q.transforms[t + 2], q.transforms[t + 3],
                   q.transforms[t + 4], q.transforms[t + 5]);
    }
    // `Matrix::transformPoint`'s sums, spelt out so that they inline: this runs for every quad.
    const auto at = [&m](double x, double y) {
        return Corner{m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty};
    };
    return {at(0, 0), at(w, 0), at(w, h), at(0, h)};
}

std::array<Corner, 3> triangleCorners(const gfx::DrawTriangles& t, int triangle) {
    std::array<Corner, 3> corners;
    for (int k = 0; k < 3; ++k) {
        // slot counts index entries, three per triangle; each index, or the slot itself when there
        // are none, picks a vertex of two values.
        const int slot = 3 * triangle + k;
        const size_t v = 2 * static_cast<size_t>(t.indices.empty() ? slot : t.indices[static_cast<size_t>(slot)]);
        corners[static_cast<size_t>(k)] = {t.vertices[v], t.vertices[v + 1]};
    }
    return corners;
}

int triangleCount(const gfx::DrawTriangles& t) {
    // Without indices every six values are one triangle: 12 values make 6 vertices and 2
    // triangles. With indices, every three entries are one.
    return static_cast<int>(t.indices.empty() ? t.vertices.size() / 6 : t.indices.size() / 3);
}
}  // namespace

void Graphics::clear() {
    // Resets the pen to the origin, so a lineTo with no moveTo after clear starts at (0, 0).
    recorded.clear();
    extent.reset();
    lineThickness.reset();
    penX = penY = 0;
}

void Graphics::beginFill(uint32_t color, double alpha) {
    requireFinite("beginFill", {alpha});
    // Keeps only the low 24 colour bits: 0xFF336699 is stored as 0x336699; alpha travels
    // separately.
    recorded.emplace_back(gfx::BeginFill{color & 0xFFFFFF, alpha});
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, std::optional<Matrix> matrix,
                               bool repeat, bool smooth) {
    if (!bitmap) throw Error("Graphics.beginBitmapFill: the bitmap is null");
    recorded.emplace_back(gfx::BeginBitmapFill{std::move(bitmap), matrix, repeat, smooth});
}

void Graphics::beginGradientFill(GradientType type, std::vector<uint32_t> colors,
                                 std::vector<double> alphas, std::vector<int> ratios,
                                 std::optional<Matrix> matrix, SpreadMethod spreadMethod,
                                 InterpolationMethod interpolationMethod, double focalPointRatio) {
    if (colors.size() != alphas.size() || colors.size() != ratios.size()) {
        throw Error("Graphics.beginGradientFill: colors, alphas and ratios differ in length");
    }
    requireFinite("beginGradientFill", alphas);
    requireFinite("beginGradientFill", {focalPointRatio});
    for (int ratio : ratios) {
        if (ratio < 0 || ratio > 255) throw Error("Graphics.beginGradientFill: a ratio is outside 0..255");
    }
    recorded.emplace_back(gfx::BeginGradientFill{type, std::move(colors), std::move(alphas),
                                                 std::move(ratios), matrix, spreadMethod,
                                                 interpolationMethod, focalPointRatio});
}

void Graphics::beginShaderFill(std::shared_ptr<Shader> shader, std::optional<Matrix> matrix) {
    if (!shader) throw Error("Graphics.beginShaderFill: the shader is null");
    recorded.emplace_back(gfx::BeginShaderFill{std::move(shader), matrix});
}

void Graphics::lineStyle(std::optional<double> thickness, uint32_t color, double alpha,
                         bool pixelHinting, LineScaleMode scaleMode, std::optional<CapsStyle> caps,
                         std::optional<JointStyle> joints, double miterLimit) {
    if (thickness) requireFinite("lineStyle", {*thickness});
    requireFinite("lineStyle", {alpha, miterLimit});
    // Kept outside the record for strokeMargin: later lines, rectangles and circles pad the bounds
    // with it; a null thickness, no line, pads nothing.
    lineThickness = thickness;
    recorded.emplace_back(gfx::LineStyle{thickness, color & 0xFFFFFF, alpha, pixelHinting,
                                         scaleMode, caps, joints, miterLimit});
}

void Graphics::moveTo(double x, double y) {
    requireFinite("moveTo", {x, y});
    penX = x;
    penY = y;
    recorded.emplace_back(gfx::MoveTo{x, y});
}

void Graphics::lineTo(double x, double y) {
    requireFinite("lineTo", {x, y});
    // Both ends enter the bounds padded by half the line thickness: with thickness 4, a line from
    // (0, 0) to (10, 0) on empty bounds gives (-2, -2, 14, 4).
    include(penX, penY, strokeMargin());
    include(x, y, strokeMargin());
    penX = x;
    penY = y;
    recorded.emplace_back(gfx::LineTo{x, y});
}

void Graphics::drawRect(double x, double y, double width, double height) {
    requireFinite("drawRect", {x, y, width, height});
    include(x, y, strokeMargin());
    // Opposite corners suffice: include takes the minima and maxima, so a negative width or height
    // works too.
    include(x + width, y + height, strokeMargin());
    recorded.emplace_back(gfx::DrawRect{x, y, width, height});
}

void Graphics::drawCircle(double x, double y, double radius) {
    requireFinite("drawCircle", {x, y, radius});
    const double r = std::abs(radius);
    include(x - r, y - r, strokeMargin());
    include(x + r, y + r, strokeMargin());
    recorded.emplace_back(gfx::DrawCircle{x, y, radius});
}

void Graphics::endFill() { recorded.emplace_back(gfx::EndFill{}); }

void Graphics::overrideBlendMode(BlendMode blendMode) {
    recorded.emplace_back(gfx::OverrideBlendMode{blendMode});
}

void Graphics::drawQuads(std::vector<double> rects, std::vector<int> indices,
                         std::vector<double> transforms) {
    if (rects.size() % 4 != 0) throw Error("Graphics.drawQuads: rects must hold four values per rectangle");
    requireFinite("drawQuads", rects);
    requireFinite("drawQuads", transforms);
    const int rectCount = static_cast<int>(rects.size() / 4);
    for (int index : indices) {
        if (index < 0 || index >= rectCount) {
            throw Error("Graphics.drawQuads: index " + std::to_string(index) + " has no rectangle");
        }
    }
    gfx::DrawQuads quads{std::move(rects), std::move(indices), std::move(transforms)};
    const size_t count = static_cast<size_t>(quads.quadCount());
    const size_t given = quads.transforms.size();
    if (given != 0 && given != 2 * count && given != 6 * count) {
        throw Error("Graphics.drawQuads: transforms must hold 2 or 6 values per quad");
    }
    // The corners' box first, then one growth of the bounds: batches hold thousands of quads.
    const int quadCount = quads.quadCount();
    if (quadCount > 0) {
        Corner low = quadCorners(quads, 0)[0];
        Corner high = low;
        for (int q = 0; q < quadCount; ++q) {
            for (const Corner& c : quadCorners(quads, q)) {
                low = {std::min(low.x, c.x), std::min(low.y, c.y)};
                high = {std::max(high.x, c.x), std::max(high.y, c.y)};
            }
        }
        include(low.x, low.y, 0);
        include(high.x, high.y, 0);
    }
    recorded.emplace_back(std::move(quads));
}

void Graphics::drawTriangles(std::vector<double> vertices, std::vector<int> indices,
                             std::vector<double> uvtData, TriangleCulling culling) {
    if (vertices.size() % 2 != 0) throw Error("Graphics.drawTriangles: vertices must hold x, y pairs");
    requireFinite("drawTriangles", vertices);
    requireFinite("drawTriangles", uvtData);
    const size_t vertexCount = vertices.size() / 2;
    // Without indices the vertices themselves must come in threes; with indices, the index list
    // must. For example 8 values and no indices make 4 vertices, an incomplete triangle.
    if (indices.empty() ? vertexCount % 3 != 0 : indices.size() % 3 != 0) {
        throw Error("Graphics.drawTriangles: the triangles are incomplete");
    }
    for (int index : indices) {
        if (index < 0 || static_cast<size_t>(index) >= vertexCount) {
            throw Error("Graphics.drawTriangles: index " + std::to_string(index) + " has no vertex");
        }
    }
    // Two or three values per vertex: with 6 vertices that means 12 or 18.
    if (!uvtData.empty() && uvtData.size() != 2 * vertexCount && uvtData.size() != 3 * vertexCount) {
        throw Error("Graphics.drawTriangles: uvtData must hold 2 or 3 values per vertex");
    }
    gfx::DrawTriangles triangles{std::move(vertices), std::move(indices), std::move(uvtData), culling};
    // Every referenced corner grows the bounds unpadded; vertices that no index refers to are left
    // out.
    for (int t = 0; t < triangleCount(triangles); ++t) {
        for (const Corner& c : triangleCorners(triangles, t)) include(c.x, c.y, 0);
    }
    recorded.emplace_back(std::move(triangles));
}

bool Graphics::hitTest(double x, double y) const {
    // Tracks whether a fill is open; rectangles, circles, quads and triangles hit only inside one,
    // and lines join a path only then.
    bool filling = false;
    std::vector<Corner> path;
    double pathX = 0;
    double pathY = 0;
    // Tests and forgets the path built since the last break; fewer than three corners enclose
    // nothing.
    const auto closePath = [&] {
        const bool hit = path.size() >= 3 && polygonContains(path, x, y);
        path.clear();
        return hit;
    };
    for (const auto& command : recorded) {
        bool hit = false;
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, gfx::BeginFill> || std::is_same_v<T, gfx::BeginBitmapFill> ||
                              std::is_same_v<T, gfx::BeginGradientFill> ||
                              std::is_same_v<T, gfx::BeginShaderFill>) {
                    hit = closePath();
                    filling = true;
                } else if constexpr (std::is_same_v<T, gfx::EndFill>) {
                    hit = closePath();
                    filling = false;
                } else if constexpr (std::is_same_v<T, gfx::MoveTo>) {
                    hit = closePath();
                    pathX = c.x;
                    pathY = c.y;
                } else if constexpr (std::is_same_v<T, gfx::LineTo>) {
                    if (filling) {
                        // The path starts from the pen position of the last moveTo or lineTo, so
                        // the first lineTo contributes two corners.
                        if (path.empty()) path.push_back({pathX, pathY});
                        path.push_back({c.x, c.y});
                    }
                    // The pen moves even outside a fill, so a fill begun after lines starts from
                    // where they ended.
                    pathX = c.x;
                    pathY = c.y;
                } else if constexpr (std::is_same_v<T, gfx::DrawRect>) {
                    const double x0 = std::min(c.x, c.x + c.width), x1 = std::max(c.x, c.x + c.width);
                    const double y0 = std::min(c.y, c.y + c.height), y1 = std::max(c.y, c.y + c.height);
                    // Half-open on the right and bottom: with rect (0, 0, 10, 10), x = 10 misses;
                    // min and max make negative sizes work.
                    hit = filling && x >= x0 && x < x1 && y >= y0 && y < y1;
                } else if constexpr (std::is_same_v<T, gfx::DrawCircle>) {
                    const double dx = x - c.x, dy = y - c.y;
                    hit = filling && dx * dx + dy * dy <= c.radius * c.radius;
                } else if constexpr (std::is_same_v<T, gfx::DrawQuads>) {
                    for (int q = 0; filling && !hit && q < c.quadCount(); ++q) {
                        hit = polygonContains(quadCorners(c, q), x, y);
                    }
                } else if constexpr (std::is_same_v<T, gfx::DrawTriangles>) {
                    for (int t = 0; filling && !hit && t < triangleCount(c); ++t) {
                        hit = polygonContains(triangleCorners(c, t), x, y);
                    }
                }
            },
            command);
        if (hit) return true;
    }
    // A fill still open at the end closes its path here, as endFill would.
    return filling && closePath();
}

void Graphics::include(double x, double y, double margin) {
    // The point becomes a square of side twice the margin, so a zero margin adds a bare point.
    Rectangle point(x - margin, y - margin, 2 * margin, 2 * margin);
    if (!extent) {
        extent = point;
        return;
    }
    const double x0 = std::min(extent->left(), point.left());
    const double y0 = std::min(extent->top(), point.top());
    extent = Rectangle(x0, y0, std::max(extent->right(), point.right()) - x0,
                       std::max(extent->bottom(), point.bottom()) - y0);
}

double Graphics::strokeMargin() const {
    // Half the thickness reaches past the centre line on each side: thickness 4 pads by 2;
    // negative thicknesses pad nothing.
    return lineThickness ? std::max(0.0, *lineThickness) / 2 : 0;
}

}  // namespace aster
