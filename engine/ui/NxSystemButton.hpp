#pragma once

#include <functional>
#include <memory>

#include "engine/foundation/INxDestroyable.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace aster {
class Bitmap;
class BitmapData;
class Event;
}  // namespace aster

namespace nova {

/// A small icon button on the platform's display list, for the debugger overlay: a press and a
/// release on it call `upHandler`; in toggle mode it also keeps a toggled state, shown faded.
class NxSystemButton : public aster::Sprite, public INxDestroyable {
public:
    explicit NxSystemButton(std::shared_ptr<aster::BitmapData> icon = nullptr, std::function<void()> upHandler = nullptr,
                            bool toggleMode = false);

    /// Shows `icon` in place of the current one.
    void changeIcon(std::shared_ptr<aster::BitmapData> icon);
    /// In toggle mode the alpha shows the state: 0.3 toggled, 1 not.
    bool set_toggled(bool value);
    /// Stops reacting to the mouse and lets go of the handler and the icon.
    void destroy() override;

    void onMouseDown(aster::Event& event);
    void onMouseUp(aster::Event& event);
    void onMouseOver(aster::Event& event);
    void onMouseOut(aster::Event& event);

    std::function<void()> upHandler;
    /// Hover fading and toggling happen only while set.
    bool enabled = true;
    bool toggleMode = false;
    /// Written through `set_toggled`.
    bool toggled = false;
    std::shared_ptr<aster::Bitmap> _icon;
    bool _mouseDown = false;

private:
    aster::ListenerId upListener = 0;
    aster::ListenerId downListener = 0;
    aster::ListenerId outListener = 0;
    aster::ListenerId overListener = 0;
};

}  // namespace nova
