#pragma once

#include <cstdint>

#include "platform/bitmap/BitmapData.hpp"

namespace nova {

/// The default mouse cursor: a 24 x 32 arrow compiled into the program, its tip at the top-left
/// pixel so that it needs no offset.
class GraphicCursor : public aster::BitmapData {
public:
    /// The embedded resource the image is decoded from.
    inline static const char* const resourceName = "nova/images/ui/cursor.png";

    /// The size arguments are not used: the image gives the size. Throws NxError when the
    /// resource is missing or is not an image.
    explicit GraphicCursor(int32_t width = 0, int32_t height = 0, bool transparent = true,
                           uint32_t fillColor = 0xFFFFFFFF);
};

}  // namespace nova
