/*
 * Checks the shared free pool of NxLinkedList nodes. destroy walks a node's next chain, clears
 * each node and pushes it onto the pool held in the static _cachedListsHead and
 * _NUM_CACHED_NX_LIST. recycle pops the most recently pooled node, or makes a new one when the
 * pool is empty. Because the pool is static, the fixture empties it before and after each test.
 */
#include "engine/core/NxLinkedList.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/NxObject.hpp"

using namespace nova;

namespace {

using NodePtr = std::shared_ptr<NxLinkedList>;

/// Starts each test with an empty free pool.
class NxLinkedListTest : public ::testing::Test {
protected:
    NxLinkedListTest() { emptyPool(); }
    ~NxLinkedListTest() override { emptyPool(); }

    // Drops the pool by resetting its head and count; nodes the test still references survive, and
    // the rest are freed.
    static void emptyPool() {
        NxLinkedList::_cachedListsHead = nullptr;
        NxLinkedList::_NUM_CACHED_NX_LIST = 0;
    }

    /// A list of `count` fresh nodes, each holding its own object.
    static std::vector<NodePtr> makeList(int count) {
        std::vector<NodePtr> nodes;
        for (int i = 0; i < count; ++i) {
            nodes.push_back(NxLinkedList::recycle());
            nodes.back()->object = std::make_shared<NxObject>();
            // Links each node to the one after it, so nodes[0] is the head.
            if (i > 0) nodes[i - 1]->next = nodes.back();
        }
        return nodes;
    }

    /// The pool from its head, by walking `next`.
    static std::vector<NodePtr> pooled() {
        std::vector<NodePtr> nodes;
        // Stops at 100 nodes so that a pool which loops back cannot hang the walk.
        for (auto node = NxLinkedList::_cachedListsHead; node && nodes.size() < 100; node = node->next)
            nodes.push_back(node);
        return nodes;
    }
};

}  // namespace

TEST_F(NxLinkedListTest, DestroyPoolsTheWholeListOnce) {
    auto nodes = makeList(3);
    nodes[0]->destroy();
    EXPECT_EQ(NxLinkedList::_NUM_CACHED_NX_LIST, 3);
    // The pool, read from its head, holds the nodes in list order.
    EXPECT_EQ(pooled(), nodes);
    for (const auto& node : nodes) {
        EXPECT_FALSE(node->exists);
        EXPECT_EQ(node->object, nullptr);
    }
    // Destroying again, from the tail or from the head, adds nothing because the nodes are already
    // pooled.
    nodes[2]->destroy();
    nodes[0]->destroy();
    EXPECT_EQ(NxLinkedList::_NUM_CACHED_NX_LIST, 3);
    EXPECT_EQ(pooled(), nodes);
}

TEST_F(NxLinkedListTest, RecycleHandsOutTheMostRecentlyPooledNodeClean) {
    auto nodes = makeList(3);
    nodes[0]->destroy();
    for (const auto& expected : nodes) {
        // Nodes are handed out from the head, nodes[0] first, each with exists restored and next
        // cleared.
        auto node = NxLinkedList::recycle();
        EXPECT_EQ(node, expected);
        EXPECT_TRUE(node->exists);
        EXPECT_EQ(node->next, nullptr);
    }
    EXPECT_EQ(NxLinkedList::_NUM_CACHED_NX_LIST, 0);
    // With the pool empty, recycle builds a fresh node.
    auto fresh = NxLinkedList::recycle();
    EXPECT_TRUE(fresh->exists);
    EXPECT_EQ(fresh->object, nullptr);
    EXPECT_EQ(fresh->next, nullptr);
}

TEST_F(NxLinkedListTest, DestroyStopsAtANodeAlreadyPooled) {
    auto nodes = makeList(4);
    nodes[2]->destroy();
    // nodes[2] and [3] are already pooled, so this destroy pools [0] and [1] and stops at [2],
    // leaving one head-to-tail chain.
    nodes[0]->destroy();
    EXPECT_EQ(NxLinkedList::_NUM_CACHED_NX_LIST, 4);
    EXPECT_EQ(pooled(), (std::vector<NodePtr>{nodes[0], nodes[1], nodes[2], nodes[3]}));
}

TEST_F(NxLinkedListTest, AListThatLoopsBackIsPooledOnce) {
    auto nodes = makeList(2);
    // Closing the loop makes nodes[0] reachable again from nodes[1].
    nodes[1]->next = nodes[0];
    nodes[0]->destroy();
    EXPECT_EQ(NxLinkedList::_NUM_CACHED_NX_LIST, 2);
    EXPECT_EQ(pooled(), nodes);
    // The back link is cut, so the pooled chain ends at nodes[1].
    EXPECT_EQ(nodes[1]->next, nullptr);
}

TEST_F(NxLinkedListTest, LongListsArePooledAndFreedWithoutDeepRecursion) {
    const int count = 500000;
    auto head = NxLinkedList::recycle();
    auto tail = head;
    for (int i = 1; i < count; ++i) {
        tail->next = NxLinkedList::recycle();
        tail = tail->next;
    }
    // After this, only the chain itself holds the nodes.
    tail = nullptr;
    head->destroy();
    head = nullptr;
    EXPECT_EQ(NxLinkedList::_NUM_CACHED_NX_LIST, count);
    // Releasing the pool head frees the whole 500000-node chain here.
    emptyPool();
}
