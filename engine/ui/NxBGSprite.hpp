#pragma once

#include <memory>

#include "engine/core/NxSprite.hpp"

namespace nova {

/// The background of a sub-state in tile mode: one white pixel stretched over each camera's
/// visible area, tinted through the sprite's colour transform. Never added to a group.
class NxBGSprite : public NxSprite {
public:
    [[nodiscard]] static std::shared_ptr<NxBGSprite> create();

    /// On every visible, existing camera of its list: its one pixel scaled to the camera's area
    /// inside the view margins.
    void draw() override;

protected:
    NxBGSprite() = default;
};

}  // namespace nova
