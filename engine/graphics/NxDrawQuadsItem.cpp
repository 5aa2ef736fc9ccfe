/*
 * Gathers textured quads into parallel arrays and draws them with one shader-filled call. Per
 * quad, addQuad appends 4 region values, 6 matrix values and 4 alphas, plus 16 multipliers and 16
 * offsets for an item with colour or offsets. render loads these into the shader and reset empties
 * them for reuse. addQuad reads the colour keys, so they must be set before the first quad.
 */
#include "engine/graphics/NxDrawQuadsItem.hpp"

#include "engine/core/NxCamera.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "engine/graphics/NxGraphicsShader.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/Sprite.hpp"

namespace nova {

namespace {
constexpr int kCorners = 4;
}  // namespace

void NxDrawQuadsItem::addQuad(const NxFrame& frame, const aster::Matrix& matrix,
                              const std::optional<aster::ColorTransform>& transform) {
    // A destroyed frame has no region left to show.
    if (!frame.frame) return;
    rects.insert(rects.end(), {frame.frame->x, frame.frame->y, frame.frame->width, frame.frame->height});
    transforms.insert(transforms.end(), {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty});
    // No transform means full opacity at all four corners.
    const double alpha = transform ? transform->alphaMultiplier : 1.0;
    alphas.insert(alphas.end(), {alpha, alpha, alpha, alpha});

    // A plain item adds only 14 values per quad and never makes the colour arrays.
    if (!colored && !hasColorOffsets) return;
    if (!colorMultipliers) colorMultipliers.emplace();
    if (!colorOffsets) colorOffsets.emplace();
    // Each corner repeats the same 4 values, so each colour array grows by 16 per quad.
    for (int corner = 0; corner < kCorners; ++corner) {
        if (transform) {
            // The alpha slot is 1 since alpha already travels in alphas.
            colorMultipliers->insert(colorMultipliers->end(), {transform->redMultiplier, transform->greenMultiplier,
                                                               transform->blueMultiplier, 1.0});
            colorOffsets->insert(colorOffsets->end(), {transform->redOffset, transform->greenOffset,
                                                       transform->blueOffset, transform->alphaOffset});
        } else {
            colorMultipliers->insert(colorMultipliers->end(), {1.0, 1.0, 1.0, 1.0});
            colorOffsets->insert(colorOffsets->end(), {0.0, 0.0, 0.0, 0.0});
        }
    }
}

void NxDrawQuadsItem::render(NxCamera& camera) {
    if (rects.empty()) return;
    if (!graphics || !camera.canvas) return;
    const std::shared_ptr<NxGraphicsShader>& program = shader ? shader : graphics->shader;
    // A graphic destroyed during the frame has lost both: there is nothing left to sample.
    if (!program || !graphics->bitmap || graphics->bitmap->disposed()) return;

    if (program->bitmap) {
        program->bitmap->input = graphics->bitmap;
        // Smooth sampling when either the camera or the item asks for it.
        program->bitmap->filter =
            camera.antialiasing || antialiasing ? aster::ShaderFilter::LINEAR : aster::ShaderFilter::NEAREST;
    }
    const bool withColor = colored || hasColorOffsets;
    if (program->alpha) program->alpha->value = alphas;
    // Without colour the shader ignores these arrays, so whatever an earlier item left stays.
    if (withColor && colorMultipliers && colorOffsets) {
        if (program->colorMultiplier) program->colorMultiplier->value = *colorMultipliers;
        if (program->colorOffset) program->colorOffset->value = *colorOffsets;
    }
    setShaderFlag(program->hasTransform, true);
    // hasTransform is set true on every draw; hasColorTransform follows the item's colour mode.
    setShaderFlag(program->hasColorTransform, withColor);

    aster::Graphics& surface = camera.canvas->graphics;
    surface.overrideBlendMode(blend.value_or(aster::BlendMode::NORMAL));
    surface.beginShaderFill(program);
    surface.drawQuads(rects, {}, transforms);
    // Counted only after the draw; any early return above leaves drawCalls unchanged.
    NxDrawBaseItem::render(camera);
}

void NxDrawQuadsItem::reset() {
    NxDrawBaseItem::reset();
    rects.clear();
    transforms.clear();
    alphas.clear();
    // Cleared, not dropped, so a recycled coloured item keeps its storage.
    if (colorMultipliers) colorMultipliers->clear();
    if (colorOffsets) colorOffsets->clear();
}

}  // namespace nova
