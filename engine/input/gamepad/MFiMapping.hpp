/*
 * Declares a gamepad mapping that overrides value setup and generic-to-raw id lookup; its
 * protected constructor leaves create as the way to build one.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/input/gamepad/NxGamepadMapping.hpp"

namespace nova {

/// The XInput layout plus the guide button.
class MFiMapping : public NxGamepadMapping {
public:
    [[nodiscard]] static std::shared_ptr<MFiMapping> create(
        std::optional<NxGamepadAttachment> attachment = std::nullopt);

    void initValues() override;
    [[nodiscard]] int32_t getRawID(int32_t id) const override;

protected:
    MFiMapping() = default;
};

}  // namespace nova
