#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/INxGroup.hpp"
#include "engine/core/NxBasic.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/foundation/NxArrayUtil.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxSignal.hpp"
#include "engine/foundation/PointerSet.hpp"

namespace nova {

/// An ordered list of members that owns them: update, draw, kill, revive and destroy pass down
/// to the members, and recycling hands dead members out again. A slot may be empty; `length`
/// counts the slots, empty ones included. `maxSize` 0 means unbounded.
template <class T>
class NxTypedGroup : public NxBasic, public INxGroup {
    static_assert(std::is_base_of_v<NxBasic, T>, "group members are basic objects");

public:
    using Members = std::vector<std::shared_ptr<T>>;
    /// Makes a new member; stands for a member class passed as a value.
    using Factory = std::function<std::shared_ptr<T>()>;
    using MemberFunction = std::function<void(const std::shared_ptr<T>&)>;
    using MemberSignal = NxSignal1<std::shared_ptr<T>>;

    explicit NxTypedGroup(int32_t maxSize = 0);

    /// Index of the first empty slot, or -1.
    [[nodiscard]] int32_t getFirstNull() const;
    /// The first member that does not exist and, when `C` is given, is a `C` (with `force`,
    /// exactly a `C`). With `force` and no class nothing qualifies.
    template <class C = void>
    [[nodiscard]] std::shared_ptr<T> getFirstAvailable(bool force = false) const;
    /// The object as a group, whatever its member type; none when it is not tagged as a group.
    [[nodiscard]] static std::shared_ptr<INxGroup> resolveGroup(const std::shared_ptr<NxBasic>& object) {
        return INxGroup::resolve(object);
    }

    /// Fills the first empty slot, or appends unless the group is full. A member already in the
    /// group, or one refused by a full group, is returned unchanged and not announced.
    std::shared_ptr<T> add(const std::shared_ptr<T>& member);
    /// `add` keeping the caller's member type.
    template <class M>
        requires(std::is_base_of_v<T, M> && !std::is_same_v<T, M>)
    std::shared_ptr<M> add(const std::shared_ptr<M>& member) {
        add(std::shared_ptr<T>(member));
        return member;
    }
    /// Empties the member's slot, or with `splice` takes the slot out. The member is neither
    /// killed nor destroyed. None when the member is not in the group.
    std::shared_ptr<T> remove(const std::shared_ptr<T>& member, bool splice = false);
    /// A dead member of class `C` revived, else a new one from `factory` (preferred) or `C`. A
    /// full bounded group hands out its members in turn, alive or not.
    template <class C = void>
    std::shared_ptr<T> recycle(const Factory& factory = nullptr, bool force = false, bool revive = true);
    /// Lets go of every member without ending it; the group stays usable.
    void clear();
    /// Shrinking below `length` destroys the members in the slots that go.
    int32_t set_maxSize(int32_t size);

    /// Visits every member; with `recurse`, the members of a nested group come before the group.
    void forEach(const MemberFunction& function, bool recurse = false);
    /// `forEach` over members that exist; one that does not is not entered either.
    void forEachExists(const MemberFunction& function, bool recurse = false);
    /// Nested groups with another member type pass on only their members that are `T`s.
    void forEachBasic(const BasicFunction& function, bool recurse, bool existingOnly) override;

    void destroy() override;
    void kill() override;
    void revive() override;
    void update(double elapsed) override;
    /// Members without a camera list of their own draw on the group's list.
    void draw() override;

    /// Absent once the group is destroyed.
    std::shared_ptr<Members> members;
    /// Written through `set_maxSize`.
    int32_t maxSize = 0;
    int32_t length = 0;
    std::shared_ptr<MemberSignal> _memberAdded;
    std::shared_ptr<MemberSignal> _memberRemoved;
    /// Where the rotation of a full bounded group's `recycle` stands.
    int32_t _marker = 0;

    /// Whether the member is in one of the slots, without walking them.
    [[nodiscard]] bool _holds(const std::shared_ptr<T>& member);

protected:
    /// Every walk re-reads the length before each slot, so members added by a visited member are
    /// visited too and slots emptied meanwhile are skipped. The visitor gets the slot itself: a
    /// copy would cost two atomic count changes per member, which fence the fetches of one member
    /// from the next. Instead, whatever could end a member while it runs waits for the walk: the
    /// group itself (a member may make its owner let go of it), the array (`destroy`) and the
    /// members that `remove`, `clear` and `set_maxSize` take out. A visitor that runs code which
    /// may change the slots copies the member before. A visitor may also take the slot's index.
    template <class F>
    void eachMember(F&& visit) {
        const auto self = weak_from_this().lock();
        const Walk walk(*this);
        for (int32_t i = 0; i < length; ++i) {
            if (!members || i >= static_cast<int32_t>(members->size())) return;
            const std::shared_ptr<T>& member = (*members)[i];
            // The walk reads each member's flags and calls through its vtable, both at the start
            // of the object, and with thousands of members none of them is cached from the last
            // frame. So a member's start is asked for a few slots ahead (a prefetch never faults,
            // even on a null slot), into the second-level cache only: fetched into the first, it
            // no longer missed there, and the rest of the object missed instead (the core's own
            // prefetcher learns from first-level misses).
            if (const auto ahead = static_cast<std::size_t>(i) + kFetchAhead; ahead < members->size())
                __builtin_prefetch((*members)[ahead].get(), 0, 1);
            if (!member) continue;
            if constexpr (std::is_invocable_v<F&, const std::shared_ptr<T>&, int32_t>)
                visit(member, i);
            else
                visit(member);
        }
    }

private:
    /// How many slots ahead of the visited one a walk fetches a member's start: with sprites,
    /// two slots ahead gave slower walks than four.
    static constexpr std::size_t kFetchAhead = 4;

    /// Holds the array for the time of a walk and lets go of the parked members once the
    /// outermost walk of the group ends.
    class Walk {
    public:
        explicit Walk(NxTypedGroup& group) : _group(group), _array(group.members) { ++group._walks; }
        ~Walk() {
            if (--_group._walks > 0 || _group._parked.empty()) return;
            // Swapped out first: a member's destructor may change the group again.
            Members leaving;
            leaving.swap(_group._parked);
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        NxTypedGroup& _group;
        const std::shared_ptr<Members> _array;
    };

    /// Keeps a member taken out of its slot alive until the walks of the group end.
    void park(const std::shared_ptr<T>& member) {
        if (_walks > 0 && member) _parked.push_back(member);
    }

    void walk(const MemberFunction& function, bool recurse, bool existingOnly);
    /// Whether `object` is this group or a group that holds it at any depth: as a member, this
    /// group would update, draw and destroy itself without end.
    bool holdsThisGroup(const std::shared_ptr<NxBasic>& object);
    template <class C>
    std::shared_ptr<T> createMember(const Factory& factory);
    void syncLength() { length = members ? static_cast<int32_t>(members->size()) : 0; }

    /// The members as a set and the count of empty slots, so that `add` needs no walk. Both are
    /// rebuilt when the array is not the one last indexed or its size changed behind the group's
    /// back (callers may reorder `members` in place, which keeps both true).
    void syncIndex();
    void indexSlot(const std::shared_ptr<T>& member) {
        if (member) _memberSet.insert(member.get());
        else ++_emptySlots;
    }
    void unindexSlot(const std::shared_ptr<T>& member) {
        if (member) _memberSet.erase(member.get());
        else --_emptySlots;
    }
    void noteIndexed() {
        _indexedArray = members.get();
        _indexedSize = members ? members->size() : 0;
    }

    PointerSet<T> _memberSet;
    std::size_t _emptySlots = 0;
    const Members* _indexedArray = nullptr;
    std::size_t _indexedSize = 0;
    /// Walks under way, and the members let go of meanwhile; see `eachMember`.
    int32_t _walks = 0;
    Members _parked;
};

using NxGroup = NxTypedGroup<NxBasic>;

template <class T>
NxTypedGroup<T>::NxTypedGroup(int32_t size) : members(std::make_shared<Members>()) {
    set_maxSize(size);
    novaType = 2;
}

template <class T>
int32_t NxTypedGroup<T>::getFirstNull() const {
    if (!members) return -1;
    const int32_t slots = std::min(length, static_cast<int32_t>(members->size()));
    for (int32_t i = 0; i < slots; ++i)
        if (!(*members)[i]) return i;
    return -1;
}

template <class T>
template <class C>
std::shared_ptr<T> NxTypedGroup<T>::getFirstAvailable(bool force) const {
    if constexpr (std::is_void_v<C>) {
        if (force) return nullptr;
    } else {
        static_assert(std::is_base_of_v<T, C>, "a class the group cannot hold");
    }
    if (!members) return nullptr;
    const int32_t slots = std::min(length, static_cast<int32_t>(members->size()));
    for (int32_t i = 0; i < slots; ++i) {
        const std::shared_ptr<T>& member = (*members)[i];
        if (!member || member->exists) continue;
        if constexpr (!std::is_void_v<C>) {
            if (!dynamic_cast<C*>(member.get())) continue;
            if (force && typeid(*member) != typeid(C)) continue;
        }
        return member;
    }
    return nullptr;
}

template <class T>
void NxTypedGroup<T>::syncIndex() {
    if (members.get() == _indexedArray && (!members || members->size() == _indexedSize)) return;
    _memberSet.clear();
    _emptySlots = 0;
    if (members)
        for (const auto& member : *members) indexSlot(member);
    noteIndexed();
}

template <class T>
bool NxTypedGroup<T>::_holds(const std::shared_ptr<T>& member) {
    if (!member || !members) return false;
    syncIndex();
    return _memberSet.contains(member.get());
}

template <class T>
std::shared_ptr<T> NxTypedGroup<T>::add(const std::shared_ptr<T>& member) {
    if (!member) return nullptr;
    // Accepting it would lose the member silently: nothing walks a destroyed group.
    if (!members) throw NxError("Cannot add a member to a destroyed group.");
    if (_holds(member)) return member;
    if (holdsThisGroup(member)) throw NxError("A group cannot be added inside itself.");
    // Without empty slots there is nothing to look for: growing groups append in constant time.
    const int32_t index = _emptySlots > 0 ? getFirstNull() : -1;
    if (index != -1) {
        (*members)[index] = member;
        --_emptySlots;
    } else {
        if (maxSize > 0 && length >= maxSize) return member;
        members->push_back(member);
        syncLength();
    }
    _memberSet.insert(member.get());
    noteIndexed();
    if (_memberAdded) _memberAdded->dispatch(member);
    return member;
}

template <class T>
std::shared_ptr<T> NxTypedGroup<T>::remove(const std::shared_ptr<T>& member, bool splice) {
    if (!members || !member || !_holds(member)) return nullptr;
    auto it = std::find(members->begin(), members->end(), member);
    if (it == members->end()) return nullptr;
    _memberSet.erase(member.get());
    park(*it);
    if (splice) {
        members->erase(it);
        syncLength();
    } else {
        *it = nullptr;
        ++_emptySlots;
    }
    noteIndexed();
    if (_memberRemoved) _memberRemoved->dispatch(member);
    return member;
}

template <class T>
template <class C>
std::shared_ptr<T> NxTypedGroup<T>::recycle(const Factory& factory, bool force, bool revive) {
    if (!members) throw NxError("Cannot recycle a member of a destroyed group.");
    if (maxSize > 0) {
        // Dead members are not reused before the group is full.
        if (length < maxSize) return createMember<C>(factory);
        const int32_t slot = _marker;
        if (++_marker >= maxSize) _marker = 0;
        std::shared_ptr<T> member =
            slot < static_cast<int32_t>(members->size()) ? (*members)[slot] : nullptr;
        // A slot emptied by `remove` has nothing to hand out: it is filled with a new member.
        if (!member) return createMember<C>(factory);
        if (revive) member->revive();
        return member;
    }
    if (auto member = getFirstAvailable<C>(force)) {
        if (revive) member->revive();
        return member;
    }
    return createMember<C>(factory);
}

template <class T>
template <class C>
std::shared_ptr<T> NxTypedGroup<T>::createMember(const Factory& factory) {
    std::shared_ptr<T> object;
    if (factory) {
        object = factory();
    } else if constexpr (!std::is_void_v<C>) {
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
            object = std::make_shared<C>();
        else
            throw NxError("This class needs constructor arguments: recycle it with a factory.");
    }
    return add(object);
}

template <class T>
void NxTypedGroup<T>::clear() {
    length = 0;
    if (!members) return;
    if (_memberRemoved) {
        const Members leaving = *members;
        for (const auto& member : leaving)
            if (member) _memberRemoved->dispatch(member);
    }
    for (const auto& member : *members) park(member);
    NxArrayUtil::clearArray(*members);
    syncLength();
}

template <class T>
int32_t NxTypedGroup<T>::set_maxSize(int32_t size) {
    // The absolute value of the lowest integer does not fit: it is taken as the highest.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(size));
    maxSize = static_cast<int32_t>(std::min<int64_t>(magnitude, std::numeric_limits<int32_t>::max()));
    if (_marker >= maxSize) _marker = 0;
    if (maxSize == 0 || !members || maxSize >= length) return maxSize;
    const int32_t oldLength = length;
    for (int32_t i = maxSize; i < oldLength; ++i) {
        if (!members || i >= static_cast<int32_t>(members->size())) break;
        std::shared_ptr<T> member = (*members)[i];
        if (!member) continue;
        if (_memberRemoved) _memberRemoved->dispatch(member);
        member->destroy();
    }
    if (members) {
        for (std::size_t i = static_cast<std::size_t>(maxSize); i < members->size(); ++i) park((*members)[i]);
        NxArrayUtil::setLength(*members, maxSize);
    }
    syncLength();
    return maxSize;
}

template <class T>
bool NxTypedGroup<T>::holdsThisGroup(const std::shared_ptr<NxBasic>& object) {
    const auto isThis = [this](const std::shared_ptr<NxBasic>& basic) {
        if (basic.get() == this) return true;
        const auto group = resolveGroup(basic);
        return group && group.get() == static_cast<INxGroup*>(this);
    };
    const auto group = resolveGroup(object);
    if (!group) return false;
    if (isThis(object)) return true;
    bool found = false;
    group->forEachBasic(
        [&](const std::shared_ptr<NxBasic>& member) {
            if (!found && isThis(member)) found = true;
        },
        true, false);
    return found;
}

template <class T>
void NxTypedGroup<T>::walk(const MemberFunction& function, bool recurse, bool existingOnly) {
    BasicFunction asBasic;
    if (recurse) {
        asBasic = [&function](const std::shared_ptr<NxBasic>& basic) {
            if constexpr (std::is_same_v<T, NxBasic>) {
                function(basic);
            } else if (auto member = std::dynamic_pointer_cast<T>(basic)) {
                function(member);
            }
        };
    }
    eachMember([&](const std::shared_ptr<T>& slot) {
        const std::shared_ptr<T> member = slot;  // the function may change the slots
        if (existingOnly && !member->exists) return;
        if (recurse)
            if (auto group = resolveGroup(member)) group->forEachBasic(asBasic, true, existingOnly);
        function(member);
    });
}

template <class T>
void NxTypedGroup<T>::forEach(const MemberFunction& function, bool recurse) {
    walk(function, recurse, false);
}

template <class T>
void NxTypedGroup<T>::forEachExists(const MemberFunction& function, bool recurse) {
    walk(function, recurse, true);
}

template <class T>
void NxTypedGroup<T>::forEachBasic(const BasicFunction& function, bool recurse, bool existingOnly) {
    walk([&function](const std::shared_ptr<T>& member) { function(member); }, recurse, existingOnly);
}

template <class T>
void NxTypedGroup<T>::destroy() {
    NxBasic::destroy();
    _memberAdded = NxDestroyUtil::destroy(_memberAdded);
    _memberRemoved = NxDestroyUtil::destroy(_memberRemoved);
    if (!members) return;
    eachMember([](const std::shared_ptr<T>& member) { member->destroy(); });
    members = nullptr;
    syncLength();
}

template <class T>
void NxTypedGroup<T>::kill() {
    eachMember([](const std::shared_ptr<T>& member) {
        if (member->exists) member->kill();
    });
    NxBasic::kill();
}

template <class T>
void NxTypedGroup<T>::revive() {
    eachMember([](const std::shared_ptr<T>& member) {
        if (!member->exists) member->revive();
    });
    NxBasic::revive();
}

template <class T>
void NxTypedGroup<T>::update(double elapsed) {
    eachMember([elapsed](const std::shared_ptr<T>& member) {
        if (member->exists && member->active) member->update(elapsed);
    });
}

template <class T>
void NxTypedGroup<T>::draw() {
    // Put back even when a member's draw throws: every later object would draw on our list.
    struct RestoreDefault {
        std::shared_ptr<NxCameraList> saved;
        ~RestoreDefault() { NxCamera::_defaultCameras = std::move(saved); }
    } restore{NxCamera::_defaultCameras};
    if (auto list = get_cameras()) NxCamera::_defaultCameras = list;
    eachMember([](const std::shared_ptr<T>& member) {
        if (member->exists && member->visible) member->draw();
    });
}

extern template class NxTypedGroup<NxBasic>;

}  // namespace nova
