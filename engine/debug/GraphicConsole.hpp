#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 11 x 11: a white prompt chevron pointing right.
class GraphicConsole : public EmbeddedBitmapData<GraphicConsole> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.GraphicConsole";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
