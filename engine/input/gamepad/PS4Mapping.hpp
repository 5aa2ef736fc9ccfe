#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/input/gamepad/NxGamepadMapping.hpp"

namespace nova {

/// The XInput layout plus the guide button; declares motion and pointer support although it
/// translates none of their ids.
class PS4Mapping : public NxGamepadMapping {
public:
    [[nodiscard]] static std::shared_ptr<PS4Mapping> create(
        std::optional<NxGamepadAttachment> attachment = std::nullopt);

    void initValues() override;
    [[nodiscard]] int32_t getRawID(int32_t id) const override;

protected:
    PS4Mapping() = default;
};

}  // namespace nova
