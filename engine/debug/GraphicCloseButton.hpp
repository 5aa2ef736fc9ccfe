#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 8 x 8: a white diagonal cross, the face of a window's close button.
class GraphicCloseButton : public EmbeddedBitmapData<GraphicCloseButton> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.GraphicCloseButton";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
