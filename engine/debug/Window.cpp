/*
 * Builds a debugger window from stacked bitmaps and a title field, and runs its dragging and
 * resizing from pointer events. The constructor lays the parts out through updateSize and bound,
 * then waits on ENTER_FRAME until the window is on a stage. At that point init swaps that listener
 * for MOUSE_MOVE and MOUSE_UP on the stage and MOUSE_DOWN on the window. onMouseMove tracks
 * whether the pointer is over the title bar or the grip, onMouseDown turns that into a drag or a
 * resize with a grab offset in _drag, and onMouseUp ends both. The save slot's "windowSettings"
 * list gives each non-closable window its first visibility by id.
 */
#include "engine/debug/Window.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/NxG.hpp"
#include "engine/debug/DebuggerUtil.hpp"
#include "engine/debug/GraphicCloseButton.hpp"
#include "engine/debug/GraphicWindowHandle.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxMath.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/ui/NxSystemButton.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/Event.hpp"
#include "platform/events/MouseEvent.hpp"
#include "platform/text/TextField.hpp"

namespace nova {

namespace {
// The largest size when there are no bounds, close to the greatest double, so clamping against it
// leaves any real size as it is.
constexpr double kUnbounded = 1.79e+308;
// Length of a fresh saved list: with it, windows with ids 10 and above read as hidden.
constexpr int kSavedWindows = 10;
const char* const kWindowSettings = "windowSettings";

std::shared_ptr<aster::Bitmap> filledBitmap(int width, int height, uint32_t color) {
    return std::make_shared<aster::Bitmap>(std::make_shared<aster::BitmapData>(width, height, true, color));
}

/// Lower limit first, upper limit last: when they cross, the upper one wins.
double clampUpperWins(double value, double lower, double upper) { return std::min(std::max(value, lower), upper); }

// True only for a present list whose entries are all booleans; an empty list passes.
bool isListOfBooleans(const std::shared_ptr<NxSaveValue::List>& list) {
    return list && std::all_of(list->begin(), list->end(),
                               [](const NxSaveValue& entry) { return entry.kind() == NxSaveValue::Kind::Bool; });
}
}  // namespace

Window::Window(const std::string& title, std::shared_ptr<aster::BitmapData> icon, double width, double height,
               bool resizable, std::optional<aster::Rectangle> bounds, bool closable, bool alwaysOnTop) {
    // Set before updateSize, which clamps against it.
    minSize = aster::Point(50, 30);
    // Only the sign is dropped here; the size is clamped to minSize and maxSize in updateSize.
    _width = NxMath::wholePart(std::abs(width));
    _height = NxMath::wholePart(std::abs(height));
    // Sets maxSize from the bounds before the first layout clamps to it.
    updateBounds(bounds);
    _drag = aster::Point(0, 0);
    _resizable = resizable;
    _closable = closable;
    _alwaysOnTop = alwaysOnTop;

    _shadow = filledBitmap(1, 2, 0xFF000000);
    _background = filledBitmap(1, 1, 0xDD5F5F5F);
    _header = filledBitmap(1, 15, 0xBB000000);
    // The body starts under the 15-pixel title bar; updateSize scales it to the rest of the
    // height.
    _background->y = _header->get_height();
    _title = DebuggerUtil::createTextField(2, -1);
    _title->alpha = 0.8;
    _title->set_text(title);
    addChild(_shadow);
    addChild(_background);
    addChild(_header);
    addChild(_title);

    if (icon) {
        _icon = std::make_shared<aster::Bitmap>(std::move(icon));
        _icon->x = 5;
        _icon->y = 2;
        _icon->alpha = 0.8;
        // The title moves right of the icon, with a 2-pixel gap.
        _title->x = _icon->x + _icon->get_width() + 2;
        addChild(_icon);
    }
    if (_resizable) {
        _handle = std::make_shared<aster::Bitmap>(std::make_shared<GraphicWindowHandle>());
        addChild(_handle);
    }
    if (_closable) {
        // Pressing the button calls close, which destroys the window.
        _closeButton = std::make_shared<NxSystemButton>(std::make_shared<GraphicCloseButton>(), [this] { close(); });
        _closeButton->alpha = 0.8;
        addChild(_closeButton);
    } else {
        // Only windows without a close button take an id and read the saved visibility; the id is
        // the count of such windows made before this one, so the fifth gets 4.
        _id = windowAmount;
        loadSaveData();
        ++windowAmount;
    }
    // If either side is nonzero, both are clamped, so 0 by 100 becomes at least 50 wide.
    if (_width != 0 || _height != 0) updateSize();
    bound();
    // get_stage is empty until the window is on a stage, so init is retried each frame until the
    // pointer listeners can be added.
    frameListener = addEventListener(aster::Event::ENTER_FRAME, [this](aster::Event& e) { init(&e); });
}

Window::~Window() { removeListeners(); }

void Window::destroy() {
    // Set first: the handlers, updateSize and bound all check it and return, since the parts they
    // touch are released below.
    destroyed = true;
    minSize.reset();
    maxSize.reset();
    _bounds.reset();
    const auto release = [this](auto& part) {
        // A part is removed only while this window still holds it; each is then dropped either
        // way.
        if (part && part->get_parent() == this) removeChild(part);
        part = nullptr;
    };
    release(_shadow);
    release(_background);
    release(_header);
    release(_title);
    release(_handle);
    _drag.reset();
    _closeButton = NxDestroyUtil::destroy(_closeButton);
    removeListeners();
}

void Window::close() { destroy(); }

void Window::resize(double width, double height) {
    _width = NxMath::wholePart(std::abs(width));
    _height = NxMath::wholePart(std::abs(height));
    updateSize();
}

void Window::reposition(double x, double y) {
    this->x = x;
    this->y = y;
    bound();
}

void Window::updateBounds(std::optional<aster::Rectangle> bounds) {
    _bounds = bounds;
    // Bounds 400 by 300 cap the size at 400 by 300.
    maxSize = bounds ? aster::Point(bounds->width, bounds->height) : aster::Point(kUnbounded, kUnbounded);
}

void Window::updateSize() {
    if (destroyed) return;
    // When minSize exceeds maxSize the largest size wins: bounds 40 wide give width 40 despite the
    // minimum of 50.
    _width = NxMath::wholePart(clampUpperWins(_width, minSize->x, maxSize->x));
    _height = NxMath::wholePart(clampUpperWins(_height, minSize->y, maxSize->y));
    _header->scaleX = _width;
    _background->scaleX = _width;
    // The body's height leaves out the title bar: a 100-high window gets an 85-pixel body.
    _background->scaleY = _height - _header->get_height();
    _shadow->scaleX = _width;
    // The shadow sits just below the window's bottom edge.
    _shadow->y = _height;
    _title->set_width(_width - 4);
    if (_resizable) {
        // The grip is kept in the lower-right corner.
        _handle->x = _width - _handle->get_width();
        _handle->y = _height - _handle->get_height();
    }
    if (_closeButton) {
        // The close button sits 3 pixels in from the top and right edges.
        _closeButton->x = _width - _closeButton->get_width() - 3;
        _closeButton->y = 3;
    }
}

void Window::bound() {
    if (destroyed || !_bounds) return;
    // The upper limit is the far edge less the size: bounds with left 0 and width 300 and a
    // 400-wide window give x = -100.
    x = clampUpperWins(x, _bounds->left(), _bounds->right() - _width);
    y = clampUpperWins(y, _bounds->top(), _bounds->bottom() - _height);
}

void Window::loadSaveData() {
    const auto& save = NxG::save;
    // Only a save slot that is bound and has data is read; otherwise visible keeps its value.
    if (!save || save->status.kind != NxSaveStatus::Kind::BOUND || !save->data) return;
    auto list = save->data->get(kWindowSettings).asList();
    // Anything but a list of booleans is as good as none, and is replaced.
    if (!isListOfBooleans(list)) {
        initWindowsSave();
        // Unlike initWindowsSave alone, the fresh list is flushed here, then read back.
        save->flush();
        list = save->data->get(kWindowSettings).asList();
    }
    // A negative id or one past the list reads as hidden.
    visible = list && _id >= 0 && static_cast<std::size_t>(_id) < list->size() &&
              (*list)[static_cast<std::size_t>(_id)].asBool();
}

void Window::initWindowsSave() {
    const auto& save = NxG::save;
    if (!save || !save->data) return;
    save->data->set(kWindowSettings, NxSaveValue::list(NxSaveValue::List(kSavedWindows, NxSaveValue(true))));
}

void Window::init(aster::Event*) {
    aster::Stage* stage = get_stage();
    // Waits for a stage; once moveListener is set, later calls do nothing, so the listeners are
    // added only once.
    if (destroyed || !stage || moveListener) return;
    // The frame listener takes itself off once the stage listeners exist.
    removeEventListener(aster::Event::ENTER_FRAME, frameListener);
    frameListener = 0;
    // Kept weakly, so removeListeners can reach that stage after the window has left it, and skips
    // it once the stage is gone.
    listenedStage = stage->weak_from_this();
    // Move and up are heard on the stage, so a drag or resize goes on when the pointer leaves the
    // window.
    moveListener = stage->addEventListener(aster::MouseEvent::MOUSE_MOVE, [this](aster::Event& e) { onMouseMove(e); });
    upListener = stage->addEventListener(aster::MouseEvent::MOUSE_UP, [this](aster::Event& e) { onMouseUp(e); });
    downListener = addEventListener(aster::MouseEvent::MOUSE_DOWN, [this](aster::Event& e) { onMouseDown(e); });
}

void Window::onMouseDown(aster::Event&) {
    if (destroyed) return;
    if (_overHeader) {
        if (_alwaysOnTop) raise();
        _dragging = true;
        // The grab offset is in the window's own coordinates, so the point under the pointer stays
        // under it while dragging.
        _drag = aster::Point(get_mouseX(), get_mouseY());
    } else if (_overHandle) {
        if (_alwaysOnTop) raise();
        _resizing = true;
        // The offset runs from the pointer to the lower-right corner: a 200-wide window grabbed at
        // local x 195 has _drag.x 5, and a pointer later at 255 gives width 250.
        _drag = aster::Point(_width - get_mouseX(), _height - get_mouseY());
    }
}

void Window::onMouseUp(aster::Event&) {
    if (destroyed) return;
    _dragging = false;
    _resizing = false;
}

void Window::onMouseMove(aster::Event&) {
    if (destroyed) return;
    // The local pointer is clamped at 0, so a pointer above or left of the window gives neither a
    // negative size nor a hit.
    const double px = std::max(get_mouseX(), 0.0);
    const double py = std::max(get_mouseY(), 0.0);
    // A window taken out of the display list counts as hidden.
    const aster::DisplayObjectContainer* parent = get_parent();
    if (!parent || !parent->visible) {
        _overHeader = _overHandle = false;
        return;
    }
    if (_dragging) {
        _overHeader = true;
        // The new position is the pointer in the parent's coordinates less the grab offset;
        // reposition then keeps it bounded.
        reposition(parent->get_mouseX() - _drag->x, parent->get_mouseY() - _drag->y);
    } else if (_resizing) {
        _overHandle = true;
        // resize clamps the size but does not re-bound the position.
        resize(px - _drag->x, py - _drag->y);
    } else if (px <= _width && py <= _height) {
        // The header bitmap is scaled to the window's width, so the whole top 15 pixels count as
        // the title bar.
        _overHeader = px <= _header->get_width() && py <= _header->get_height();
        // A window that is not resizable never sets this flag, so it never resizes.
        if (_resizable) _overHandle = px >= _width - _handle->get_width() && py >= _height - _handle->get_height();
    } else {
        _overHeader = _overHandle = false;
    }
}

void Window::raise() {
    auto* parent = get_parent();
    auto self = weak_from_this().lock();
    if (parent && self) parent->addChild(self);
}

void Window::removeListeners() {
    // Only listeners still held are removed, and every id returns to 0, so a second call (the
    // destructor after destroy) does nothing.
    if (frameListener) removeEventListener(aster::Event::ENTER_FRAME, frameListener);
    if (downListener) removeEventListener(aster::MouseEvent::MOUSE_DOWN, downListener);
    if (const auto stage = listenedStage.lock()) {
        stage->removeEventListener(aster::MouseEvent::MOUSE_MOVE, moveListener);
        stage->removeEventListener(aster::MouseEvent::MOUSE_UP, upListener);
    }
    frameListener = downListener = moveListener = upListener = 0;
    listenedStage.reset();
}

}  // namespace nova
