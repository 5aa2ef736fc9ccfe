#pragma once

namespace nova {

/// A widget that can be made a given size.
class IResizable {
public:
    virtual ~IResizable() = default;

    [[nodiscard]] virtual double get_width() const = 0;
    [[nodiscard]] virtual double get_height() const = 0;
    virtual void resize(double width, double height) = 0;
};

}  // namespace nova
