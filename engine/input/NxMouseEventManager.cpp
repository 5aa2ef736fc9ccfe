#include "engine/input/NxMouseEventManager.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxObject.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/input/NxMouseButton.hpp"
#include "engine/input/NxMouseEvent.hpp"
#include "engine/input/NxPointer.hpp"
#include "engine/input/NxTouch.hpp"
#include "engine/input/NxTouchManager.hpp"

namespace nova {

namespace {

bool isLive(const std::shared_ptr<NxObject>& object) {
    return object && object->exists && object->visible;
}

bool isState(const std::shared_ptr<NxMouseButton>& button, NxInputState state) {
    return button && button->current == state;
}

int32_t currentTicks() {
    return NxG::game ? NxG::game->ticks : 0;
}

/// Calls `pick(record)` on each record of the list, in order, when the record's object is
/// live at that moment. The list is walked as it was when the walk began: a callback may
/// empty the registry or the manager's lists.
template <class Pick>
void forEachLive(const NxMouseEventList& list, Pick pick) {
    const NxMouseEventList snapshot = list;
    for (const auto& record : snapshot) {
        if (isLive(record->object)) pick(record);
    }
}

/// Runs the callback with its own copies, so that it may destroy its record while it runs.
void call(const NxMouseEventCallback& callback, const std::shared_ptr<NxObject>& object) {
    if (!callback) return;
    const NxMouseEventCallback keep = callback;
    const std::shared_ptr<NxObject> target = object;
    keep(target);
}

}  // namespace

NxMouseEventManager::NxMouseEventManager()
    : _point(NxPoint::get(0, 0)),
      stateSwitchListener(NxCallback<>::bind(this, &NxMouseEventManager::removeAll)) {
    if (NxG::signals) {
        NxG::signals->preStateSwitch->add(stateSwitchListener);
        stateSwitchSignal = NxG::signals->preStateSwitch;
    }
}

NxMouseEventManager::~NxMouseEventManager() {
    // A manager dropped without destroy must not stay behind as a listener of a signal that
    // outlives it. Its point is not put back: the pool may already be gone at exit.
    detach();
    // An object that keeps its own record would otherwise keep both alive.
    for (const auto& record : _list) record->destroy();
}

std::shared_ptr<NxMouseEvent> NxMouseEventManager::add(
    const std::shared_ptr<NxObject>& object, NxMouseEventCallback onMouseDown, NxMouseEventCallback onMouseUp,
    NxMouseEventCallback onMouseOver, NxMouseEventCallback onMouseOut, bool mouseChildren, bool mouseEnabled,
    bool pixelPerfect, std::optional<std::vector<int32_t>> mouseButtons) {
    if (!_point) throw NxError("Cannot register an object with a destroyed mouse event manager.");
    if (!object) throw NxError("Cannot register a null object for mouse events.");
    // A second record would never be found by `get`, yet it would still receive events.
    if (get(object)) throw NxError("The object is already registered for mouse events.");
    auto record = std::make_shared<NxMouseEvent>(object, std::move(onMouseDown), std::move(onMouseUp),
                                                 std::move(onMouseOver), std::move(onMouseOut), mouseChildren,
                                                 mouseEnabled, pixelPerfect, std::move(mouseButtons));
    // The latest registration is the topmost, as objects added later are drawn over earlier ones.
    _list.insert(_list.begin(), record);
    return record;
}

std::shared_ptr<NxMouseEvent> NxMouseEventManager::get(const std::shared_ptr<NxObject>& object) const {
    return get(object, _list);
}

std::shared_ptr<NxMouseEvent> NxMouseEventManager::get(const std::shared_ptr<NxObject>& object,
                                                       const NxMouseEventList& list) {
    if (!object) return nullptr;
    for (const auto& record : list) {
        if (record && record->object == object) return record;
    }
    return nullptr;
}

void NxMouseEventManager::removeAll() {
    // Taken out of the registry first: a record's destroy cannot reach back into it.
    NxMouseEventList records;
    records.swap(_list);
    for (const auto& record : records) NxDestroyUtil::destroy(record);
    _overList = {};
    _downList = {};
    _clickList = {};
}

void NxMouseEventManager::clearRegistry() {
    removeAll();
}

bool NxMouseEventManager::checkOverlap(const std::shared_ptr<NxMouseEvent>& record) {
    if (!record || !record->object || !_point) return false;
    const auto cameras = record->object->get_cameras();
    if (!cameras) return false;
    for (std::size_t i = 0; i < cameras->size(); ++i) {
        const auto camera = (*cameras)[i];
        if (!camera) continue;
        // The mouse counts even while it is disabled; touches count exactly like it.
        if (NxG::mouse && pointerHits(*NxG::mouse, *record, camera)) return true;
        if (NxG::touches) {
            for (const auto& touch : NxG::touches->list) {
                if (touch && pointerHits(*touch, *record, camera)) return true;
            }
        }
    }
    return false;
}

bool NxMouseEventManager::pointerHits(const NxPointer& pointer, const NxMouseEvent& record,
                                      const std::shared_ptr<NxCamera>& camera) {
    pointer.getPositionInCameraView(camera, _point);
    const bool inView = _point->x > camera->viewMarginX && _point->x < camera->width - camera->viewMarginX &&
                        _point->y > camera->viewMarginY && _point->y < camera->height - camera->viewMarginY;
    if (!inView) return false;
    pointer.getWorldPosition(camera, _point);
    if (record.pixelPerfect && record.sprite) return record.sprite->pixelsOverlapPoint(_point, 1, camera);
    return record.object->overlapsPoint(_point, true, camera);
}

void NxMouseEventManager::update(double) {
    NxMouseEventList current;
    for (std::size_t i = 0; i < _list.size(); ++i) {
        const auto record = _list[i];
        const auto& object = record->object;
        if (!object || !object->alive || !object->exists || !object->visible || !record->mouseEnabled)
            continue;
        if (!checkOverlap(record)) continue;
        current.push_back(record);
        if (!record->mouseChildren) break;
    }

    // Out and over run even while the mouse is disabled; the rest waits for it.
    {
        const NxMouseEventList previousOver = _overList;
        for (const auto& record : previousOver) {
            if (!record->onMouseOut) continue;
            const auto object = record->object;
            if (!isLive(object) || !get(object, current)) call(record->onMouseOut, object);
        }
    }
    forEachLive(current, [this](const std::shared_ptr<NxMouseEvent>& record) {
        if (record->onMouseOver && !get(record->object, _overList)) call(record->onMouseOver, record->object);
    });

    const auto mouse = NxG::mouse;
    if (!mouse || !mouse->enabled) return;

    if (mouse->x != mouse->_prevX || mouse->y != mouse->_prevY) {
        forEachLive(current, [](const std::shared_ptr<NxMouseEvent>& record) {
            call(record->onMouseMove, record->object);
        });
    }

    const auto edges = [&current](NxInputState state, NxMouseEventCallback NxMouseEvent::*which) {
        for (const auto& record : NxMouseEventList(current)) {
            // The buttons are copied: the callback may destroy the record and clear its list.
            const std::vector<int32_t> buttons = record->mouseButtons;
            for (const int32_t id : buttons) {
                if (!((*record).*which) || !isLive(record->object)) break;
                if (isState(NxMouseButton::getByID(id), state)) call((*record).*which, record->object);
            }
        }
    };

    edges(NxInputState::JUST_PRESSED, &NxMouseEvent::onMouseDown);

    const auto& left = mouse->_leftButton;
    if (isState(left, NxInputState::JUST_PRESSED)) {
        forEachLive(current, [this](const std::shared_ptr<NxMouseEvent>& record) {
            if (record->onMouseClick || record->onMouseDoubleClick) _downList.push_back(record);
        });
    }

    edges(NxInputState::JUST_RELEASED, &NxMouseEvent::onMouseUp);

    const int32_t ticks = currentTicks();
    // Widened: the difference of two 32-bit tick counts can leave the 32-bit range.
    if (!_clickList.empty() &&
        static_cast<int64_t>(ticks) - static_cast<int64_t>(mouseClickedTime) > maxDoubleClickDelay) {
        _clickList = {};
    }

    if (isState(left, NxInputState::JUST_RELEASED)) {
        mouseClickedTime = ticks;
        // A pending list is handed over and replaced; an empty one stays in place and is read
        // as the previous clicks too.
        NxMouseEventList handedOver;
        const bool pending = !_clickList.empty();
        if (pending) handedOver.swap(_clickList);
        const NxMouseEventList& previous = pending ? handedOver : _clickList;
        const NxMouseEventList downs = _downList;
        for (const auto& record : downs) {
            const auto object = record->object;
            if (!isLive(object) || !get(object, current)) continue;
            call(record->onMouseClick, object);
            if (!record->onMouseDoubleClick) continue;
            if (get(object, previous)) {
                call(record->onMouseDoubleClick, object);
            } else {
                _clickList.push_back(record);
            }
        }
    }

    if (!_downList.empty() && !isState(left, NxInputState::PRESSED) &&
        !isState(left, NxInputState::JUST_PRESSED)) {
        _downList = {};
    }

    if (mouse->wheel != 0) {
        forEachLive(current, [](const std::shared_ptr<NxMouseEvent>& record) {
            call(record->onMouseWheel, record->object);
        });
    }

    _overList = std::move(current);
}

void NxMouseEventManager::destroy() {
    clearRegistry();
    _point = NxDestroyUtil::put(_point);
    detach();
    NxBasic::destroy();
}

void NxMouseEventManager::detach() {
    if (const auto signal = stateSwitchSignal.lock()) signal->remove(stateSwitchListener);
    stateSwitchSignal.reset();
}

}  // namespace nova
