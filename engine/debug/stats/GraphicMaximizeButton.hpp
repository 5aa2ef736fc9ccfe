#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 10 x 10: four white arrows pointing out into the corners.
class GraphicMaximizeButton : public EmbeddedBitmapData<GraphicMaximizeButton> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.stats._Stats.GraphicMaximizeButton";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
