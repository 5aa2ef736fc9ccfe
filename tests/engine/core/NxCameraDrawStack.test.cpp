/*
 * Tests how NxCamera groups drawPixels and copyPixels calls into a chain of quad items, recycles
 * those items through static free lists, and replays them as blend, shader-fill and quad commands
 * on its canvas. It also tests a blit-mode camera that writes straight into its buffer.
 * NxCameraDrawStackTest runs a real game whose ScriptedState calls the fixture's `script` from its
 * draw, so draws happen inside a frame. drawFrame sets `script`, runs one frame and clears it
 * again. stackOf, itemsOf and batchesOn then read the result: the first two follow `next` from
 * `_headOfDrawStack`, and batchesOn parses the canvas commands. The free-list heads are static, so
 * SetUp and TearDown null them to keep one test's spare items from reaching the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "AllocationCounter.hpp"
#include "GameFixture.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/graphics/NxDrawQuadsItem.hpp"
#include "engine/graphics/NxDrawTrianglesItem.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "engine/graphics/NxGraphicsShader.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/Sprite.hpp"

using namespace nova;
using nova::test::GameFixture;

namespace {

using Values = std::vector<double>;

/// A state whose draw runs whatever the test puts in `script`.
class ScriptedState : public NxState {
public:
    // Holds a reference to the fixture's `script`, so each later assignment to it takes effect
    // without rebuilding the state; the fixture must outlive the state.
    explicit ScriptedState(std::function<void()>& script) : script(script) {}
    // Runs the base draw first, then the script; an empty std::function is skipped, so frames with
    // no script draw nothing of their own.
    void draw() override {
        NxState::draw();
        if (script) script();
    }
    std::function<void()>& script;
};

/// One object's draw: which graphic, and the rendering state it asks for.
struct Draw {
    // By default a draw uses graphic A with no transform, no blend override, no smoothing and no
    // shader of its own.
    Draw(char graphic = 'A', std::optional<aster::ColorTransform> transform = std::nullopt,
         std::optional<aster::BlendMode> blend = std::nullopt, bool smoothing = false, bool ownShader = false)
        : graphic(graphic), transform(transform), blend(blend), smoothing(smoothing), ownShader(ownShader) {}

    // issue maps 'A' to frameA and every other character to frameB.
    char graphic;
    std::optional<aster::ColorTransform> transform;
    std::optional<aster::BlendMode> blend;
    bool smoothing;
    // When true, issue passes the fixture's ownShader; otherwise it passes nullptr.
    bool ownShader;
};

/// One recorded batch on a canvas: blend override, shader fill, quads.
struct Recorded {
    // The blend from the batch's OverrideBlendMode command.
    aster::BlendMode blend;
    // The shader from BeginShaderFill, compared by pointer with the item's shader or its graphic's
    // shader.
    std::shared_ptr<aster::Shader> shader;
    aster::gfx::DrawQuads quads;
};

class NxCameraDrawStackTest : public GameFixture {
protected:
    void SetUp() override {
        // The free lists outlive games; each test starts without spare items.
        NxCamera::_storageTilesHead = nullptr;
        NxCamera::_storageTrianglesHead = nullptr;
        // The factory hands the game a ScriptedState bound to this fixture's `script`; the camera
        // is read from NxG::camera only after the game has started.
        startGame([this] { return std::make_shared<ScriptedState>(script); });
        camera = NxG::camera;
        ASSERT_TRUE(camera);
        // Two distinct graphics, so stackOf can tell items apart by comparing graphic pointers.
        graphicA = NxGraphic::fromRectangle(8, 8, 0xFFFF0000);
        graphicB = NxGraphic::fromRectangle(4, 2, 0xFF00FF00);
        frameA = frameOf(graphicA, 0, 0, 8, 8);
        // frameB's source rectangle starts at x 1 and is 3 wide inside the 4 by 2 graphic, so its
        // quads record the rect 1, 0, 3, 2.
        frameB = frameOf(graphicB, 1, 0, 3, 2);
        ownShader = std::make_shared<NxGraphicsShader>();
    }
    void TearDown() override {
        NxCamera::_storageTilesHead = nullptr;
        NxCamera::_storageTrianglesHead = nullptr;
    }

    static std::shared_ptr<NxFrame> frameOf(const std::shared_ptr<NxGraphic>& graphic, double x, double y, double w,
                                            double h) {
        auto frame = std::make_shared<NxFrame>(graphic);
        frame->set_frame(NxRect::get(x, y, w, h));
        return frame;
    }

    /// Runs one game frame in which `draws` reach `target` in order, each at its own position.
    void drawFrame(const std::vector<Draw>& draws, std::shared_ptr<NxCamera> target = nullptr) {
        // The lambda copies `draws`, so it stays valid for the whole frame; a null target falls
        // back to the fixture's camera.
        script = [this, draws, target] { issue(draws, target ? target : camera); };
        frame(17);
        // Cleared so that later frames run with no draws from this call.
        script = nullptr;
    }

    void issue(const std::vector<Draw>& draws, const std::shared_ptr<NxCamera>& target) {
        // Every draw gets a plain translation to (x, 10) with x stepping 0, 10, 20, so positions
        // differ per quad but can never be what splits an item.
        double x = 0;
        for (const auto& d : draws) {
            // Pixels are passed as nullptr, so the frame's own graphic is what gets drawn.
            target->drawPixels(d.graphic == 'A' ? frameA : frameB, nullptr, NxMatrix(1, 0, 0, 1, x, 10),
                               d.transform, d.blend, d.smoothing, d.ownShader ? ownShader : nullptr);
            x += 10;
        }
    }

    /// The camera's draw stack as "<graphic><quads>" per item, in drawing order.
    std::string stackOf(const NxCamera& cam) const {
        std::string text;
        // Walks the stack through `next`, which keeps drawing order.
        for (auto* item = cam._headOfDrawStack.get(); item; item = item->next) {
            const auto* quads = dynamic_cast<const NxDrawQuadsItem*>(item);
            if (!text.empty()) text += ' ';
            // An item whose graphic is neither A nor B shows as '?'.
            text += item->graphics == graphicA ? 'A' : item->graphics == graphicB ? 'B' : '?';
            // Each quad stores four doubles in `rects`, so the count is size / 4: three draws of A
            // into one item read "A3"; an item that is not a quad item shows '!'.
            text += quads ? std::to_string(quads->rects.size() / 4) : "!";
        }
        return text;
    }

    static std::vector<NxDrawBaseItem*> itemsOf(const NxCamera& cam) {
        std::vector<NxDrawBaseItem*> items;
        for (auto* item = cam._headOfDrawStack.get(); item; item = item->next) items.push_back(item);
        return items;
    }

    /// The batches on a canvas after its background fill.
    static std::vector<Recorded> batchesOn(const NxCamera& cam) {
        const auto& commands = cam.canvas->graphics.commands();
        std::vector<Recorded> batches;
        std::size_t i = 0;
        // A leading BeginFill is taken as the background and its three commands are skipped.
        if (!commands.empty() && std::holds_alternative<aster::gfx::BeginFill>(commands[0])) i = 3;
        // Every remaining item must appear as exactly the triple OverrideBlendMode,
        // BeginShaderFill, DrawQuads, in that order.
        for (; i + 2 < commands.size(); i += 3) {
            const auto* blend = std::get_if<aster::gfx::OverrideBlendMode>(&commands[i]);
            const auto* fill = std::get_if<aster::gfx::BeginShaderFill>(&commands[i + 1]);
            const auto* quads = std::get_if<aster::gfx::DrawQuads>(&commands[i + 2]);
            if (!blend || !fill || !quads) {
                ADD_FAILURE() << "command " << i << " does not start a blend/fill/quads batch";
                break;
            }
            batches.push_back({blend->blendMode, fill->shader, *quads});
        }
        // After a clean parse `i` equals the command count; a broken triple or leftover commands
        // leave it short and fail the test.
        if (i != commands.size()) ADD_FAILURE() << "stray commands after the batches";
        return batches;
    }

    // Read by ScriptedState on every draw; tests either set it directly around frame(17) or
    // through drawFrame.
    std::function<void()> script;
    std::shared_ptr<NxCamera> camera;
    std::shared_ptr<NxGraphic> graphicA;
    std::shared_ptr<NxGraphic> graphicB;
    std::shared_ptr<NxFrame> frameA;
    std::shared_ptr<NxFrame> frameB;
    std::shared_ptr<NxGraphicsShader> ownShader;
};

struct BatchCase {
    const char* name;
    std::vector<Draw> draws;
    // The expected stackOf text after the draws.
    const char* stack;
};

const aster::ColorTransform kRedHalf(0.5, 1, 1, 1);
const aster::ColorTransform kGreenHalf(1, 0.5, 1, 1);
const aster::ColorTransform kAlphaHalf(1, 1, 1, 0.5);
// The only non-default value here is the eighth argument, one of the four offsets; the other three
// constants change a single multiplier each.
const aster::ColorTransform kAlphaOffset(1, 1, 1, 1, 0, 0, 0, 10);

TEST_F(NxCameraDrawStackTest, ANewItemStartsExactlyWhenTheRenderingStateChanges) {
    // An alpha-only transform keeps its item, while a colour multiplier or offset opens a new one.
    // Two different tints share an item, so the key is whether colour is used rather than its
    // values. No blend and an explicit NORMAL still split, and the last case reads "A1 A2" because
    // the two own-shader draws share one state.
    const BatchCase cases[] = {
        {"one state shares one item", {{'A'}, {'A'}, {'A'}}, "A3"},
        {"graphics A, A, B, A", {{'A'}, {'A'}, {'B'}, {'A'}}, "A2 B1 A1"},
        {"returning to A opens a new item", {{'A'}, {'B'}, {'A'}}, "A1 B1 A1"},
        {"a tint splits", {{'A'}, {'A', kRedHalf}}, "A1 A1"},
        {"alpha alone does not", {{'A'}, {'A', kAlphaHalf}, {'A'}}, "A3"},
        {"two tints share the coloured item", {{'A', kRedHalf}, {'A', kGreenHalf}}, "A2"},
        {"an offset splits from a tint", {{'A', kRedHalf}, {'A', kAlphaOffset}}, "A1 A1"},
        {"a blend change splits", {{'A', {}, aster::BlendMode::ADD}, {'A', {}, aster::BlendMode::MULTIPLY}},
         "A1 A1"},
        {"no blend and normal blend batch apart", {{'A'}, {'A', {}, aster::BlendMode::NORMAL}}, "A1 A1"},
        {"one blend batches", {{'A', {}, aster::BlendMode::ADD}, {'A', {}, aster::BlendMode::ADD}}, "A2"},
        {"smoothing splits", {{'A'}, {'A', {}, {}, true}}, "A1 A1"},
        {"a shader of its own splits", {{'A'}, {'A', {}, {}, false, true}, {'A', {}, {}, false, true}}, "A1 A2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drawFrame(c.draws);
        EXPECT_EQ(stackOf(*camera), c.stack);
        const auto batches = batchesOn(*camera);
        const auto items = itemsOf(*camera);
        // Each item must become exactly one command triple, and the static drawCalls counter must
        // equal the item count.
        ASSERT_EQ(batches.size(), items.size()) << "one platform call per item";
        EXPECT_EQ(NxDrawBaseItem::drawCalls, static_cast<int32_t>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto& item = static_cast<const NxDrawQuadsItem&>(*items[i]);
            EXPECT_EQ(batches[i].quads.rects, item.rects);
            EXPECT_EQ(batches[i].quads.transforms, item.transforms);
            // An item without a blend is replayed with a NORMAL override.
            EXPECT_EQ(batches[i].blend, item.blend.value_or(aster::BlendMode::NORMAL));
            // An item's own shader wins; otherwise the batch uses the graphic's shader.
            const std::shared_ptr<aster::Shader> expected =
                item.shader ? std::shared_ptr<aster::Shader>(item.shader) : item.graphics->shader;
            EXPECT_EQ(batches[i].shader, expected);
        }
    }
}

// Checks the flags an item is keyed by. `colored` is set only by a red, green or blue multiplier
// other than 1. `hasColorOffsets` is set by any nonzero offset, alpha included. An alpha
// multiplier alone sets neither.
TEST_F(NxCameraDrawStackTest, TheCameraKeysAnItemByWhatTheTransformChanges) {
    struct KeyCase {
        const char* name;
        std::optional<aster::ColorTransform> transform;
        bool colored;
        bool offsets;
    };
    const KeyCase cases[] = {
        {"no transform", std::nullopt, false, false},
        {"identity", aster::ColorTransform(), false, false},
        {"alpha multiplier", aster::ColorTransform(1, 1, 1, 0), false, false},
        {"blue multiplier", aster::ColorTransform(1, 1, 0.9, 1), true, false},
        {"alpha offset", aster::ColorTransform(1, 1, 1, 1, 0, 0, 0, -5), false, true},
        {"red offset", aster::ColorTransform(1, 1, 1, 1, 255, 0, 0, 0), false, true},
        {"both", aster::ColorTransform(0, 1, 1, 1, 0, 3, 0, 0), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drawFrame({{'A', c.transform}});
        ASSERT_TRUE(camera->_headTiles);
        EXPECT_EQ(camera->_headTiles->colored, c.colored);
        EXPECT_EQ(camera->_headTiles->hasColorOffsets, c.offsets);
        const auto& multipliers = camera->_headTiles->colorMultipliers;
        if (c.colored || c.offsets) {
            ASSERT_TRUE(multipliers);
            // For the one quad drawn, a coloured or offset item holds 16 values.
            EXPECT_EQ(multipliers->size(), 16u);
        } else {
            // An uncoloured item may have no array at all or an empty one.
            EXPECT_TRUE(!multipliers || multipliers->empty()) << "colour values for an uncoloured item";
        }
    }
}

// Three items form because B changes the graphic and the tint changes the key; `next` runs oldest
// to newest from the stack head, while `nextTyped` runs newest to oldest from `_headTiles`.
TEST_F(NxCameraDrawStackTest, ItemsChainNewestFirstByKindAndInDrawingOrderOnTheStack) {
    script = [this] {
        issue({{'A'}, {'B'}, {'A', kRedHalf}}, camera);
        // An ASSERT here only returns from the lambda, so the frame still finishes.
        ASSERT_EQ(itemsOf(*camera).size(), 3u);
        const auto items = itemsOf(*camera);
        EXPECT_EQ(camera->_currentDrawItem.get(), items[2]);
        EXPECT_EQ(camera->_headTiles.get(), items[2]);
        EXPECT_EQ(camera->_headTiles->nextTyped.get(), items[1]);
        EXPECT_EQ(camera->_headTiles->nextTyped->nextTyped.get(), items[0]);
        EXPECT_FALSE(camera->_headTiles->nextTyped->nextTyped->nextTyped);
        // No triangle item is created by quad draws.
        EXPECT_FALSE(camera->_headTriangles);
    };
    frame(17);
}

TEST_F(NxCameraDrawStackTest, StartQuadBatchReturnsTheCurrentItemForTheSameState) {
    script = [this] {
        // Identical arguments must return the item already open, not a new one.
        auto first = camera->startQuadBatch(graphicA, false, false, aster::BlendMode::ADD, true, ownShader);
        auto again = camera->startQuadBatch(graphicA, false, false, aster::BlendMode::ADD, true, ownShader);
        EXPECT_EQ(first, again);
        // Only the shader differs, and that alone opens a new item.
        auto other = camera->startQuadBatch(graphicA, false, false, aster::BlendMode::ADD, true, nullptr);
        EXPECT_NE(first, other);
        EXPECT_EQ(other->graphics, graphicA);
        EXPECT_EQ(other->blend, aster::BlendMode::ADD);
        EXPECT_TRUE(other->antialiasing);
        // `blending` stays 0 on this item.
        EXPECT_EQ(other->blending, 0);
        EXPECT_EQ(other->type, NxDrawItemType::TILES);
    };
    frame(17);
    // Items that never received a quad are skipped when rendering: no draw call is counted and no
    // command is written.
    EXPECT_EQ(NxDrawBaseItem::drawCalls, 0) << "items without quads cost no call";
    EXPECT_TRUE(batchesOn(*camera).empty());
}

TEST_F(NxCameraDrawStackTest, TheNextFrameReusesTheSameItemsInTheSameOrder) {
    const std::vector<Draw> scene = {{'A'}, {'B'}, {'A'}};
    // Clearing at the start of the next frame returns these three items to the free list, and the
    // next frame pops them back.
    drawFrame(scene);
    const auto first = itemsOf(*camera);
    ASSERT_EQ(first.size(), 3u);

    drawFrame(scene);
    EXPECT_EQ(itemsOf(*camera), first) << "the item freed last is taken first";
    // All three were taken again, so the free list ends empty.
    EXPECT_FALSE(NxCamera::_storageTilesHead) << "no spare item: nothing was created";
    EXPECT_EQ(stackOf(*camera), "A1 B1 A1");

    // A smaller frame leaves the rest on the free list, reset.
    drawFrame({{'B'}});
    // The lone B draw gets the item that was first in the previous frame.
    EXPECT_EQ(itemsOf(*camera), std::vector<NxDrawBaseItem*>{first[0]});
    int spare = 0;
    // The free list is chained through `nextTyped`; each item on it must have been reset.
    for (auto item = NxCamera::_storageTilesHead; item;
         item = std::static_pointer_cast<NxDrawQuadsItem>(item->nextTyped)) {
        ++spare;
        EXPECT_FALSE(item->graphics) << "a free item holds no graphic";
        EXPECT_TRUE(item->rects.empty());
    }
    // Three items were freed and one taken back, leaving two.
    EXPECT_EQ(spare, 2);
}

TEST_F(NxCameraDrawStackTest, CamerasShareOneFreeList) {
    // The second camera is added on top of the one the game made; both share the static free
    // lists.
    auto second = NxG::cameras->add(NxCamera::create(0, 0, 200, 100), false);
    drawFrame({{'A'}, {'B'}, {'A'}}, camera);
    const auto used = itemsOf(*camera);

    // The second camera draws from the items the first one gave back.
    drawFrame({{'B'}, {'A'}, {'B'}}, second);
    const auto reused = itemsOf(*second);
    EXPECT_EQ(std::set<NxDrawBaseItem*>(reused.begin(), reused.end()),
              std::set<NxDrawBaseItem*>(used.begin(), used.end()));
    EXPECT_TRUE(itemsOf(*camera).empty());
    EXPECT_EQ(stackOf(*second), "B1 A1 B1");

    // Both cameras in one frame: only the shortfall is created, and the count covers both.
    script = [this, second] {
        issue({{'A'}, {'B'}}, camera);
        issue({{'A'}, {'B'}, {'A'}}, second);
    };
    frame(17);
    script = nullptr;
    std::set<NxDrawBaseItem*> all;
    for (auto* item : itemsOf(*camera)) all.insert(item);
    for (auto* item : itemsOf(*second)) all.insert(item);
    EXPECT_EQ(all.size(), 5u);
    int known = 0;
    for (auto* item : all) known += std::count(used.begin(), used.end(), item) ? 1 : 0;
    // Exactly the three reused items come from the earlier frames.
    EXPECT_EQ(known, 3);
    // drawCalls sums over both cameras in the frame: 2 + 3 = 5.
    EXPECT_EQ(NxDrawBaseItem::drawCalls, 5);
}

// The hidden camera still gets draws issued to it, but only the visible camera's one item is
// counted, and the hidden canvas gets no commands at all.
TEST_F(NxCameraDrawStackTest, AnInvisibleCameraIsNeitherRenderedNorCounted) {
    auto second = NxG::cameras->add(NxCamera::create(0, 0, 200, 100), false);
    second->set_visible(false);
    script = [this, second] {
        issue({{'A'}}, camera);
        issue({{'A'}, {'B'}}, second);
    };
    frame(17);
    script = nullptr;
    EXPECT_EQ(NxDrawBaseItem::drawCalls, 1);
    EXPECT_TRUE(second->canvas->graphics.commands().empty());
}

TEST_F(NxCameraDrawStackTest, CopyPixelsPlacesTheFrameAtThePointPlusItsOffset) {
    // copyPixels adds the frame offset to the point: (40, 50) + (3, -2) gives the translation (43,
    // 48) with an identity scale.
    frameB->offset->set(3, -2);
    script = [this] {
        // Both transforms are tints and both use SCREEN, so the later drawPixels joins this item
        // and the stack reads "B2".
        camera->copyPixels(frameB, nullptr, std::nullopt, aster::Point(40, 50), kRedHalf, aster::BlendMode::SCREEN);
        // Same state as the draw above: joins its item.
        camera->drawPixels(frameB, nullptr, NxMatrix(2, 0, 0, 2, 7, 8), kGreenHalf, aster::BlendMode::SCREEN);
    };
    frame(17);
    script = nullptr;
    ASSERT_TRUE(camera->_headTiles);
    EXPECT_EQ(stackOf(*camera), "B2");
    EXPECT_EQ(camera->_headTiles->transforms, (Values{1, 0, 0, 1, 43, 48, 2, 0, 0, 2, 7, 8}));
    // Both quads use frameB's source rect 1, 0, 3, 2 whatever their matrix.
    EXPECT_EQ(camera->_headTiles->rects, (Values{1, 0, 3, 2, 1, 0, 3, 2}));
}

TEST_F(NxCameraDrawStackTest, DrawsWithoutAFrameOrWithoutItsGraphicAddNothing) {
    auto uncached = NxGraphic::fromBitmapData(std::make_shared<aster::BitmapData>(2, 2), false, std::nullopt, false);
    // The frame keeps only a weak parent, so once `uncached` is released the frame has no graphic
    // to draw.
    auto orphan = frameOf(uncached, 0, 0, 2, 2);
    uncached = nullptr;
    ASSERT_TRUE(orphan->parent.expired());
    script = [this, orphan] {
        // Neither a null frame nor an orphaned one may open an item or count a call.
        camera->drawPixels(nullptr, nullptr, NxMatrix());
        camera->copyPixels(nullptr, nullptr, std::nullopt, aster::Point(1, 1));
        camera->drawPixels(orphan, nullptr, NxMatrix());
        camera->copyPixels(orphan, nullptr, std::nullopt, aster::Point(1, 1));
    };
    frame(17);
    script = nullptr;
    EXPECT_FALSE(camera->_headOfDrawStack);
    EXPECT_EQ(NxDrawBaseItem::drawCalls, 0);
}

TEST_F(NxCameraDrawStackTest, TheBackgroundIsPaintedBelowEveryBatch) {
    // Only the low 24 bits of the colour are expected in the BeginFill command.
    NxG::cameras->set_bgColor(0xFF204060);
    drawFrame({{'A'}, {'B'}});
    const auto& commands = camera->canvas->graphics.commands();
    ASSERT_GE(commands.size(), 3u);
    const auto* background = std::get_if<aster::gfx::BeginFill>(&commands[0]);
    ASSERT_TRUE(background);
    EXPECT_EQ(background->color, 0x204060u);
    // The background comes first, followed by one batch per item.
    EXPECT_EQ(batchesOn(*camera).size(), 2u);
}

TEST_F(NxCameraDrawStackTest, DestroyingACameraGivesItsItemsBack) {
    drawFrame({{'A'}, {'B'}});
    const auto items = itemsOf(*camera);
    ASSERT_EQ(items.size(), 2u);
    // destroy must empty the stack and put both items on the tiles free list.
    camera->destroy();
    EXPECT_FALSE(camera->_headOfDrawStack);
    std::set<NxDrawBaseItem*> spare;
    for (auto item = NxCamera::_storageTilesHead; item;
         item = std::static_pointer_cast<NxDrawQuadsItem>(item->nextTyped))
        spare.insert(item.get());
    EXPECT_EQ(spare, std::set<NxDrawBaseItem*>(items.begin(), items.end()));
}

// Builds a triangles item by hand and checks that clearDrawStack moves it to
// `_storageTrianglesHead` with its graphic and indices reset. The tiles free list must stay empty.
TEST_F(NxCameraDrawStackTest, ClearingWalksTheTriangleChainIntoItsOwnFreeList) {
    // Nothing draws triangles yet; an item put on the chain by hand must still be recycled.
    auto triangles = std::make_shared<NxDrawTrianglesItem>();
    triangles->graphics = graphicA;
    triangles->indices = {0, 1, 2};
    camera->_headTriangles = triangles;
    camera->clearDrawStack();
    EXPECT_FALSE(camera->_headTriangles);
    EXPECT_EQ(NxCamera::_storageTrianglesHead, triangles);
    EXPECT_FALSE(triangles->graphics);
    EXPECT_TRUE(triangles->indices.empty());
    EXPECT_FALSE(NxCamera::_storageTilesHead);
}

TEST_F(NxCameraDrawStackTest, AWarmSteadyFrameReallocatesNoArray) {
    // Many quads in a few colour modes: every array of every item grows while warming up.
    std::vector<Draw> scene;
    // Alpha cycles through 0 to 0.9 in tenths, and alpha alone does not split, so all 300 join one
    // uncoloured item; the two later groups each form one item, three in all.
    for (int i = 0; i < 300; ++i) scene.push_back({'A', aster::ColorTransform(1, 1, 1, (i % 10) / 10.0)});
    for (int i = 0; i < 200; ++i) scene.push_back({'B', kRedHalf});
    for (int i = 0; i < 100; ++i) scene.push_back({'A', kAlphaOffset});
    drawFrame(scene);

    struct Storage {
        NxDrawBaseItem* item;
        const double* rects;
        const double* transforms;
        const double* alphas;
        const double* multipliers;
        const double* offsets;
    };
    // Records each item's array data pointers; an equal pointer in a later frame means that array
    // was reused without reallocation.
    const auto storageOf = [this] {
        std::vector<Storage> all;
        for (auto* base : itemsOf(*camera)) {
            auto* item = static_cast<NxDrawQuadsItem*>(base);
            all.push_back({item, item->rects.data(), item->transforms.data(), item->alphas.data(),
                           item->colorMultipliers ? item->colorMultipliers->data() : nullptr,
                           item->colorOffsets ? item->colorOffsets->data() : nullptr});
        }
        return all;
    };
    const auto warm = storageOf();
    ASSERT_EQ(warm.size(), 3u);

    // Three further frames of the same scene must reuse the same items and the same storage.
    for (int round = 0; round < 3; ++round) {
        drawFrame(scene);
        const auto now = storageOf();
        ASSERT_EQ(now.size(), warm.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(now[i].item, warm[i].item);
            EXPECT_EQ(now[i].rects, warm[i].rects);
            EXPECT_EQ(now[i].transforms, warm[i].transforms);
            EXPECT_EQ(now[i].alphas, warm[i].alphas);
            EXPECT_EQ(now[i].multipliers, warm[i].multipliers);
            EXPECT_EQ(now[i].offsets, warm[i].offsets);
        }
    }
    EXPECT_EQ(stackOf(*camera), "A300 B200 A100");
}

TEST_F(NxCameraDrawStackTest, AWarmFrameAllocatesNothingPerQuad) {
    // Skipped unless the AllocationCounter hook is installed.
    if (!nova::test::AllocationCounter::installed()) GTEST_SKIP() << "allocations are counted in the sanitizer build only";
    const auto sceneOf = [](int quadsPerItem) {
        std::vector<Draw> scene;
        for (int i = 0; i < quadsPerItem; ++i) scene.push_back({'A', aster::ColorTransform(1, 1, 1, (i % 10) / 10.0)});
        for (int i = 0; i < quadsPerItem; ++i) scene.push_back({'B', kRedHalf});
        for (int i = 0; i < quadsPerItem; ++i) scene.push_back({'A', kAlphaOffset});
        return scene;
    };
    const auto small = sceneOf(50);
    const auto large = sceneOf(400);
    // Warm up with the larger scene: the items and their arrays reach their full size.
    drawFrame(large);
    drawFrame(large);

    std::vector<long> rendering;
    for (const auto* scene : {&small, &large}) {
        SCOPED_TRACE(scene->size());
        long drawing = -1;
        // Only the batching inside issue is measured; it must allocate nothing once warm.
        script = [&] { drawing = nova::test::AllocationCounter::during([&] { issue(*scene, camera); }); };
        frame(17);
        script = nullptr;
        EXPECT_EQ(drawing, 0) << "batching a warm frame allocates nothing";
        ASSERT_EQ(itemsOf(*camera).size(), 3u);

        // The canvas is cleared so render records onto empty graphics, as in a frame.
        camera->canvas->graphics.clear();
        const long total = nova::test::AllocationCounter::during([&] { camera->render(); });
        // What the platform spends recording the same quad calls is its own; the rest is ours.
        long recording = 0;
        for (auto* item : itemsOf(*camera)) {
            const auto& quads = static_cast<const NxDrawQuadsItem&>(*item);
            // A fresh surface per item measures what the platform alone spends recording the same
            // quads; that cost is taken off the total.
            aster::Graphics surface;
            recording += nova::test::AllocationCounter::during([&] { surface.drawQuads(quads.rects, {}, quads.transforms); });
        }
        rendering.push_back(total - recording);
    }
    // With 50 and 400 quads per item the remainder must match, so the camera's own rendering cost
    // does not grow with the quad count.
    EXPECT_EQ(rendering[0], rendering[1]) << "rendering allocates per batch, never per quad";
}

}  // namespace

namespace {

/// A blit-mode camera outside any game: draws land in its buffer at once.
class NxCameraBlitTest : public ::testing::Test {
protected:
    // Blit mode is set by hand on freshly reset globals, and the camera is created without
    // starting a game.
    void SetUp() override {
        NxG::restoreProgramStart();
        NxG::renderBlit = true;
        NxG::renderTile = false;
        camera = NxCamera::create(0, 0, 40, 30);
    }
    // The globals are restored after destroy, so later tests begin from the program-start state.
    void TearDown() override {
        camera->destroy();
        NxG::restoreProgramStart();
    }

    static std::shared_ptr<aster::BitmapData> solid(int w, int h, uint32_t color) {
        // A w by h bitmap filled with `color`.
        return std::make_shared<aster::BitmapData>(w, h, true, color);
    }

    std::shared_ptr<NxCamera> camera;
};

TEST_F(NxCameraBlitTest, CopyPixelsLandsAtThePointLessTheTruncatedViewMargins) {
    // With a 40 by 30 camera at zoom 2 the view is 20 by 15, leaving (40 - 20) / 2 and (30 - 15) /
    // 2.
    camera->set_zoom(2);  // margins 10 and 7.5
    // The margins are truncated to 10 and 7, so the point (12, 9) lands at (2, 2) and the 3 by 3
    // source covers 2 to 4 on each axis; (1, 1) and (5, 5) stay untouched.
    camera->copyPixels(nullptr, solid(4, 4, 0xFFFF0000), aster::Rectangle(0, 0, 3, 3), aster::Point(12, 9));
    EXPECT_EQ(camera->buffer->getPixel32(2, 2), 0xFFFF0000u);
    EXPECT_EQ(camera->buffer->getPixel32(4, 4), 0xFFFF0000u);
    EXPECT_EQ(camera->buffer->getPixel32(5, 5), 0u) << "only the source rectangle is copied";
    EXPECT_EQ(camera->buffer->getPixel32(1, 1), 0u);
}

TEST_F(NxCameraBlitTest, ABlendModeAppliesOnlyWhileTheCameraIsNotZoomedOutBelowItsInitialZoom) {
    struct BlendCase {
        const char* name;
        double zoom;
        int probeX, probeY;
        uint32_t expected;
    };
    const BlendCase cases[] = {
        {"initial zoom: added", 1, 5, 5, 0xFFC0C0C0},
        {"zoomed out: the blend is dropped", 0.5, 12, 10, 0xFF808080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera->set_zoom(c.zoom);
        // The buffer is resized for the new zoom and refilled, so each case starts from the same
        // pixels.
        camera->checkResize();
        camera->buffer->fillRect(camera->buffer->rect(), 0xFF404040);
        // At zoom 1 ADD sums each channel: 0x40 + 0x80 = 0xC0; at zoom 0.5 the plain source value
        // 0x80 is written instead.
        camera->drawPixels(nullptr, solid(10, 10, 0xFF808080), NxMatrix(), std::nullopt, aster::BlendMode::ADD);
        EXPECT_EQ(camera->buffer->getPixel32(c.probeX, c.probeY), c.expected);
    }
}

TEST_F(NxCameraBlitTest, CopyPixelsWithNeitherPixelsNorFrameDrawsNothing) {
    // An unchanged buffer version means nothing was written to the buffer.
    const auto before = camera->buffer->version();
    camera->copyPixels(nullptr, nullptr, std::nullopt, aster::Point(3, 3));
    camera->drawPixels(nullptr, nullptr, NxMatrix());
    EXPECT_EQ(camera->buffer->version(), before);
    EXPECT_FALSE(camera->_headOfDrawStack) << "blit mode batches nothing";
}

// At zoom 1 the margins are 0, so the 6 by 6 frame placed at (20, 10) covers 20 to 25 and 10 to
// 15. (22, 12) takes the frame's colour, while (19, 12) keeps the fill. Blit mode never builds a
// draw stack.
TEST_F(NxCameraBlitTest, CopyPixelsWithoutPixelsPaintsTheFrameOverTheBuffer) {
    auto graphic = NxGraphic::fromRectangle(6, 6, 0xFF00FF00);
    auto frame = std::make_shared<NxFrame>(graphic);
    frame->set_frame(NxRect::get(0, 0, 6, 6));
    camera->buffer->fillRect(camera->buffer->rect(), 0xFF0000FF);
    camera->copyPixels(frame, nullptr, std::nullopt, aster::Point(20, 10));
    EXPECT_EQ(camera->buffer->getPixel32(22, 12), 0xFF00FF00u);
    EXPECT_EQ(camera->buffer->getPixel32(19, 12), 0xFF0000FFu);
    EXPECT_FALSE(camera->_headOfDrawStack);
}

}  // namespace
