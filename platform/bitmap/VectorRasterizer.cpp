/*
 * Rasterizes display objects into a Compositor surface. renderNode walks a display tree and draws
 * each node's vector Graphics, then its image content, then its visible children, with matrices,
 * colour transforms and blend ops combined on the way down. Vector content goes through
 * renderGraphics, which sizes a Cairo ARGB32 layer to the ink's reach inside the clip, plays the
 * commands through a Painter and composites the premultiplied result. Painter is a small state
 * machine: fill and line-style commands flush what was gathered so far, path commands collect
 * figures for the current fill and stroke, and quads and triangles paint at once.
 */
#include "platform/bitmap/VectorRasterizer.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <variant>
#include <vector>

#include "platform/Error.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/bitmap/RasterContent.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"

namespace aster {

namespace {

// Deleters that let unique_ptr release Cairo objects through their own destroy calls, so a throw
// or early return still frees them.
struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternFree {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using ContextPtr = std::unique_ptr<cairo_t, ContextFree>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternFree>;

// Half the side of the square that gradients are defined on.
constexpr double kGradientHalf = Matrix::kGradientSpan / 2;
// Extra stops per interval that stand in for interpolation in linear light.
constexpr int kLinearRgbSteps = 16;

// Cairo's init takes xx, yx, xy, yy, x0, y0, so x' = a·x + c·y + tx and y' = b·x + d·y + ty, the
// same reading as Matrix.
cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

// std::clamp would pass NaN through, so NaN is mapped to 0 first.
double unit(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

struct Rgba {
    double r, g, b, a;
};

// Each channel is byte * multiplier + offset over 255. Example: red 0x80 with multiplier 0.5 and
// offset 64 gives (64 + 64) / 255 ≈ 0.5. Alpha is clamped and scaled to 0..255 first, so its
// offset acts in byte units like the others.
Rgba colourOf(uint32_t rgb, double alpha, const ColorTransform& ct) {
    const auto channel = [](double byte, double multiplier, double offset) {
        return unit((byte * multiplier + offset) / 255);
    };
    return {channel((rgb >> 16) & 0xFF, ct.redMultiplier, ct.redOffset),
            channel((rgb >> 8) & 0xFF, ct.greenMultiplier, ct.greenOffset),
            channel(rgb & 0xFF, ct.blueMultiplier, ct.blueOffset),
            channel(unit(alpha) * 255, ct.alphaMultiplier, ct.alphaOffset)};
}

// The sRGB transfer curve and its inverse, used only for blending gradient stops in linear light.
double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double toSrgb(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

void addStop(cairo_pattern_t* p, double offset, const Rgba& c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

// A premultiplied copy of a bitmap's pixels, through a colour transform, for Cairo to sample.
SurfacePtr imageSurface(const BitmapData& bitmap, const ColorTransform& ct) {
    const int w = bitmap.width();
    const int h = bitmap.height();
    // Cairo returns an error surface rather than null on failure, so the status is checked before
    // the data is touched.
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw Error("Cannot draw: no memory for a " + std::to_string(w) + "x" + std::to_string(h) +
                    " image");
    }
    // Flush before writing the buffer directly and mark it dirty after, as Cairo requires when
    // image data changes outside its calls.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const auto pixels = bitmap.pixels();
    const bool coloured = !ct.isIdentity();
    for (int y = 0; y < h; ++y) {
        // Rows step by Cairo's stride, which may exceed 4 * w; the source rows have no padding and
        // step by w.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < w; ++x) {
            uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            if (coloured) p = Compositor::transform(p, ct);
            const uint32_t a = p >> 24;
            // Premultiplies with rounding: channel 255 at alpha 128 gives (32640 + 127) / 255 =
            // 128. ARGB32 is a native-endian word, so whole uint32_t writes put alpha in the top
            // byte.
            const auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

/// A run of connected segments, or a circle.
struct Figure {
    std::vector<Point> points;
    bool closed = false;
    // A circle uses centre and radius and leaves points empty.
    bool circle = false;
    Point centre;
    double radius = 0;
};

Figure rectFigure(const gfx::DrawRect& r) {
    Figure f;
    // Negative width or height mirrors the outline rather than emptying it.
    f.points = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    f.closed = true;
    return f;
}

Figure circleFigure(const gfx::DrawCircle& c) {
    Figure f;
    f.circle = true;
    f.closed = true;
    f.centre = {c.x, c.y};
    f.radius = std::abs(c.radius);
    return f;
}

/// Plays one Graphics' commands onto a Cairo context whose matrix maps local coordinates to
/// the layer.
class Painter {
public:
    Painter(cairo_t* cr, const Matrix& toLayer, const ColorTransform& ct)
        : cr(cr), toLayer(toLayer), ct(ct) {
        const cairo_matrix_t m = toCairo(toLayer);
        cairo_set_matrix(cr, &m);
        // Even-odd: overlapping figures gathered under one fill cancel where they overlap twice,
        // so a rectangle inside another leaves a hole.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    }

    void run(const std::vector<GraphicsCommand>& commands) {
        for (const auto& command : commands) std::visit([this](const auto& c) { apply(c); }, command);
        // The closing flush paints what the last fill and line style gathered, including a
        // trailing path with no EndFill.
        flush();
    }

private:
    // None: no fill open, paths are not gathered for filling. Paint: fill holds a pattern. Skip: a
    // fill is open but shows nothing (bad matrix, empty gradient, shader), so figures are gathered
    // then dropped and quads and triangles draw nothing.
    enum class FillKind { None, Paint, Skip };

    // strokes keeps styles in order, so later lines draw over earlier ones.
    struct Stroke {
        gfx::LineStyle style;
        std::vector<Figure> figures;
    };

    void apply(const gfx::BeginFill& c) {
        // Every fill change first paints the figures and strokes gathered under the fill before
        // it.
        flush();
        const Rgba colour = colourOf(c.color, c.alpha, ct);
        setFill(PatternPtr(cairo_pattern_create_rgba(colour.r, colour.g, colour.b, colour.a)));
    }

    void apply(const gfx::BeginBitmapFill& c) {
        flush();
        const Matrix m = c.matrix.value_or(Matrix());
        // A non-invertible matrix, such as a zero scale, cannot map back into the image, so the
        // fill becomes Skip.
        if (!m.isInvertible()) return setFill(nullptr);
        SurfacePtr image = imageSurface(*c.bitmap, ct);
        // Kept with the surface so quads and triangles can build their own patterns with the same
        // filtering.
        fillImageSmooth = c.smooth;
        PatternPtr pattern(cairo_pattern_create_for_surface(image.get()));
        // Without repeat the edge pixels stretch outward, so the fill has no holes.
        cairo_pattern_set_extend(pattern.get(), c.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern.get(), c.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        // Cairo's pattern matrix maps user space to pattern space, the opposite way to the fill
        // matrix, hence the inverse.
        Matrix inverse = m;
        inverse.invert();
        const cairo_matrix_t cm = toCairo(inverse);
        cairo_pattern_set_matrix(pattern.get(), &cm);
        setFill(std::move(pattern), std::move(image));
    }

    void apply(const gfx::BeginGradientFill& c) {
        flush();
        const Matrix m = c.matrix.value_or(Matrix());
        // ratios and alphas are read by the colour index, so they are expected to be at least as
        // long as colors.
        if (c.colors.empty() || !m.isInvertible()) return setFill(nullptr);
        PatternPtr pattern;
        if (c.type == GradientType::LINEAR) {
            // The gradient lies on a square kGradientSpan wide, centred on the origin; the fill
            // matrix then places that square in local space.
            pattern.reset(cairo_pattern_create_linear(-kGradientHalf, 0, kGradientHalf, 0));
        } else {
            // The focal ratio is held to [-1, 1]: 0.5 gives unit(0.75) * 2 - 1 = 0.5, and 3 gives
            // 1. The inner circle, radius 0, sits that fraction of the half-span along x.
            const double focus = unit((c.focalPointRatio + 1) / 2) * 2 - 1;
            pattern.reset(cairo_pattern_create_radial(focus * kGradientHalf, 0, 0, 0, 0, kGradientHalf));
        }
        for (size_t i = 0; i < c.colors.size(); ++i) {
            // Ratios run 0..255 along the span: ratio 128 sits at offset ≈ 0.502.
            const double offset = c.ratios[i] / 255.0;
            // Extra stops go in before stop i, so offsets keep rising between stop i-1 and stop i.
            if (c.interpolationMethod == InterpolationMethod::LINEAR_RGB && i > 0) {
                addLinearLightStops(pattern.get(), c, i, offset);
            }
            addStop(pattern.get(), offset, colourOf(c.colors[i], c.alphas[i], ct));
        }
        switch (c.spreadMethod) {
            case SpreadMethod::PAD: cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD); break;
            case SpreadMethod::REFLECT: cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REFLECT); break;
            case SpreadMethod::REPEAT: cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT); break;
        }
        Matrix inverse = m;
        inverse.invert();
        const cairo_matrix_t cm = toCairo(inverse);
        cairo_pattern_set_matrix(pattern.get(), &cm);
        setFill(std::move(pattern));
    }

    // Cairo blends stops in sRGB; stops close together between two given ones follow the
    // blend in linear light instead.
    void addLinearLightStops(cairo_pattern_t* pattern, const gfx::BeginGradientFill& c, size_t i,
                             double offset) {
        const Rgba from = colourOf(c.colors[i - 1], c.alphas[i - 1], ct);
        const Rgba to = colourOf(c.colors[i], c.alphas[i], ct);
        const double start = c.ratios[i - 1] / 255.0;
        for (int k = 1; k < kLinearRgbSteps; ++k) {
            const double t = static_cast<double>(k) / kLinearRgbSteps;
            const auto mix = [t](double a, double b) {
                return toSrgb(toLinear(a) + (toLinear(b) - toLinear(a)) * t);
            };
            // Stops at t = k / 16 for k = 1..15 between the two ratios. Example: black to white at
            // t = 0.5 gives toSrgb(0.5) ≈ 0.735 rather than 0.5; alpha is mixed straight.
            addStop(pattern, start + (offset - start) * t,
                    {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), from.a + (to.a - from.a) * t});
        }
    }

    void apply(const gfx::BeginShaderFill&) {
        flush();
        // Shader fills are not drawn; their paths are gathered under Skip and dropped.
        setFill(nullptr);
    }

    void apply(const gfx::EndFill&) {
        flush();
        setFill(nullptr);
        // setFill left the kind as Skip; None stops paths drawn after EndFill from being gathered
        // at all.
        fillKind = FillKind::None;
    }

    void apply(const gfx::LineStyle& c) {
        // Figures open under the old style end before the style changes.
        endFigures();
        // A style without thickness turns lines off; earlier strokes stay listed until the next
        // flush. lineOn true always means strokes is non-empty, which addClosed and endFigures
        // rely on.
        if (c.thickness) {
            strokes.push_back({c, {}});
        }
        lineOn = c.thickness.has_value();
    }

    void apply(const gfx::MoveTo& c) {
        // The pen becomes the first point of the new figures when the next LineTo arrives.
        endFigures();
        pen = {c.x, c.y};
    }

    void apply(const gfx::LineTo& c) {
        const Point to{c.x, c.y};
        // Fill figures are gathered under Skip too and dropped at paint time.
        if (fillKind != FillKind::None) extend(openFill, to);
        if (lineOn) extend(openStroke, to);
        pen = to;
    }

    void apply(const gfx::DrawRect& c) {
        endFigures();
        addClosed(rectFigure(c));
        // The pen ends on the rectangle's (x, y); after a circle, on its rightmost point, even
        // when a zero radius adds nothing.
        pen = {c.x, c.y};
    }

    void apply(const gfx::DrawCircle& c) {
        endFigures();
        if (c.radius != 0) addClosed(circleFigure(c));
        pen = {c.x + std::abs(c.radius), c.y};
    }

    // The op chosen by the caller applies to the whole layer.
    void apply(const gfx::OverrideBlendMode&) {}

    void apply(const gfx::DrawQuads& c) {
        // Quads and triangles paint at once, each on its own path, and are never gathered into
        // figures.
        if (fillKind != FillKind::Paint) return;
        // With any stride but 2 or 6 a quad sits at its rect's origin; 2 gives a translation and 6
        // a full matrix, read per quad.
        const int stride = c.transformStride();
        for (int q = 0; q < c.quadCount(); ++q) {
            // indices, when given, pick the rect for each quad; a rect is x, y, width, height.
            const size_t r = 4 * static_cast<size_t>(c.indices.empty() ? q : c.indices[static_cast<size_t>(q)]);
            const double rx = c.rects[r], ry = c.rects[r + 1], w = c.rects[r + 2], h = c.rects[r + 3];
            Matrix m(1, 0, 0, 1, rx, ry);
            const size_t t = static_cast<size_t>(stride) * static_cast<size_t>(q);
            if (stride == 2) m = Matrix(1, 0, 0, 1, c.transforms[t], c.transforms[t + 1]);
            if (stride == 6) {
                m = Matrix(c.transforms[t], c.transforms[t + 1], c.transforms[t + 2],
                           c.transforms[t + 3], c.transforms[t + 4], c.transforms[t + 5]);
            }
            if (!m.isInvertible()) continue;
            const Point corners[] = {m.transformPoint({0, 0}), m.transformPoint({w, 0}),
                                     m.transformPoint({w, h}), m.transformPoint({0, h})};
            // A bitmap fill shows the quad's rectangle of the bitmap, carried by the quad's transform.
            Matrix toImage = m;
            // Undo the quad's transform back to its 0..w by 0..h box, then shift by the rect's
            // origin into bitmap pixels. Example: rect (16, 0, 8, 8) under translation (100, 50)
            // takes local (104, 54) to (4, 4), then (20, 4).
            toImage.invert();
            toImage.translate(rx, ry);
            paintPolygon(corners, fillImage ? &toImage : nullptr);
        }
    }

    void apply(const gfx::DrawTriangles& c) {
        if (fillKind != FillKind::Paint) return;
        const size_t vertexCount = c.vertices.size() / 2;
        // uvStride is uvtData entries per vertex: 2 for u, v or 3 with t; only u and v are read.
        const size_t uvStride = vertexCount == 0 ? 0 : c.uvtData.size() / vertexCount;
        // Without indices, each three consecutive vertices form a triangle; leftover vertices are
        // dropped by the division.
        const size_t count = c.indices.empty() ? vertexCount / 3 : c.indices.size() / 3;
        for (size_t tri = 0; tri < count; ++tri) {
            size_t v[3];
            Point corners[3];
            for (size_t k = 0; k < 3; ++k) {
                v[k] = c.indices.empty() ? 3 * tri + k : static_cast<size_t>(c.indices[3 * tri + k]);
                corners[k] = {c.vertices[2 * v[k]], c.vertices[2 * v[k] + 1]};
            }
            if (culled(corners, c.culling)) continue;
            // Otherwise the triangle takes the current pattern, a bitmap fill through its own
            // matrix.
            if (fillImage && uvStride >= 2) {
                // The affine map that carries the texture corners onto the triangle.
                const double iw = cairo_image_surface_get_width(fillImage.get());
                const double ih = cairo_image_surface_get_height(fillImage.get());
                Point uv[3];
                for (size_t k = 0; k < 3; ++k) {
                    // u and v are fractions of the bitmap: (1, 0.5) on a 100 x 50 image is (100,
                    // 25).
                    uv[k] = {c.uvtData[uvStride * v[k]] * iw, c.uvtData[uvStride * v[k] + 1] * ih};
                }
                // Both matrices carry the unit triangle (0,0), (1,0), (0,1): one onto the texture
                // points, one onto the corners. A zero-area triangle on either side has no inverse
                // and is skipped.
                Matrix fromTexture(uv[1].x - uv[0].x, uv[1].y - uv[0].y, uv[2].x - uv[0].x,
                                   uv[2].y - uv[0].y, uv[0].x, uv[0].y);
                Matrix toCorners(corners[1].x - corners[0].x, corners[1].y - corners[0].y,
                                 corners[2].x - corners[0].x, corners[2].y - corners[0].y,
                                 corners[0].x, corners[0].y);
                if (!fromTexture.isInvertible() || !toCorners.isInvertible()) continue;
                // local -> unit triangle -> texture pixels
                Matrix toImage = toCorners;
                toImage.invert();
                toImage.concat(fromTexture);
                paintPolygon(corners, &toImage);
            } else {
                paintPolygon(corners, nullptr);
            }
        }
    }

    // Judged after the object's matrix, since a flip there reverses winding. Example: (0,0),
    // (1,0), (0,1) unscaled gives cross = 1, culled by POSITIVE and kept by NEGATIVE; a zero cross
    // is never culled.
    [[nodiscard]] bool culled(const Point (&p)[3], TriangleCulling culling) const {
        if (culling == TriangleCulling::NONE) return false;
        const Point a = toLayer.transformPoint(p[0]);
        const Point b = toLayer.transformPoint(p[1]);
        const Point c = toLayer.transformPoint(p[2]);
        const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        return culling == TriangleCulling::POSITIVE ? cross > 0 : cross < 0;
    }

    // With toImage, a fresh pattern on the fill's bitmap maps local points to image pixels; PAD
    // keeps texture edges from leaving gaps.
    template <size_t N>
    void paintPolygon(const Point (&corners)[N], const Matrix* toImage) {
        cairo_new_path(cr);
        cairo_move_to(cr, corners[0].x, corners[0].y);
        for (size_t k = 1; k < N; ++k) cairo_line_to(cr, corners[k].x, corners[k].y);
        cairo_close_path(cr);
        if (toImage == nullptr) {
            cairo_set_source(cr, fill.get());
        } else {
            PatternPtr pattern(cairo_pattern_create_for_surface(fillImage.get()));
            cairo_pattern_set_filter(pattern.get(), fillImageSmooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
            cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
            const cairo_matrix_t cm = toCairo(*toImage);
            cairo_pattern_set_matrix(pattern.get(), &cm);
            cairo_set_source(cr, pattern.get());
        }
        cairo_fill(cr);
    }

    /// `image`: the bitmap of a bitmap fill, which quads and triangles map on their own.
    void setFill(PatternPtr pattern, SurfacePtr image = nullptr) {
        // A null pattern means Skip; the image is always replaced, so a later solid or gradient
        // fill drops an earlier bitmap.
        fill = std::move(pattern);
        fillImage = std::move(image);
        fillKind = fill ? FillKind::Paint : FillKind::Skip;
    }

    void extend(Figure& figure, const Point& to) {
        if (figure.points.empty()) figure.points.push_back(pen);
        figure.points.push_back(to);
    }

    void addClosed(const Figure& figure) {
        // A rectangle or circle is complete, so it joins the fill and the current stroke at once.
        if (fillKind != FillKind::None) fillFigures.push_back(figure);
        if (lineOn) strokes.back().figures.push_back(figure);
    }

    void endFigures() {
        // A one-point figure draws nothing; open stroke figures are kept only while lines are on.
        if (openFill.points.size() >= 2) fillFigures.push_back(std::move(openFill));
        if (openStroke.points.size() >= 2 && lineOn) strokes.back().figures.push_back(std::move(openStroke));
        openFill = {};
        openStroke = {};
    }

    void flush() {
        endFigures();
        // The fill is painted before the strokes so lines lie over the area they outline.
        paintFill();
        paintStrokes();
    }

    void paintFill() {
        // All figures of one fill share one path, so even-odd applies across them; cairo_fill
        // closes open figures itself.
        if (fillKind == FillKind::Paint && !fillFigures.empty()) {
            cairo_new_path(cr);
            for (const Figure& f : fillFigures) tracePath(f);
            cairo_set_source(cr, fill.get());
            cairo_fill(cr);
        }
        // Cleared under Skip too, so dropped figures never reach the next fill.
        fillFigures.clear();
    }

    void tracePath(const Figure& f) {
        if (f.circle) {
            // A new sub-path keeps the arc from being joined by a line to the previous figure.
            cairo_new_sub_path(cr);
            cairo_arc(cr, f.centre.x, f.centre.y, f.radius, 0, 2 * std::numbers::pi);
            cairo_close_path(cr);
            return;
        }
        cairo_move_to(cr, f.points[0].x, f.points[0].y);
        for (size_t k = 1; k < f.points.size(); ++k) cairo_line_to(cr, f.points[k].x, f.points[k].y);
        if (f.closed) cairo_close_path(cr);
    }

    void paintStrokes() {
        for (const Stroke& s : strokes) {
            if (!s.figures.empty()) paintStroke(s);
        }
        // If lines are still on, an empty entry with the last style stays so later figures have a
        // stroke to join.
        if (lineOn && !strokes.empty()) {
            // The line style stays in force for what follows.
            const gfx::LineStyle style = strokes.back().style;
            strokes.clear();
            strokes.push_back({style, {}});
        } else {
            strokes.clear();
        }
    }

    void paintStroke(const Stroke& s) {
        const gfx::LineStyle& style = s.style;
        // 0 draws a one-pixel hairline below.
        const double thickness = std::clamp(*style.thickness, 0.0, 255.0);
        const Rgba colour = colourOf(style.color, style.alpha, ct);
        cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
        switch (style.caps.value_or(CapsStyle::ROUND)) {
            case CapsStyle::ROUND: cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND); break;
            case CapsStyle::NONE: cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT); break;
            case CapsStyle::SQUARE: cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE); break;
        }
        switch (style.joints.value_or(JointStyle::ROUND)) {
            case JointStyle::ROUND: cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND); break;
            case JointStyle::MITER: cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER); break;
            case JointStyle::BEVEL: cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL); break;
        }
        // A NaN or infinite miter limit falls back to 3; others are held to 1..255.
        cairo_set_miter_limit(cr, std::isfinite(style.miterLimit) ? std::clamp(style.miterLimit, 1.0, 255.0) : 3.0);

        cairo_new_path(cr);
        // Only this case strokes under the object's matrix; the others convert the path to layer
        // pixels first.
        if (thickness > 0 && style.scaleMode == LineScaleMode::NORMAL && !style.pixelHinting) {
            // The pen scales with the object, ellipses and all.
            for (const Figure& f : s.figures) tracePath(f);
            cairo_set_line_width(cr, thickness);
            cairo_stroke(cr);
            return;
        }
        // Otherwise the width is taken in layer pixels.
        double width = 1;  // thickness 0: a hairline whatever the scale
        if (thickness > 0) {
            switch (style.scaleMode) {
                // A 2 x 3 scale gives sqrt(6) ≈ 2.45, so thickness 2 strokes about 4.9 pixels
                // wide; VERTICAL and HORIZONTAL use the length of the y or x axis.
                case LineScaleMode::NORMAL: width = thickness * std::sqrt(std::abs(toLayer.determinant())); break;
                case LineScaleMode::NONE: width = thickness; break;
                case LineScaleMode::VERTICAL: width = thickness * std::hypot(toLayer.c, toLayer.d); break;
                case LineScaleMode::HORIZONTAL: width = thickness * std::hypot(toLayer.a, toLayer.b); break;
            }
        }
        // 4.9 rounds to 5, odd.
        const bool odd = std::lround(width) % 2 == 1;
        const cairo_matrix_t layerMatrix = toCairo(toLayer);
        // save/restore bring the local matrix back for the next command.
        cairo_save(cr);
        cairo_identity_matrix(cr);
        for (const Figure& f : s.figures) {
            if (f.circle) {
                // Traced through the object's matrix; Cairo keeps the path in layer pixels.
                cairo_set_matrix(cr, &layerMatrix);
                tracePath(f);
                cairo_identity_matrix(cr);
                continue;
            }
            for (size_t k = 0; k < f.points.size(); ++k) {
                Point p = toLayer.transformPoint(f.points[k]);
                if (style.pixelHinting) {
                    // Odd widths sit on pixel centres, even widths on pixel edges: crisp lines.
                    p.x = odd ? std::floor(p.x) + 0.5 : std::round(p.x);
                    p.y = odd ? std::floor(p.y) + 0.5 : std::round(p.y);
                }
                if (k == 0) {
                    cairo_move_to(cr, p.x, p.y);
                } else {
                    cairo_line_to(cr, p.x, p.y);
                }
            }
            if (f.closed) cairo_close_path(cr);
        }
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    // Borrowed; renderGraphics owns and destroys the context.
    cairo_t* cr;
    // Local to layer, the layer's top-left at the origin.
    Matrix toLayer;
    ColorTransform ct;

    FillKind fillKind = FillKind::None;
    PatternPtr fill;
    SurfacePtr fillImage;
    bool fillImageSmooth = false;
    std::vector<Figure> fillFigures;
    // openFill and openStroke are the figures LineTo is extending.
    Figure openFill;

    bool lineOn = false;
    std::vector<Stroke> strokes;
    Figure openStroke;

    Point pen;
};

// How far past the recorded bounds ink may reach: antialiasing, hairlines, miters.
double inkMargin(const Graphics& graphics, const Matrix& m) {
    // Margin starts at 2; each stroked line style raises it to 2 plus thickness times the matrix's
    // longest axis (at least 1), times the miter limit for miter joints: thickness 10, scale 2,
    // limit 3 gives 62.
    const double scale = std::max({1.0, std::hypot(m.a, m.b), std::hypot(m.c, m.d)});
    double margin = 2;
    for (const auto& command : graphics.commands()) {
        if (const auto* s = std::get_if<gfx::LineStyle>(&command); s && s->thickness) {
            const double miter = s->joints == JointStyle::MITER ? std::clamp(s->miterLimit, 1.0, 255.0) : 1.0;
            margin = std::max(margin, 2 + std::clamp(*s->thickness, 0.0, 255.0) * scale * miter);
        }
    }
    return margin;
}

// Own graphics first, then image content, then children over both; matrix and ct already carry
// every ancestor.
void renderNode(Compositor::Surface& target, const DisplayObject& node, const Matrix& matrix,
                const ColorTransform& ct, Compositor::Op op, const Compositor::PixelRect& clip) {
    const Graphics* graphics = nullptr;
    if (const auto* shape = dynamic_cast<const Shape*>(&node)) graphics = &shape->graphics;
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) graphics = &sprite->graphics;
    if (graphics != nullptr) VectorRasterizer::renderGraphics(target, *graphics, matrix, ct, op, clip);

    if (const auto* raster = dynamic_cast<const RasterContent*>(&node)) {
        const RasterContent::Image image = raster->rasterContent();
        if (image.bitmap) {
            Matrix m = image.placement;
            m.concat(matrix);
            // Unscaled means no rotation or shear and scales within 1e-9 of 1; AUTO snaps only
            // then, ALWAYS under any matrix. Only translation is rounded: tx 10.4 becomes 10.
            const bool unscaled = m.b == 0 && m.c == 0 && std::abs(m.a - 1) < 1e-9 && std::abs(m.d - 1) < 1e-9;
            if (image.pixelSnapping == PixelSnapping::ALWAYS ||
                (image.pixelSnapping == PixelSnapping::AUTO && unscaled)) {
                m.tx = std::round(m.tx);
                m.ty = std::round(m.ty);
            }
            const auto pixels = image.bitmap->pixels();
            std::vector<uint32_t> snapshot;
            const uint32_t* from = pixels.data();
            if (from == target.pixels) {  // a bitmap drawn into itself reads what it was before
                snapshot.assign(pixels.begin(), pixels.end());
                from = snapshot.data();
            }
            Compositor::drawImage(target, {from, image.bitmap->width(), image.bitmap->height()}, m,
                                  &ct, op, clip, image.smoothing);
        }
    }

    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&node)) {
        for (const auto& child : container->children()) {
            // A skipped child skips its whole subtree.
            if (!child || !child->visible) continue;
            // Child's matrix first, then the parent's: child to parent to target.
            Matrix m = child->localMatrix();
            m.concat(matrix);
            ColorTransform own = child->transform.colorTransform;
            own.alphaMultiplier *= child->alpha;
            ColorTransform combined = ct;
            combined.concat(own);
            const BlendMode mode = child->blendMode;
            // Every other mode replaces the op for this child and its descendants.
            const Compositor::Op childOp =
                mode == BlendMode::NORMAL || mode == BlendMode::LAYER || mode == BlendMode::SHADER
                    ? op
                    : Compositor::fromBlendMode(mode);
            renderNode(target, *child, m, combined, childOp, clip);
        }
    }
}

}  // namespace

void VectorRasterizer::render(Compositor::Surface& target, const DisplayObject& source,
                              const Matrix& matrix, const ColorTransform& colorTransform,
                              Compositor::Op op, const Compositor::PixelRect& clip) {
    renderNode(target, source, matrix, colorTransform, op, clip);
}

void VectorRasterizer::renderGraphics(Compositor::Surface& target, const Graphics& graphics,
                                      const Matrix& matrix, const ColorTransform& colorTransform,
                                      Compositor::Op op, const Compositor::PixelRect& clip) {
    const auto bounds = graphics.bounds();
    // Empty graphics, or a matrix collapsing them to a line, draw nothing.
    if (!bounds || !matrix.isInvertible()) return;

    // The layer covers only the ink's reach within the clip.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Point& corner : {Point(bounds->left(), bounds->top()), Point(bounds->right(), bounds->top()),
                                Point(bounds->left(), bounds->bottom()), Point(bounds->right(), bounds->bottom())}) {
        const Point p = matrix.transformPoint(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const double margin = inkMargin(graphics, matrix);
    // Edges are held to ±2^29 before the int cast, so huge or infinite coordinates cannot
    // overflow; widths then fit too.
    const double limit = 1 << 29;
    const auto edge = [limit](double v) { return static_cast<int>(std::clamp(v, -limit, limit)); };
    const int left = edge(std::floor(x0 - margin));
    const int top = edge(std::floor(y0 - margin));
    Compositor::PixelRect area{left, top, edge(std::ceil(x1 + margin)) - left, edge(std::ceil(y1 + margin)) - top};
    area = Compositor::intersect(Compositor::intersect(area, clip), {0, 0, target.width, target.height});
    if (area.empty()) return;

    SurfacePtr layer(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.width, area.height));
    if (cairo_surface_status(layer.get()) != CAIRO_STATUS_SUCCESS) {
        throw Error("Cannot draw: no memory for a " + std::to_string(area.width) + "x" +
                    std::to_string(area.height) + " layer");
    }
    {
        ContextPtr cr(cairo_create(layer.get()));
        Matrix toLayer = matrix;
        // Layer pixel (0, 0) is target pixel (area.x, area.y).
        toLayer.translate(-area.x, -area.y);
        Painter(cr.get(), toLayer, colorTransform).run(graphics.commands());
        // Cairo errors stick to the context, so one check after all commands catches a failure in
        // any.
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            throw Error(std::string("Cannot draw vector content: ") + cairo_status_to_string(cairo_status(cr.get())));
        }
    }
    cairo_surface_flush(layer.get());
    const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(layer.get()));
    // Cairo's stride is in bytes; the compositor takes it in 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(layer.get()) / 4;
    Compositor::compositePremultiplied(target, data, stride, area, op);
}

}  // namespace aster
