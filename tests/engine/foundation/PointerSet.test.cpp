#include "engine/foundation/PointerSet.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

using nova::PointerSet;

namespace {

/// Runs a seeded mix of inserts and erases over `pool`, checking every answer and, after each
/// step, membership of the whole pool against an ordered set.
void churn(const std::vector<const int*>& pool, unsigned seed, int steps) {
    PointerSet<int> set;
    std::set<const int*> expected;
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    for (int step = 0; step < steps; ++step) {
        const int* p = pool[pick(random)];
        // Inserts win two steps in three at first, erases later, so the table grows, then drains.
        const bool adding = random() % 3 != 0 ? step < steps / 2 : step >= steps / 2;
        if (adding) {
            ASSERT_EQ(set.insert(p), expected.insert(p).second) << "step " << step;
        } else {
            ASSERT_EQ(set.erase(p), expected.erase(p) == 1) << "step " << step;
        }
        ASSERT_EQ(set.size(), expected.size()) << "step " << step;
        if (step % 97 == 0) {
            for (const int* q : pool) ASSERT_EQ(set.contains(q), expected.count(q) == 1) << "step " << step;
        }
    }
    for (const int* q : pool) ASSERT_EQ(set.contains(q), expected.count(q) == 1);
}

}  // namespace

TEST(PointerSet, AnswersAsAnOrderedSetThroughGrowthAndRemovalsInsideProbeRuns) {
    // Neighbouring addresses and addresses a table size apart both fill runs of probes, where a
    // removal must shift later entries back without cutting any off from its home slot.
    std::vector<int> block(4096);
    std::vector<const int*> neighbours, strided;
    for (int i = 0; i < 300; ++i) neighbours.push_back(&block[i]);
    for (int i = 0; i < 4096; i += 16) strided.push_back(&block[i]);
    for (unsigned seed : {1u, 2u, 3u}) {
        churn(neighbours, seed, 4000);
        churn(strided, seed, 3000);
    }
    // A few members in a small table: runs often wrap past its last slot.
    const std::vector<const int*> few(neighbours.begin(), neighbours.begin() + 8);
    for (unsigned seed = 1; seed <= 200; ++seed) churn(few, seed, 200);
}

TEST(PointerSet, ClearEmptiesTheSetAndKeepsItUsable) {
    std::vector<int> block(100);
    PointerSet<int> set;
    for (const int& value : block) set.insert(&value);
    set.clear();
    EXPECT_EQ(set.size(), 0u);
    EXPECT_FALSE(set.contains(&block[5]));
    EXPECT_FALSE(set.erase(&block[5]));
    EXPECT_TRUE(set.insert(&block[5]));
    EXPECT_FALSE(set.insert(&block[5]));
    EXPECT_TRUE(set.contains(&block[5]));
}
