#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/input/gamepad/NxGamepadMapping.hpp"

namespace nova {

/// A left Joy-Con used alone: one stick, no d-pad, back or guide. Ignores the attachment.
class SwitchJoyconLeftMapping : public NxGamepadMapping {
public:
    [[nodiscard]] static std::shared_ptr<SwitchJoyconLeftMapping> create(
        std::optional<NxGamepadAttachment> attachment = std::nullopt);

    void initValues() override;
    [[nodiscard]] int32_t getRawID(int32_t id) const override;

protected:
    SwitchJoyconLeftMapping() = default;
};

}  // namespace nova
