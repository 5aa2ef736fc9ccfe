#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/input/gamepad/NxGamepadMapping.hpp"

namespace nova {

/// A Wii remote connected directly. The table and the sticks follow the attachment: without one
/// the remote's d-pad is read through raw axes 0 and 1 (`REMOTE_DPAD`).
/// Made without an attachment it answers as with NONE but has no sticks until `set_attachment`.
class WiiRemoteMapping : public NxGamepadMapping {
public:
    [[nodiscard]] static std::shared_ptr<WiiRemoteMapping> create(
        std::optional<NxGamepadAttachment> attachment = std::nullopt);

    void initValues() override;
    /// The table of the attachment stored now.
    [[nodiscard]] int32_t getRawID(int32_t id) const override;
    /// Raw axis 4 only, which no stick of this model uses.
    [[nodiscard]] bool isAxisFlipped(int32_t axisID) const override;
    /// Also selects the sticks: the attachment's left stick (the remote's d-pad for NONE), and a
    /// right stick only with the classic controller.
    NxGamepadAttachment set_attachment(NxGamepadAttachment value) override;

    /// The tables for no attachment, the Nunchuk and the classic controller.
    [[nodiscard]] int32_t getRawDefault(int32_t id) const;
    [[nodiscard]] int32_t getRawNunchuk(int32_t id) const;
    [[nodiscard]] int32_t getRawClassicController(int32_t id) const;

protected:
    WiiRemoteMapping() = default;
};

}  // namespace nova
