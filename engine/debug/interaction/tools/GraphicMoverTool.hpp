#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 11 x 11: a white four-way move sign, the mover tool's face and cursor.
class GraphicMoverTool : public EmbeddedBitmapData<GraphicMoverTool> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.interaction.tools._Mover.GraphicMoverTool";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
