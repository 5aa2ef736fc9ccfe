#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/input/INxInputManager.hpp"
#include "engine/input/NxInput.hpp"
#include "engine/input/NxInputState.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "platform/events/KeyboardEvent.hpp"

namespace nova {

/// Turns the stage's key events into one input per key code and answers state queries about
/// single keys, arrays of keys and the pseudo-keys ANY (-2) and NONE (-1). `TKeyList` is the
/// type of its four query lists, made by the factory given to the constructor.
template <class TKeyList>
class NxKeyManager : public INxInputManager {
public:
    static constexpr int32_t ANY = -2;
    static constexpr int32_t NONE = -1;

    using KeyListFactory = std::function<std::shared_ptr<TKeyList>(NxInputState, NxKeyManager*)>;

    /// Listens on the active platform stage, which must exist (the platform throws otherwise).
    explicit NxKeyManager(const KeyListFactory& createKeyList) {
        auto& stage = aster::Lib::stage();
        listenedStage = stage.shared_from_this();
        keyDownListener = stage.addEventListener(aster::KeyboardEvent::KEY_DOWN, [this](aster::Event& event) {
            onKeyDown(event.as<aster::KeyboardEvent>());
        });
        keyUpListener = stage.addEventListener(aster::KeyboardEvent::KEY_UP, [this](aster::Event& event) {
            onKeyUp(event.as<aster::KeyboardEvent>());
        });
        pressed = createKeyList(NxInputState::PRESSED, this);
        released = createKeyList(NxInputState::RELEASED, this);
        justPressed = createKeyList(NxInputState::JUST_PRESSED, this);
        justReleased = createKeyList(NxInputState::JUST_RELEASED, this);
    }

    // The stage listeners hold this manager's address, so it cannot move or be copied, and it
    // leaves the stage when it goes.
    NxKeyManager(const NxKeyManager&) = delete;
    NxKeyManager& operator=(const NxKeyManager&) = delete;
    ~NxKeyManager() override { removeStageListeners(); }

    virtual void onKeyUp(aster::KeyboardEvent& event) {
        const int32_t code = resolveKeyCode(event);
        handlePreventDefaultKeys(code, event);
        if (!enabled) return;
        if (auto input = inputFor(code)) input->release();
    }

    virtual void onKeyDown(aster::KeyboardEvent& event) {
        const int32_t code = resolveKeyCode(event);
        handlePreventDefaultKeys(code, event);
        // Each press is a command key until a text field takes it as text.
        keysTakenAsText.erase(code);
        if (!enabled) return;
        if (auto input = inputFor(code)) input->press();
    }

    /// A focused text field took this press of the key as text: until the key's next press it
    /// is no command key (`checkCommandKeyArrayState`). The field hears the stage's "keyDown"
    /// after this manager, which makes every key it hears a command key again first.
    void takeAsText(const aster::KeyboardEvent& event) { keysTakenAsText.insert(resolveKeyCode(event)); }

    /// Whether a text field took the key's last press as text.
    [[nodiscard]] bool takenAsText(int32_t keyCode) const { return keysTakenAsText.contains(keyCode); }

    /// The key code an event stands for.
    [[nodiscard]] virtual int32_t resolveKeyCode(const aster::KeyboardEvent& event) const {
        return event.keyCode;
    }

    /// Stops a listed key's event from travelling further; runs even while disabled.
    void handlePreventDefaultKeys(int32_t keyCode, aster::Event& event) const {
        auto input = inputFor(keyCode);
        if (!input) return;
        const auto& listed = preventDefaultKeys;
        if (std::find(listed.begin(), listed.end(), input->ID) != listed.end()) {
            event.stopImmediatePropagation();
            event.stopPropagation();
        }
    }

    /// Whether the key is in `state`; ANY and NONE ask the list of that state. A code without a
    /// key is false.
    [[nodiscard]] bool checkStatus(int32_t keyCode, NxInputState state) const {
        if (keyCode == ANY || keyCode == NONE) {
            if (const TKeyList* list = listFor(state)) {
                return keyCode == ANY ? list->get_ANY() : list->get_NONE();
            }
        }
        if (!inputFor(keyCode)) return false;
        return checkStatusUnsafe(keyCode, state);
    }

    /// `checkStatus` for a real key, without the pseudo-keys. A code without a key is false.
    [[nodiscard]] bool checkStatusUnsafe(int32_t keyCode, NxInputState state) const {
        auto input = inputFor(keyCode);
        return input && input->hasState(state);
    }

    /// True at the first code of the array whose `checkStatus` is true; false for no array.
    [[nodiscard]] bool checkKeyArrayState(const std::vector<int32_t>* keyArray, NxInputState state) const {
        if (!keyArray) return false;
        return checkKeyArrayState(*keyArray, state);
    }

    [[nodiscard]] bool checkKeyArrayState(const std::vector<int32_t>& keyArray, NxInputState state) const {
        for (const int32_t code : keyArray) {
            if (checkStatus(code, state)) return true;
        }
        return false;
    }

    /// `checkKeyArrayState` for key commands (the volume keys): a key whose last press a text
    /// field took as text does not count, so typing a name does not also change the volume.
    [[nodiscard]] bool checkCommandKeyArrayState(const std::vector<int32_t>* keyArray, NxInputState state) const {
        if (!keyArray) return false;
        for (const int32_t code : *keyArray) {
            if (!takenAsText(code) && checkStatus(code, state)) return true;
        }
        return false;
    }

    void update() override {
        for (const auto& input : _keyListArray) {
            if (input) input->update();
        }
    }

    /// Releases every key, so a held key is seen going up rather than vanishing.
    void reset() override {
        for (const auto& input : _keyListArray) {
            if (input) input->releaseAtOnce();
        }
        keysTakenAsText.clear();
    }

    void onFocus() override {}

    void onFocusLost() override { reset(); }

    /// Drops the keys and stops listening to the stage, so a later key event finds nothing.
    void destroy() override {
        removeStageListeners();
        _keyListArray.clear();
        _keyListMap.clear();
    }

    /// When false, key events change no key (prevent-default handling still runs).
    bool enabled = true;
    /// Keys whose events are stopped from travelling further through the display list.
    std::vector<int32_t> preventDefaultKeys;
    std::shared_ptr<TKeyList> pressed;
    std::shared_ptr<TKeyList> justPressed;
    std::shared_ptr<TKeyList> released;
    std::shared_ptr<TKeyList> justReleased;
    /// Every key's input; `_keyListMap` holds the same inputs by code.
    std::vector<std::shared_ptr<NxInput>> _keyListArray;
    std::unordered_map<int32_t, std::shared_ptr<NxInput>> _keyListMap;

private:
    [[nodiscard]] NxInput* inputFor(int32_t keyCode) const {
        const auto found = _keyListMap.find(keyCode);
        return found == _keyListMap.end() ? nullptr : found->second.get();
    }

    [[nodiscard]] const TKeyList* listFor(NxInputState state) const {
        switch (state) {
            case NxInputState::JUST_RELEASED: return justReleased.get();
            case NxInputState::RELEASED: return released.get();
            case NxInputState::PRESSED: return pressed.get();
            case NxInputState::JUST_PRESSED: return justPressed.get();
        }
        return nullptr;
    }

    void removeStageListeners() {
        // The platform may already have dropped its stage, and its listeners with it.
        if (auto stage = listenedStage.lock()) {
            stage->removeEventListener(aster::KeyboardEvent::KEY_DOWN, keyDownListener);
            stage->removeEventListener(aster::KeyboardEvent::KEY_UP, keyUpListener);
        }
        listenedStage.reset();
    }

    std::weak_ptr<aster::DisplayObject> listenedStage;
    /// Codes of the keys whose last press a text field took as text.
    std::unordered_set<int32_t> keysTakenAsText;
    aster::ListenerId keyDownListener = 0;
    aster::ListenerId keyUpListener = 0;
};

}  // namespace nova
