#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/input/gamepad/NxGamepadMapping.hpp"

namespace nova {

/// A Switch Pro controller, or two Joy-Cons used together. Ignores the attachment.
class SwitchProMapping : public NxGamepadMapping {
public:
    [[nodiscard]] static std::shared_ptr<SwitchProMapping> create(
        std::optional<NxGamepadAttachment> attachment = std::nullopt);

    void initValues() override;
    [[nodiscard]] int32_t getRawID(int32_t id) const override;

protected:
    SwitchProMapping() = default;
};

}  // namespace nova
