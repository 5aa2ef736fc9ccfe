#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/display/BlendMode.hpp"
#include "platform/geom/Matrix.hpp"

namespace aster {

class BitmapData;
class Shader;
struct ShaderValues;

enum class GradientType { LINEAR, RADIAL };
enum class SpreadMethod { PAD, REFLECT, REPEAT };
enum class InterpolationMethod { RGB, LINEAR_RGB };
enum class LineScaleMode { NORMAL, NONE, VERTICAL, HORIZONTAL };
enum class CapsStyle { ROUND, NONE, SQUARE };
enum class JointStyle { ROUND, MITER, BEVEL };
enum class TriangleCulling { NONE, POSITIVE, NEGATIVE };

/// The recorded drawing commands of a Graphics, as a renderer and tests read them.
namespace gfx {

struct BeginFill {
    uint32_t color;  ///< 0xRRGGBB
    double alpha;
};
struct BeginBitmapFill {
    std::shared_ptr<BitmapData> bitmap;
    std::optional<Matrix> matrix;
    bool repeat;
    bool smooth;
};
struct BeginGradientFill {
    GradientType type;
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<int> ratios;  ///< 0..255, one per colour
    std::optional<Matrix> matrix;
    SpreadMethod spreadMethod;
    InterpolationMethod interpolationMethod;
    double focalPointRatio;
};
/// Takes the shader's parameter values and inputs as they are at the fill's start: a renderer
/// draws with those, though the shader is filled again for later batches before the frame is
/// drawn. (Defined with the shader, in GraphicsShader.cpp.)
struct BeginShaderFill {
    BeginShaderFill(std::shared_ptr<Shader> shader, std::optional<Matrix> matrix);

    std::shared_ptr<Shader> shader;
    std::optional<Matrix> matrix;
    std::shared_ptr<const ShaderValues> values;
};
/// An absent thickness turns lines off.
struct LineStyle {
    std::optional<double> thickness;
    uint32_t color;
    double alpha;
    bool pixelHinting;
    LineScaleMode scaleMode;
    std::optional<CapsStyle> caps;
    std::optional<JointStyle> joints;
    double miterLimit;
};
struct MoveTo {
    double x, y;
};
struct LineTo {
    double x, y;
};
struct DrawRect {
    double x, y, width, height;
};
struct DrawCircle {
    double x, y, radius;
};
struct EndFill {};
struct OverrideBlendMode {
    BlendMode blendMode;
};
/// rects: x, y, width, height per rectangle of the fill. indices: which rectangle each quad
/// shows (empty: one quad per rectangle, in order). transforms: per quad either tx, ty or
/// a, b, c, d, tx, ty (empty: each quad at its rectangle's x, y).
struct DrawQuads {
    std::vector<double> rects;
    std::vector<int> indices;
    std::vector<double> transforms;

    [[nodiscard]] int quadCount() const {
        return static_cast<int>(indices.empty() ? rects.size() / 4 : indices.size());
    }
    /// 0, 2 or 6.
    [[nodiscard]] int transformStride() const {
        const int count = quadCount();
        return count == 0 ? 0 : static_cast<int>(transforms.size()) / count;
    }
};
/// vertices: x, y per vertex. indices: three per triangle (empty: vertices in threes).
/// uvtData: u, v or u, v, t per vertex, or empty.
struct DrawTriangles {
    std::vector<double> vertices;
    std::vector<int> indices;
    std::vector<double> uvtData;
    TriangleCulling culling;
};

}  // namespace gfx

using GraphicsCommand =
    std::variant<gfx::BeginFill, gfx::BeginBitmapFill, gfx::BeginGradientFill,
                 gfx::BeginShaderFill, gfx::LineStyle, gfx::MoveTo, gfx::LineTo, gfx::DrawRect,
                 gfx::DrawCircle, gfx::EndFill, gfx::OverrideBlendMode, gfx::DrawQuads,
                 gfx::DrawTriangles>;

}  // namespace aster
