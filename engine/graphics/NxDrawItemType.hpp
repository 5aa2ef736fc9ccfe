#pragma once

namespace nova {

/// The kinds of batch item a camera keeps a chain and a free list for.
enum class NxDrawItemType { TILES, TRIANGLES };

}  // namespace nova
