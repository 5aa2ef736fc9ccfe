#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 10 x 10: a white horizontal double arrow, the transform tool's cursor for widening.
class GraphicTransformCursorScaleX : public EmbeddedBitmapData<GraphicTransformCursorScaleX> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleX";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
