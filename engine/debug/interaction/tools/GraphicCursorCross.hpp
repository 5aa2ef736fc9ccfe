#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 11 x 11: a thin white cross, the pointer tool's face and cursor.
class GraphicCursorCross : public EmbeddedBitmapData<GraphicCursorCross> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.interaction.tools.GraphicCursorCross";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
