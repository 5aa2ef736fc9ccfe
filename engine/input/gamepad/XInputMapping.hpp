#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/input/gamepad/NxGamepadMapping.hpp"

namespace nova {

/// The XInput layout: the platform's buttons in its own order, no guide button, no flipped axis.
class XInputMapping : public NxGamepadMapping {
public:
    [[nodiscard]] static std::shared_ptr<XInputMapping> create(
        std::optional<NxGamepadAttachment> attachment = std::nullopt);

    void initValues() override;
    [[nodiscard]] int32_t getRawID(int32_t id) const override;

protected:
    XInputMapping() = default;
};

}  // namespace nova
