#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 11 x 11: a solid white triangle pointing left.
class GraphicArrowLeft : public EmbeddedBitmapData<GraphicArrowLeft> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.GraphicArrowLeft";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
