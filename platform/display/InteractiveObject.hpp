#pragma once

#include "platform/display/DisplayObject.hpp"

namespace aster {

/// A display object that can be the target of pointer and key events.
class InteractiveObject : public DisplayObject {
public:
    /// Off: pointer events over this object go to its nearest enabled ancestor instead.
    bool mouseEnabled = true;
};

}  // namespace aster
