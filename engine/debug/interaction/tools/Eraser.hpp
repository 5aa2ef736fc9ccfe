#pragma once

#include <memory>

#include "engine/core/NxObject.hpp"
#include "engine/core/NxTypedGroup.hpp"
#include "engine/debug/interaction/tools/Tool.hpp"

namespace nova {


/// Kills the selected objects when activated (with Shift down, also takes them out of every group
/// of the running state), empties the selection and switches itself off. No button, no cursor.
class Eraser : public Tool {
public:
    Eraser& init(Interaction* brain) override;
    void activate() override;

    /// Deletes the window's selection, then empties it without ending its members.
    void doDeletion(bool remove);
    /// Kills every member that is not a group; with `remove`, also takes it out of the state.
    void findAndDelete(const std::shared_ptr<NxTypedGroup<NxObject>>& items, bool remove = false);
    /// Splices `item` out of `parentGroup` and of every group inside it, depth first.
    void removeFromMemory(const std::shared_ptr<NxBasic>& item, const std::shared_ptr<NxBasic>& parentGroup);
};

}  // namespace nova
