#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/graphics/NxDrawBaseItem.hpp"

namespace nova {

class NxGraphicsShader;

/// A batch of textured triangles with the keys of a quad batch, drawn with one shader-filled
/// triangle call. Cameras reset these items and keep them on a free list of their own; nothing
/// in the engine fills one, so a user sets the arrays directly.
class NxDrawTrianglesItem : public NxDrawBaseItem {
public:
    NxDrawTrianglesItem() : NxDrawBaseItem(NxDrawItemType::TRIANGLES) {}

    /// Whole triangles in `indices`.
    [[nodiscard]] int32_t get_numTriangles() const { return static_cast<int32_t>(indices.size() / 3); }
    /// Tile mode only: draws the whole triangles onto `camera.canvas` through the shader, the
    /// bitmap sampled with repeat, and counts one draw call. Nothing is drawn, and nothing
    /// counted, without a whole triangle, or when the graphic has lost its bitmap or shader.
    /// Throws NxError, before anything reaches the canvas, for an index without a vertex, an odd
    /// number of vertex values, texture coordinates that are not 2 or 3 per vertex, or a value
    /// that is not finite.
    void render(NxCamera& camera) override;
    /// Empties every array and write position, keeping the storage.
    void reset() override;

    /// Absent: the graphic's own shader.
    std::shared_ptr<NxGraphicsShader> shader;
    /// The alpha multiplier per vertex (one value alone serves every vertex).
    std::vector<double> alphas;
    /// Four per vertex (red, green, blue, 1); read only by a coloured item.
    std::optional<std::vector<double>> colorMultipliers;
    /// Four per vertex, 0 to 255; read only by an item with offsets.
    std::optional<std::vector<double>> colorOffsets;
    /// x, y per vertex, in canvas coordinates.
    std::vector<double> vertices;
    /// Three vertex indices per triangle; a trailing incomplete triangle is not drawn.
    std::vector<int32_t> indices;
    /// u, v (or u, v, t) per vertex, 0 to 1 across the bitmap; beyond that the bitmap repeats.
    std::vector<double> uvtData;
    /// A colour per vertex; not drawn.
    std::vector<int32_t> colors;
    int32_t verticesPosition = 0;
    int32_t indicesPosition = 0;
    int32_t colorsPosition = 0;
};

}  // namespace nova
