#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/input/gamepad/NxGamepadMapping.hpp"

namespace nova {

/// A right Joy-Con used alone: its one stick is the left stick. Ignores the attachment.
class SwitchJoyconRightMapping : public NxGamepadMapping {
public:
    [[nodiscard]] static std::shared_ptr<SwitchJoyconRightMapping> create(
        std::optional<NxGamepadAttachment> attachment = std::nullopt);

    void initValues() override;
    [[nodiscard]] int32_t getRawID(int32_t id) const override;

protected:
    SwitchJoyconRightMapping() = default;
};

}  // namespace nova
