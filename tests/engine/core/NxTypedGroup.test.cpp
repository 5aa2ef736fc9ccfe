/*
 * Tests the member-slot rules of NxGroup and NxTypedGroup, recycling in unbounded and bounded
 * groups, set_maxSize, clear and destroy, recursive forEach walks, the group type tag, camera
 * lists during draw, NxTypedGroupIterator, and walks during which members change or drop the
 * group. Most members are Probes that log their calls by name, and recordAnnouncements logs the
 * memberAdded and memberRemoved signals, so each test can compare slots and logs exactly. The
 * rules checked throughout are these: a member holds at most one slot, a new member takes the
 * first empty slot or is appended, and remove empties a slot unless told to splice. length counts
 * slots, empty ones included.
 */
#include "engine/core/NxTypedGroup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "Probes.hpp"
#include "engine/core/NxTypedGroupIterator.hpp"

using namespace nova;
using namespace nova::test;

namespace {

// These types carry no behaviour; recycle and the typed walks tell them apart only by their
// dynamic type.
class Bullet : public NxBasic {};
class FastBullet : public Bullet {};
class Spark : public NxBasic {};

// maxSize 0 means unbounded, as the set_maxSize table shows.
std::shared_ptr<NxGroup> groupOf(std::initializer_list<std::shared_ptr<NxBasic>> list, int32_t maxSize = 0) {
    auto group = std::make_shared<NxGroup>(maxSize);
    for (const auto& member : list) group->add(member);
    return group;
}

/// Names of the members slot by slot, "-" for an empty slot.
std::vector<std::string> slots(const NxGroup& group) {
    std::vector<std::string> names;
    // Reads the members array directly, so empty slots appear as "-". Every non-null member is
    // assumed to be a Probe.
    for (const auto& member : *group.members)
        names.push_back(member ? std::static_pointer_cast<Probe>(member)->name : "-");
    return names;
}

/// Records every announcement of a group's two member signals.
void recordAnnouncements(NxGroup& group, Log& log) {
    // Fresh signals mean only announcements made after this call are logged, so the adds made by
    // groupOf stay out of the log.
    group._memberAdded = std::make_shared<NxGroup::MemberSignal>();
    group._memberRemoved = std::make_shared<NxGroup::MemberSignal>();
    group._memberAdded->add([&log](std::shared_ptr<NxBasic> m) {
        log.push_back("added " + std::static_pointer_cast<Probe>(m)->name);
    });
    group._memberRemoved->add([&log](std::shared_ptr<NxBasic> m) {
        log.push_back("removed " + std::static_pointer_cast<Probe>(m)->name);
    });
}

}  // namespace

TEST(NxTypedGroup, AddKeepsOneSlotPerMemberAndRefusesMembersWhenFull) {
    Log log;
    NxGroup group(2);
    recordAnnouncements(group, log);
    auto a = probe(log, "a"), b = probe(log, "b"), c = probe(log, "c");

    // A null member is neither added nor announced.
    EXPECT_EQ(group.add(nullptr), nullptr);
    EXPECT_EQ(group.add(a), a);
    // Adding a held member returns it without a second slot or a second announcement.
    EXPECT_EQ(group.add(a), a);
    EXPECT_EQ(group.add(b), b);
    EXPECT_EQ(group.add(c), c);  // handed back, not added
    EXPECT_EQ(slots(group), (std::vector<std::string>{"a", "b"}));

    group.remove(a);
    EXPECT_EQ(group.add(c), c);  // the freed slot takes it; the bound is not in the way
    EXPECT_EQ(slots(group), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(group.length, 2);
    // The refused add of c was not announced; only the add that filled the freed slot was.
    EXPECT_EQ(log, (Log{"added a", "added b", "removed a", "added c"}));
}

TEST(NxTypedGroup, AddStaysFirstEmptySlotAndNoDuplicateThroughEveryChangeOfTheSlots) {
    // Each step changes the slots in another way; a re-add of a held member must still be
    // refused and a new one must still go into the first empty slot.
    Log log;
    auto a = probe(log, "a"), b = probe(log, "b"), c = probe(log, "c"), d = probe(log, "d"),
         e = probe(log, "e");
    auto group = groupOf({a, b, c, d});

    group->remove(c);
    group->remove(a);
    // Slots here are "-", "b", "-", "d", so e goes to slot 0 and b keeps its single slot.
    group->add(b);  // held: no second slot
    group->add(e);  // the first of the two empty slots
    EXPECT_EQ(slots(*group), (std::vector<std::string>{"e", "b", "-", "d"}));
    group->add(a);
    // After a fills slot 2 no slot is empty, so c goes to the end.
    group->add(c);  // no empty slot left: appended
    EXPECT_EQ(slots(*group), (std::vector<std::string>{"e", "b", "a", "d", "c"}));

    // Splicing closes the gap, giving "e", "a", "d", "c", and the re-added b is appended.
    group->remove(b, true);
    group->add(b);
    EXPECT_EQ(slots(*group), (std::vector<std::string>{"e", "a", "d", "c", "b"}));

    // Callers may reorder the array in place, an empty slot included.
    group->remove(d);
    // Before the reverse the slots are "e", "a", "-", "c", "b"; after it they are "b", "c", "-",
    // "a", "e". So e is still found as held, and d fills slot 2.
    std::reverse(group->members->begin(), group->members->end());
    group->add(e);
    group->add(d);
    EXPECT_EQ(slots(*group), (std::vector<std::string>{"b", "c", "d", "a", "e"}));

    // Shrinking to 2 keeps "b" and "c"; going back to unbounded lets d be appended again, while b
    // stays held in its slot.
    group->set_maxSize(2);  // destroys the members in the slots that go
    group->set_maxSize(0);
    group->add(b);
    group->add(d);
    EXPECT_EQ(slots(*group), (std::vector<std::string>{"b", "c", "d"}));

    group->clear();
    group->add(c);
    group->add(c);
    EXPECT_EQ(slots(*group), (std::vector<std::string>{"c"}));
    // After clear, b is no longer held, so removing it returns null.
    EXPECT_EQ(group->remove(b), nullptr);
}

TEST(NxTypedGroup, ManyMembersKeepTheirOrderAndOneSlotEach) {
    NxGroup group;
    std::vector<std::shared_ptr<NxBasic>> added;
    for (int i = 0; i < 5000; ++i) added.push_back(group.add(std::make_shared<NxBasic>()));
    // Re-adding every 7th member changes neither the order nor the length.
    for (int i = 0; i < 5000; i += 7) group.add(added[i]);
    ASSERT_EQ(group.length, 5000);
    EXPECT_EQ(*group.members, added);
    // Removes the members at 4999, 3999, 2999, 1999 and 999, leaving five empty slots, of which
    // 999 is the lowest.
    for (int i = 4999; i >= 0; i -= 1000) group.remove(added[i]);
    auto late = group.add(std::make_shared<NxBasic>());
    EXPECT_EQ((*group.members)[999], late);  // the lowest emptied slot
    EXPECT_EQ(group.length, 5000);
}

TEST(NxTypedGroup, AddKeepsTheCallersMemberType) {
    NxGroup group;
    // add returns the caller's own pointer type, so no cast is needed to get a Bullet back.
    std::shared_ptr<Bullet> bullet = group.add(std::make_shared<Bullet>());
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(group.members->at(0), bullet);
}

TEST(NxTypedGroup, RemoveEmptiesTheSlotOrTakesItOut) {
    struct Case {
        const char* name;
        bool splice;
        std::vector<std::string> slots;
    };
    const Case cases[] = {
        {"empty the slot", false, {"a", "-", "c"}},
        {"splice", true, {"a", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        auto a = probe(log, "a"), b = probe(log, "b");
        auto group = groupOf({a, b, probe(log, "c")});
        recordAnnouncements(*group, log);
        EXPECT_EQ(group->remove(b, c.splice), b);
        EXPECT_EQ(slots(*group), c.slots);
        EXPECT_EQ(group->length, static_cast<int32_t>(c.slots.size()));
        // The second remove finds nothing. Only the first call is announced, and b is neither
        // killed nor destroyed.
        EXPECT_EQ(group->remove(b, c.splice), nullptr);  // no longer there
        EXPECT_EQ(log, (Log{"removed b"}));
        EXPECT_TRUE(b->exists);  // neither killed nor destroyed
    }
}

// With an unbounded group, recycle returns a dead member of the class or a subclass. force asks
// for the exact class. With no class any dead member serves, and a factory wins over the class.
// With neither a class nor a factory, or with force but no class, nothing is returned.
TEST(NxTypedGroup, RecycleInAnUnboundedGroupRevivesADeadMemberOrCreatesOne) {
    enum class Gives { DeadMember, NewBullet, NewFastBullet, None };
    struct Case {
        const char* name;
        std::shared_ptr<NxBasic> (*dead)();  // the one dead member present, if any
        std::shared_ptr<NxBasic> (*call)(NxGroup&);
        Gives gives;
    };
    // Captureless lambdas; the unary plus in the table turns them into the function pointers the
    // Case fields hold.
    auto bullet = [] { return std::shared_ptr<NxBasic>(std::make_shared<Bullet>()); };
    auto fast = [] { return std::shared_ptr<NxBasic>(std::make_shared<FastBullet>()); };
    auto spark = [] { return std::shared_ptr<NxBasic>(std::make_shared<Spark>()); };
    const Case cases[] = {
        {"dead member of the class", +bullet, [](NxGroup& g) { return g.recycle<Bullet>(); }, Gives::DeadMember},
        {"dead subclass member counts", +fast, [](NxGroup& g) { return g.recycle<Bullet>(); }, Gives::DeadMember},
        {"force wants the exact class", +fast, [](NxGroup& g) { return g.recycle<Bullet>(nullptr, true); },
         Gives::NewBullet},
        {"dead member of another class", +spark, [](NxGroup& g) { return g.recycle<Bullet>(); },
         Gives::NewBullet},
        {"no class takes any dead member", +spark, [](NxGroup& g) { return g.recycle(); }, Gives::DeadMember},
        {"factory is preferred to the class", nullptr,
         [](NxGroup& g) { return g.recycle<Bullet>(+[] { return std::shared_ptr<NxBasic>(std::make_shared<FastBullet>()); }); },
         Gives::NewFastBullet},
        {"neither class nor factory", nullptr, [](NxGroup& g) { return g.recycle(); }, Gives::None},
        {"force without a class", +spark, [](NxGroup& g) { return g.recycle(nullptr, true); }, Gives::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NxGroup group;
        // A living Bullet is always present, so recycle must skip living members of the right
        // class.
        auto alive = group.add(std::make_shared<Bullet>());
        std::shared_ptr<NxBasic> dead;
        if (c.dead) {
            dead = group.add(c.dead());
            dead->kill();
        }
        const int32_t before = group.length;
        auto got = c.call(group);
        switch (c.gives) {
            case Gives::DeadMember:
                EXPECT_EQ(got, dead);
                EXPECT_TRUE(got->exists && got->alive);
                EXPECT_EQ(group.length, before);
                break;
            case Gives::NewBullet:
            case Gives::NewFastBullet:
                ASSERT_NE(got, nullptr);
                EXPECT_NE(got, dead);
                EXPECT_NE(got, alive);
                // typeid on the dereferenced pointer checks the dynamic class, telling the
                // factory's FastBullet from a Bullet made from the class.
                EXPECT_EQ(typeid(*got), c.gives == Gives::NewBullet ? typeid(Bullet) : typeid(FastBullet));
                // No empty slot exists here, so a new member is appended.
                EXPECT_EQ(group.members->back(), got);
                EXPECT_EQ(group.length, before + 1);
                break;
            case Gives::None:
                EXPECT_EQ(got, nullptr);
                EXPECT_EQ(group.length, before);
                break;
        }
    }
}

TEST(NxTypedGroup, RecycleWithoutReviveHandsOutTheDeadMemberAsItIs) {
    NxGroup group;
    auto dead = group.add(std::make_shared<Bullet>());
    dead->kill();
    // With revive off, the dead member is returned still not existing.
    EXPECT_EQ(group.recycle<Bullet>(nullptr, false, false), dead);
    EXPECT_FALSE(dead->exists);
}

TEST(NxTypedGroup, ANewMemberFromRecycleFillsTheFirstEmptySlot) {
    NxGroup group;
    auto a = group.add(std::make_shared<Bullet>());
    group.add(std::make_shared<Bullet>());
    group.remove(a);
    // The new member takes the emptied slot 0, so length stays 2.
    auto made = group.recycle<Spark>();
    EXPECT_EQ(group.members->at(0), made);
    EXPECT_EQ(group.length, 2);
}

// While the group is short of 3 members, recycle calls the factory even though member 0 is dead.
// Once it is full it hands out members in turn, 0, 1, 2, 0, 1, so only three are ever made.
TEST(NxTypedGroup, ABoundedGroupCreatesUntilFullThenHandsOutItsMembersInTurn) {
    Log log;
    int made = 0;
    NxGroup group(3);
    NxGroup::Factory factory = [&] { return std::shared_ptr<NxBasic>(probe(log, std::to_string(made++))); };
    std::vector<std::string> order;
    for (int i = 0; i < 8; ++i) {
        auto got = std::static_pointer_cast<Probe>(group.recycle(factory));
        order.push_back(got->name);
        if (i == 0) got->kill();  // dead members wait until the group is full
    }
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "0", "1", "2", "0", "1"}));
    EXPECT_EQ(made, 3);
    // Member 0 was killed on the first call and revived when its turn came.
    EXPECT_TRUE(group.members->at(0)->exists);  // revived on its turn
}

TEST(NxTypedGroup, TheRotationFillsASlotEmptiedByRemove) {
    Log log;
    int made = 0;
    NxGroup group(2);
    NxGroup::Factory factory = [&] { return std::shared_ptr<NxBasic>(probe(log, std::to_string(made++))); };
    auto first = group.recycle(factory);
    group.recycle(factory);
    // The group now holds "-" and "1" and counts as full at length 2, so the next recycle uses the
    // rotation, which is still at slot 0.
    group.remove(first);
    auto got = group.recycle(factory);
    ASSERT_NE(got, nullptr);
    // The rotation found slot 0 empty and filled it with a new member from the factory, "2". The
    // next turn is slot 1, giving "1".
    EXPECT_EQ(std::static_pointer_cast<Probe>(got)->name, "2");
    EXPECT_EQ(slots(group), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(std::static_pointer_cast<Probe>(group.recycle(factory))->name, "1");
}

// set_maxSize stores the absolute value, and the lowest integer, whose absolute value does not
// fit, becomes the highest. Shrinking announces each removed member and then destroys it, slot by
// slot; growing or going unbounded leaves the slots alone.
TEST(NxTypedGroup, SetMaxSizeTakesTheAbsoluteValueAndDestroysTheSlotsThatGo) {
    struct Case {
        const char* name;
        int32_t size;
        int32_t maxSize;
        std::vector<std::string> slots;
        Log log;
    };
    const Case cases[] = {
        {"shrink", 4, 4, {"0", "1", "2", "3"}, {"removed 4", "4.destroy", "removed 5", "5.destroy"}},
        {"negative shrink", -5, 5, {"0", "1", "2", "3", "4"}, {"removed 5", "5.destroy"}},
        {"grow", -8, 8, {"0", "1", "2", "3", "4", "5"}, {}},
        {"unbounded", 0, 0, {"0", "1", "2", "3", "4", "5"}, {}},
        {"lowest integer", INT32_MIN, INT32_MAX, {"0", "1", "2", "3", "4", "5"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        NxGroup group;
        for (int i = 0; i < 6; ++i) group.add(probe(log, std::to_string(i)));
        recordAnnouncements(group, log);
        EXPECT_EQ(group.set_maxSize(c.size), c.maxSize);
        EXPECT_EQ(group.maxSize, c.maxSize);
        EXPECT_EQ(slots(group), c.slots);
        EXPECT_EQ(group.length, static_cast<int32_t>(c.slots.size()));
        EXPECT_EQ(log, c.log);
    }
}

TEST(NxTypedGroup, ShrinkingBelowTheRotationMarkerRestartsTheRotation) {
    Log log;
    int made = 0;
    NxGroup group(4);
    NxGroup::Factory factory = [&] { return std::shared_ptr<NxBasic>(probe(log, std::to_string(made++))); };
    // Four calls create 0 to 3 and three more hand out 0, 1 and 2.
    for (int i = 0; i < 7; ++i) group.recycle(factory);  // marker now at 3
    group.set_maxSize(2);
    // The marker is past the new size of 2, so it restarts at 0 and the next turn hands out "0".
    EXPECT_EQ(group._marker, 0);
    EXPECT_EQ(std::static_pointer_cast<Probe>(group.recycle(factory))->name, "0");
}

TEST(NxTypedGroup, ClearLetsGoOfTheMembersWithoutEndingThem) {
    Log log;
    auto a = probe(log, "a"), c = probe(log, "c");
    auto group = groupOf({a, probe(log, "b"), c});
    // Empties slot 1 before the announcements are recorded, so only the held members show up
    // below.
    group->remove(group->members->at(1));
    recordAnnouncements(*group, log);
    group->clear();
    EXPECT_EQ(group->length, 0);
    EXPECT_TRUE(group->members->empty());
    // clear announces each held member and skips the empty slot. It ends no member and leaves an
    // empty array, so the next add takes slot 0.
    EXPECT_EQ(log, (Log{"removed a", "removed c"}));
    EXPECT_TRUE(a->exists);
    group->add(c);
    EXPECT_EQ(slots(*group), (std::vector<std::string>{"c"}));
}

TEST(NxTypedGroup, ForEachWithRecurseVisitsANestedGroupsMembersBeforeTheGroup) {
    Log log;
    auto inner = groupOf({probe(log, "b"), probe(log, "c")});
    auto group = groupOf({probe(log, "a"), inner, probe(log, "d")});
    Log visited;
    auto name = [&](const std::shared_ptr<NxBasic>& m) {
        visited.push_back(m == inner ? "inner" : std::static_pointer_cast<Probe>(m)->name);
    };
    group->forEach(name, true);
    // With recurse, a nested group's members are visited before the group itself; without it, the
    // group is visited but not entered.
    EXPECT_EQ(visited, (Log{"a", "b", "c", "inner", "d"}));
    visited.clear();
    group->forEach(name);
    EXPECT_EQ(visited, (Log{"a", "inner", "d"}));
}

TEST(NxTypedGroup, ForEachExistsNeitherVisitsNorEntersMembersThatDoNotExist) {
    Log log;
    auto b = probe(log, "b");
    auto live = groupOf({b, probe(log, "c")});
    auto gone = groupOf({probe(log, "x")});
    auto group = groupOf({probe(log, "a"), live, gone});
    b->kill();
    gone->exists = false;
    Log visited;
    group->forEachExists(
        [&](const std::shared_ptr<NxBasic>& m) {
            visited.push_back(m == live ? "live" : m == gone ? "gone" : std::static_pointer_cast<Probe>(m)->name);
        },
        true);
    // The killed b is skipped, and gone, which does not exist, is neither visited nor entered.
    // live still exists, so it is entered and then visited.
    EXPECT_EQ(visited, (Log{"a", "c", "live"}));
}

TEST(NxTypedGroup, RecursionReachesIntoGroupsOfAnotherMemberType) {
    auto bullets = std::make_shared<NxTypedGroup<Bullet>>();
    auto b1 = bullets->add(std::make_shared<Bullet>());
    auto b2 = bullets->add(std::make_shared<FastBullet>());
    auto group = groupOf({bullets});
    std::vector<std::shared_ptr<NxBasic>> visited;
    group->forEach([&](const std::shared_ptr<NxBasic>& m) { visited.push_back(m); }, true);
    // An NxGroup walk recurses into a typed group and visits its members as NxBasic, subclasses
    // included, before the typed group itself.
    EXPECT_EQ(visited, (std::vector<std::shared_ptr<NxBasic>>{b1, b2, bullets}));

    // Seen from the typed side, only members of its type reach the function.
    auto outer = std::make_shared<NxTypedGroup<NxBasic>>();
    outer->add(std::make_shared<Spark>());
    auto typed = std::make_shared<NxTypedGroup<Bullet>>();
    class BulletGroup : public Bullet, public INxGroup {
    public:
        // Being an INxGroup and carrying the same tag that the resolveGroup test shows on a real
        // group lets the walk enter it; forEachBasic hands the walk on to the inner group.
        explicit BulletGroup(std::shared_ptr<NxGroup> inner) : inner(std::move(inner)) { novaType = 2; }
        void forEachBasic(const BasicFunction& f, bool recurse, bool existing) override {
            inner->forEachBasic(f, recurse, existing);
        }
        std::shared_ptr<NxGroup> inner;
    };
    auto mixed = typed->add(std::make_shared<BulletGroup>(groupOf({std::make_shared<Spark>(), b1})));
    std::vector<std::shared_ptr<Bullet>> seen;
    typed->forEach([&](const std::shared_ptr<Bullet>& m) { seen.push_back(m); }, true);
    // The Spark inside the inner group is filtered out because it is not a Bullet; b1 passes, and
    // the mixed group is visited last because it is itself a Bullet.
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<Bullet>>{b1, mixed}));
}

TEST(NxTypedGroup, GetFirstAvailableWithForceAndNoClassFindsNothing) {
    NxGroup group;
    group.add(std::make_shared<Bullet>())->kill();
    EXPECT_NE(group.getFirstAvailable(), nullptr);
    // With force and no class nothing matches, even though a dead member exists. getFirstNull
    // returns -1 when no slot is empty.
    EXPECT_EQ(group.getFirstAvailable(true), nullptr);
    EXPECT_EQ(group.getFirstNull(), -1);
}

TEST(NxTypedGroup, ResolveGroupGoesByTheTypeTag) {
    auto group = std::make_shared<NxGroup>();
    auto plain = std::make_shared<NxBasic>();
    auto taggedNonGroup = std::make_shared<NxBasic>();
    taggedNonGroup->novaType = 2;
    // resolveGroup needs both the tag and an actual group. Without the tag even a real group is
    // not resolved, and the result is the same object seen as an INxGroup.
    EXPECT_EQ(NxGroup::resolveGroup(nullptr), nullptr);
    EXPECT_EQ(NxGroup::resolveGroup(plain), nullptr);
    EXPECT_EQ(NxGroup::resolveGroup(taggedNonGroup), nullptr);
    EXPECT_EQ(NxGroup::resolveGroup(group).get(), static_cast<INxGroup*>(group.get()));
    group->novaType = 0;
    EXPECT_EQ(NxGroup::resolveGroup(group), nullptr);
}

namespace {
class CameraListsTest : public ::testing::Test {
protected:
    // Installs a test-owned default list and restores the previous one afterwards, so each check
    // can tell exactly which list was current while a member drew.
    CameraListsTest() : saved(NxCamera::_defaultCameras) { NxCamera::_defaultCameras = defaults; }
    ~CameraListsTest() override { NxCamera::_defaultCameras = saved; }
    std::shared_ptr<NxCameraList> saved;
    std::shared_ptr<NxCameraList> defaults = std::make_shared<NxCameraList>();
    std::shared_ptr<NxCameraList> own = std::make_shared<NxCameraList>();
    std::shared_ptr<NxCameraList> probeOwn = std::make_shared<NxCameraList>();
};
}  // namespace

TEST_F(CameraListsTest, MembersDrawOnTheNearestGroupListAtAnyDepth) {
    Log log;
    auto deep = probe(log, "deep"), near = probe(log, "near"), boxed = probe(log, "boxed"),
         after = probe(log, "after"), outside = probe(log, "out");
    auto inner = groupOf({deep});
    auto box = groupOf({boxed});
    box->set_cameras(probeOwn);
    auto group = groupOf({near, inner, box, after});
    group->set_cameras(own);
    auto root = groupOf({group, outside});
    // While a group with a list draws, that list is the default. A nested group without a list
    // keeps it, and a group with its own list swaps it in only for its members. After that group
    // it is back, and outside the group the default holds.
    root->draw();
    const struct {
        const char* name;
        std::shared_ptr<Probe> member;
        std::shared_ptr<NxCameraList> list;
    } cases[] = {
        {"nested group without a list", deep, own}, {"direct member", near, own},
        {"group with its own list", boxed, probeOwn}, {"sibling after that group", after, own},
        {"outside the group", outside, defaults},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.member->drawnOn, c.list);
    }
    // The default list is back to the fixture's once the draw ends.
    EXPECT_EQ(NxCamera::_defaultCameras, defaults);
}

TEST_F(CameraListsTest, TheDefaultListComesBackWhenAMemberDrawFails) {
    class Failing : public NxBasic {
        void draw() override { throw NxError("draw failed"); }
    };
    auto group = groupOf({std::make_shared<Failing>()});
    group->set_cameras(own);
    // The exception passes out of draw, yet the default list is still put back.
    EXPECT_THROW(group->draw(), NxError);
    EXPECT_EQ(NxCamera::_defaultCameras, defaults);
}

TEST(NxTypedGroupIterator, SkipsEmptySlotsAndRejectedMembersAndNeverSeesLaterOnes) {
    Log log;
    auto group = groupOf({probe(log, "a"), probe(log, "b"), probe(log, "c"), probe(log, "d")});
    group->remove(group->members->at(1));
    // Rejects "c" through the filter; slot 1 is already empty.
    NxTypedGroupIterator<NxBasic> it(group->members, [](const std::shared_ptr<NxBasic>& m) {
        return std::static_pointer_cast<Probe>(m)->name != "c";
    });
    group->add(probe(log, "late"));   // fills slot 1, which the iterator has not reached yet
    group->add(probe(log, "later"));  // appended: beyond the iterator's length
    Log seen;
    while (it.hasNext()) seen.push_back(std::static_pointer_cast<Probe>(it.next())->name);
    // The iterator reads slots as it reaches them, so "late" in slot 1 is seen, while "later" is
    // past the length it knew.
    EXPECT_EQ(seen, (Log{"a", "late", "d"}));
    // Past the end, next returns null rather than failing.
    EXPECT_EQ(it.next(), nullptr);
}

TEST(NxTypedGroupIterator, StopsAtTheEndOfAnArrayClearedUnderIt) {
    Log log;
    auto group = groupOf({probe(log, "a"), probe(log, "b")});
    NxTypedGroupIterator<NxBasic> it(group->members);
    ASSERT_TRUE(it.hasNext());
    it.next();
    group->clear();
    // After a clear under it, the iterator sees nothing more. An iterator over a null array has
    // nothing from the start.
    EXPECT_FALSE(it.hasNext());
    EXPECT_EQ(it.next(), nullptr);
    EXPECT_FALSE(NxTypedGroupIterator<NxBasic>(nullptr).hasNext());
}

TEST(NxTypedGroup, AWalkSeesMembersAddedAndRemovedByTheMembersItVisits) {
    struct Case {
        const char* name;
        void (*act)(NxGroup& group, Log& log);
        Log log;
    };
    // m is updated first and acts on the group mid-walk. An appended member is reached, and a
    // removed one is skipped. Splicing m out moves b into slot 0, which the cursor has already
    // passed, so b is not updated. Clearing or destroying the group ends the walk, and destroy
    // also destroys both members.
    const Case cases[] = {
        {"appended member is visited", [](NxGroup& g, Log& l) { g.add(probe(l, "new")); },
         {"m.update", "b.update", "new.update"}},
        {"removed member is skipped", [](NxGroup& g, Log&) { g.remove(g.members->at(1)); }, {"m.update"}},
        {"spliced member shifts the next one under the cursor", [](NxGroup& g, Log&) { g.remove(g.members->at(0), true); },
         {"m.update"}},
        {"cleared group ends the walk", [](NxGroup& g, Log&) { g.clear(); }, {"m.update"}},
        {"destroyed group ends the walk", [](NxGroup& g, Log&) { g.destroy(); }, {"m.update", "m.destroy", "b.destroy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        auto group = std::make_shared<NxGroup>();
        auto m = group->add(std::make_shared<Actor>(&log, "m"));
        group->add(probe(log, "b"));
        NxGroup* raw = group.get();
        // A raw pointer avoids a reference cycle through the member's action back to the group
        // that owns it.
        m->action = [raw, &log, act = c.act] { act(*raw, log); };
        group->update(0.1);
        EXPECT_EQ(log, c.log);
    }
}

TEST(NxTypedGroup, AMemberTheGroupLetsGoOfWhileItRunsLivesUntilTheWalkEnds) {
    // Notes once more after its action: freed meanwhile, it fails under the address sanitizer.
    struct Lingerer : Actor {
        using Actor::Actor;
        // The extra note after the action touches the member after the group may have let go of
        // it.
        void update(double elapsed) override {
            Actor::update(elapsed);
            note("after");
        }
    };
    struct Case {
        const char* name;
        void (*act)(NxGroup& group);
        Log log;
    };
    const Case cases[] = {
        {"removed", [](NxGroup& g) { g.remove(g.members->at(1)); }, {"b.update", "m.update", "m.after"}},
        {"spliced out", [](NxGroup& g) { g.remove(g.members->at(1), true); },
         {"b.update", "m.update", "m.after"}},
        {"cleared", [](NxGroup& g) { g.clear(); }, {"b.update", "m.update", "m.after"}},
        {"cut off by a smaller size", [](NxGroup& g) { g.set_maxSize(1); },
         {"b.update", "m.update", "m.destroy", "m.after"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        auto group = groupOf({probe(log, "b")});
        auto m = std::make_shared<Lingerer>(&log, "m");
        m->action = [raw = group.get(), act = c.act] { act(*raw); };
        group->add(m);
        const std::weak_ptr<Lingerer> watch = m;
        m.reset();  // the group holds the only reference
        group->update(0.1);
        EXPECT_EQ(log, c.log);
        // Once the walk ends, the group's hold on the member is gone and the member is freed.
        EXPECT_TRUE(watch.expired()) << "let go of once the walk ended";
    }
}

TEST(NxTypedGroup, DestroyEndsMembersAndSignalsWithoutAnnouncingAndRefusesNewMembers) {
    Log log;
    auto a = probe(log, "a"), x = probe(log, "x");
    auto group = groupOf({a, x, probe(log, "b")});
    // Removed before the destroy, so the later log shows x is not destroyed with the group.
    group->remove(x);  // an empty slot, and a former member that is not ended
    recordAnnouncements(*group, log);
    auto removedSignal = group->_memberRemoved;
    group->destroy();
    // Only held members are destroyed, and nothing is announced.
    EXPECT_EQ(log, (Log{"a.destroy", "b.destroy"}));
    EXPECT_EQ(group->members, nullptr);
    EXPECT_EQ(group->_memberAdded, nullptr);
    // The removed signal taken earlier has lost its listeners.
    EXPECT_EQ(removedSignal->numListeners(), 0u);
    EXPECT_FALSE(group->exists);

    EXPECT_EQ(group->remove(a), nullptr);
    // After destroy, add and recycle throw and lookups return null. update, draw, kill and clear
    // do nothing, and set_maxSize still returns the size, so the log keeps its two entries.
    EXPECT_THROW(group->add(probe(log, "late")), NxError);
    EXPECT_THROW(group->recycle<Bullet>(), NxError);
    EXPECT_EQ(group->getFirstAvailable(), nullptr);
    group->update(0.1);
    group->draw();
    group->kill();
    group->clear();
    EXPECT_EQ(group->set_maxSize(1), 1);
    EXPECT_EQ(log.size(), 2u);
}

TEST(NxTypedGroup, AGroupIsNeverAddedInsideItself) {
    struct Case {
        const char* name;
        int depth;  // how many groups hold the group below the one added to it
    };
    const Case cases[] = {{"itself", 0}, {"the group holding it", 1}, {"a group two levels up", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        auto group = groupOf({probe(log, "a")});
        std::shared_ptr<NxGroup> top = group;
        // Each level wraps the previous top in a new group, so the add below tries to put group
        // inside a group that already holds it, depth levels down.
        for (int i = 0; i < c.depth; ++i) top = groupOf({probe(log, "x"), top});
        recordAnnouncements(*group, log);
        try {
            group->add(top);
            ADD_FAILURE() << "no error";
        } catch (const NxError& e) {
            EXPECT_STREQ(e.what(), "A group cannot be added inside itself.");
        }
        EXPECT_EQ(slots(*group), (std::vector<std::string>{"a"}));
        // The refused add leaves the slots unchanged and announces nothing.
        EXPECT_EQ(log, Log{});
    }
    // A group beside it, holding groups of its own, is fine.
    Log log;
    auto group = groupOf({});
    auto other = groupOf({groupOf({probe(log, "b")})});
    // other holds only groups of its own, none of which is group, so the add succeeds.
    EXPECT_EQ(group->add(other), other);
}

TEST(NxTypedGroup, AWalkFinishesWhenAMemberMakesTheOwnerLetGoOfTheGroup) {
    Log log;
    auto owned = std::make_shared<NxGroup>();
    auto m = owned->add(std::make_shared<Actor>(&log, "m"));
    owned->add(probe(log, "b"));
    std::weak_ptr<NxGroup> watch = owned;
    NxGroup* raw = owned.get();
    // The action captures the only owner by reference, so the reset below frees the group while
    // its update is still walking.
    m->action = [&owned] {
        owned->destroy();
        owned.reset();  // the only owner drops the group while it is walking its members
    };
    raw->update(0.1);
    // The walk stops after m, and b is destroyed with the group rather than updated; the group is
    // freed after the walk.
    EXPECT_EQ(log, (Log{"m.update", "m.destroy", "b.destroy"}));
    EXPECT_TRUE(watch.expired());
}
