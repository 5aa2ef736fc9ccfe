#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 11 x 11: a solid white triangle pointing right.
class GraphicArrowRight : public EmbeddedBitmapData<GraphicArrowRight> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.GraphicArrowRight";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
