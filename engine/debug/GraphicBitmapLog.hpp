#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 11 x 11: a white paintbrush, handle to the upper right.
class GraphicBitmapLog : public EmbeddedBitmapData<GraphicBitmapLog> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.GraphicBitmapLog";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
