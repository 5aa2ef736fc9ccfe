#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 11 x 11: a white frame with three corner handles, the transform tool's face.
class GraphicTransformTool : public EmbeddedBitmapData<GraphicTransformTool> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.interaction.tools._Transform.GraphicTransformTool";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
