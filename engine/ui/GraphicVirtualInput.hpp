#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// The buttons of an on-screen game pad in one 399 x 183 image; `VirtualInputData` says where
/// each lies.
class GraphicVirtualInput : public EmbeddedBitmapData<GraphicVirtualInput> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.GraphicVirtualInput";
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
