#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/graphics/NxDrawBaseItem.hpp"
#include "platform/geom/ColorTransform.hpp"
#include "platform/geom/Matrix.hpp"

namespace nova {

class NxFrame;
class NxGraphicsShader;

/// A batch of textured quads that share one graphic, colour mode, blend, smoothing and shader,
/// drawn with a single shader-filled quad call. Its arrays only ever shrink to length 0, so a
/// recycled item draws a steady scene without allocating.
class NxDrawQuadsItem : public NxDrawBaseItem {
public:
    NxDrawQuadsItem() : NxDrawBaseItem(NxDrawItemType::TILES) {}

    /// Appends one quad: the frame's region of the graphic, the matrix that places it on the
    /// canvas, and per corner the transform's alpha multiplier and, for coloured items, its
    /// colour multipliers and offsets (offsets in 0..255 units). The caller has set the keys.
    void addQuad(const NxFrame& frame, const aster::Matrix& matrix,
                 const std::optional<aster::ColorTransform>& transform = std::nullopt);
    /// Draws every quad onto `camera.canvas` through the shader, counting one draw call. An
    /// item without quads, or whose graphic has lost its bitmap or shader, draws nothing.
    void render(NxCamera& camera) override;
    /// Empties the arrays, keeping their storage.
    void reset() override;

    /// Absent: the graphic's own shader.
    std::shared_ptr<NxGraphicsShader> shader;
    /// x, y, width, height of each quad's region in the graphic's bitmap.
    std::vector<double> rects;
    /// a, b, c, d, tx, ty of each quad's matrix.
    std::vector<double> transforms;
    /// The alpha multiplier, once per corner.
    std::vector<double> alphas;
    /// Per corner red, green, blue multiplier and 1; made by the first quad that needs it.
    std::optional<std::vector<double>> colorMultipliers;
    /// Per corner red, green, blue and alpha offset; made with `colorMultipliers`.
    std::optional<std::vector<double>> colorOffsets;
};

}  // namespace nova
