#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 10 x 10: a white diagonal double arrow, the transform tool's cursor for scaling both ways.
class GraphicTransformCursorScaleXY : public EmbeddedBitmapData<GraphicTransformCursorScaleXY> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleXY";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
