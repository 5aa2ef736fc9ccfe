#pragma once

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Graphics.hpp"

namespace aster {

/// A container with its own vector content, drawn below its children.
class Sprite : public DisplayObjectContainer {
public:
    [[nodiscard]] std::optional<Rectangle> contentBounds() const override { return graphics.bounds(); }
    [[nodiscard]] bool contentContains(double localX, double localY) const override {
        return graphics.hitTest(localX, localY);
    }

    Graphics graphics;
};

}  // namespace aster
