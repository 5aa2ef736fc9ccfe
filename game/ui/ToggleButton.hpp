#pragma once

#include <functional>
#include <memory>

#include "game/ui/Button.hpp"

namespace game {

/// A framed on/off button showing the `on` or the `off` sprite as its label; each click flips
/// it and tells `toggleCallback` the new state. The face keeps the size made for `on`.
class ToggleButton : public Button {
public:
    [[nodiscard]] static std::shared_ptr<ToggleButton> create(const std::shared_ptr<nova::NxSprite>& on,
                                                              const std::shared_ptr<nova::NxSprite>& off,
                                                              std::function<void(bool)> toggleCallback);

    /// The click: the other face, the flipped state, then the callback with it.
    void toggle();
    /// Shows the matching face without calling `toggleCallback`.
    bool set_checked(bool value);
    /// Both faces go with the button, the hidden one too.
    void destroy() override;

    /// Written through `set_checked` (and `toggle`).
    bool checked = true;
    std::shared_ptr<nova::NxSprite> on;
    std::shared_ptr<nova::NxSprite> off;
    std::function<void(bool)> toggleCallback;

protected:
    ToggleButton() = default;
};

}  // namespace game
