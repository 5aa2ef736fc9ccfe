/*
 * Drives the mouse from the stage. The constructor makes the cursor container ignore hits, creates
 * the three buttons and routes the stage's button, leave and wheel events to them through one
 * listener group. It also registers for the game-start signal and hides the platform cursor. Each
 * step `update` copies the previous positions, reads the game's pointer, moves the cursor
 * container, then steps the buttons and clears a stale wheel value. `visible` and
 * `useSystemCursor` decide between the software cursor in the container and the platform cursor.
 * `detach` and `destroy` undo the registrations before the buttons are emptied.
 */
#include "engine/input/NxMouse.hpp"

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/scaleModes/BaseScaleMode.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/input/GraphicCursor.hpp"
#include "engine/input/NxMouseButton.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Lib.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/MouseEvent.hpp"

namespace nova {

namespace {

void showPlatformCursor(bool value) {
    aster::Application::showCursor(value);
}

std::shared_ptr<aster::Bitmap> bitmapOf(std::shared_ptr<aster::BitmapData> data) {
    return std::make_shared<aster::Bitmap>(std::move(data), aster::PixelSnapping::AUTO, false);
}

std::shared_ptr<aster::Bitmap> makeCursor(const NxCursorGraphic& graphic) {
    // An empty cursor class or a null bitmap fails its check and falls through to the default
    // arrow at the end.
    if (const auto* make = std::get_if<NxCursorClass>(&graphic); make && *make) {
        auto cursor = (*make)();
        if (!cursor) throw NxError("The cursor class made no bitmap.");
        return cursor;
    }
    if (const auto* data = std::get_if<std::shared_ptr<aster::BitmapData>>(&graphic); data && *data) {
        return bitmapOf(*data);
    }
    if (const auto* key = std::get_if<std::string>(&graphic)) {
        // A key that names nothing leaves an empty, invisible cursor.
        if (aster::Assets::exists(*key)) return bitmapOf(aster::Assets::getBitmapData(*key, false));
        return bitmapOf(nullptr);
    }
    return bitmapOf(std::make_shared<GraphicCursor>(0, 0));
}

}  // namespace

NxMouse::NxMouse(std::shared_ptr<aster::Sprite> container) : cursorContainer(std::move(container)) {
    if (cursorContainer) {
        // With both flags off, the container and the cursor inside it never take hits, so clicks
        // reach what lies under the pointer.
        cursorContainer->mouseChildren = false;
        cursorContainer->mouseEnabled = false;
    }
    _leftButton = std::make_shared<NxMouseButton>(NxMouseButton::kLeft);
    stageListeners.setTarget(aster::Lib::stage().shared_from_this());
    // The listeners look the buttons up at each event: `destroy` empties the fields.
    stageListeners.add(aster::MouseEvent::MOUSE_DOWN, [this](aster::Event& e) { _leftButton->onDown(&e); });
    stageListeners.add(aster::MouseEvent::MOUSE_UP, [this](aster::Event& e) { _leftButton->onUp(&e); });
    _middleButton = std::make_shared<NxMouseButton>(NxMouseButton::kMiddle);
    _rightButton = std::make_shared<NxMouseButton>(NxMouseButton::kRight);
    stageListeners.add(aster::MouseEvent::MIDDLE_MOUSE_DOWN,
                       [this](aster::Event& e) { _middleButton->onDown(&e); });
    stageListeners.add(aster::MouseEvent::MIDDLE_MOUSE_UP,
                       [this](aster::Event& e) { _middleButton->onUp(&e); });
    stageListeners.add(aster::MouseEvent::RIGHT_MOUSE_DOWN,
                       [this](aster::Event& e) { _rightButton->onDown(&e); });
    stageListeners.add(aster::MouseEvent::RIGHT_MOUSE_UP,
                       [this](aster::Event& e) { _rightButton->onUp(&e); });
    stageListeners.add(aster::MouseEvent::MOUSE_LEAVE, [this](aster::Event& e) { onMouseLeave(e); });
    stageListeners.add(aster::MouseEvent::MOUSE_WHEEL,
                       [this](aster::Event& e) { onMouseWheel(e.as<aster::MouseEvent>()); });
    gameStartListener = NxCallback<>::bind(this, &NxMouse::onGameStart);
    // Without signals nothing is registered; `detach` removes the callback only when both exist.
    if (NxG::signals) NxG::signals->postGameStart->add(gameStartListener);
    // The software cursor replaces the platform one from the start; `onGameStart` later applies
    // `visible`.
    showPlatformCursor(false);
}

NxMouse::~NxMouse() {
    detach();
}

void NxMouse::load(const NxCursorGraphic& graphic, double scale, int32_t xOffset, int32_t yOffset) {
    // The old image is removed first, so repeated loads never stack cursors in the container.
    if (_cursor) NxDestroyUtil::removeChild(cursorContainer, _cursor);
    _cursor = makeCursor(graphic);
    _cursor->x = xOffset;
    _cursor->y = yOffset;
    _cursor->scaleX = scale;
    _cursor->scaleY = scale;
    if (cursorContainer) cursorContainer->addChild(_cursor);
}

void NxMouse::showCursor() {
    if (useSystemCursor) {
        showPlatformCursor(true);
        return;
    }
    // The first show with no image loaded yet falls back to the default arrow.
    if (!_cursor) load();
    setContainerVisible(true);
    showPlatformCursor(false);
}

void NxMouse::hideCursor() {
    setContainerVisible(false);
    showPlatformCursor(false);
}

void NxMouse::showSystemCursor() {
    setContainerVisible(false);
    showPlatformCursor(true);
}

void NxMouse::hideSystemCursor() {
    showPlatformCursor(false);
    // The software cursor comes back only if the mouse is meant to be visible.
    if (visible) setContainerVisible(true);
}

// The cursor is switched before `visible` is stored; `showCursor` reads `useSystemCursor`, not
// `visible`.
bool NxMouse::set_visible(bool value) {
    if (value)
        showCursor();
    else
        hideCursor();
    visible = value;
    return value;
}

bool NxMouse::set_useSystemCursor(bool value) {
    if (value)
        showSystemCursor();
    else
        hideSystemCursor();
    useSystemCursor = value;
    return value;
}

void NxMouse::update() {
    updatePointer();
    updateButtons();
}

void NxMouse::updatePointer() {
    // Saving before reading makes `x - _prevX` the movement over exactly one step.
    _prevX = x;
    _prevY = y;
    _prevScreenX = screenX;
    _prevScreenY = screenY;
    if (NxG::game) {
        const double mouseX = NxG::game->get_mouseX();
        const double mouseY = NxG::game->get_mouseY();
        const auto& scale = NxG::scaleMode ? NxG::scaleMode->scale : nullptr;
        // Example: a game mouseX of 400 with a scale x of 2 gives 200 before `toInt`.
        _globalScreenX = toInt(scale ? mouseX / scale->x : mouseX);
        _globalScreenY = toInt(scale ? mouseY / scale->y : mouseY);
        if (NxG::camera) updatePositions();
        // The container is not scaled, so the cursor keeps its pixel size at any window size.
        if (visible && cursorContainer) {
            // The container takes the unscaled game coordinates, unlike the screen positions
            // above.
            cursorContainer->x = NxG::game->get_mouseX();
            cursorContainer->y = NxG::game->get_mouseY();
        }
    }
}

void NxMouse::updateButtons() {
    for (const auto* button : {&_leftButton, &_middleButton, &_rightButton}) {
        if (*button) (*button)->update();
    }
    // Example: a wheel event with delta 3 sets the flag, so the next update keeps 3 and clears the
    // flag; the update after that, with no new event, sets `wheel` to 0.
    if (!_wheelUsed) wheel = 0;
    _wheelUsed = false;
}

void NxMouse::reset() {
    for (const auto* button : {&_leftButton, &_middleButton, &_rightButton}) {
        if (*button) (*button)->reset();
    }
}

void NxMouse::onFocus() {
    // Buttons held before the focus change are released.
    reset();
    set_useSystemCursor(useSystemCursor);
    // Restores the visibility saved by `onFocusLost`.
    set_visible(_visibleWhenFocusLost);
}

void NxMouse::onFocusLost() {
    // `visible` is saved before it is forced to false below without going through `set_visible`.
    _visibleWhenFocusLost = visible;
    if (visible) {
        setContainerVisible(false);
        showPlatformCursor(false);
        visible = false;
    }
    // The platform cursor stays shown while the game is unfocused.
    showPlatformCursor(true);
}

void NxMouse::destroy() {
    // Listeners go first, so no stage event reaches a button after it is emptied below.
    detach();
    // The container is the game's and outlives this mouse: take the cursor out of it.
    if (_cursor && cursorContainer) NxDestroyUtil::removeChild(cursorContainer, _cursor);
    cursorContainer = nullptr;
    _cursor = nullptr;
    _leftButton = NxDestroyUtil::destroy(_leftButton);
    _middleButton = NxDestroyUtil::destroy(_middleButton);
    _rightButton = NxDestroyUtil::destroy(_rightButton);
    _cursorBitmapData = NxDestroyUtil::dispose(_cursorBitmapData);
}

void NxMouse::onGameStart() {
    set_visible(visible);
}

void NxMouse::onMouseWheel(const aster::MouseEvent& event) {
    if (!enabled) return;
    _wheelUsed = true;
    wheel = event.delta;
}

void NxMouse::onMouseLeave(const aster::Event&) {
    // Both `onUp` calls still pass through the mouse's enabled check.
    if (_rightButton) _rightButton->onUp();
    if (_middleButton) _middleButton->onUp();
}

void NxMouse::detach() {
    stageListeners.clear();
    if (gameStartListener && NxG::signals) NxG::signals->postGameStart->remove(gameStartListener);
    gameStartListener = nullptr;
}

void NxMouse::setContainerVisible(bool value) {
    if (cursorContainer) cursorContainer->visible = value;
}

}  // namespace nova
