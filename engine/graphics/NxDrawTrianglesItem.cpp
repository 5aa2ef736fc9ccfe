#include "engine/graphics/NxDrawTrianglesItem.hpp"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "engine/graphics/NxGraphicsShader.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/Sprite.hpp"

namespace nova {

namespace {
bool allFinite(const std::vector<double>& values) {
    for (const double value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}
}  // namespace

void NxDrawTrianglesItem::render(NxCamera& camera) {
    if (!NxG::renderTile) return;
    const int32_t triangles = get_numTriangles();
    if (triangles < 1) return;
    if (!graphics || !camera.canvas) return;
    const std::shared_ptr<NxGraphicsShader>& program = shader ? shader : graphics->shader;
    // A graphic destroyed during the frame has lost both: there is nothing left to sample.
    if (!program || !graphics->bitmap || graphics->bitmap->disposed()) return;

    // Checked before the shader or the canvas is touched, so a bad item leaves no half-begun fill.
    if (vertices.size() % 2 != 0) throw NxError("NxDrawTrianglesItem.render: vertices must hold x, y pairs");
    const size_t vertexCount = vertices.size() / 2;
    // Only whole triangles are drawn; the platform refuses a trailing incomplete one.
    const auto end = indices.begin() + static_cast<std::ptrdiff_t>(triangles) * 3;
    for (auto index = indices.begin(); index != end; ++index) {
        if (*index < 0 || static_cast<size_t>(*index) >= vertexCount)
            throw NxError("NxDrawTrianglesItem.render: index " + std::to_string(*index) + " has no vertex");
    }
    if (!uvtData.empty() && uvtData.size() != 2 * vertexCount && uvtData.size() != 3 * vertexCount)
        throw NxError("NxDrawTrianglesItem.render: uvtData must hold 2 or 3 values per vertex");
    if (!allFinite(vertices) || !allFinite(uvtData))
        throw NxError("NxDrawTrianglesItem.render: vertices and uvtData must be finite");

    if (program->bitmap) {
        program->bitmap->input = graphics->bitmap;
        program->bitmap->filter =
            camera.antialiasing || antialiasing ? aster::ShaderFilter::LINEAR : aster::ShaderFilter::NEAREST;
        // Texture coordinates may run past the bitmap's edge to tile it.
        program->bitmap->wrap = aster::ShaderWrap::REPEAT;
    }
    const bool withColor = colored || hasColorOffsets;
    if (program->alpha) program->alpha->value = alphas;
    // Without colour the shader ignores these arrays, so whatever an earlier item left stays.
    if (withColor) {
        if (program->colorMultiplier)
            program->colorMultiplier->value = colorMultipliers.value_or(std::vector<double>());
        if (program->colorOffset) program->colorOffset->value = colorOffsets.value_or(std::vector<double>());
    }
    setShaderFlag(program->hasTransform, true);
    setShaderFlag(program->hasColorTransform, withColor);

    aster::Graphics& surface = camera.canvas->graphics;
    surface.overrideBlendMode(blend.value_or(aster::BlendMode::NORMAL));
    surface.beginShaderFill(program);
    surface.drawTriangles(vertices, std::vector<int>(indices.begin(), end), uvtData,
                          aster::TriangleCulling::NONE);
    surface.endFill();
    NxDrawBaseItem::render(camera);
}

void NxDrawTrianglesItem::reset() {
    NxDrawBaseItem::reset();
    vertices.clear();
    indices.clear();
    uvtData.clear();
    colors.clear();
    verticesPosition = 0;
    indicesPosition = 0;
    colorsPosition = 0;
    alphas.clear();
    if (colorMultipliers) colorMultipliers->clear();
    if (colorOffsets) colorOffsets->clear();
}

}  // namespace nova
