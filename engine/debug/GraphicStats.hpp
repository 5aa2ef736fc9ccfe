#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 11 x 11: a white bar chart of three rising bars.
class GraphicStats : public EmbeddedBitmapData<GraphicStats> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.GraphicStats";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
