#pragma once

#include <memory>
#include <vector>

namespace nova {

class NxSound;

/// Sounds that share a volume factor. A sound is in at most one group, and its `group` names
/// exactly the group that lists it.
class NxSoundGroup : public std::enable_shared_from_this<NxSoundGroup> {
public:
    explicit NxSoundGroup(double volume = 1);

    /// False when already a member; otherwise the sound leaves its former group and ends last here.
    bool add(const std::shared_ptr<NxSound>& sound);
    /// False when not a member.
    bool remove(const std::shared_ptr<NxSound>& sound);
    /// Not clamped; every member's applied volume follows at once.
    double set_volume(double value);

    std::vector<std::shared_ptr<NxSound>> sounds;
    /// Written through `set_volume`.
    double volume = 1;
};

}  // namespace nova
