/*
 * Checks NxPool as a last-in, first-out store of shared objects that calls destroy on each object
 * it stores and uses its factory when empty. put skips an object already among the free entries,
 * while putUnsafe stores whatever it gets; both ignore an empty reference. get hands back a stored
 * object but leaves its slot behind, and a later store writes over that slot.
 */
#include "engine/foundation/NxPool.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/foundation/LabelValuePair.hpp"

namespace nova {
namespace {

// Counts destroy calls so tests can see each store.
struct Probe : INxDestroyable {
    void destroy() override { ++destroyed; }
    int destroyed = 0;
};

struct ProbePool : ::testing::Test {
    // The factory counts how many objects the pool had to create.
    NxPool<Probe> pool{[this] {
        ++created;
        return std::make_shared<Probe>();
    }};
    int created = 0;
};

TEST_F(ProbePool, CreatesAFreshObjectWhenEmptyAndDoesNotKeepIt) {
    auto first = pool.get();
    auto second = pool.get();
    EXPECT_NE(first, second);
    EXPECT_EQ(created, 2);
}

TEST_F(ProbePool, HandsBackTheMostRecentlyStoredObjectFirst) {
    auto a = std::make_shared<Probe>();
    auto b = std::make_shared<Probe>();
    auto c = std::make_shared<Probe>();
    pool.putUnsafe(a);
    pool.putUnsafe(b);
    EXPECT_EQ(pool.get(), b);
    pool.putUnsafe(c);  // overwrites the slot b left
    EXPECT_EQ(pool.get(), c);
    EXPECT_EQ(pool.get(), a);
    EXPECT_EQ(created, 0);
    EXPECT_NE(pool.get(), nullptr);
    EXPECT_EQ(created, 1);
}

TEST_F(ProbePool, DestroysOnEveryStore) {
    auto a = std::make_shared<Probe>();
    pool.putUnsafe(a);
    EXPECT_EQ(a->destroyed, 1);
    ASSERT_EQ(pool.get(), a);
    pool.put(a);
    EXPECT_EQ(a->destroyed, 2);
}

TEST_F(ProbePool, IgnoresEmptyReferences) {
    pool.putUnsafe(nullptr);
    pool.put(nullptr);
    EXPECT_NE(pool.get(), nullptr);
    EXPECT_EQ(created, 1);
}

TEST_F(ProbePool, CheckedPutIgnoresAnObjectThatIsAlreadyFree) {
    auto a = std::make_shared<Probe>();
    pool.put(a);
    pool.put(a);
    EXPECT_EQ(a->destroyed, 1);
    EXPECT_EQ(pool.get(), a);
    EXPECT_NE(pool.get(), a);
}

TEST_F(ProbePool, CheckedPutStoresAnObjectWhoseOnlyTraceIsAStaleSlot) {
    auto a = std::make_shared<Probe>();
    pool.put(a);
    ASSERT_EQ(pool.get(), a);  // its slot is now stale, not free
    // The stale slot does not count as free, so the checked put stores a again and destroys it a
    // second time.
    pool.put(a);
    EXPECT_EQ(a->destroyed, 2);
    EXPECT_EQ(pool.get(), a);
}

TEST_F(ProbePool, UncheckedPutStoresTheSameObjectTwice) {
    auto a = std::make_shared<Probe>();
    pool.putUnsafe(a);
    // Nothing stops the second store, so a comes out twice before the factory is needed.
    pool.putUnsafe(a);
    EXPECT_EQ(pool.get(), a);
    EXPECT_EQ(pool.get(), a);
    EXPECT_EQ(created, 0);
}

TEST(LabelValuePairPool, PutEmptiesATakenPairAndIgnoresAFreeOne) {
    // _pool() returns a pool that outlives this test; put resets label to empty and value to
    // std::monostate.
    auto& pool = LabelValuePair::_pool();
    auto pair = pool.get();
    pair->label = "x";
    pair->value = 4.5;
    pool.put(pair);
    EXPECT_FALSE(pair->label.has_value());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(pair->value));

    pool.put(pair);
    EXPECT_EQ(pool.get(), pair);
    EXPECT_NE(pool.get(), pair);
}

}  // namespace
}  // namespace nova
