/*
 * Tests for frame collections, which hold the frames cut from a graphic. A collection created with
 * a type is registered in the graphic's frameCollections map under that type; one created without
 * a type is not. NxImageFrame::fromGraphic finds or cuts the whole-image frame, or a given region,
 * and shares it through that registry. checkFrame clamps a region to the graphic in place, and
 * destroy unregisters a collection, after which lookups build a fresh one. The last test fixes how
 * collection types are ordered.
 */
#include "engine/graphics/NxFramesCollection.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxImageFrame.hpp"
#include "tests/engine/graphics/GraphicsFixture.hpp"

namespace nova {
namespace {

using test::rectIs;

// No members of its own: the fixture supplies the NxG state that the graphics are made in.
class NxFramesCollectionTest : public test::GraphicsFixture {};

TEST_F(NxFramesCollectionTest, CheckFrameClipsToTheGraphicInPlace) {
    struct Case {
        double x, y, w, h;
        double ex, ey, ew, eh;
    };
    // Each row gives a region, then the expected clamp to the 10 x 10 graphic. For example, (15,
    // 0, 5, 5) moves x to 10, leaving width 0, and (-9, 0, 3, 3) ends at -6, so clamping x to 0
    // leaves width 0.
    const Case cases[] = {
        {-5, -5, 20, 20, 0, 0, 10, 10}, {15, 0, 5, 5, 10, 0, 0, 5},  {2, 3, 4, 5, 2, 3, 4, 5},
        {8, 8, 5, 5, 8, 8, 2, 2},       {-9, 0, 3, 3, 0, 0, 0, 3},   {0, 0, 0, 0, 0, 0, 0, 0},
    };
    auto graphic = NxGraphic::fromRectangle(10, 10, 0xFFFFFFFF);
    auto collection = NxFramesCollection::create(graphic);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << "," << c.w << "," << c.h);
        auto rect = NxRect::get(c.x, c.y, c.w, c.h);
        // checkFrame returns the same rectangle it was given, changed in place.
        EXPECT_EQ(collection->checkFrame(rect), rect);
        EXPECT_TRUE(rectIs(rect, c.ex, c.ey, c.ew, c.eh));
    }
}

TEST_F(NxFramesCollectionTest, TheWholeImageIsCutOnceAndSharedWithTheGraphic) {
    auto graphic = NxGraphic::fromRectangle(10, 8, 0xFFFFFFFF);
    // The second request and get_imageFrame must find the same collection, registered once under
    // IMAGE.
    auto first = NxImageFrame::fromGraphic(graphic);
    EXPECT_EQ(NxImageFrame::fromGraphic(graphic), first);
    EXPECT_EQ(graphic->get_imageFrame(), first);
    EXPECT_EQ(graphic->frameCollections[NxFrameCollectionType::IMAGE].size(), 1u);
    EXPECT_EQ(first->parent.lock(), graphic);
}

TEST_F(NxFramesCollectionTest, AZeroSizedRegionReachesToTheEdgeAndIsNotFoundAgain) {
    auto graphic = NxGraphic::fromRectangle(10, 8, 0xFFFFFFFF);
    // A zero width and height mean the region reaches to the graphic's edges: from x = 2 it is 8
    // wide and 8 tall.
    auto first = NxImageFrame::fromGraphic(graphic, NxRect::get(2, 0, 0, 0));
    EXPECT_TRUE(rectIs(first->get_frame()->frame, 2, 0, 8, 8));
    // The zero-sized request does not match the stored 2, 0, 8, 8, so a new collection is made,
    // while the explicit region does find the first one.
    auto second = NxImageFrame::fromGraphic(graphic, NxRect::get(2, 0, 0, 0));
    EXPECT_NE(second, first);
    EXPECT_EQ(NxImageFrame::fromGraphic(graphic, NxRect::get(2, 0, 8, 8)), first);
}

TEST_F(NxFramesCollectionTest, ARegionPastTheGraphicIsClippedBeforeItBecomesTheFrame) {
    auto graphic = NxGraphic::fromRectangle(10, 8, 0xFFFFFFFF);
    auto region = NxRect::get(6, 4, 10, 10);
    // The region 6, 4, 10, 10 is clipped to 4 x 4 on the 10 x 8 graphic, and the picture size
    // follows the clipped region. The uv values are 6/10 = 0.6, 4/8 = 0.5, 10/10 = 1 and 8/8 = 1.
    auto collection = NxImageFrame::fromGraphic(graphic, region);
    const auto frame = collection->get_frame();
    EXPECT_EQ(frame->frame, region) << "the region becomes the frame's own rectangle";
    EXPECT_TRUE(rectIs(frame->frame, 6, 4, 4, 4));
    EXPECT_EQ(frame->sourceSize->x, 4);
    EXPECT_EQ(frame->sourceSize->y, 4);
    EXPECT_TRUE(rectIs(frame->uv, 0.6, 0.5, 1, 1));
}

TEST_F(NxFramesCollectionTest, ANamedFrameIsPushedOnce) {
    auto graphic = NxGraphic::fromRectangle(10, 10, 0xFFFFFFFF);
    auto collection = NxFramesCollection::create(graphic, NxFrameCollectionType::USER("strip"));
    auto make = [&](const char* name) {
        auto frame = std::make_shared<NxFrame>(graphic);
        if (name) frame->name = name;
        frame->set_frame(NxRect::get(0, 0, 2, 2));
        return frame;
    };
    // A name already in framesHash returns the frame stored under it, while unnamed frames are
    // always appended, giving 3 frames and 1 hash entry.
    auto walk = collection->pushFrame(make("walk"));
    EXPECT_EQ(collection->pushFrame(make("walk")), walk);
    collection->pushFrame(make(nullptr));
    collection->pushFrame(make(nullptr));
    EXPECT_EQ(collection->frames.size(), 3u);
    EXPECT_EQ(collection->framesHash.size(), 1u);
    EXPECT_TRUE(walk->tileMatrix) << "pushing caches the matrices";
}

TEST_F(NxFramesCollectionTest, OnlyTypedCollectionsAreRegistered) {
    auto graphic = NxGraphic::fromRectangle(10, 10, 0xFFFFFFFF);
    (void)NxFramesCollection::create(graphic);
    EXPECT_TRUE(graphic->frameCollections.empty());
    (void)NxFramesCollection::create(graphic, NxFrameCollectionType::USER("a"));
    (void)NxFramesCollection::create(graphic, NxFrameCollectionType::USER("b"));
    (void)NxFramesCollection::create(graphic, NxFrameCollectionType::USER("a"));
    // Two USER("a") collections share one map entry as a list of 2, and "b" is the second entry.
    EXPECT_EQ(graphic->frameCollections.size(), 2u) << "USER kinds differ by name";
    EXPECT_EQ(graphic->frameCollections[NxFrameCollectionType::USER("a")].size(), 2u);
}

TEST_F(NxFramesCollectionTest, EmptyCollectionHasNoFrame) {
    auto graphic = NxGraphic::fromRectangle(10, 10, 0xFFFFFFFF);
    EXPECT_EQ(NxImageFrame::create(graphic)->get_frame(), nullptr);
    // fromGraphic on a null graphic returns null rather than a collection.
    EXPECT_EQ(NxImageFrame::fromGraphic(nullptr), nullptr);
}

TEST_F(NxFramesCollectionTest, ADestroyedCollectionIsNeverFoundAgain) {
    auto graphic = NxGraphic::fromRectangle(10, 10, 0xFFFFFFFF);
    auto whole = graphic->get_imageFrame();
    // An empty collection registered ahead of a real one must be stepped over.
    (void)NxImageFrame::create(graphic);
    // The second destroy must be harmless after the frames are gone.
    whole->destroy();
    whole->destroy();
    EXPECT_TRUE(whole->frames.empty());
    // The destroyed collection has left the registry and the empty one is not usable, so a fresh
    // whole-image collection is cut.
    auto fresh = graphic->get_imageFrame();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, whole);
    ASSERT_TRUE(fresh->get_frame());
    EXPECT_TRUE(rectIs(fresh->get_frame()->frame, 0, 0, 10, 10));
    EXPECT_EQ(NxImageFrame::fromGraphic(graphic), fresh);
}

TEST_F(NxFramesCollectionTest, ACollectionHeldOnlyByItsGraphicSurvivesItsOwnDestroy) {
    auto graphic = NxGraphic::fromRectangle(10, 10, 0xFFFFFFFF);
    std::weak_ptr<NxFramesCollection> watch =
        NxFramesCollection::create(graphic, NxFrameCollectionType::USER("a"));
    auto& registered = graphic->frameCollections[NxFrameCollectionType::USER("a")];
    ASSERT_EQ(registered.size(), 1u);
    // Leaving the registry drops the last owner while destroy still runs.
    registered.front()->destroy();
    EXPECT_TRUE(registered.empty());
    EXPECT_TRUE(watch.expired());
}

TEST_F(NxFramesCollectionTest, CollectionsOutliveTheirDestroyedGraphic) {
    auto graphic = NxGraphic::fromRectangle(10, 10, 0xFFFFFFFF);
    auto whole = graphic->get_imageFrame();
    // Removing the graphic from the cache clears its frameCollections, but the collection held
    // here keeps its frame.
    NxG::bitmap->remove(graphic);
    EXPECT_TRUE(whole->get_frame());
    whole->destroy();  // nothing to unregister from any more
    EXPECT_TRUE(graphic->frameCollections.empty());
}

TEST(NxFrameCollectionType, OrdersByIndexThenUserName) {
    // Types compare by index first; USER types sit between FONT and FILTER and compare by name
    // among themselves.
    EXPECT_LT(NxFrameCollectionType::IMAGE, NxFrameCollectionType::TILES);
    EXPECT_LT(NxFrameCollectionType::FONT, NxFrameCollectionType::USER("a"));
    EXPECT_LT(NxFrameCollectionType::USER("a"), NxFrameCollectionType::USER("b"));
    EXPECT_LT(NxFrameCollectionType::USER("z"), NxFrameCollectionType::FILTER);
    EXPECT_EQ(NxFrameCollectionType::USER("a"), NxFrameCollectionType::USER("a"));
    EXPECT_EQ(NxFrameCollectionType::FILTER.index(), 5);
    EXPECT_EQ(NxFrameCollectionType::ATLAS.index(), 2);
}

}  // namespace
}  // namespace nova
