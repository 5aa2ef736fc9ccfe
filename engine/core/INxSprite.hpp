#pragma once

#include <memory>

#include "engine/core/NxBasic.hpp"
#include "engine/foundation/NxPoint.hpp"

namespace nova {

/// What the UI toolkit's widgets and the particles show of themselves when handled through an
/// interface: a place and a scroll factor. Sprites themselves do not answer it; a class that
/// derives from a sprite and from this interface overrides each operation once, forwarding to
/// the sprite, and that one override serves both bases.
class INxSprite : public INxBasic {
public:
    virtual double set_x(double value) = 0;
    virtual double set_y(double value) = 0;
    [[nodiscard]] virtual double get_x() const = 0;
    [[nodiscard]] virtual double get_y() const = 0;
    [[nodiscard]] virtual std::shared_ptr<NxPoint> get_scrollFactor() const = 0;
};

}  // namespace nova
