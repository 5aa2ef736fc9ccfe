#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 11 x 11: a white pencil with a grey point, the tools window's title icon.
class GraphicInteractive : public EmbeddedBitmapData<GraphicInteractive> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.GraphicInteractive";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
