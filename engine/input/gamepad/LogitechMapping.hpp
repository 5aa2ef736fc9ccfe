#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/input/gamepad/NxGamepadMapping.hpp"

namespace nova {

/// Buttons numbered from 0 in the controller's own order, not the platform's; its guide id is
/// negative and never reads as pressed. The sticks still use raw axes 0 to 3.
class LogitechMapping : public NxGamepadMapping {
public:
    [[nodiscard]] static std::shared_ptr<LogitechMapping> create(
        std::optional<NxGamepadAttachment> attachment = std::nullopt);

    void initValues() override;
    [[nodiscard]] int32_t getRawID(int32_t id) const override;

protected:
    LogitechMapping() = default;
};

}  // namespace nova
