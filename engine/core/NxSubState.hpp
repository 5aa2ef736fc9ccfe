#pragma once

#include <functional>
#include <memory>

#include "engine/core/NxState.hpp"
#include "engine/foundation/NxColor.hpp"

namespace nova {

/// A state shown over the state that opened it, on a background colour of its own.
class NxSubState : public NxState {
public:
    /// The default colour, transparent black, paints nothing behind the members.
    explicit NxSubState(NxColor bgColor = 0);

    /// Asks the parent to close this sub-state, when it is the parent's open one.
    void close();

    /// The background first, then the members, then its own sub-state.
    void draw() override;
    void destroy() override;
    /// The sub-state's own colour; the cameras keep theirs.
    [[nodiscard]] NxColor get_bgColor() override;
    NxColor set_bgColor(NxColor color) override;

    /// Tile mode draws the background with a one-pixel sprite stretched over every camera: an
    /// `NxBGSprite` unless replaced; empty, no background is drawn in tile mode.
    static std::function<std::shared_ptr<NxBasic>()> makeBgSprite;
    /// Writes a colour, alpha included, into the background sprite's single pixel.
    static std::function<void(NxBasic& bgSprite, NxColor color)> paintBgSprite;

    std::function<void()> openCallback;
    std::function<void()> closeCallback;
    std::shared_ptr<NxBasic> _bgSprite;
    /// Set on every opening and kept after closing until the next one.
    std::weak_ptr<NxState> _parentState;
    NxColor _bgColor;
    /// `create` runs once per sub-state object, at its first opening.
    bool _created = false;
};

}  // namespace nova
