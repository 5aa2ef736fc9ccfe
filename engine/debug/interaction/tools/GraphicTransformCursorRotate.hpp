#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 10 x 10: a white circular arrow, the transform tool's rotating cursor.
class GraphicTransformCursorRotate : public EmbeddedBitmapData<GraphicTransformCursorRotate> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.interaction.tools._Transform.GraphicTransformCursorRotate";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
