#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 10 x 10: four white arrows pointing in from the corners.
class GraphicMinimizeButton : public EmbeddedBitmapData<GraphicMinimizeButton> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.stats._Stats.GraphicMinimizeButton";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
