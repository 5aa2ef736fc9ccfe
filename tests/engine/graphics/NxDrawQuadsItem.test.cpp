/*
 * Checks the quad batch item. addQuad appends each frame's rect, matrix and per-corner alpha and
 * colour values to parallel arrays. render records one blend override, one shader fill and one
 * quad draw on the camera's canvas, and increments the static draw counter. reset empties the
 * arrays but keeps their storage and the item's colour keys. The fixture builds a 16 x 8 graphic,
 * a frame cut at (2, 1, 5, 6) and a 100 x 80 camera, and zeroes the shared draw counter before
 * each test.
 */
#include "engine/graphics/NxDrawQuadsItem.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "GraphicsFixture.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "engine/graphics/NxGraphicsShader.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/Sprite.hpp"

using namespace nova;
using nova::test::GraphicsFixture;

namespace {

using Values = std::vector<double>;

/// An item keyed the way the camera keys it for a draw with this transform.
struct Keys {
    // Copied into the item's colored key. Items with this key set get per-corner multipliers and
    // offsets.
    bool colored;
    // Copied into the item's hasColorOffsets key.
    bool offsets;
};

class NxDrawQuadsItemTest : public GraphicsFixture {
protected:
    void SetUp() override {
        graphic = NxGraphic::fromRectangle(16, 8, 0xFF3366CC);
        frame = std::make_shared<NxFrame>(graphic);
        frame->set_frame(NxRect::get(2, 1, 5, 6));
        camera = NxCamera::create(0, 0, 100, 80);
        // drawCalls is static and shared by every test, so each test starts it from zero.
        NxDrawBaseItem::drawCalls = 0;
    }
    void TearDown() override { camera->destroy(); }

    std::shared_ptr<NxDrawQuadsItem> itemFor(Keys keys) {
        auto item = std::make_shared<NxDrawQuadsItem>();
        item->graphics = graphic;
        item->colored = keys.colored;
        item->hasColorOffsets = keys.offsets;
        return item;
    }

    /// Everything recorded on the camera's canvas; a camera outside a game paints no background.
    [[nodiscard]] const std::vector<aster::GraphicsCommand>& commands() const {
        return camera->canvas->graphics.commands();
    }

    std::shared_ptr<NxGraphic> graphic;
    std::shared_ptr<NxFrame> frame;
    std::shared_ptr<NxCamera> camera;
};

struct QuadCase {
    const char* name;
    std::optional<aster::ColorTransform> transform;
    Keys keys;
    Values alphas;
    /// Absent: the item takes no colour values at all.
    std::optional<Values> multipliers;
    // Present exactly when multipliers are, because both arrays are made together.
    std::optional<Values> offsets;
};

// Repeats one corner's values for the four corners of a quad. For example, {0.5} becomes {0.5,
// 0.5, 0.5, 0.5} and a four-channel corner becomes sixteen values.
Values fourTimes(const Values& corner) {
    Values all;
    for (int i = 0; i < 4; ++i) all.insert(all.end(), corner.begin(), corner.end());
    return all;
}

TEST_F(NxDrawQuadsItemTest, AddQuadFillsThePerCornerArraysOnlyAsTheItemsColourModeAsks) {
    const QuadCase cases[] = {
        {"no transform", std::nullopt, {false, false}, fourTimes({1}), std::nullopt, std::nullopt},
        {"alpha only stays uncoloured", aster::ColorTransform(1, 1, 1, 0.5), {false, false}, fourTimes({0.5}),
         std::nullopt, std::nullopt},
        {"red multiplier and alpha offset", aster::ColorTransform(0.5, 1, 1, 1, 0, 0, 0, 10), {true, true},
         fourTimes({1}), fourTimes({0.5, 1, 1, 1}), fourTimes({0, 0, 0, 10})},
        // The fourth multiplier is always 1: the alpha multiplier travels in the alphas only.
        {"alpha multiplier of a tinted quad", aster::ColorTransform(0.25, 0.5, 0.75, 0.3), {true, false},
         fourTimes({0.3}), fourTimes({0.25, 0.5, 0.75, 1}), fourTimes({0, 0, 0, 0})},
        // Offsets stay in 0..255 units; the shader divides them.
        {"offsets only", aster::ColorTransform(1, 1, 1, 1, 255, -40, 12.5, 0), {false, true}, fourTimes({1}),
         fourTimes({1, 1, 1, 1}), fourTimes({255, -40, 12.5, 0})},
        {"coloured item, quad without transform", std::nullopt, {true, false}, fourTimes({1}),
         fourTimes({1, 1, 1, 1}), fourTimes({0, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = itemFor(c.keys);
        // Stored as a, b, c, d, tx, ty: six values per quad, next to the frame's four rect values.
        NxMatrix matrix(2, 0.5, -0.5, 3, 40, 50);
        item->addQuad(*frame, matrix, c.transform);
        EXPECT_EQ(item->rects, (Values{2, 1, 5, 6}));
        EXPECT_EQ(item->transforms, (Values{2, 0.5, -0.5, 3, 40, 50}));
        EXPECT_EQ(item->alphas, c.alphas);
        if (c.multipliers) {
            // Both arrays must exist before they are dereferenced. A missing one stops this case
            // instead of crashing.
            ASSERT_TRUE(item->colorMultipliers && item->colorOffsets);
            EXPECT_EQ(*item->colorMultipliers, *c.multipliers);
            EXPECT_EQ(*item->colorOffsets, *c.offsets);
        } else {
            EXPECT_FALSE(item->colorMultipliers) << "made without need";
            EXPECT_FALSE(item->colorOffsets) << "made without need";
        }
    }
}

TEST_F(NxDrawQuadsItemTest, QuadsAppendInOrderAndKeepTheArraysInStep) {
    // The item is coloured with no offset key, so a quad without a transform still gets
    // multipliers of 1 and zero offsets, keeping every array the same number of quads long.
    auto item = itemFor({true, false});
    auto second = std::make_shared<NxFrame>(graphic);
    second->set_frame(NxRect::get(8, 0, 8, 8));
    item->addQuad(*frame, NxMatrix(1, 0, 0, 1, 10, 20), aster::ColorTransform(0.5, 1, 1, 0.25));
    item->addQuad(*second, NxMatrix(-1, 0, 0, 1, 30, 40), std::nullopt);

    EXPECT_EQ(item->rects, (Values{2, 1, 5, 6, 8, 0, 8, 8}));
    EXPECT_EQ(item->transforms, (Values{1, 0, 0, 1, 10, 20, -1, 0, 0, 1, 30, 40}));
    // The first quad's 0.25 alpha fills its four corners. The untransformed second quad gets 1 at
    // each corner.
    EXPECT_EQ(item->alphas, (Values{0.25, 0.25, 0.25, 0.25, 1, 1, 1, 1}));
    ASSERT_TRUE(item->colorMultipliers);
    Values expected = fourTimes({0.5, 1, 1, 1});
    const Values plain = fourTimes({1, 1, 1, 1});
    expected.insert(expected.end(), plain.begin(), plain.end());
    EXPECT_EQ(*item->colorMultipliers, expected);
    // 32 = 2 quads x 4 corners x 4 channels. Offsets are filled even though the offset key is off,
    // because the item is coloured.
    EXPECT_EQ(item->colorOffsets->size(), 32u);
}

TEST_F(NxDrawQuadsItemTest, AnItemWithoutQuadsDrawsNothingAndCountsNoCall) {
    const auto before = commands().size();
    // The item has a graphic but no quads, so render returns before recording anything.
    itemFor({false, false})->render(*camera);
    EXPECT_EQ(commands().size(), before);
    EXPECT_EQ(NxDrawBaseItem::drawCalls, 0);
}

TEST_F(NxDrawQuadsItemTest, RenderIsOneBlendOverrideShaderFillAndQuadCall) {
    struct BlendCase {
        std::optional<aster::BlendMode> blend;
        aster::BlendMode drawn;
    };
    // An item with no blend is drawn with NORMAL.
    const BlendCase cases[] = {{std::nullopt, aster::BlendMode::NORMAL},
                               {aster::BlendMode::ADD, aster::BlendMode::ADD},
                               {aster::BlendMode::MULTIPLY, aster::BlendMode::MULTIPLY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.drawn));
        // Cleared on every pass, so the command count of exactly 3 covers only this render.
        camera->canvas->graphics.clear();
        const int callsBefore = NxDrawBaseItem::drawCalls;
        auto item = itemFor({false, false});
        item->blend = c.blend;
        item->addQuad(*frame, NxMatrix(1, 0, 0, 1, 3, 4), std::nullopt);
        // Two quads still make one command and one counted call.
        item->addQuad(*frame, NxMatrix(1, 0, 0, 1, 9, 4), std::nullopt);
        item->render(*camera);

        const auto& recorded = commands();
        ASSERT_EQ(recorded.size(), 3u);
        const auto* blend = std::get_if<aster::gfx::OverrideBlendMode>(&recorded[0]);
        const auto* fill = std::get_if<aster::gfx::BeginShaderFill>(&recorded[1]);
        const auto* quads = std::get_if<aster::gfx::DrawQuads>(&recorded[2]);
        ASSERT_TRUE(blend && fill && quads);
        EXPECT_EQ(blend->blendMode, c.drawn);
        EXPECT_EQ(fill->shader, graphic->shader) << "no shader of its own: the graphic's";
        // The fill carries no matrix; each quad's placement comes from the transforms array.
        EXPECT_FALSE(fill->matrix);
        EXPECT_EQ(quads->rects, item->rects);
        // Quads are drawn without an index list.
        EXPECT_TRUE(quads->indices.empty());
        EXPECT_EQ(quads->transforms, item->transforms);
        EXPECT_EQ(NxDrawBaseItem::drawCalls, callsBefore + 1);
    }
}

TEST_F(NxDrawQuadsItemTest, AnItemsOwnShaderIsTheOneFilledAndDrawnWith) {
    // The item's own shader must receive the alpha and bitmap, while the graphic's shader stays
    // empty.
    auto own = std::make_shared<NxGraphicsShader>();
    auto item = itemFor({false, false});
    item->shader = own;
    item->addQuad(*frame, NxMatrix(), aster::ColorTransform(1, 1, 1, 0.5));
    item->render(*camera);

    const auto* fill = std::get_if<aster::gfx::BeginShaderFill>(&commands().at(1));
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->shader, own);
    EXPECT_EQ(own->alpha->value, (Values{0.5, 0.5, 0.5, 0.5}));
    EXPECT_EQ(own->bitmap->input, graphic->bitmap);
    EXPECT_TRUE(graphic->shader->alpha->value.empty()) << "the graphic's shader was not the one used";
}

// The filter is linear when the camera or the item asks for smoothing. Only when neither asks is
// it nearest.
TEST_F(NxDrawQuadsItemTest, SmoothingIsLinearWhenEitherTheCameraOrTheItemAsks) {
    struct FilterCase {
        bool cameraSmooths;
        bool itemSmooths;
        aster::ShaderFilter filter;
    };
    const FilterCase cases[] = {{false, false, aster::ShaderFilter::NEAREST},
                                {true, false, aster::ShaderFilter::LINEAR},
                                {false, true, aster::ShaderFilter::LINEAR},
                                {true, true, aster::ShaderFilter::LINEAR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cameraSmooths) + std::to_string(c.itemSmooths));
        camera->antialiasing = c.cameraSmooths;
        auto item = itemFor({false, false});
        item->antialiasing = c.itemSmooths;
        item->addQuad(*frame, NxMatrix(), std::nullopt);
        item->render(*camera);
        // Checked on the shader's bitmap input, which render sets on every call.
        EXPECT_EQ(graphic->shader->bitmap->filter, c.filter);
    }
}

// Both items share the graphic's shader, so the second render overwrites what the first one set,
// except where noted below.
TEST_F(NxDrawQuadsItemTest, TheShaderReceivesEachItemsValuesWhenItIsDrawn) {
    const auto& shader = *graphic->shader;

    auto tinted = itemFor({true, true});
    tinted->addQuad(*frame, NxMatrix(), aster::ColorTransform(0.5, 1, 1, 0.75, 0, 0, 0, 10));
    tinted->render(*camera);
    EXPECT_EQ(shader.bitmap->input, graphic->bitmap);
    EXPECT_EQ(shader.alpha->value, fourTimes({0.75}));
    EXPECT_EQ(shader.colorMultiplier->value, fourTimes({0.5, 1, 1, 1}));
    EXPECT_EQ(shader.colorOffset->value, fourTimes({0, 0, 0, 10}));
    // Set for both coloured and uncoloured items.
    EXPECT_EQ(shader.hasTransform->value, std::vector<bool>{true});
    EXPECT_EQ(shader.hasColorTransform->value, std::vector<bool>{true});

    // An uncoloured item turns the colour transform off and leaves the stale arrays alone,
    // which the shader then ignores.
    auto plain = itemFor({false, false});
    plain->addQuad(*frame, NxMatrix(), aster::ColorTransform(1, 1, 1, 0.5));
    plain->addQuad(*frame, NxMatrix(), std::nullopt);
    plain->render(*camera);
    EXPECT_EQ(shader.alpha->value, (Values{0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}));
    EXPECT_EQ(shader.hasColorTransform->value, std::vector<bool>{false});
    EXPECT_EQ(shader.hasTransform->value, std::vector<bool>{true});
    // These multipliers are left over from the tinted item, because the plain render does not
    // write colour arrays.
    EXPECT_EQ(shader.colorMultiplier->value, fourTimes({0.5, 1, 1, 1}));
}

TEST_F(NxDrawQuadsItemTest, AGraphicDestroyedDuringTheFrameDrawsNothing) {
    auto item = itemFor({false, false});
    item->addQuad(*frame, NxMatrix(), std::nullopt);
    // The graphic is destroyed after the quad is added, the way a graphic can vanish between
    // building a batch and drawing it.
    graphic->destroy();
    const auto before = commands().size();
    item->render(*camera);
    EXPECT_EQ(commands().size(), before);
    EXPECT_EQ(NxDrawBaseItem::drawCalls, 0);
}

TEST_F(NxDrawQuadsItemTest, ResetEmptiesTheArraysButKeepsTheirStorageAndTheColourKeys) {
    auto own = std::make_shared<NxGraphicsShader>();
    auto item = itemFor({true, true});
    item->shader = own;
    item->blend = aster::BlendMode::SCREEN;
    item->antialiasing = true;
    // The typed link is filled so the test can see reset clear it.
    item->nextTyped = std::make_shared<NxDrawQuadsItem>();
    NxDrawQuadsItem other;
    // next is a raw pointer to an object on the stack. reset must only null it, never free it.
    item->next = &other;
    // Twenty quads grow the arrays well past their first size, so the unchanged data pointers
    // after reset show that the buffers were kept, not reallocated.
    for (int i = 0; i < 20; ++i) item->addQuad(*frame, NxMatrix(), aster::ColorTransform(0.5, 1, 1, 1));
    const double* rectStorage = item->rects.data();
    const double* multiplierStorage = item->colorMultipliers->data();
    const auto alphaCapacity = item->alphas.capacity();

    item->reset();

    EXPECT_TRUE(item->rects.empty() && item->transforms.empty() && item->alphas.empty());
    EXPECT_TRUE(item->colorMultipliers->empty() && item->colorOffsets->empty());
    EXPECT_EQ(item->rects.data(), rectStorage);
    EXPECT_EQ(item->colorMultipliers->data(), multiplierStorage);
    EXPECT_EQ(item->alphas.capacity(), alphaCapacity);
    // The graphic and the smoothing are per-frame settings and are dropped. The colour keys, blend
    // and shader below are what the item keeps.
    EXPECT_FALSE(item->graphics);
    EXPECT_FALSE(item->antialiasing);
    EXPECT_FALSE(item->nextTyped);
    EXPECT_EQ(item->next, nullptr);
    EXPECT_TRUE(item->colored);
    EXPECT_TRUE(item->hasColorOffsets);
    EXPECT_EQ(item->blend, aster::BlendMode::SCREEN);
    EXPECT_EQ(item->shader, own);
    // reset leaves the item's type unchanged.
    EXPECT_EQ(item->type, NxDrawItemType::TILES);
}

TEST(NxDrawBaseItem, ALongFreeListIsReleasedWithoutDeepRecursion) {
    // Deep enough that one nested destructor per item would overflow the stack.
    auto head = std::make_shared<NxDrawQuadsItem>();
    // Each new item owns the previous head through nextTyped, forming a chain of 100001 items.
    for (int i = 0; i < 100000; ++i) {
        auto item = std::make_shared<NxDrawQuadsItem>();
        item->nextTyped = std::move(head);
        head = std::move(item);
    }
    // Dropping the head releases the whole chain. Reaching SUCCEED means this finished without a
    // stack overflow.
    head = nullptr;
    SUCCEED();
}

}  // namespace
