/*
 * Maps the stage's touch-point events onto NxTouch objects keyed by touch point ID. A begin finds
 * the listed touch for the ID, or takes one from the pool, and presses it; a move updates its
 * position and pressure; an end releases it. update then advances every listed touch once per step
 * and returns those whose input reads RELEASED to the pool, dropping them from the ID cache. list
 * holds the tracked touches in the order they were added, _touchesCache finds them by ID, and
 * _inactiveTouches is the pool.
 */
#include "engine/input/NxTouchManager.hpp"

#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/input/NxPointer.hpp"
#include "engine/input/NxTouch.hpp"
#include "platform/app/Lib.hpp"
#include "platform/app/Multitouch.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/TouchEvent.hpp"

namespace nova {

namespace {

// Casts the generic stage event to a touch event and hands it to the given member handler of the
// manager.
void forTouchEvent(aster::Event& event, void (NxTouchManager::*handler)(const aster::TouchEvent&),
                   NxTouchManager* manager) {
    (manager->*handler)(event.as<aster::TouchEvent>());
}

}  // namespace

NxTouchManager::NxTouchManager() {
    maxTouchPoints = aster::Multitouch::get_maxTouchPoints();
    aster::Multitouch::set_inputMode(aster::MultitouchInputMode::TOUCH_POINT);
    stageListeners.setTarget(aster::Lib::stage().shared_from_this());
    stageListeners.add(aster::TouchEvent::TOUCH_BEGIN, [this](aster::Event& e) {
        forTouchEvent(e, &NxTouchManager::handleTouchBegin, this);
    });
    stageListeners.add(aster::TouchEvent::TOUCH_END,
                       [this](aster::Event& e) { forTouchEvent(e, &NxTouchManager::handleTouchEnd, this); });
    stageListeners.add(aster::TouchEvent::TOUCH_MOVE,
                       [this](aster::Event& e) { forTouchEvent(e, &NxTouchManager::handleTouchMove, this); });
}

NxTouchManager::~NxTouchManager() {
    detach();
}

void NxTouchManager::handleTouchBegin(const aster::TouchEvent& event) {
    const int32_t stageX = NxPointer::toInt(event.stageX);
    const int32_t stageY = NxPointer::toInt(event.stageY);
    // A begin for an ID that is still listed reuses that touch instead of listing a second one.
    auto touch = cached(event.touchPointID);
    if (touch) {
        touch->setXY(stageX, stageY);
        touch->pressure = event.pressure;
    } else {
        touch = recycle(stageX, stageY, event.touchPointID, event.pressure);
    }
    // The press comes after the touch is placed, so its first just-pressed step sees the new
    // position.
    touch->input->press();
}

void NxTouchManager::handleTouchMove(const aster::TouchEvent& event) {
    if (auto touch = cached(event.touchPointID)) {
        touch->setXY(NxPointer::toInt(event.stageX), NxPointer::toInt(event.stageY));
        touch->pressure = event.pressure;
    }
}

void NxTouchManager::handleTouchEnd(const aster::TouchEvent& event) {
    if (auto touch = cached(event.touchPointID)) touch->input->release();
}

std::shared_ptr<NxTouch> NxTouchManager::recycle(int32_t x, int32_t y, int32_t touchPointID,
                                                 double pressure) {
    // The touch is taken from the back, so the most recently pooled touch is reused first.
    if (!_inactiveTouches.empty()) {
        auto touch = _inactiveTouches.back();
        _inactiveTouches.pop_back();
        touch->recycle(x, y, touchPointID, pressure);
        return add(touch);
    }
    return add(std::make_shared<NxTouch>(x, y, touchPointID, pressure));
}

std::shared_ptr<NxTouch> NxTouchManager::add(const std::shared_ptr<NxTouch>& touch) {
    // Every pass reads a listed touch's input, so a touch without one must never get in.
    if (!touch) throw NxError("NxTouchManager.add: the touch is null");
    if (!touch->input) throw NxError("NxTouchManager.add: the touch has been destroyed");
    list.push_back(touch);
    _touchesCache[touch->input->ID] = touch;
    return touch;
}

std::shared_ptr<NxTouch> NxTouchManager::getFirst() const {
    return list.empty() ? nullptr : list.front();
}

std::shared_ptr<NxTouchManager::TouchList> NxTouchManager::justStarted(
    std::shared_ptr<TouchList> array) const {
    if (array)
        array->clear();
    else
        array = std::make_shared<TouchList>();
    for (const auto& touch : list) {
        if (touch->input->current == NxInputState::JUST_PRESSED) array->push_back(touch);
    }
    return array;
}

void NxTouchManager::update() {
    // The list is walked backward so that erasing index i leaves the indices still to visit
    // unchanged.
    for (std::size_t i = list.size(); i-- > 0;) {
        auto touch = list[i];
        // A released touch is not updated again: in this pass it is reset, unmapped and pooled.
        if (touch->input->current == NxInputState::RELEASED) {
            touch->input->reset();
            // The cache entry is removed only if it still holds this touch, since add may have
            // replaced it with another touch for the same ID.
            if (auto it = _touchesCache.find(touch->input->ID);
                it != _touchesCache.end() && it->second == touch) {
                _touchesCache.erase(it);
            }
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            _inactiveTouches.push_back(touch);
        } else {
            touch->update();
        }
    }
}

// The touches keep their objects but lose their cache entries. A later begin for any ID therefore
// goes through recycle, and moves or ends for those IDs are ignored.
void NxTouchManager::reset() {
    _touchesCache.clear();
    for (const auto& touch : list) {
        touch->input->reset();
        _inactiveTouches.push_back(touch);
    }
    list.clear();
}

void NxTouchManager::onFocusLost() {
    reset();
}

void NxTouchManager::destroy() {
    // A destroyed manager must not hear the stage again: its tables are gone.
    detach();
    // Each destroyed touch loses its input, and add rejects such a touch; both lists are emptied
    // as well.
    for (const auto& touch : list) touch->destroy();
    list.clear();
    for (const auto& touch : _inactiveTouches) touch->destroy();
    _inactiveTouches.clear();
    _touchesCache.clear();
}

// Returns null for an ID with no cache entry and never inserts one.
std::shared_ptr<NxTouch> NxTouchManager::cached(int32_t touchPointID) const {
    auto it = _touchesCache.find(touchPointID);
    return it == _touchesCache.end() ? nullptr : it->second;
}

void NxTouchManager::detach() {
    stageListeners.clear();
}

}  // namespace nova
