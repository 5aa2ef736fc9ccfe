/*
 * Does the pixel arithmetic on straight 0xAARRGGBB words: blending by operation, colour
 * transforms, canonicalising, whole-pixel rectangle conversion and clipping, plus two drawing
 * loops built on them. drawImage inverts the matrix and bounds the transformed image. It clips
 * that box to `clip` and the surface, then for each destination pixel centre samples the source
 * (nearest or bilinear), applies any colour transform, blends and normalises.
 * compositePremultiplied turns each premultiplied layer word back into straight colour before the
 * same blend-then-normalise step. Because every write ends in normalise, the surface stays in its
 * canonical form.
 */
#include "platform/bitmap/Compositor.hpp"

#include <algorithm>
#include <cmath>

namespace aster {

namespace {

// With every coordinate held within ±2^29, the sum of two of them (x + width, for example) stays
// below 2^30 and cannot overflow an int.
constexpr int kCoordinateLimit = 1 << 29;

uint32_t alphaOf(uint32_t p) { return p >> 24; }
uint32_t redOf(uint32_t p) { return (p >> 16) & 0xFF; }
uint32_t greenOf(uint32_t p) { return (p >> 8) & 0xFF; }
uint32_t blueOf(uint32_t p) { return p & 0xFF; }

// Rounds half up and clamps: 127.5 gives 128, -3 gives 0, 300 gives 255.
uint32_t toByte(double v) {
    if (!(v > 0)) return 0;  // NaN as well
    if (v >= 255) return 255;
    return static_cast<uint32_t>(std::floor(v + 0.5));
}

// A zero alpha collapses the whole word to 0 whatever the colour, which keeps the canonical store
// rule.
uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a == 0 ? 0 : (a << 24) | (r << 16) | (g << 8) | b;
}

// Source-over in integers: exact when either side is opaque or absent.
uint32_t over(uint32_t dst, uint32_t src) {
    const uint32_t sa = alphaOf(src);
    if (sa == 0) return dst;
    if (sa == 255) return src;
    const uint32_t da = alphaOf(dst);
    if (da == 0) return src;
    // The weights carry alpha times 255, and (total + 127) / 255 is the rounded output alpha.
    // Example: sa=128, da=255 gives ws=32640, wd=32385, total=65025, alpha 255. A red of 255 over
    // 0 then mixes to (8323200 + 32512) / 65025 = 128.
    const uint32_t ws = sa * 255;
    const uint32_t wd = da * (255 - sa);
    const uint32_t total = ws + wd;
    const auto mix = [&](uint32_t s, uint32_t d) { return (s * ws + d * wd + total / 2) / total; };
    return pack((total + 127) / 255, mix(redOf(src), redOf(dst)), mix(greenOf(src), greenOf(dst)),
                mix(blueOf(src), blueOf(dst)));
}

// Below one half the backdrop is multiplied by 2·cs; above it, it is screened with 2·cs − 1.
double hardLight(double cb, double cs) {
    if (cs <= 0.5) return cb * 2 * cs;
    const double s = 2 * cs - 1;
    return cb + s - cb * s;
}

double mixChannel(Compositor::Op op, double cb, double cs) {
    using Op = Compositor::Op;
    switch (op) {
        case Op::Multiply: return cs * cb;
        case Op::Screen: return cs + cb - cs * cb;
        case Op::Lighten: return std::max(cs, cb);
        case Op::Darken: return std::min(cs, cb);
        case Op::Difference: return std::abs(cb - cs);
        case Op::Add: return std::min(1.0, cb + cs);
        case Op::Subtract: return std::max(0.0, cb - cs);
        case Op::Invert: return 1 - cb;
        // Overlay is hard light with backdrop and source swapped.
        case Op::Overlay: return hardLight(cs, cb);
        case Op::HardLight: return hardLight(cb, cs);
        // Ops with no channel formula here take the source value.
        default: return cs;
    }
}

// The source alone shows where the backdrop is absent, the mixed value where both overlap, and the
// backdrop alone where the source is absent. Dividing by ao turns the premultiplied sum back into
// straight colour. ao is above 0 because blend only calls this with both alphas nonzero.
uint32_t separable(uint32_t dst, uint32_t src, Compositor::Op op) {
    const double as = alphaOf(src) / 255.0;
    const double ab = alphaOf(dst) / 255.0;
    const double ao = as + ab * (1 - as);
    const auto channel = [&](uint32_t b, uint32_t s) {
        const double cb = b / 255.0;
        const double cs = s / 255.0;
        const double premultiplied =
            as * (1 - ab) * cs + as * ab * mixChannel(op, cb, cs) + (1 - as) * ab * cb;
        return toByte(premultiplied / ao * 255);
    };
    return pack(toByte(ao * 255), channel(redOf(dst), redOf(src)),
                channel(greenOf(dst), greenOf(src)), channel(blueOf(dst), blueOf(src)));
}

double clampCoordinate(double v) {
    return std::clamp(v, -static_cast<double>(kCoordinateLimit), static_cast<double>(kCoordinateLimit));
}

// Weights colours by alpha so transparent neighbours do not darken the edge.
uint32_t bilinear(const Compositor::Image& src, double u, double v) {
    const double fu = std::floor(u);
    const double fv = std::floor(v);
    const double tx = u - fu;
    const double ty = v - fv;
    // Neighbours past an edge are clamped to the edge pixel, so sampling at the border repeats it.
    const auto at = [&](double x, double y) {
        const int ix = static_cast<int>(std::clamp(x, 0.0, static_cast<double>(src.width - 1)));
        const int iy = static_cast<int>(std::clamp(y, 0.0, static_cast<double>(src.height - 1)));
        return src.pixels[static_cast<size_t>(iy) * static_cast<size_t>(src.width) +
                          static_cast<size_t>(ix)];
    };
    const uint32_t p[4] = {at(fu, fv), at(fu + 1, fv), at(fu, fv + 1), at(fu + 1, fv + 1)};
    const double w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    double a = 0, r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        const double wa = w[i] * alphaOf(p[i]);
        a += wa;
        r += wa * redOf(p[i]);
        g += wa * greenOf(p[i]);
        b += wa * blueOf(p[i]);
    }
    // Four fully transparent neighbours give transparent and avoid dividing by zero.
    if (a <= 0) return 0;
    // The weights sum to 1, so `a` is already a 0..255 alpha, and each colour is an alpha-weighted
    // average.
    return pack(toByte(a), toByte(r / a), toByte(g / a), toByte(b / a));
}

}  // namespace

Compositor::Op Compositor::fromBlendMode(BlendMode mode) {
    switch (mode) {
        case BlendMode::MULTIPLY: return Op::Multiply;
        case BlendMode::SCREEN: return Op::Screen;
        case BlendMode::LIGHTEN: return Op::Lighten;
        case BlendMode::DARKEN: return Op::Darken;
        case BlendMode::DIFFERENCE: return Op::Difference;
        case BlendMode::ADD: return Op::Add;
        case BlendMode::SUBTRACT: return Op::Subtract;
        case BlendMode::INVERT: return Op::Invert;
        case BlendMode::ALPHA: return Op::Alpha;
        case BlendMode::ERASE: return Op::Erase;
        case BlendMode::OVERLAY: return Op::Overlay;
        case BlendMode::HARDLIGHT: return Op::HardLight;
        default: return Op::Normal;
    }
}

int Compositor::toPixel(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::trunc(clampCoordinate(value)));
}

Compositor::PixelRect Compositor::toPixelRect(const Rectangle& rect) {
    // Edges are found before clamping, so a rectangle larger than any bitmap still covers it.
    const auto whole = [](double v) { return std::isnan(v) ? 0.0 : std::trunc(v); };
    const double left = whole(rect.x);
    const double top = whole(rect.y);
    // Right and bottom come from the truncated edges: x=1.9, width=2.9 gives left 1, right 3,
    // width 2; x=−1.5, width=3 gives left −1, right 2.
    const double right = left + whole(rect.width);
    const double bottom = top + whole(rect.height);
    const int x0 = toPixel(left);
    const int y0 = toPixel(top);
    return {x0, y0, toPixel(right) - x0, toPixel(bottom) - y0};
}

Compositor::PixelRect Compositor::intersect(const PixelRect& a, const PixelRect& b) {
    if (a.empty() || b.empty()) return {};
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.right(), b.right());
    const int y1 = std::min(a.bottom(), b.bottom());
    // Disjoint rectangles give the empty default rather than a negative size.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// An opaque surface forces alpha 255 and keeps the colour; a transparent one drops the colour of
// any alpha-0 pixel.
uint32_t Compositor::normalise(uint32_t argb, bool transparent) {
    if (!transparent) return argb | 0xFF000000u;
    return alphaOf(argb) == 0 ? 0 : argb;
}

uint32_t Compositor::blend(uint32_t dst, uint32_t src, Op op) {
    const uint32_t sa = alphaOf(src);
    switch (op) {
        case Op::Normal: return over(dst, src);
        case Op::Alpha:
            // Keeps the destination colour and scales its alpha by the source alpha: da=200,
            // sa=128 gives (25600 + 127) / 255 = 100.
            return pack((alphaOf(dst) * sa + 127) / 255, redOf(dst), greenOf(dst), blueOf(dst));
        case Op::Erase:
            // Scales the destination alpha by the inverse of the source alpha; an opaque source
            // gives alpha 0, which pack turns into 0.
            return pack((alphaOf(dst) * (255 - sa) + 127) / 255, redOf(dst), greenOf(dst),
                        blueOf(dst));
        default:
            // These early outs mean separable only ever sees two nonzero alphas; an empty
            // destination takes the source unchanged.
            if (sa == 0) return dst;
            if (alphaOf(dst) == 0) return src;
            return separable(dst, src, op);
    }
}

// Each channel is multiplied, then offset, then rounded and clamped to a byte. An alpha that lands
// on 0 erases the pixel.
uint32_t Compositor::transform(uint32_t argb, const ColorTransform& ct) {
    return pack(toByte(alphaOf(argb) * ct.alphaMultiplier + ct.alphaOffset),
                toByte(redOf(argb) * ct.redMultiplier + ct.redOffset),
                toByte(greenOf(argb) * ct.greenMultiplier + ct.greenOffset),
                toByte(blueOf(argb) * ct.blueMultiplier + ct.blueOffset));
}

void Compositor::drawImage(Surface& dst, const Image& src, const Matrix& m,
                           const ColorTransform* ct, Op op, const PixelRect& clip,
                           bool smoothing) {
    if (src.width <= 0 || src.height <= 0 || src.pixels == nullptr) return;
    if (!m.isInvertible()) return;
    Matrix toImage = m;
    // The inverse maps destination pixel centres back into image space.
    toImage.invert();

    // The box around the four transformed corners contains every destination pixel the image can
    // reach.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {double(src.width), 0.0},
                               {0.0, double(src.height)}, {double(src.width), double(src.height)}}) {
        const Point p = m.transformPoint({x, y});
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // An infinite or NaN corner, as from an extreme matrix, draws nothing.
    if (!std::isfinite(minX + minY + maxX + maxY)) return;
    // Floor on the minimum and ceil on the maximum include pixels the image only partly covers.
    const PixelRect bounds{static_cast<int>(std::floor(clampCoordinate(minX))),
                           static_cast<int>(std::floor(clampCoordinate(minY))), 0, 0};
    PixelRect area = bounds;
    area.width = static_cast<int>(std::ceil(clampCoordinate(maxX))) - bounds.x;
    area.height = static_cast<int>(std::ceil(clampCoordinate(maxY))) - bounds.y;
    area = intersect(intersect(area, clip), {0, 0, dst.width, dst.height});
    if (area.empty()) return;

    // A null or identity transform skips the per-pixel colour step.
    const bool coloured = ct != nullptr && !ct->isIdentity();
    for (int py = area.y; py < area.bottom(); ++py) {
        uint32_t* row = dst.pixels + static_cast<size_t>(py) * static_cast<size_t>(dst.width);
        // Samples at pixel centres, so a half-covered pixel is drawn only when its centre lies on
        // the image.
        const double cy = py + 0.5;
        for (int px = area.x; px < area.right(); ++px) {
            const double cx = px + 0.5;
            const auto [u, v] = toImage.transformPoint({cx, cy});
            // Centres that map outside the image are skipped, leaving the destination pixel as it
            // was.
            if (!(u >= 0 && v >= 0 && u < src.width && v < src.height)) continue;
            uint32_t s;
            if (smoothing) {
                // Subtracting 0.5 moves into texel-centre space, so a centre landing exactly on a
                // texel's centre takes that texel alone.
                s = bilinear(src, u - 0.5, v - 0.5);
            } else {
                const int sx = std::min(static_cast<int>(u), src.width - 1);
                const int sy = std::min(static_cast<int>(v), src.height - 1);
                s = src.pixels[static_cast<size_t>(sy) * static_cast<size_t>(src.width) +
                               static_cast<size_t>(sx)];
            }
            if (coloured) s = transform(s, *ct);
            row[px] = normalise(blend(row[px], s, op), dst.transparent);
        }
    }
}

void Compositor::compositePremultiplied(Surface& dst, const uint32_t* layer, int stride,
                                        const PixelRect& area, Op op) {
    // The layer is still indexed from `area`'s origin, so clipping to the surface does not shift
    // it.
    const PixelRect target = intersect(area, {0, 0, dst.width, dst.height});
    for (int py = target.y; py < target.bottom(); ++py) {
        const uint32_t* in = layer + static_cast<size_t>(py - area.y) * static_cast<size_t>(stride);
        uint32_t* row = dst.pixels + static_cast<size_t>(py) * static_cast<size_t>(dst.width);
        for (int px = target.x; px < target.right(); ++px) {
            const uint32_t p = in[px - area.x];
            const uint32_t a = alphaOf(p);
            // Transparent layer pixels leave the destination untouched and avoid dividing by zero.
            if (a == 0) continue;
            // Undoes premultiplication with rounding: a=128 and c=64 give (16320 + 64) / 128 =
            // 128. The min caps a channel that exceeds its alpha.
            const auto straight = [a](uint32_t c) { return std::min(255u, (c * 255 + a / 2) / a); };
            const uint32_t s = pack(a, straight(redOf(p)), straight(greenOf(p)), straight(blueOf(p)));
            row[px] = normalise(blend(row[px], s, op), dst.transparent);
        }
    }
}

}  // namespace aster
