#pragma once

#include <string>

#include "engine/core/INxSprite.hpp"

namespace nova {

/// What the layout builder names, places and measures. Every implementing class is an engine
/// sprite; an override of each operation forwards to it and serves both bases.
class INxUIWidget : public INxSprite {
public:
    [[nodiscard]] virtual double get_width() const = 0;
    virtual double set_width(double value) = 0;
    [[nodiscard]] virtual double get_height() const = 0;
    virtual double set_height(double value) = 0;

    /// The widget's id in its layout; empty until the builder names it.
    std::string name;
};

}  // namespace nova
