/*
 * Implements the button template: each `update` polls the mouse buttons and touches on every
 * camera, where `checkInput` and `updateStatus` choose among the down, over and up handlers, and
 * `updateButton` fires out once nothing overlaps. The handlers set `status`, which drives the
 * label's alpha at once and the status animation on the next visible update, and they press or
 * release the button's own `input`. A stage release listener can end a press between updates. Only
 * the three label types instantiated at the end exist.
 */
#include "engine/ui/NxTypedButton.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/input/NxMouseButton.hpp"
#include "engine/input/NxPointer.hpp"
#include "engine/input/NxTouch.hpp"
#include "engine/input/NxTouchManager.hpp"
#include "platform/app/Lib.hpp"

namespace nova {

template <class T>
NxTypedButton<T>::NxTypedButton()
    : labelOffsets{NxPoint::get(0, 0), NxPoint::get(0, 0), NxPoint::get(0, 1)},
      labelAlphas{0.8, 1.0, 0.5},
      statusAnimations{"normal", "highlight", "pressed"},
      mouseButtons{NxMouseButton::kLeft},
      maxInputMovement(std::numeric_limits<double>::infinity()) {}

template <class T>
std::shared_ptr<NxTypedButton<T>> NxTypedButton<T>::create(double X, double Y, std::function<void()> OnClick) {
    // `new` is used because the constructor is protected and out of `make_shared`'s reach.
    std::shared_ptr<NxTypedButton> button(new NxTypedButton());
    button->initTypedButton(X, Y, std::move(OnClick));
    return button;
}

template <class T>
void NxTypedButton<T>::initTypedButton(double X, double Y, std::function<void()> OnClick) {
    // The graphic is loaded through a virtual call here, after construction, so a subclass's
    // `loadDefaultGraphic` is the one that runs.
    initSprite(X, Y, std::nullopt);
    loadDefaultGraphic();
    onUp = std::make_shared<NxButtonEvent>(std::move(OnClick));
    onDown = std::make_shared<NxButtonEvent>();
    onOver = std::make_shared<NxButtonEvent>();
    onOut = std::make_shared<NxButtonEvent>();
    set_status(NORMAL);
    // A zero scroll factor keeps the button fixed on screen when cameras scroll.
    scrollFactor->set(0, 0);
    if (aster::Lib::hasBackend()) {
        // Weak: a button dropped without `destroy` must not be reached by a later release.
        std::weak_ptr<NxBasic> self = weak_from_this();
        stageRelease.listen([self](aster::Event& event) {
            if (auto owner = self.lock()) static_cast<NxTypedButton*>(owner.get())->onUpEventListener(event);
        });
    }
    // Zero is passed as the input's starting value; the handlers then press and release it.
    input = std::make_shared<NxInput>(0);
}

template <class T>
NxTypedButton<T>::~NxTypedButton() = default;

// --- label and look ---

template <class T>
std::shared_ptr<T> NxTypedButton<T>::set_label(const std::shared_ptr<T>& Value) {
    const auto incoming = Value;
    // Sharing one scroll-factor point makes the label follow the button's scrolling; its own point
    // goes back to the pool first.
    if (incoming && incoming->scrollFactor != scrollFactor) {
        NxDestroyUtil::put(incoming->scrollFactor);
        incoming->scrollFactor = scrollFactor;
    }
    label = incoming;
    _spriteLabel = std::dynamic_pointer_cast<NxSprite>(incoming);
    updateLabelPosition();
    return incoming;
}

template <class T>
int32_t NxTypedButton<T>::set_status(int32_t Value) {
    status = Value;
    updateLabelAlpha();
    return status;
}

template <class T>
bool NxTypedButton<T>::statusIndexes(std::size_t size) const {
    return status >= 0 && static_cast<std::size_t>(status) < size;
}

template <class T>
void NxTypedButton<T>::updateLabelPosition() {
    // A status outside the per-status arrays, a missing offset or a label that is not a sprite
    // leaves the label where it is.
    if (!_spriteLabel || !statusIndexes(labelOffsets.size())) return;
    const auto& labelOffset = labelOffsets[static_cast<std::size_t>(status)];
    if (!labelOffset) return;
    double bx = x;
    double by = y;
    // Flooring the button's position before adding the offset keeps the label on whole pixels
    // along with the button.
    if (pixelPerfectPosition) {
        bx = std::floor(bx);
        by = std::floor(by);
    }
    _spriteLabel->set_x(bx + labelOffset->x);
    _spriteLabel->set_y(by + labelOffset->y);
}

template <class T>
void NxTypedButton<T>::updateLabelAlpha() {
    if (!_spriteLabel || !statusIndexes(labelAlphas.size())) return;
    _spriteLabel->set_alpha(alpha * labelAlphas[static_cast<std::size_t>(status)]);
}

template <class T>
void NxTypedButton<T>::setupAnimation(const std::string& AnimationName, int32_t FrameIndex) {
    // With the three-frame default graphic the last index is 2, so every status gets its own
    // frame; with one frame all three statuses show frame 0.
    const double last = static_cast<double>(numFrames) - 1;
    const auto index = static_cast<int32_t>(std::min(static_cast<double>(FrameIndex), last));
    animation->add(AnimationName, {index});
}

// --- overrides ---

template <class T>
void NxTypedButton<T>::destroy() {
    // The label is destroyed and then passed back through `set_label` so that the label fields are
    // refreshed.
    set_label(NxDestroyUtil::destroy(label));
    _spriteLabel = nullptr;
    onUp = NxDestroyUtil::destroy(onUp);
    onDown = NxDestroyUtil::destroy(onDown);
    onOver = NxDestroyUtil::destroy(onOver);
    onOut = NxDestroyUtil::destroy(onOut);
    NxDestroyUtil::putArray(labelOffsets);
    labelOffsets.clear();
    labelAlphas.clear();
    currentInput = nullptr;
    input = nullptr;
    stageRelease.clear();
    NxSprite::destroy();
}

template <class T>
void NxTypedButton<T>::update(double elapsed) {
    NxSprite::update(elapsed);
    // A hidden button neither polls nor changes its animation, while its own input is still
    // stepped below.
    if (visible) {
        updateButton();
        // `lastStatus` starts at -1, so the first visible update always starts the status
        // animation.
        if (status != lastStatus) {
            updateStatusAnimation();
            lastStatus = status;
        }
    }
    if (input) input->update();
}

template <class T>
void NxTypedButton<T>::draw() {
    NxSprite::draw();
    if (_spriteLabel && _spriteLabel->visible) {
        // The label takes the button's cameras on each draw, so it is drawn wherever the button
        // is.
        _spriteLabel->set_cameras(get_cameras());
        _spriteLabel->draw();
    }
}

template <class T>
double NxTypedButton<T>::set_x(double Value) {
    NxSprite::set_x(Value);
    updateLabelPosition();
    return x;
}

template <class T>
double NxTypedButton<T>::set_y(double Value) {
    NxSprite::set_y(Value);
    updateLabelPosition();
    return y;
}

template <class T>
void NxTypedButton<T>::graphicLoaded() {
    NxSprite::graphicLoaded();
    setupAnimation("normal", NORMAL);
    setupAnimation("highlight", HIGHLIGHT);
    setupAnimation("pressed", PRESSED);
}

template <class T>
double NxTypedButton<T>::set_alpha(double Value) {
    NxSprite::set_alpha(Value);
    updateLabelAlpha();
    return alpha;
}

// --- added virtual operations ---

template <class T>
void NxTypedButton<T>::loadDefaultGraphic() {
    loadGraphic(std::string(kDefaultGraphic), true, 80, 20);
}

template <class T>
void NxTypedButton<T>::updateStatusAnimation() {
    if (!statusIndexes(statusAnimations.size())) return;
    animation->play(statusAnimations[static_cast<std::size_t>(status)]);
}

template <class T>
void NxTypedButton<T>::updateButton() {
    // Touches are checked only when no mouse button overlaps the button.
    bool overlapFound = checkMouseOverlap();
    if (!overlapFound) overlapFound = checkTouchOverlap();
    // A click needs the very input that pressed the button to be released while still over it.
    if (currentInput && currentInput->get_justReleased() && overlapFound) onUpHandler();
    // Leaving the button from a highlight or pressed status returns it to normal and fires out.
    if (status != NORMAL && !overlapFound) onOutHandler();
}

template <class T>
void NxTypedButton<T>::onUpHandler() {
    // After a click the pointer is still over the button, so it shows highlight rather than
    // normal.
    set_status(HIGHLIGHT);
    if (input) input->release();
    // Clearing the pressing input means the same release cannot click twice.
    currentInput = nullptr;
    // Held: the callback may destroy the button, which empties the field.
    if (const auto event = onUp) event->fire();
}

template <class T>
void NxTypedButton<T>::onDownHandler() {
    set_status(PRESSED);
    if (input) input->press();
    // Held like `onUp` in `onUpHandler`, so a callback that destroys the button cannot empty the
    // field while it runs.
    if (const auto event = onDown) event->fire();
}

template <class T>
void NxTypedButton<T>::onOverHandler() {
    // With the mouse disabled, hovering shows normal and fires no over event.
    if (NxG::mouse && !NxG::mouse->enabled) {
        set_status(NORMAL);
        return;
    }
    set_status(HIGHLIGHT);
    if (const auto event = onOver) event->fire();
}

template <class T>
void NxTypedButton<T>::onOutHandler() {
    set_status(NORMAL);
    if (input) input->release();
    if (const auto event = onOut) event->fire();
}

// --- polling ---

template <class T>
bool NxTypedButton<T>::checkMouseOverlap() {
    if (!NxG::mouse) return false;
    bool overlap = false;
    const auto cameraList = get_cameras();
    if (!cameraList) return false;
    // Copies: a handler may change the lists while they are walked.
    const auto cameras = *cameraList;
    const auto ids = mouseButtons;
    // Every camera is checked with every button without stopping early, so each overlap runs the
    // status rule.
    for (const auto& camera : cameras) {
        for (const int32_t id : ids) {
            const auto button = NxMouseButton::getByID(id);
            if (!button) continue;
            if (checkInput(*NxG::mouse, button, button->justPressedPosition, camera)) overlap = true;
        }
    }
    return overlap;
}

template <class T>
bool NxTypedButton<T>::checkTouchOverlap() {
    if (!NxG::touches) return false;
    bool overlap = false;
    const auto cameraList = get_cameras();
    if (!cameraList) return false;
    const auto cameras = *cameraList;
    for (const auto& camera : cameras) {
        // Copied for each camera, so a handler that changes the touch list does not disturb the
        // walk.
        const auto touches = NxG::touches->list;
        for (const auto& touch : touches) {
            if (!touch) continue;
            if (checkInput(*touch, touch, touch->justPressedPosition, camera)) overlap = true;
        }
    }
    return overlap;
}

template <class T>
bool NxTypedButton<T>::checkInput(const NxPointer& pointer, const std::shared_ptr<INxInput>& pointerInput,
                                  const std::shared_ptr<NxPoint>& justPressedPosition,
                                  const std::shared_ptr<NxCamera>& camera) {
    if (!camera) return false;
    // The default infinite limit skips this check; otherwise a pressing pointer that strays
    // further than the limit from where it went down loses the press and counts as not
    // overlapping.
    if (maxInputMovement != std::numeric_limits<double>::infinity() && justPressedPosition) {
        const double moved = justPressedPosition->distanceTo(pointer.getScreenPosition(nullptr, NxPoint::weak()));
        if (moved > maxInputMovement && pointerInput == currentInput) {
            currentInput = nullptr;
            return false;
        }
    }
    // The pointer's world position on this camera is written into the reusable `_point` before the
    // hit test.
    pointer.getWorldPosition(camera, _point);
    if (overlapsPoint(_point, true, camera)) {
        updateStatus(pointerInput);
        return true;
    }
    return false;
}

template <class T>
void NxTypedButton<T>::updateStatus(const std::shared_ptr<INxInput>& pointerInput) {
    // A new press always takes over the button; a held pointer on a normal button presses it only
    // when swiping is allowed, and otherwise it is just hovering.
    if (pointerInput->get_justPressed()) {
        currentInput = pointerInput;
        onDownHandler();
    } else if (status == NORMAL) {
        if (allowSwiping && pointerInput->get_pressed()) {
            // A press gained by swiping sets no `currentInput`, so `updateButton` never sees its
            // release; only the stage listener can turn it into a click.
            onDownHandler();
        } else {
            onOverHandler();
        }
    }
}

template <class T>
void NxTypedButton<T>::onUpEventListener(aster::Event&) {
    // Only a pressed button reacts, so a stage release elsewhere after a polled click does
    // nothing.
    if (visible && exists && active && status == PRESSED) onUpHandler();
}

// --- input interface ---

template <class T>
bool NxTypedButton<T>::get_justReleased() const {
    // Without an input every query reports false.
    return input && input->get_justReleased();
}

template <class T>
bool NxTypedButton<T>::get_pressed() const {
    return input && input->get_pressed();
}

template <class T>
bool NxTypedButton<T>::get_justPressed() const {
    return input && input->get_justPressed();
}

// The template is compiled only for these label types.
template class NxTypedButton<NxObject>;
template class NxTypedButton<NxSprite>;
template class NxTypedButton<NxText>;

}  // namespace nova
