#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxObject.hpp"
#include "engine/core/NxTypedGroup.hpp"
#include "engine/debug/Window.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/input/NxPointer.hpp"

namespace aster {
class BitmapData;
class EventDispatcher;
class Graphics;
class Stage;
}  // namespace aster

namespace nova {

class Tool;

/// The debugger window titled "Tools": holds the interaction tools, shows their buttons in a grid
/// of two columns, tracks the active tool, keeps the selected game objects, follows the stage's
/// mouse and keys, shows the active tool's cursor image, and after each draw lets the tools draw
/// and outlines the selection. While a tool is in use the game gets no mouse input.
class Interaction : public Window {
public:
    /// `container` is the debugger's container sprite; the cursor images are added to it. The
    /// tooltips' container should be set before, or the tool buttons' tooltips make one.
    explicit Interaction(std::shared_ptr<aster::Sprite> container);
    ~Interaction() override;

    void addTool(const std::shared_ptr<Tool>& tool);
    /// Choosing the active tool again, or none, leaves no tool active.
    void setActiveTool(const std::shared_ptr<Tool>& tool);

    /// A null icon registers nothing.
    void registerCustomCursor(const std::string& name, std::shared_ptr<aster::BitmapData> icon);
    void updateCustomCursors();
    void setToolsCursorVisibility(bool visible);
    void setSystemCursorVisibility(bool visible);
    void saveSystemCursorInfo();
    void restoreSystemCursor();

    [[nodiscard]] bool keyPressed(int keyCode) const;
    /// The debugger and the window are both shown.
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] bool isInUse() const;
    [[nodiscard]] int32_t countToolsWithUIButton() const;
    /// The shared debug surface, cleared, when the engine renders by blitting; otherwise null.
    [[nodiscard]] aster::Graphics* getDebugGraphics() const;
    /// Draws the shared debug surface into the default camera's buffer when blitting.
    static void blitDebugGraphics();
    [[nodiscard]] static bool belongsToDebugger(const aster::EventDispatcher* object);

    void drawItemsSelection();
    void postDraw();
    void updateMouse(aster::Event& event);
    void handleMouseClick(aster::Event& event);
    void handleKeyEvent(aster::Event& event);
    void handleMouseInDebugger(aster::Event& event);
    void handleDebuggerVisibilityChanged();

    /// Unhooks everything and ends the tools; the selection's members are only let go of, as
    /// they belong to the game. The window's own parts stay.
    void destroy() override;

    std::shared_ptr<Tool> activeTool;
    std::shared_ptr<NxTypedGroup<NxObject>> selectedItems = std::make_shared<NxTypedGroup<NxObject>>();
    /// The pointer in the game world, plus the active cursor's offset.
    std::shared_ptr<NxPoint> novaPointer = std::make_shared<NxPoint>(0, 0);
    bool pointerJustPressed = false;
    bool pointerJustReleased = false;
    bool pointerPressed = false;
    bool shouldDrawItemsSelection = true;
    /// Not owned: the container usually holds the window.
    std::weak_ptr<aster::Sprite> _container;
    /// One hidden child sprite per registered cursor, named after it.
    std::shared_ptr<aster::Sprite> _customCursor;
    std::vector<std::shared_ptr<Tool>> _tools;
    int32_t _turn = 2;
    std::map<int, bool> _keysDown;
    std::map<int, int32_t> _keysUp;
    bool _wasMouseVisible = false;
    bool _wasUsingSystemCursor = false;
    bool _debuggerInteraction = false;
    NxPointer _novaPointer;

private:
    void unhook();

    std::weak_ptr<aster::DisplayObject> listenedStage;
    aster::ListenerId moveListener = 0;
    aster::ListenerId downListener = 0;
    aster::ListenerId upListener = 0;
    aster::ListenerId keyDownListener = 0;
    aster::ListenerId keyUpListener = 0;
    aster::ListenerId overListener = 0;
    aster::ListenerId outListener = 0;
};

}  // namespace nova
