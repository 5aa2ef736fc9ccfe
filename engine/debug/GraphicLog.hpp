#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 11 x 11: five white lines of text.
class GraphicLog : public EmbeddedBitmapData<GraphicLog> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.GraphicLog";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
