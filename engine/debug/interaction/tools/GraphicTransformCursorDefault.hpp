#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 11 x 11: the same cross as `GraphicCursorCross`, the transform tool's cursor.
class GraphicTransformCursorDefault : public EmbeddedBitmapData<GraphicTransformCursorDefault> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.interaction.tools._Transform.GraphicTransformCursorDefault";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
