#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/input/gamepad/NxGamepadMapping.hpp"

namespace nova {

/// The XInput layout without back and start. Its guide id lies outside the device's controls,
/// so it never reads as pressed.
class OUYAMapping : public NxGamepadMapping {
public:
    [[nodiscard]] static std::shared_ptr<OUYAMapping> create(
        std::optional<NxGamepadAttachment> attachment = std::nullopt);

    void initValues() override;
    [[nodiscard]] int32_t getRawID(int32_t id) const override;

protected:
    OUYAMapping() = default;
};

}  // namespace nova
