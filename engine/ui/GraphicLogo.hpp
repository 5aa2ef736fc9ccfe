#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// The engine logo as a 100 x 100 image.
class GraphicLogo : public EmbeddedBitmapData<GraphicLogo> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.GraphicLogo";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
