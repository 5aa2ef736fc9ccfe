/*
 * Runs the debugger's tools window. The constructor adds the four tools, subscribes to the
 * post-draw and debugger-visibility signals, and listens on the stage for mouse and keys and on
 * the container for the mouse entering or leaving it. Those handlers keep the press flags, the
 * pointer's screen and world position, the key maps and the over-debugger flag that the tools
 * read. After each draw, postDraw lets each tool draw and outlines the selection on the shared
 * debug surface. unhook undoes every subscription and runs from both destroy and the destructor.
 */
#include "engine/debug/interaction/Interaction.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxObject.hpp"
#include "engine/core/scaleModes/BaseScaleMode.hpp"
#include "engine/debug/GraphicInteractive.hpp"
#include "engine/debug/NxDebugger.hpp"
#include "engine/debug/interaction/tools/Eraser.hpp"
#include "engine/debug/interaction/tools/Mover.hpp"
#include "engine/debug/interaction/tools/Pointer.hpp"
#include "engine/debug/interaction/tools/Transform.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxSpriteUtil.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/ui/NxSystemButton.hpp"
#include "platform/app/Lib.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/KeyboardEvent.hpp"
#include "platform/events/MouseEvent.hpp"

namespace nova {

namespace {
// These helpers do nothing, or report false or a unit scale, while the engine's mouse, debugger or
// scale mode is absent.
void setUseSystemCursor(bool value) {
    if (NxG::mouse) NxG::mouse->set_useSystemCursor(value);
}

void setMouseEnabled(bool value) {
    if (NxG::mouse) NxG::mouse->enabled = value;
}

bool debuggerVisible() { return NxG::debugger && NxG::debugger->visible; }

// Stage pixels per game pixel on each axis: with a scale of 2, updateMouse turns stage x 300 into
// screen x 150.
aster::Point scaleOf() {
    if (NxG::scaleMode && NxG::scaleMode->scale) return {NxG::scaleMode->scale->x, NxG::scaleMode->scale->y};
    return {1, 1};
}
}  // namespace

Interaction::Interaction(std::shared_ptr<aster::Sprite> container)
    : Window("Tools", std::make_shared<GraphicInteractive>(0, 0), 40, 25, false) {
    reposition(2, 100);
    _container = container;
    // Must exist before the tools are added, because their init registers cursor images here and
    // registerCustomCursor does nothing without it.
    _customCursor = std::make_shared<aster::Sprite>();
    _customCursor->mouseEnabled = false;
    if (container) container->addChild(_customCursor);

    addTool(std::make_shared<Pointer>());
    addTool(std::make_shared<Mover>());
    addTool(std::make_shared<Eraser>());
    addTool(std::make_shared<Transform>());

    if (NxG::signals) NxG::signals->postDraw->add(NxCallback<>::bind(this, &Interaction::postDraw));
    if (NxG::debugger)
        NxG::debugger->visibilityChanged->add(NxCallback<>::bind(this, &Interaction::handleDebuggerVisibilityChanged));

    // The lambdas capture this, so unhook must remove them before the window goes; the stage is
    // held weakly so unhook reaches the same stage, or skips it once it is gone.
    aster::Stage& stage = aster::Lib::stage();
    listenedStage = stage.weak_from_this();
    moveListener = stage.addEventListener(aster::MouseEvent::MOUSE_MOVE, [this](aster::Event& e) { updateMouse(e); });
    downListener =
        stage.addEventListener(aster::MouseEvent::MOUSE_DOWN, [this](aster::Event& e) { handleMouseClick(e); });
    upListener = stage.addEventListener(aster::MouseEvent::MOUSE_UP, [this](aster::Event& e) { handleMouseClick(e); });
    keyDownListener =
        stage.addEventListener(aster::KeyboardEvent::KEY_DOWN, [this](aster::Event& e) { handleKeyEvent(e); });
    keyUpListener = stage.addEventListener(aster::KeyboardEvent::KEY_UP, [this](aster::Event& e) { handleKeyEvent(e); });
    if (container) {
        overListener = container->addEventListener(aster::MouseEvent::MOUSE_OVER,
                                                   [this](aster::Event& e) { handleMouseInDebugger(e); });
        outListener = container->addEventListener(aster::MouseEvent::MOUSE_OUT,
                                                  [this](aster::Event& e) { handleMouseInDebugger(e); });
    }
}

Interaction::~Interaction() { unhook(); }

// init comes first because tools create their button there. Buttoned tools fill a two-column grid
// in the order added: with n of them, rows is ceil(n / 2) and column is n / rows, so buttons go to
// (10, 20), (35, 20), (10, 40) and (35, 40), and four make the window 60 x 60. A tool without a
// button, like the eraser, is kept but takes no cell.
void Interaction::addTool(const std::shared_ptr<Tool>& tool) {
    if (!tool) return;
    tool->init(this);
    _tools.push_back(tool);
    if (!tool->button) return;
    const int32_t n = countToolsWithUIButton();
    const int32_t rows = static_cast<int32_t>(std::ceil(n * 0.5));
    const int32_t column = n / rows;
    tool->button->x = column * 25 - 15;
    tool->button->y = rows * 20;
    addChild(tool->button);
    resize(std::min(n, 2) * 25 + 10, rows * 25 + 10);
}

// The old tool is deactivated before the comparison, so choosing it again leaves none. The eraser
// nests: its activate calls setActiveTool(nullptr), which clears activeTool, and the outer call's
// updateCustomCursors then finds no tool and goes back to the system cursor.
void Interaction::setActiveTool(const std::shared_ptr<Tool>& tool) {
    std::shared_ptr<Tool> next = tool;
    if (activeTool) {
        // Held: a tool's deactivate may call back here.
        const auto previous = activeTool;
        previous->deactivate();
        if (previous->button) previous->button->set_toggled(true);
    }
    if (next == activeTool) next = nullptr;
    activeTool = next;
    if (next) {
        setUseSystemCursor(false);
        if (_customCursor) _customCursor->visible = true;
        if (next->button) next->button->set_toggled(false);
        next->activate();
        updateCustomCursors();
    } else {
        setUseSystemCursor(true);
        if (_customCursor) _customCursor->visible = false;
    }
    // The game sees no mouse input while a tool is in use.
    setMouseEnabled(!(debuggerVisible() && visible) || !activeTool);
}

// Each image sits hidden in its own holder named after the cursor; updateCustomCursors shows the
// holder whose name matches.
void Interaction::registerCustomCursor(const std::string& name, std::shared_ptr<aster::BitmapData> icon) {
    if (!icon || !_customCursor) return;
    auto holder = std::make_shared<aster::Sprite>();
    holder->visible = false;
    holder->name = name;
    holder->addChild(std::make_shared<aster::Bitmap>(std::move(icon)));
    _customCursor->addChild(holder);
}

// Falls back to the system cursor with no active tool, with the mouse over the debugger or with no
// cursor image. Otherwise only the holder named by cursorInUse shows, or by the tool's name when
// that is empty: cursorInUse "transformRotate" shows the rotate image.
void Interaction::updateCustomCursors() {
    if (!activeTool || _debuggerInteraction || !activeTool->cursor) {
        setUseSystemCursor(true);
        return;
    }
    const std::string& wanted = activeTool->cursorInUse.empty() ? activeTool->getName() : activeTool->cursorInUse;
    if (_customCursor) {
        for (int i = 0; i < _customCursor->get_numChildren(); ++i) {
            const auto child = _customCursor->getChildAt(i);
            child->visible = child->name == wanted;
        }
    }
    if (NxG::mouse && NxG::mouse->visible) NxG::mouse->set_visible(false);
}

void Interaction::setToolsCursorVisibility(bool visible) {
    setUseSystemCursor(false);
    if (!_customCursor) return;
    _customCursor->visible = visible;
    if (!visible) {
        for (int i = 0; i < _customCursor->get_numChildren(); ++i) _customCursor->getChildAt(i)->visible = false;
    }
}

void Interaction::setSystemCursorVisibility(bool visible) {
    setUseSystemCursor(visible);
    if (_customCursor) _customCursor->visible = !visible;
}

// Paired with restoreSystemCursor through handleDebuggerVisibilityChanged: the mouse settings are
// saved when the debugger appears and put back when it hides.
void Interaction::saveSystemCursorInfo() {
    if (!NxG::mouse) return;
    _wasMouseVisible = NxG::mouse->visible;
    _wasUsingSystemCursor = NxG::mouse->useSystemCursor;
}

void Interaction::restoreSystemCursor() {
    if (NxG::mouse) {
        NxG::mouse->set_useSystemCursor(_wasUsingSystemCursor);
        NxG::mouse->set_visible(_wasMouseVisible);
    }
    if (_customCursor) _customCursor->visible = false;
}

void Interaction::handleDebuggerVisibilityChanged() {
    if (debuggerVisible()) {
        saveSystemCursorInfo();
    } else {
        restoreSystemCursor();
    }
}

bool Interaction::keyPressed(int keyCode) const {
    const auto found = _keysDown.find(keyCode);
    return found != _keysDown.end() && found->second;
}

bool Interaction::isActive() const { return debuggerVisible() && visible; }

bool Interaction::isInUse() const { return isActive() && activeTool != nullptr; }

int32_t Interaction::countToolsWithUIButton() const {
    return static_cast<int32_t>(std::count_if(_tools.begin(), _tools.end(), [](const auto& t) { return t->button; }));
}

// Each call clears the one shared surface, so a caller must draw and blit before anyone else asks
// for it.
aster::Graphics* Interaction::getDebugGraphics() const {
    if (!NxG::renderBlit) return nullptr;
    aster::Graphics& gfx = NxSpriteUtil::flashGfx();
    gfx.clear();
    return &gfx;
}

void Interaction::blitDebugGraphics() {
    if (NxG::renderBlit && NxG::camera && NxG::camera->buffer)
        NxG::camera->buffer->draw(*NxSpriteUtil::flashGfxSprite());
}

// Walks up the display parents from the target; a target that is not a display object gives false.
bool Interaction::belongsToDebugger(const aster::EventDispatcher* object) {
    const auto* node = dynamic_cast<const aster::DisplayObject*>(object);
    for (; node; node = node->get_parent()) {
        if (dynamic_cast<const NxDebugger*>(node)) return true;
    }
    return false;
}

// Skips null or off-screen members and those without a scroll factor. Subtracting the camera
// scroll gives screen positions: x 150 with scroll x 100 is outlined from x 50.
void Interaction::drawItemsSelection() {
    aster::Graphics* gfx = getDebugGraphics();
    if (!gfx || !selectedItems || !selectedItems->members || !NxG::camera) return;
    for (const auto& member : *selectedItems->members) {
        if (!member || !member->scrollFactor || !member->isOnScreen()) continue;
        gfx->lineStyle(0.9, 0xFF0000);
        gfx->drawRect(member->x - NxG::camera->scroll->x, member->y - NxG::camera->scroll->y, member->get_width(),
                      member->get_height());
    }
    blitDebugGraphics();
}

void Interaction::postDraw() {
    if (!isActive()) return;
    // A tool may change the list while drawing; walk a copy.
    const auto tools = _tools;
    for (const auto& tool : tools) tool->draw();
    if (shouldDrawItemsSelection) drawItemsSelection();
}

// The offset is half the cursor image in game pixels: 11 pixels wide at scale 2 gives 2.75. The
// pointer's screen position is the stage position over the scale; its world position plus the
// offset goes to novaPointer.
void Interaction::updateMouse(aster::Event& event) {
    const auto& mouse = event.as<aster::MouseEvent>();
    const aster::Point scale = scaleOf();
    double offsetX = 0;
    double offsetY = 0;
    if (activeTool && activeTool->cursor) {
        offsetX = activeTool->cursor->width() / scale.x * 0.5;
        offsetY = activeTool->cursor->height() / scale.y * 0.5;
    }
    if (_customCursor) {
        _customCursor->x = mouse.stageX + offsetX;
        _customCursor->y = mouse.stageY + offsetY;
    }
    _novaPointer._globalScreenX = NxPointer::toInt(mouse.stageX / scale.x);
    _novaPointer._globalScreenY = NxPointer::toInt(mouse.stageY / scale.y);
    // The world position needs a camera; without one the last position stands.
    if (NxG::camera) _novaPointer.updatePositions();
    novaPointer->x = _novaPointer.x + offsetX;
    novaPointer->y = _novaPointer.y + offsetY;
}

// Presses on the debugger's own objects are ignored but releases are not, so a press on the game
// released over the debugger still clears pointerPressed.
void Interaction::handleMouseClick(aster::Event& event) {
    const bool down = event.type == aster::MouseEvent::MOUSE_DOWN;
    if (down && belongsToDebugger(event.target)) return;
    pointerJustPressed = down;
    pointerJustReleased = event.type == aster::MouseEvent::MOUSE_UP;
    if (pointerJustPressed) {
        pointerPressed = true;
    } else if (pointerJustReleased) {
        pointerPressed = false;
    }
}

void Interaction::handleKeyEvent(aster::Event& event) {
    const int keyCode = event.as<aster::KeyboardEvent>().keyCode;
    if (event.type == aster::KeyboardEvent::KEY_DOWN) {
        _keysDown[keyCode] = true;
    } else if (event.type == aster::KeyboardEvent::KEY_UP) {
        _keysDown[keyCode] = false;
        _keysUp[keyCode] = _turn;
    }
}

// Only while the window is active does it set the flag that makes updateCustomCursors fall back to
// the system cursor, and stop the event.
void Interaction::handleMouseInDebugger(aster::Event& event) {
    if (!isActive()) return;
    if (event.type == aster::MouseEvent::MOUSE_OVER) {
        _debuggerInteraction = true;
    } else if (event.type == aster::MouseEvent::MOUSE_OUT) {
        _debuggerInteraction = false;
    }
    event.stopPropagation();
}

// A second call, as destroy followed by the destructor makes, finds no stage and every id zero, so
// nothing more comes off the stage or container.
void Interaction::unhook() {
    if (NxG::signals) NxG::signals->postDraw->remove(NxCallback<>::bind(this, &Interaction::postDraw));
    if (NxG::debugger)
        NxG::debugger->visibilityChanged->remove(
            NxCallback<>::bind(this, &Interaction::handleDebuggerVisibilityChanged));
    if (const auto stage = listenedStage.lock()) {
        stage->removeEventListener(aster::MouseEvent::MOUSE_MOVE, moveListener);
        stage->removeEventListener(aster::MouseEvent::MOUSE_DOWN, downListener);
        stage->removeEventListener(aster::MouseEvent::MOUSE_UP, upListener);
        stage->removeEventListener(aster::KeyboardEvent::KEY_DOWN, keyDownListener);
        stage->removeEventListener(aster::KeyboardEvent::KEY_UP, keyUpListener);
    }
    listenedStage.reset();
    if (const auto container = _container.lock()) {
        if (overListener) container->removeEventListener(aster::MouseEvent::MOUSE_OVER, overListener);
        if (outListener) container->removeEventListener(aster::MouseEvent::MOUSE_OUT, outListener);
    }
    moveListener = downListener = upListener = keyDownListener = keyUpListener = overListener = outListener = 0;
}

// Unhooks first, then takes the cursor sprite out of whatever holds it before ending the tools.
void Interaction::destroy() {
    unhook();
    if (_customCursor) {
        if (auto* parent = _customCursor->get_parent()) parent->removeChild(_customCursor);
        _customCursor = nullptr;
    }
    NxDestroyUtil::destroyArray(_tools);
    // The selection only refers to game objects, which their state ends: let go of them first so
    // that destroying the group does not end them twice.
    if (selectedItems) selectedItems->clear();
    selectedItems = NxDestroyUtil::destroy(selectedItems);
    novaPointer = NxDestroyUtil::destroy(novaPointer);
    _keysDown.clear();
    _keysUp.clear();
}

}  // namespace nova
