#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/input/gamepad/NxGamepadMapping.hpp"

namespace nova {

/// The XInput layout without stick buttons, guide and triggers; both sticks report y inverted.
class PSVitaMapping : public NxGamepadMapping {
public:
    [[nodiscard]] static std::shared_ptr<PSVitaMapping> create(
        std::optional<NxGamepadAttachment> attachment = std::nullopt);

    void initValues() override;
    [[nodiscard]] int32_t getRawID(int32_t id) const override;
    /// The y axes of both sticks.
    [[nodiscard]] bool isAxisFlipped(int32_t axisID) const override;

protected:
    PSVitaMapping() = default;
};

}  // namespace nova
