#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 11 x 11: an eraser turned 45 degrees, half solid, half outlined.
class GraphicEraserTool : public EmbeddedBitmapData<GraphicEraserTool> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.interaction.tools._Eraser.GraphicEraserTool";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
