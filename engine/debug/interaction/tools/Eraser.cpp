#include "engine/debug/interaction/tools/Eraser.hpp"

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxObject.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/NxState.hpp"
#include "engine/debug/interaction/Interaction.hpp"

namespace nova {

namespace {
constexpr int kShift = 16;

/// The object as a typed group of one of the member types the engine builds groups of.
template <class F>
bool withGroup(const std::shared_ptr<NxBasic>& object, F&& visit) {
    if (auto g = std::dynamic_pointer_cast<NxTypedGroup<NxBasic>>(object)) return visit(*g), true;
    if (auto g = std::dynamic_pointer_cast<NxTypedGroup<NxObject>>(object)) return visit(*g), true;
    if (auto g = std::dynamic_pointer_cast<NxTypedGroup<NxSprite>>(object)) return visit(*g), true;
    return false;
}

bool isGroup(const std::shared_ptr<NxBasic>& object) {
    return std::dynamic_pointer_cast<INxGroup>(object) != nullptr;
}
}  // namespace

Eraser& Eraser::init(Interaction* brain) {
    Tool::init(brain);
    _name = "Eraser";
    return *this;
}

void Eraser::activate() {
    doDeletion(_brain->keyPressed(kShift));
    _brain->setActiveTool(nullptr);
}

void Eraser::doDeletion(bool remove) {
    if (!_brain || !_brain->selectedItems) return;
    findAndDelete(_brain->selectedItems, remove);
    _brain->selectedItems->clear();
}

void Eraser::findAndDelete(const std::shared_ptr<NxTypedGroup<NxObject>>& items, bool remove) {
    if (!items || !items->members) return;
    // A kill may change the selection; walk a copy.
    const auto members = *items->members;
    for (const auto& member : members) {
        if (!member || isGroup(member)) continue;
        member->kill();
        if (remove && NxG::game && NxG::game->_state) removeFromMemory(member, NxG::game->_state);
    }
}

void Eraser::removeFromMemory(const std::shared_ptr<NxBasic>& item, const std::shared_ptr<NxBasic>& parentGroup) {
    withGroup(parentGroup, [&](auto& group) {
        if (!group.members) return;
        // Removal splices, so the list is walked from a copy and the item removed by identity.
        const auto members = *group.members;
        for (const auto& member : members) {
            if (!member) continue;
            if (isGroup(member)) {
                removeFromMemory(item, member);
            } else if (member == item) {
                group.remove(member, true);
            }
        }
    });
}

}  // namespace nova
