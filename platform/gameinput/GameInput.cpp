/*
 * Holds the list of connected devices and the list of live GameInput objects in one registry for
 * the whole process. Objects join the registry in their constructor and leave it in their
 * destructor. addDevice and removeDevice change the device list first and then dispatch a new
 * event to each registered object.
 */
#include "platform/gameinput/GameInput.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Error.hpp"

namespace aster {

namespace {
struct Registry {
    std::vector<std::shared_ptr<GameInputDevice>> devices;
    std::vector<GameInput*> objects;
};

// Made on first use, so a GameInput object made during static initialisation finds it.
Registry& registry() {
    static Registry instance;
    return instance;
}

void tellEveryObject(const char* type, const std::shared_ptr<GameInputDevice>& device) {
    // A listener may make or destroy GameInput objects: run over a copy and skip the gone.
    const std::vector<GameInput*> objects = registry().objects;
    // Objects made during this loop are not in the copy and miss this event.
    for (GameInput* object : objects) {
        const auto& live = registry().objects;
        // Skips an object that a listener earlier in this loop destroyed.
        if (std::find(live.begin(), live.end(), object) == live.end()) continue;
        // A new event for each object, so one object's listeners cannot stop or prevent the event
        // for the next object.
        GameInputEvent event(type, device);
        object->dispatchEvent(event);
    }
}
}  // namespace

GameInput::GameInput() {
    registry().objects.push_back(this);
}

GameInput::~GameInput() {
    auto& objects = registry().objects;
    objects.erase(std::remove(objects.begin(), objects.end(), this), objects.end());
}

int GameInput::get_numDevices() {
    return static_cast<int>(registry().devices.size());
}

std::shared_ptr<GameInputDevice> GameInput::getDeviceAt(int index) {
    const auto& devices = registry().devices;
    // With two devices, index 2 or -1 returns nullptr.
    if (index < 0 || static_cast<std::size_t>(index) >= devices.size()) return nullptr;
    return devices[static_cast<std::size_t>(index)];
}

void GameInput::addDevice(const std::shared_ptr<GameInputDevice>& device) {
    if (!device) throw Error("GameInput.addDevice: no device");
    auto& devices = registry().devices;
    if (std::find(devices.begin(), devices.end(), device) != devices.end()) {
        throw Error("GameInput.addDevice: the device is already connected");
    }
    devices.push_back(device);
    tellEveryObject(GameInputEvent::DEVICE_ADDED, device);
}

bool GameInput::removeDevice(const std::shared_ptr<GameInputDevice>& device) {
    auto& devices = registry().devices;
    const auto found = std::find(devices.begin(), devices.end(), device);
    // addDevice never lets a null device into the list, so a null device always ends here with
    // false.
    if (!device || found == devices.end()) return false;
    devices.erase(found);
    tellEveryObject(GameInputEvent::DEVICE_REMOVED, device);
    return true;
}

}  // namespace aster
