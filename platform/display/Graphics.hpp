/*
 * Declares the recorder of a Sprite's or Shape's vector drawing: the public calls describe fills,
 * line styles, paths and batches in the terms of the gfx command structs, and the class keeps the
 * recorded list together with the running bounds, line thickness and pen position that later calls
 * work from. Renderers read the list through commands(), while Shape and Sprite answer their
 * content bounds and hit tests through bounds() and hitTest().
 */
#pragma once

#include <optional>
#include <vector>

#include "platform/display/GraphicsCommand.hpp"
#include "platform/geom/Rectangle.hpp"

namespace aster {

/// The vector content of a Sprite or Shape: commands recorded in order, with their bounds.
/// Non-finite coordinates and inconsistent array sizes throw aster::Error.
class Graphics {
public:
    void clear();
    // color is 0xRRGGBB with no alpha byte; opacity is passed separately in alpha.
    void beginFill(uint32_t color = 0, double alpha = 1);
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, std::optional<Matrix> matrix = std::nullopt,
                         bool repeat = true, bool smooth = false);
    // colors, alphas and ratios go one entry per colour stop, ratios in 0..255; per the class
    // comment, arrays of differing sizes throw aster::Error.
    void beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                           std::vector<int> ratios, std::optional<Matrix> matrix = std::nullopt,
                           SpreadMethod spreadMethod = SpreadMethod::PAD,
                           InterpolationMethod interpolationMethod = InterpolationMethod::RGB,
                           double focalPointRatio = 0);
    void beginShaderFill(std::shared_ptr<Shader> shader, std::optional<Matrix> matrix = std::nullopt);
    // Called without a thickness, it describes a style whose absent thickness turns lines off, as
    // in gfx::LineStyle.
    void lineStyle(std::optional<double> thickness = std::nullopt, uint32_t color = 0, double alpha = 1,
                   bool pixelHinting = false, LineScaleMode scaleMode = LineScaleMode::NORMAL,
                   std::optional<CapsStyle> caps = std::nullopt,
                   std::optional<JointStyle> joints = std::nullopt, double miterLimit = 3);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawRect(double x, double y, double width, double height);
    void drawCircle(double x, double y, double radius);
    void endFill();
    void overrideBlendMode(BlendMode blendMode);
    // rects holds four numbers per rectangle and transforms two or six per quad; empty indices or
    // transforms take the defaults described at gfx::DrawQuads.
    void drawQuads(std::vector<double> rects, std::vector<int> indices = {},
                   std::vector<double> transforms = {});
    // vertices are x, y pairs; empty indices take them in threes, and uvtData holds two or three
    // values per vertex or nothing.
    void drawTriangles(std::vector<double> vertices, std::vector<int> indices = {},
                       std::vector<double> uvtData = {},
                       TriangleCulling culling = TriangleCulling::NONE);

    // The reference is tied to this object; iterators into it can be invalidated by any call that
    // changes the list.
    [[nodiscard]] const std::vector<GraphicsCommand>& commands() const { return recorded; }
    /// Everything drawn, lines included; nullopt when nothing is.
    [[nodiscard]] std::optional<Rectangle> bounds() const { return extent; }
    /// Whether a filled area covers the point (local coordinates).
    [[nodiscard]] bool hitTest(double x, double y) const;

private:
    void include(double x, double y, double margin);
    [[nodiscard]] double strokeMargin() const;

    std::vector<GraphicsCommand> recorded;
    // nullopt lets bounds() tell an empty drawing from one that sits at the origin.
    std::optional<Rectangle> extent;
    // nullopt, as in gfx::LineStyle, means lines are off.
    std::optional<double> lineThickness;
    double penX = 0;
    double penY = 0;
};

}  // namespace aster
