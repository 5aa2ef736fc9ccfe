#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 10 x 10: a white vertical double arrow, the transform tool's cursor for heightening.
class GraphicTransformCursorScaleY : public EmbeddedBitmapData<GraphicTransformCursorScaleY> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleY";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
