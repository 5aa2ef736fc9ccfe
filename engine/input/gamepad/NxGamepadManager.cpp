/*
 * Keeps one gamepad per platform input device. The constructor subscribes to the platform's added
 * and removed events and adopts the devices already listed. addGamepad picks an id and binds the
 * device, and removeGamepad drops each gamepad bound to a leaving device. _gamepads is indexed by
 * id and _activeGamepads holds the same gamepads in reusable slots; both leave empty entries
 * rather than shrinking. destroy tears everything down without signals and unsubscribes, and the
 * destructor runs it only while still listening.
 */
#include "engine/input/gamepad/NxGamepadManager.hpp"

#include <algorithm>
#include <cctype>

#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/input/gamepad/NxGamepad.hpp"

namespace nova {

namespace {
// Plain substring test; getModelFromDeviceName lower-cases its text first, so every part it passes
// is lower case.
bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}
}  // namespace

NxGamepadManager::NxGamepadManager() {
    // The lambdas capture this, so the listeners must be removed before the manager goes; detach
    // does that, reached from destroy or the destructor.
    addedListener = _gameInput->addEventListener(
        aster::GameInputEvent::DEVICE_ADDED,
        [this](aster::Event& event) { onDeviceAdded(event.as<aster::GameInputEvent>()); });
    removedListener = _gameInput->addEventListener(
        aster::GameInputEvent::DEVICE_REMOVED,
        [this](aster::Event& event) { onDeviceRemoved(event.as<aster::GameInputEvent>()); });
    // Set before adopting devices so the destructor knows there are listeners to remove.
    listening = true;
    const int32_t count = aster::GameInput::get_numDevices();
    // Devices already connected raise no added event, so they are adopted here in list order.
    for (int32_t i = 0; i < count; ++i) addGamepad(aster::GameInput::getDeviceAt(i));
}

NxGamepadManager::~NxGamepadManager() {
    if (listening) destroy();
}

void NxGamepadManager::onDeviceAdded(const aster::GameInputEvent& event) {
    addGamepad(event.device);
}

void NxGamepadManager::onDeviceRemoved(const aster::GameInputEvent& event) {
    removeGamepad(event.device);
}

void NxGamepadManager::addGamepad(const std::shared_ptr<aster::GameInputDevice>& device) {
    if (!device) return;
    // Enabled before the list check, so an unlisted device is still enabled.
    device->enabled = true;
    const int32_t index = findGamepadIndex(device);
    // A device absent from the platform's list gets no gamepad and no signal.
    if (index < 0) return;
    const NxGamepadModel model = getModelFromDeviceName(device->name);
    // createByID returns an existing gamepad at that id unchanged; only a fresh id gets a gamepad
    // made with this model.
    auto gamepad = createByID(idForDevice(device, index), model);
    // A gamepad made earlier for no device reads this one from now on, as this model.
    if (gamepad->_device != device && gamepad->model != model) gamepad->set_model(model);
    // Bound after any model change and before the signal, so listeners see the gamepad already
    // reading this device.
    gamepad->_device = device;
    // Dispatched on every add, a repeated add of a bound device included.
    deviceConnected->dispatch(gamepad);
}

int32_t NxGamepadManager::idForDevice(const std::shared_ptr<aster::GameInputDevice>& device,
                                      int32_t index) const {
    const auto ids = static_cast<int32_t>(_gamepads.size());
    // First choice is the id of a gamepad already bound to this device, so a repeated add keeps
    // its id.
    for (int32_t id = 0; id < ids; ++id) {
        const auto& gamepad = _gamepads[static_cast<std::size_t>(id)];
        if (gamepad && gamepad->_device == device) return id;
    }
    // An index past the list is free; createByID grows the list to reach it, e.g. index 3 with two
    // entries leaves entry 2 empty.
    if (index >= ids) return index;
    const auto& atIndex = _gamepads[static_cast<std::size_t>(index)];
    // The index is also taken when its entry is empty or its gamepad has no device.
    if (!atIndex || !atIndex->_device) return index;
    // The device at that index connected earlier and still holds its gamepad.
    for (int32_t id = 0; id < ids; ++id) {
        // Else the first empty entry: with A at 0 and B at 1, A leaves, B moves to index 0, and a
        // new device at index 1 gets id 0.
        if (!_gamepads[static_cast<std::size_t>(id)]) return id;
    }
    // No empty entry left, so the next id past the end.
    return ids;
}

int32_t NxGamepadManager::findGamepadIndex(const std::shared_ptr<aster::GameInputDevice>& device) {
    if (!device) return -1;
    // Linear search of the platform's list by pointer identity.
    const int32_t count = aster::GameInput::get_numDevices();
    for (int32_t i = 0; i < count; ++i) {
        if (aster::GameInput::getDeviceAt(i) == device) return i;
    }
    return -1;
}

NxGamepadModel NxGamepadManager::getModelFromDeviceName(const std::optional<std::string>& name) {
    using enum NxGamepadModel;
    // A device without a name is UNKNOWN, which createForModel turns into the XInput mapping.
    if (!name) return UNKNOWN;
    std::string text;
    text.reserve(name->size());
    for (const char c : *name) {
        // Dropping '-' and '_' lets a name such as "Joy-Con (L)" match "joycon (l)".
        if (c == '-' || c == '_') continue;
        // Cast through unsigned char because tolower on a negative char value is undefined.
        text.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // Tests run in this order and the first match wins, so a name holding both "ouya" and "ps4"
    // gives OUYA.
    if (contains(text, "ouya")) return OUYA;
    if (contains(text, "wireless controller") || contains(text, "ps4")) return PS4;
    if (contains(text, "logitech")) return LOGITECH;
    // "xbox" needs "360" too; an xbox name without it falls through to the later tests.
    if ((contains(text, "xbox") && contains(text, "360")) || contains(text, "xinput")) return XINPUT;
    if (contains(text, "nintendo rvlcnt01tr") || contains(text, "nintendo rvlcnt01")) return WII_REMOTE;
    if (contains(text, "mayflash wiimote pc adapter")) return MAYFLASH_WII_REMOTE;
    // A combined "joycon l+r" counts as a pro controller and is tested before the single joycon
    // names.
    if (contains(text, "pro controller") || contains(text, "joycon l+r")) return SWITCH_PRO;
    if (contains(text, "joycon (l)")) return SWITCH_JOYCON_LEFT;
    if (contains(text, "joycon (r)")) return SWITCH_JOYCON_RIGHT;
    if (contains(text, "mfi")) return MFI;
    return UNKNOWN;
}

std::shared_ptr<NxGamepad> NxGamepadManager::createByID(int32_t id, NxGamepadModel model) {
    // addGamepad never passes a negative id, since the index it starts from is zero or more.
    if (id < 0) return nullptr;
    const auto index = static_cast<std::size_t>(id);
    std::shared_ptr<NxGamepad> gamepad = index < _gamepads.size() ? _gamepads[index] : nullptr;
    if (!gamepad) {
        gamepad = std::make_shared<NxGamepad>(id, this, model);
        // Growing leaves empty entries for any skipped ids.
        if (index >= _gamepads.size()) _gamepads.resize(index + 1);
        _gamepads[index] = gamepad;
        // A slot freed by removeByID is reused before the list grows, so slots stay packed while
        // ids may have gaps.
        const auto slot = std::find(_activeGamepads.begin(), _activeGamepads.end(), nullptr);
        if (slot != _activeGamepads.end()) {
            *slot = gamepad;
        } else {
            _activeGamepads.push_back(gamepad);
        }
    }
    // Set even when the gamepad already existed.
    lastActive = gamepad;
    if (!firstActive) firstActive = gamepad;
    return gamepad;
}

void NxGamepadManager::removeGamepad(const std::shared_ptr<aster::GameInputDevice>& device) {
    if (!device) return;
    const std::size_t count = _gamepads.size();
    // A disconnection listener may destroy the manager, which empties the list.
    for (std::size_t id = 0; id < count && id < _gamepads.size(); ++id) {
        // No break: every gamepad bound to the device is removed.
        if (_gamepads[id] && _gamepads[id]->_device == device) removeByID(static_cast<int32_t>(id));
    }
}

void NxGamepadManager::removeByID(int32_t id) {
    if (id < 0 || static_cast<std::size_t>(id) >= _gamepads.size()) return;
    auto gamepad = _gamepads[static_cast<std::size_t>(id)];
    if (!gamepad) return;
    // Emptied before the signal, so during it the id already reads as free.
    _gamepads[static_cast<std::size_t>(id)] = nullptr;
    const auto slot = std::find(_activeGamepads.begin(), _activeGamepads.end(), gamepad);
    // Only a gamepad found in a slot is announced; it is destroyed either way.
    if (slot != _activeGamepads.end()) {
        *slot = nullptr;
        deviceDisconnected->dispatch(gamepad);
    }
    NxDestroyUtil::destroy(gamepad);
    // Cleared so neither reference keeps pointing at the destroyed gamepad.
    if (lastActive == gamepad) lastActive = nullptr;
    if (firstActive == gamepad) firstActive = nullptr;
}

void NxGamepadManager::update() {
    // Size is re-read on each pass; empty entries for removed ids are skipped.
    for (std::size_t id = 0; id < _gamepads.size(); ++id) {
        if (const auto gamepad = _gamepads[id]) gamepad->update();
    }
}

void NxGamepadManager::reset() {
    for (std::size_t id = 0; id < _gamepads.size(); ++id) {
        if (const auto gamepad = _gamepads[id]) gamepad->reset();
    }
}

void NxGamepadManager::onFocusLost() {
    // Losing focus runs reset on every gamepad; onFocus does nothing.
    reset();
}

void NxGamepadManager::destroy() {
    // No disconnection signal is sent for these gamepads.
    NxDestroyUtil::destroyArray(_gamepads);
    firstActive = nullptr;
    lastActive = nullptr;
    detach();
}

void NxGamepadManager::detach() {
    // Makes a second call harmless, such as destroy followed by the destructor.
    if (!listening) return;
    listening = false;
    _gameInput->removeEventListener(aster::GameInputEvent::DEVICE_ADDED, addedListener);
    _gameInput->removeEventListener(aster::GameInputEvent::DEVICE_REMOVED, removedListener);
}

}  // namespace nova
