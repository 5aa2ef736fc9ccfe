#include "engine/motion/NxSoundGroup.hpp"

#include <algorithm>

#include "engine/motion/NxSound.hpp"

namespace nova {

NxSoundGroup::NxSoundGroup(double value) { set_volume(value); }

bool NxSoundGroup::add(const std::shared_ptr<NxSound>& sound) {
    if (!sound || std::find(sounds.begin(), sounds.end(), sound) != sounds.end()) return false;
    sounds.push_back(sound);
    // A group made outside a shared_ptr cannot be named by its members.
    sound->set_group(weak_from_this().lock());
    return true;
}

bool NxSoundGroup::remove(const std::shared_ptr<NxSound>& sound) {
    const auto found = std::find(sounds.begin(), sounds.end(), sound);
    if (!sound || found == sounds.end()) return false;
    // Held: the list may hold the last reference.
    const auto keep = sound;
    sound->set_group(nullptr);
    const auto again = std::find(sounds.begin(), sounds.end(), keep);
    if (again != sounds.end()) sounds.erase(again);
    return true;
}

double NxSoundGroup::set_volume(double value) {
    volume = value;
    // Through a copy: a member's update never changes the list, but a caller's may.
    const auto members = sounds;
    for (const auto& sound : members) sound->updateTransform();
    return value;
}

}  // namespace nova
