#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Sprite.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "platform/geom/Point.hpp"

namespace aster {
class Bitmap;
class Event;
class TextField;
}  // namespace aster

namespace nova {

/// One debugger tooltip: a dark box with a line of text and a two-pixel shadow under it, shown
/// 10 pixels right of and below the pointer when the pointer enters its owner, hidden when it
/// leaves, and kept inside the stage. Starts hidden.
class TooltipOverlay : public aster::Sprite {
public:
    /// `owner` may be empty: then only `setVisible` shows the tooltip. A width or height above 0
    /// fixes that side of the text area whatever the text measures.
    TooltipOverlay(std::shared_ptr<aster::Sprite> owner, const std::string& text, double width = 0, double height = 0);
    ~TooltipOverlay() override;

    /// Shown, it rises above the other children of its parent and moves onto the stage.
    void setVisible(bool value);
    /// Sizes the box to the text as it measures now (or to `maxSize`) and lays the parts out.
    void updateSize();
    /// Moves the tooltip inside the stage; its position is taken as stage coordinates.
    void ensureOnScreen();
    void handleMouseEvents(aster::Event& event);

    int32_t _width = 0;
    /// The box's height, without the shadow.
    int32_t _height = 0;
    std::shared_ptr<aster::Bitmap> _background;
    std::shared_ptr<aster::Bitmap> _shadow;
    std::shared_ptr<aster::TextField> textField;
    std::shared_ptr<aster::Sprite> owner;
    aster::Point maxSize;

private:
    aster::ListenerId overListener = 0;
    aster::ListenerId outListener = 0;
};

}  // namespace nova
