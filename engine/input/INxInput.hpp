#pragma once

namespace nova {

/// Something that can be polled for being down or having just changed.
class INxInput {
public:
    virtual ~INxInput() = default;
    [[nodiscard]] virtual bool get_justReleased() const = 0;
    [[nodiscard]] virtual bool get_pressed() const = 0;
    [[nodiscard]] virtual bool get_justPressed() const = 0;
};

}  // namespace nova
