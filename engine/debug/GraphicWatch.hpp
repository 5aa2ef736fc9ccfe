/*
 * Ties an embedded bitmap to a resource name derived from its qualified class name.
 */
#pragma once

#include <string>

#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// 11 x 11: a near-white magnifying glass.
class GraphicWatch : public EmbeddedBitmapData<GraphicWatch> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;

    static constexpr const char* className = "nova.system.debug.GraphicWatch";
    // Computed once at static initialisation from className, so both must stay in step.
    inline static std::string resourceName = embeddedBitmapName(className);
};

}  // namespace nova
