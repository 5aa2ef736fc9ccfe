/*
 * Tests NxQuadTree's construction, reset, copying of a parent's object lists and pooling on
 * destroy, reading its private fields directly. Each tree keeps two singly linked lists of
 * NxLinkedList nodes, A and B. Each list starts as a single empty head node whose tail is the
 * head. A child built from a parent copies both lists into freshly recycled nodes of its own.
 * destroy returns list nodes to NxLinkedList's pool and trees to NxQuadTree's pool, and clears the
 * static query state; divisions, the minimum node size and both pools are statics shared by every
 * tree, so the fixture clears them around each test.
 */
#include "engine/core/NxQuadTree.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/NxObject.hpp"
#include "engine/foundation/NxError.hpp"

using namespace nova;

namespace {

using ObjectPtr = std::shared_ptr<NxObject>;
using Objects = std::vector<ObjectPtr>;

/// Starts each test with empty pools and no world divisions.
class NxQuadTreeTest : public ::testing::Test {
protected:
    // Cleared in both constructor and destructor, so pool counts and the node size left by one
    // test never reach the next.
    NxQuadTreeTest() { resetStatics(); }
    ~NxQuadTreeTest() override { resetStatics(); }

    static void resetStatics() {
        NxQuadTree::_cachedTreesHead = nullptr;
        NxQuadTree::_NUM_CACHED_QUAD_TREES = 0;
        NxQuadTree::divisions = 0;
        NxQuadTree::_min = 0;
        NxQuadTree::_object = nullptr;
        NxQuadTree::_notifyCallback = nullptr;
        NxQuadTree::_processingCallback = nullptr;
        NxLinkedList::_cachedListsHead = nullptr;
        NxLinkedList::_NUM_CACHED_NX_LIST = 0;
    }

    static Objects objectsOf(std::shared_ptr<NxLinkedList> node) {
        Objects objects;
        for (; node; node = node->next) objects.push_back(node->object);
        return objects;
    }

    static std::vector<NxLinkedList*> nodesOf(std::shared_ptr<NxLinkedList> node) {
        std::vector<NxLinkedList*> nodes;
        for (; node; node = node->next) nodes.push_back(node.get());
        return nodes;
    }

    /// Fills a list from `tree`'s head for `list` A or B, as insertion would.
    static void fill(NxQuadTree& tree, bool listA, const Objects& objects) {
        // A reference to the tree's own tail field, so advancing it here moves the tree's tail
        // just as insertion would.
        auto& tail = listA ? tree._tailA : tree._tailB;
        for (const auto& object : objects) {
            // The head node starts with no object, so the first object fills it; only later
            // objects need a recycled node.
            if (tail->object) {
                tail->next = NxLinkedList::recycle();
                tail = tail->next;
            }
            tail->object = object;
        }
    }
};

}  // namespace

TEST_F(NxQuadTreeTest, RootDerivesItsMinimumNodeSizeFromTheDivisions) {
    struct Case {
        double width, height;
        int32_t divisions;
        int32_t min;
        bool canSubdivide;
    };
    // The expected sizes fit min = (width + height) / 2 / divisions, truncated: 640x480 over 6
    // gives 560 / 6 = 93.3, so 93. Subdivision is allowed when width or height exceeds min, so
    // 100x100 with min 100 cannot split while 101x99 and 99x101 can.
    const Case cases[] = {
        {640, 480, 6, 93, true},
        {100, 100, 1, 100, false},
        {101, 99, 1, 100, true},
        {99, 101, 1, 100, true},
        {7, 3, 2, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " / " << c.divisions);
        NxQuadTree::divisions = c.divisions;
        auto tree = std::make_shared<NxQuadTree>(10, 20, c.width, c.height);
        EXPECT_EQ(NxQuadTree::_min, c.min);
        EXPECT_EQ(tree->_canSubdivide, c.canSubdivide);
    }
}

TEST_F(NxQuadTreeTest, ResetSetsEdgesAndCentreAndEmptyLists) {
    NxQuadTree::divisions = 6;
    auto tree = std::make_shared<NxQuadTree>(10, 20, 640, 480);
    EXPECT_TRUE(tree->exists);
    EXPECT_EQ(tree->x, 10);
    EXPECT_EQ(tree->height, 480);
    EXPECT_EQ(tree->_leftEdge, 10);
    EXPECT_EQ(tree->_rightEdge, 650);
    EXPECT_EQ(tree->_topEdge, 20);
    EXPECT_EQ(tree->_bottomEdge, 500);
    EXPECT_EQ(tree->_halfWidth, 320);
    EXPECT_EQ(tree->_halfHeight, 240);
    EXPECT_EQ(tree->_midpointX, 330);
    EXPECT_EQ(tree->_midpointY, 260);
    EXPECT_EQ(tree->_headA, tree->_tailA);
    EXPECT_EQ(tree->_headB, tree->_tailB);
    EXPECT_NE(tree->_headA, tree->_headB);
    // An empty list is one head node holding null, not a null head.
    EXPECT_EQ(objectsOf(tree->_headA), Objects{nullptr});
    EXPECT_EQ(tree->_northWestTree, nullptr);
    EXPECT_EQ(tree->_southEastTree, nullptr);
}

TEST_F(NxQuadTreeTest, ChildCopiesItsParentsListsIntoNodesOfItsOwn) {
    NxQuadTree::divisions = 6;
    auto parent = std::make_shared<NxQuadTree>(0, 0, 640, 480);
    const auto p = std::make_shared<NxObject>();
    const auto q = std::make_shared<NxObject>();
    const auto r = std::make_shared<NxObject>();
    fill(*parent, true, {p, q});
    fill(*parent, false, {r});
    const auto parentNodesA = nodesOf(parent->_headA);

    auto child = std::make_shared<NxQuadTree>(0, 0, 320, 240, parent);

    EXPECT_EQ(objectsOf(child->_headA), (Objects{p, q}));
    EXPECT_EQ(objectsOf(child->_headB), Objects{r});
    EXPECT_EQ(child->_tailA->object, q);
    EXPECT_EQ(child->_tailB->object, r);
    // No node of the child's list is one of the parent's, and the parent's chain is left node for
    // node as it was.
    for (auto* node : nodesOf(child->_headA)) EXPECT_EQ(std::count(parentNodesA.begin(), parentNodesA.end(), node), 0);
    EXPECT_EQ(nodesOf(parent->_headA), parentNodesA);
    EXPECT_EQ(objectsOf(parent->_headA), (Objects{p, q}));
    // Building a child leaves the root's minimum size unchanged.
    EXPECT_EQ(NxQuadTree::_min, 93);
}

TEST_F(NxQuadTreeTest, ChildOfAnEmptyParentHasEmptyLists) {
    NxQuadTree::divisions = 6;
    auto parent = std::make_shared<NxQuadTree>(0, 0, 640, 480);
    auto child = std::make_shared<NxQuadTree>(0, 0, 320, 240, parent);
    EXPECT_EQ(objectsOf(child->_headA), Objects{nullptr});
    EXPECT_EQ(objectsOf(child->_headB), Objects{nullptr});
}

TEST_F(NxQuadTreeTest, DestroyPoolsListsChildrenAndTheTreeOnce) {
    NxQuadTree::divisions = 6;
    auto tree = std::make_shared<NxQuadTree>(0, 0, 640, 480);
    fill(*tree, true, {std::make_shared<NxObject>(), std::make_shared<NxObject>()});
    auto child = std::make_shared<NxQuadTree>(0, 0, 320, 240, tree);
    // Linking the child as a quadrant lets destroy reach it and pool it along with the root.
    tree->_northEastTree = child;
    NxQuadTree::_object = std::make_shared<NxObject>();
    NxQuadTree::_notifyCallback = [](const ObjectPtr&, const ObjectPtr&) {};
    NxQuadTree::_processingCallback = [](const ObjectPtr&, const ObjectPtr&) { return true; };

    tree->destroy();

    // Each tree holds two nodes in list A and one in list B.
    EXPECT_EQ(NxLinkedList::_NUM_CACHED_NX_LIST, 6);
    EXPECT_EQ(NxQuadTree::_NUM_CACHED_QUAD_TREES, 2);
    // The root heads the tree pool, with the child chained behind it.
    EXPECT_EQ(NxQuadTree::_cachedTreesHead, tree);
    EXPECT_EQ(tree->next, child);
    EXPECT_FALSE(tree->exists);
    EXPECT_FALSE(child->exists);
    EXPECT_EQ(tree->_headA, nullptr);
    EXPECT_EQ(tree->_tailB, nullptr);
    EXPECT_EQ(tree->_northEastTree, nullptr);
    EXPECT_EQ(NxQuadTree::_object, nullptr);
    EXPECT_FALSE(NxQuadTree::_notifyCallback);
    EXPECT_FALSE(NxQuadTree::_processingCallback);

    // A second destroy of an already destroyed tree pools nothing again.
    tree->destroy();
    EXPECT_EQ(NxQuadTree::_NUM_CACHED_QUAD_TREES, 2);
    EXPECT_EQ(tree->next, child);
}

TEST_F(NxQuadTreeTest, RootWithoutAUsableNodeSizeIsRefused) {
    struct Case {
        const char* name;
        int32_t divisions;
        double width;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // No case leaves a positive finite node size that fits in int32_t; 1e12 over one division
    // gives a size far beyond its range.
    const Case cases[] = {
        {"no divisions", 0, 640},
        {"negative divisions", -2, 640},
        {"infinite width", 6, inf},
        {"width not a number", 6, std::numeric_limits<double>::quiet_NaN()},
        {"too wide for a node size", 1, 1e12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NxQuadTree::divisions = c.divisions;
        EXPECT_THROW(std::make_shared<NxQuadTree>(0, 0, c.width, 480), NxError);
    }
    NxQuadTree::divisions = 6;
    auto tree = std::make_shared<NxQuadTree>(0, 0, 640, 480);
    NxQuadTree::divisions = 0;
    const auto head = tree->_headA;
    // The check runs before any field changes, so the failed reset leaves position, lists and min
    // as the first construction set them.
    EXPECT_THROW(tree->reset(5, 5, 10, 10), NxError);
    EXPECT_EQ(tree->x, 0);
    EXPECT_EQ(tree->_headA, head);
    EXPECT_EQ(NxQuadTree::_min, 93);
}

TEST_F(NxQuadTreeTest, DestroyOfATreeNotSharedIsRefused) {
    NxQuadTree::divisions = 6;
    // A tree on the stack has no shared_ptr owner; destroy throws, and nothing enters the pool.
    NxQuadTree tree(0, 0, 640, 480);
    EXPECT_THROW(tree.destroy(), NxError);
    EXPECT_EQ(NxQuadTree::_NUM_CACHED_QUAD_TREES, 0);
}
