#pragma once

#include "engine/core/NxBasic.hpp"

namespace nova {

/// A basic object with position, size and motion.
class NxObject : public NxBasic {
public:
    /// Whether new objects snap their drawing position to whole pixels; set from the render method.
    inline static bool defaultPixelPerfectPosition = true;
};

}  // namespace nova
