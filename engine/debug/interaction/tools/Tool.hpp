#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/graphics/NxGraphicSource.hpp"
#include "platform/display/Sprite.hpp"

namespace aster {
class BitmapData;
}

namespace nova {

class Interaction;
class NxSystemButton;

/// The base of the tools window's tools: a display name, an optional shortcut text, an optional
/// button for the window's grid and an optional cursor image registered under the tool's name.
class Tool : public aster::Sprite {
public:
    Tool() = default;

    /// Binds the tool to its window; run once, by the window's `addTool`.
    virtual Tool& init(Interaction* brain);
    /// Run by the window after each draw of the game.
    virtual void draw() {}
    virtual void activate() {}
    virtual void deactivate() {}
    virtual void destroy() {}

    [[nodiscard]] const std::string& getName() const { return _name; }
    /// Whether this is the window's active tool and the window is shown.
    [[nodiscard]] bool isActive() const;
    /// Choosing the active tool's button again switches it off.
    void onButtonClicked();
    /// A dimmed toggle button with an icon made from the class with (0, 0), and a tooltip of
    /// the name and the shortcut.
    void setButton(const NxBitmapClass& icon);
    /// Registers the image with the window under the tool's name.
    void setCursor(std::shared_ptr<aster::BitmapData> icon);

    std::shared_ptr<NxSystemButton> button;
    std::shared_ptr<aster::BitmapData> cursor;
    /// The registered cursor to show; "" stands for the tool's own name.
    std::string cursorInUse;
    std::string _name = "(Unknown tool)";
    std::optional<std::string> _shortcut;
    /// The window owns its tools.
    Interaction* _brain = nullptr;
};

}  // namespace nova
