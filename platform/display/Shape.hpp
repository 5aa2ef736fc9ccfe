#pragma once

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Graphics.hpp"

namespace aster {

/// Vector content only: no children, and never the target of pointer events itself.
class Shape : public DisplayObject {
public:
    [[nodiscard]] std::optional<Rectangle> contentBounds() const override { return graphics.bounds(); }
    [[nodiscard]] bool contentContains(double localX, double localY) const override {
        return graphics.hitTest(localX, localY);
    }

    Graphics graphics;
};

}  // namespace aster
