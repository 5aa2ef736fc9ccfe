#pragma once

#include <functional>
#include <memory>
#include <string>

namespace nova {
class NxSaveObject;
class NxState;
}  // namespace nova

namespace game {

/// One track of the menu: what its disk shows and what the track panel needs. The menu makes
/// one per disk and shares it with the disk, which fills `save`, and the panel.
struct TrackRecord {
    /// Makes the track's stage.
    std::function<std::shared_ptr<nova::NxState>()> state;
    std::string artist;
    std::string title;
    /// The asset library holding the track's music.
    std::string library;
    /// The board id: the key of the track's saved progress and of its board on the score service.
    std::string score;
    /// The board's progress record { "best", "perfect", "complete" }, or none; set by the disk.
    std::shared_ptr<nova::NxSaveObject> save;
};

}  // namespace game
