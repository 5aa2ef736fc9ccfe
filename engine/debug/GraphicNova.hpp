#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 12 x 12: the engine's logo mark in colour.
class GraphicNova : public EmbeddedBitmapData<GraphicNova> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug._NxDebugger.GraphicNova";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
