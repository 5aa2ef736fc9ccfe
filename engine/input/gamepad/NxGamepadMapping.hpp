#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/input/gamepad/NxGamepadAnalogStick.hpp"
#include "engine/input/gamepad/NxGamepadAttachment.hpp"
#include "engine/input/gamepad/NxGamepadModel.hpp"

namespace nova {

/// Translates generic input ids (`NxGamepadGenericID`) into the raw ids under which one
/// controller model reports them, and holds the model's stick descriptors. Raw ids 0 to 5 are
/// the device's axes and 6 to 20 its buttons; ids above name emulated stick directions.
///
/// Made only through a `create` factory: construction stores the defaults, then a given
/// attachment goes through `set_attachment` and after it `initValues` runs, both reaching the
/// model's overrides.
class NxGamepadMapping {
public:
    /// The base mapping: nothing mapped, no sticks.
    [[nodiscard]] static std::shared_ptr<NxGamepadMapping> create(
        std::optional<NxGamepadAttachment> attachment = std::nullopt);
    /// A new mapping of the model's class; UNKNOWN and any value outside the enumeration get
    /// the XInput mapping.
    [[nodiscard]] static std::shared_ptr<NxGamepadMapping> createForModel(
        NxGamepadModel model, std::optional<NxGamepadAttachment> attachment = std::nullopt);

    virtual ~NxGamepadMapping() = default;
    NxGamepadMapping(const NxGamepadMapping&) = delete;
    NxGamepadMapping& operator=(const NxGamepadMapping&) = delete;

    /// Sets the model's sticks and support flags.
    virtual void initValues() {}
    /// The raw id of a generic id on this model; -1 where the model has no such control.
    [[nodiscard]] virtual int32_t getRawID(int32_t id) const;
    /// Whether the model reports this raw axis with the inverted sign.
    [[nodiscard]] virtual bool isAxisFlipped(int32_t axisID) const;
    virtual NxGamepadAttachment set_attachment(NxGamepadAttachment value);
    /// `leftStick` for LEFT_ANALOG_STICK, `rightStick` for RIGHT_ANALOG_STICK, else nothing.
    [[nodiscard]] NxGamepadStickRef getAnalogStick(int32_t id) const;

    bool supportsMotion = false;
    bool supportsPointer = false;
    NxGamepadStickRef leftStick;
    NxGamepadStickRef rightStick;
    NxGamepadAttachment attachment = NxGamepadAttachment::NONE;

protected:
    NxGamepadMapping() = default;

    /// The second construction phase, run by every factory once the object exists.
    static void init(NxGamepadMapping& mapping, std::optional<NxGamepadAttachment> attachment);
    /// Ids 34 to 41 read from the descriptors now: up, right, down, left of `left`, then of
    /// `right`; -1 for any other id and for a missing descriptor.
    [[nodiscard]] static int32_t stickDirection(int32_t id, const NxGamepadAnalogStick* left,
                                                const NxGamepadAnalogStick* right);
};

}  // namespace nova
