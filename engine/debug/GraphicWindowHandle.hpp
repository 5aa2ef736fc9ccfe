#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 10 x 10: a window's resize grip, black and white diagonal lines in the lower-right half.
class GraphicWindowHandle : public EmbeddedBitmapData<GraphicWindowHandle> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug._Window.GraphicWindowHandle";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
