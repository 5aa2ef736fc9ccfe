/*
 * Tests check NxDestroyUtil's release helpers, each of which returns an empty reference so that a
 * caller can write field = destroy(field). Empty input is passed over quietly by every helper
 * here. The array forms skip empty elements and leave the vector empty. put and putArray hand
 * NxPoint objects back to the pool, while disposeIfNotEqual and removeChild work on the platform's
 * BitmapData and Sprite.
 */
#include "engine/foundation/NxDestroyUtil.hpp"

#include <gtest/gtest.h>

#include "engine/foundation/NxPoint.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Sprite.hpp"

using namespace nova;

namespace {
// Counts destroy calls, so that a test can see exactly one happened for each object.
struct Counted : INxDestroyable {
    int destroyed = 0;
    void destroy() override { ++destroyed; }
};
}  // namespace

TEST(NxDestroyUtil, EmptyReferencesAreANormalCase) {
    std::shared_ptr<Counted> none;
    EXPECT_EQ(NxDestroyUtil::destroy(none), nullptr);
    EXPECT_EQ(NxDestroyUtil::put(std::shared_ptr<NxPoint>()), nullptr);
    EXPECT_EQ(NxDestroyUtil::dispose(nullptr), nullptr);
    EXPECT_EQ(NxDestroyUtil::disposeIfNotEqual(nullptr, 1, 1), nullptr);
    EXPECT_EQ(NxDestroyUtil::removeChild(nullptr, nullptr), nullptr);
}

TEST(NxDestroyUtil, DestroyCallsOnceAndReturnsEmpty) {
    auto object = std::make_shared<Counted>();
    // object keeps its own reference, so the count can still be read after field is emptied.
    auto field = object;
    field = NxDestroyUtil::destroy(field);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(object->destroyed, 1);
}

TEST(NxDestroyUtil, ArrayFormsSkipEmptyElementsAndEmptyTheArray) {
    auto a = std::make_shared<Counted>(), b = std::make_shared<Counted>();
    std::vector<std::shared_ptr<Counted>> array{a, nullptr, b};
    EXPECT_EQ(NxDestroyUtil::destroyArray(array), nullptr);
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(a->destroyed, 1);
    EXPECT_EQ(b->destroyed, 1);

    auto p = NxPoint::get(1, 2);
    std::vector<std::shared_ptr<NxPoint>> points{p, nullptr};
    NxDestroyUtil::putArray(points);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(p->_inPool);
}

// The same point is put through two references. Two later gets returning different objects show
// that the pool did not take it in twice.
TEST(NxDestroyUtil, PutTwiceThroughTwoReferencesStoresThePointOnce) {
    auto p = NxPoint::get(3, 4);
    auto other = p;
    p = NxDestroyUtil::put(p);
    other = NxDestroyUtil::put(other);
    auto first = NxPoint::get();
    auto second = NxPoint::get();
    EXPECT_NE(first, second);
}

// A bitmap of exactly the asked size comes back untouched. Any other size disposes it and returns
// empty, after which reading a pixel throws.
TEST(NxDestroyUtil, DisposeIfNotEqualKeepsOnlyAnExactSize) {
    auto bitmap = std::make_shared<aster::BitmapData>(32, 32);
    EXPECT_EQ(NxDestroyUtil::disposeIfNotEqual(bitmap, 32, 32), bitmap);
    EXPECT_NO_THROW(bitmap->getPixel32(0, 0));
    EXPECT_EQ(NxDestroyUtil::disposeIfNotEqual(bitmap, 32, 16), nullptr);
    EXPECT_THROW(bitmap->getPixel32(0, 0), std::exception);
}

// removeChild returns empty whether or not the container held the child, but only a held child is
// taken out.
TEST(NxDestroyUtil, RemoveChildDetachesOnlyWhatTheContainerHolds) {
    auto parent = std::make_shared<aster::Sprite>();
    auto child = std::make_shared<aster::Sprite>();
    auto stranger = std::make_shared<aster::Sprite>();
    parent->addChild(child);
    EXPECT_EQ(NxDestroyUtil::removeChild(parent, stranger), nullptr);
    EXPECT_EQ(parent->get_numChildren(), 1);
    EXPECT_EQ(NxDestroyUtil::removeChild(parent, child), nullptr);
    EXPECT_EQ(parent->get_numChildren(), 0);
}
