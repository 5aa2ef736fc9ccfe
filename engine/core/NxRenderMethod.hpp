#pragma once

namespace nova {

/// How the whole run draws: batched textured quads per camera, or pixels copied into a buffer.
enum class NxRenderMethod { DRAW_TILES, BLITTING };

}  // namespace nova
