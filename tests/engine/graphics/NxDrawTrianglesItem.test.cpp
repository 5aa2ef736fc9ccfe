/*
 * Checks the triangle batch item, first against a bare camera canvas and then inside a running
 * game. The direct tests fill vertices, indices, texture coordinates and alphas by hand. They
 * check the triangle count, reset, the four canvas commands render records in order, the bitmap
 * sampler's filter and wrap, which colour arrays reach the shader, and that malformed geometry
 * throws before anything is drawn. The game tests use helpers that push items onto the camera's
 * draw stack and take them from its free list. They check recycling across frames and, where
 * offscreen rendering works, the colour of actual pixels.
 */
#include "engine/graphics/NxDrawTrianglesItem.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "GraphicsFixture.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "engine/graphics/NxGraphicsShader.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/Sprite.hpp"
#include "tests/engine/core/GameFixture.hpp"

using namespace nova;
using nova::test::GameFixture;
using nova::test::GraphicsFixture;

namespace {

using Values = std::vector<double>;

/// Puts an item on the camera's draw stack and its triangle chain, as a drawing operation would.
void pushOnStack(NxCamera& camera, const std::shared_ptr<NxDrawTrianglesItem>& item) {
    // The item is put at the front of the camera's triangle chain through nextTyped.
    item->nextTyped = camera._headTriangles;
    camera._headTriangles = item;
    // The stack head is set only when the stack is empty, so the first item pushed in a frame
    // stays first.
    if (!camera._headOfDrawStack) camera._headOfDrawStack = item;
    // The old current item must be linked to the new one before it is replaced. Without this step
    // the draw order would lose every earlier item.
    if (camera._currentDrawItem) camera._currentDrawItem->next = item.get();
    camera._currentDrawItem = item;
}

/// A free item when there is one, as the camera recycles them; else a new one.
std::shared_ptr<NxDrawTrianglesItem> takeItem() {
    // Pops the head of the camera's shared free list, or makes a new item when the list is empty.
    auto item = NxCamera::_storageTrianglesHead;
    if (!item) return std::make_shared<NxDrawTrianglesItem>();
    // The successor is read before reset, which empties the item.
    NxCamera::_storageTrianglesHead = std::static_pointer_cast<NxDrawTrianglesItem>(item->nextTyped);
    // Resetting clears last frame's arrays, so refilling replaces them instead of appending to
    // them.
    item->reset();
    return item;
}

/// Two triangles over the square (x0, y0)-(x1, y1); texture coordinates run 0..reach.
void fillSquare(NxDrawTrianglesItem& item, double x0, double y0, double x1, double y1, double reach) {
    // Corners in order: top-left, top-right, bottom-left, bottom-right. The indices make two
    // triangles that share the edge between corners 1 and 2.
    item.vertices = {x0, y0, x1, y0, x0, y1, x1, y1};
    item.indices = {0, 1, 2, 1, 3, 2};
    // With reach 2 the coordinates run past 1, so a repeating sampler shows the picture twice
    // along each side.
    item.uvtData = {0, 0, reach, 0, 0, reach, reach, reach};
    item.alphas = {1, 1, 1, 1};
}

class NxDrawTrianglesItemTest : public GraphicsFixture {
protected:
    void SetUp() override {
        graphic = NxGraphic::fromRectangle(8, 8, 0xFF3366CC);
        camera = NxCamera::create(0, 0, 100, 80);
        NxDrawBaseItem::drawCalls = 0;
    }
    void TearDown() override { camera->destroy(); }

    /// One triangle over the whole graphic.
    std::shared_ptr<NxDrawTrianglesItem> oneTriangle() {
        auto item = std::make_shared<NxDrawTrianglesItem>();
        item->graphics = graphic;
        item->vertices = {0, 0, 8, 0, 0, 8};
        item->indices = {0, 1, 2};
        item->uvtData = {0, 0, 1, 0, 0, 1};
        // The alphas differ per vertex, so the values that reach the shader can be matched
        // exactly.
        item->alphas = {1, 0.5, 0.25};
        return item;
    }

    [[nodiscard]] const std::vector<aster::GraphicsCommand>& commands() const {
        return camera->canvas->graphics.commands();
    }

    /// The shader fill the render began; fails the test when there is none.
    [[nodiscard]] const aster::gfx::BeginShaderFill* fill() const {
        // Returns the first fill in the recorded commands.
        for (const auto& command : commands()) {
            if (const auto* found = std::get_if<aster::gfx::BeginShaderFill>(&command)) return found;
        }
        ADD_FAILURE() << "no shader fill";
        return nullptr;
    }

    std::shared_ptr<NxGraphic> graphic;
    std::shared_ptr<NxCamera> camera;
};

TEST_F(NxDrawTrianglesItemTest, CountsOnlyWholeTriangles) {
    struct Case {
        std::vector<int32_t> indices;
        int32_t triangles;
    };
    const Case cases[] = {
        {{}, 0}, {{0, 1}, 0}, {{0, 1, 2}, 1}, {{0, 1, 2, 2, 3}, 1}, {{0, 1, 2, 2, 3, 0}, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.indices.size());
        NxDrawTrianglesItem item;
        item.indices = c.indices;
        EXPECT_EQ(item.get_numTriangles(), c.triangles);
    }
}

TEST_F(NxDrawTrianglesItemTest, ResetEmptiesEveryArrayAndPositionButKeepsTheKeys) {
    auto shader = std::make_shared<NxGraphicsShader>();
    NxDrawTrianglesItem item;
    item.graphics = NxGraphic::fromRectangle(4, 4, 0xFFFFFFFF);
    item.shader = shader;
    item.colored = true;
    item.hasColorOffsets = true;
    item.blend = aster::BlendMode::ADD;
    item.antialiasing = true;
    item.vertices = {0, 0, 1, 0, 0, 1};
    item.indices = {0, 1, 2};
    item.uvtData = {0, 0, 1, 0, 0, 1};
    item.colors = {1, 2, 3};
    item.alphas = {1, 1, 1};
    item.colorMultipliers = std::vector<double>(12, 1.0);
    item.colorOffsets = std::vector<double>(12, 0.0);
    // The positions are set to non-zero values so the test can see reset return them to zero.
    item.verticesPosition = 6;
    item.indicesPosition = 3;
    item.colorsPosition = 3;

    item.reset();

    EXPECT_TRUE(item.vertices.empty() && item.indices.empty() && item.uvtData.empty() && item.colors.empty());
    EXPECT_TRUE(item.alphas.empty() && item.colorMultipliers->empty() && item.colorOffsets->empty());
    EXPECT_EQ(item.verticesPosition, 0);
    EXPECT_EQ(item.indicesPosition, 0);
    EXPECT_EQ(item.colorsPosition, 0);
    EXPECT_FALSE(item.graphics);
    EXPECT_FALSE(item.antialiasing);
    EXPECT_EQ(item.shader, shader);
    EXPECT_TRUE(item.colored && item.hasColorOffsets);
    EXPECT_EQ(item.blend, aster::BlendMode::ADD);
    EXPECT_EQ(item.type, NxDrawItemType::TRIANGLES);
}

TEST_F(NxDrawTrianglesItemTest, RenderSetsTheBlendFillsDrawsAndEndsInThatOrderAsOneCall) {
    struct Case {
        const char* name;
        std::optional<aster::BlendMode> blend;
        aster::BlendMode drawn;
    };
    const Case cases[] = {{"no blend draws normal", std::nullopt, aster::BlendMode::NORMAL},
                          {"add", aster::BlendMode::ADD, aster::BlendMode::ADD},
                          {"multiply", aster::BlendMode::MULTIPLY, aster::BlendMode::MULTIPLY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera->canvas->graphics.clear();
        NxDrawBaseItem::drawCalls = 0;
        auto item = oneTriangle();
        item->blend = c.blend;
        item->render(*camera);

        const auto& recorded = commands();
        // Four commands: the blend override, the shader fill, the triangle draw and the end of the
        // fill.
        ASSERT_EQ(recorded.size(), 4u);
        const auto* blend = std::get_if<aster::gfx::OverrideBlendMode>(&recorded[0]);
        ASSERT_TRUE(blend);
        EXPECT_EQ(blend->blendMode, c.drawn);
        const auto* fill = std::get_if<aster::gfx::BeginShaderFill>(&recorded[1]);
        ASSERT_TRUE(fill);
        EXPECT_EQ(fill->shader, graphic->shader) << "no shader of its own: the graphic's";
        EXPECT_FALSE(fill->matrix);
        const auto* triangles = std::get_if<aster::gfx::DrawTriangles>(&recorded[2]);
        ASSERT_TRUE(triangles);
        EXPECT_EQ(triangles->vertices, item->vertices);
        // The indices are passed to the canvas unchanged, as plain ints.
        EXPECT_EQ(triangles->indices, std::vector<int>({0, 1, 2}));
        EXPECT_EQ(triangles->uvtData, item->uvtData);
        // Triangles are drawn with culling off, so they show whichever way they wind.
        EXPECT_EQ(triangles->culling, aster::TriangleCulling::NONE);
        EXPECT_TRUE(std::holds_alternative<aster::gfx::EndFill>(recorded[3]));
        EXPECT_EQ(NxDrawBaseItem::drawCalls, 1);
    }
}

TEST_F(NxDrawTrianglesItemTest, TheBitmapIsSampledRepeatingWithTheFilterEitherSideAsksFor) {
    struct Case {
        bool cameraSmooths, itemSmooths;
        aster::ShaderFilter filter;
    };
    const Case cases[] = {{false, false, aster::ShaderFilter::NEAREST},
                          {true, false, aster::ShaderFilter::LINEAR},
                          {false, true, aster::ShaderFilter::LINEAR},
                          {true, true, aster::ShaderFilter::LINEAR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cameraSmooths) + "/" + std::to_string(c.itemSmooths));
        camera->canvas->graphics.clear();
        camera->antialiasing = c.cameraSmooths;
        // The wrap is set to CLAMP beforehand, so REPEAT afterwards shows that render sets the
        // wrap itself.
        graphic->shader->bitmap->wrap = aster::ShaderWrap::CLAMP;
        auto item = oneTriangle();
        item->antialiasing = c.itemSmooths;
        item->render(*camera);

        const auto* began = fill();
        ASSERT_TRUE(began && began->values);
        // The fill records the values it drew with, keyed by the address of each shader parameter.
        const auto* input = began->values->find(graphic->shader->bitmap.get());
        ASSERT_TRUE(input);
        EXPECT_EQ(input->bitmap, graphic->bitmap);
        EXPECT_EQ(input->filter, c.filter);
        EXPECT_EQ(input->wrap, aster::ShaderWrap::REPEAT);
    }
}

TEST_F(NxDrawTrianglesItemTest, ColourArraysReachTheShaderOnlyForAColouredItem) {
    struct Case {
        const char* name;
        bool colored, offsets;
    };
    const Case cases[] = {
        {"plain", false, false}, {"coloured", true, false}, {"offsets", false, true}, {"both", true, true}};
    // 12 values = 3 vertices x 4 channels.
    const Values multipliers{0.5, 1, 1, 1, 0.5, 1, 1, 1, 0.5, 1, 1, 1};
    const Values offsets{0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 10};
    const Values earlier{7};
    auto& program = *graphic->shader;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera->canvas->graphics.clear();
        // What an earlier item left in the shader.
        program.colorMultiplier->value = earlier;
        program.colorOffset->value = earlier;
        // Emptied so the test can see render create the flag's array.
        program.hasTransform->value.clear();
        auto item = oneTriangle();
        item->colored = c.colored;
        item->hasColorOffsets = c.offsets;
        item->colorMultipliers = multipliers;
        item->colorOffsets = offsets;
        item->render(*camera);

        // Colour arrays are sent when either key is set. Otherwise the earlier values are left in
        // place, and the colour-transform flag is what makes the shader ignore them.
        const bool withColour = c.colored || c.offsets;
        EXPECT_EQ(program.alpha->value, item->alphas);
        EXPECT_EQ(program.colorMultiplier->value, withColour ? multipliers : earlier);
        EXPECT_EQ(program.colorOffset->value, withColour ? offsets : earlier);
        ASSERT_EQ(program.hasTransform->value.size(), 1u) << "the flag's array is made when missing";
        EXPECT_TRUE(program.hasTransform->value[0]);
        ASSERT_FALSE(program.hasColorTransform->value.empty());
        EXPECT_EQ(program.hasColorTransform->value[0], withColour);

        // The fill keeps what it drew with, though the shader is filled again later.
        const auto* began = fill();
        ASSERT_TRUE(began && began->values);
        // The recorded alpha is a snapshot taken at the fill, so a later render into the same
        // shader cannot change it.
        const auto* recordedAlpha = began->values->find(program.alpha.get());
        ASSERT_TRUE(recordedAlpha);
        EXPECT_EQ(recordedAlpha->numbers, item->alphas);
    }
}

TEST_F(NxDrawTrianglesItemTest, AnItemWithAShaderOfItsOwnLeavesTheGraphicsShaderAlone) {
    auto own = std::make_shared<NxGraphicsShader>();
    // The graphic's shader starts with a marker value that must still be there afterwards.
    graphic->shader->alpha->value = {3};
    auto item = oneTriangle();
    item->shader = own;
    item->render(*camera);
    const auto* began = fill();
    ASSERT_TRUE(began);
    EXPECT_EQ(began->shader, own);
    EXPECT_EQ(own->bitmap->input, graphic->bitmap);
    EXPECT_EQ(own->alpha->value, item->alphas);
    EXPECT_EQ(graphic->shader->alpha->value, Values{3});
    // The graphic's shader never receives a bitmap input.
    EXPECT_FALSE(graphic->shader->bitmap->input);
}

TEST_F(NxDrawTrianglesItemTest, NothingIsDrawnOrCountedWithoutAWholeTriangleOrOutsideTileMode) {
    struct Case {
        const char* name;
        std::vector<int32_t> indices;
        bool tileMode;
        bool lostBitmap;
    };
    const Case cases[] = {{"two indices", {0, 1}, true, false},
                          {"no indices", {}, true, false},
                          {"blit mode", {0, 1, 2}, false, false},
                          {"graphic destroyed", {0, 1, 2}, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These global modes stay set after the loop, so the test restores them at the end.
        NxG::renderTile = c.tileMode;
        NxG::renderBlit = !c.tileMode;
        auto item = oneTriangle();
        item->indices = c.indices;
        // The item gets a graphic of its own to destroy, so the fixture's graphic stays usable for
        // the later cases.
        if (c.lostBitmap) item->graphics = NxGraphic::fromRectangle(2, 2, 0xFFFFFFFF, true);
        if (c.lostBitmap) item->graphics->destroy();
        item->render(*camera);
        EXPECT_TRUE(commands().empty());
        EXPECT_EQ(NxDrawBaseItem::drawCalls, 0);
    }
    NxG::renderTile = true;
    NxG::renderBlit = false;
}

TEST_F(NxDrawTrianglesItemTest, ATrailingIncompleteTriangleIsLeftOut) {
    auto item = oneTriangle();
    item->vertices = {0, 0, 8, 0, 0, 8, 8, 8};
    item->uvtData = {0, 0, 1, 0, 0, 1, 1, 1};
    // Five indices hold one whole triangle. The two extra indices are dropped from the draw only.
    item->indices = {0, 1, 2, 2, 1};
    item->render(*camera);
    const aster::gfx::DrawTriangles* triangles = nullptr;
    for (const auto& command : commands()) {
        if (const auto* found = std::get_if<aster::gfx::DrawTriangles>(&command)) triangles = found;
    }
    ASSERT_TRUE(triangles);
    EXPECT_EQ(triangles->indices, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(item->indices.size(), 5u) << "the item keeps what it was given";
    EXPECT_EQ(NxDrawBaseItem::drawCalls, 1);
}

TEST_F(NxDrawTrianglesItemTest, MalformedGeometryIsRefusedBeforeAnythingReachesTheCanvas) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Values vertices;
        std::vector<int32_t> indices;
        Values uvt;
    };
    // Each case breaks one rule: indices must lie between 0 and the last vertex, the vertex array
    // must hold whole x, y pairs, texture coordinates must cover every vertex, and every value
    // must be finite.
    const Case cases[] = {
        {"index past the last vertex", {0, 0, 8, 0, 0, 8}, {0, 1, 3}, {}},
        {"negative index", {0, 0, 8, 0, 0, 8}, {0, -1, 2}, {}},
        {"half a vertex", {0, 0, 8, 0, 0, 8, 4}, {0, 1, 2}, {}},
        {"texture coordinates for some vertices only", {0, 0, 8, 0, 0, 8}, {0, 1, 2}, {0, 0, 1, 0}},
        {"vertex not a number", {0, kNaN, 8, 0, 0, 8}, {0, 1, 2}, {}},
        {"infinite texture coordinate", {0, 0, 8, 0, 0, 8}, {0, 1, 2}, {0, 0, kInf, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so the check below shows that validation happens before render binds the bitmap.
        graphic->shader->bitmap->input.reset();
        auto item = oneTriangle();
        item->vertices = c.vertices;
        item->indices = c.indices;
        item->uvtData = c.uvt;
        EXPECT_THROW(item->render(*camera), NxError);
        EXPECT_TRUE(commands().empty());
        EXPECT_EQ(NxDrawBaseItem::drawCalls, 0);
        EXPECT_FALSE(graphic->shader->bitmap->input) << "the shader was not touched";
    }
}

// --- through a running game ---

/// A state that, after its members, puts one textured square per frame on the main camera as a
/// triangle batch: a 2 x 2 picture (red, green / blue, white) mapped once over the left square
/// and twice over the right one, whose green is taken out by a colour multiplier.
class TriangleState : public NxState {
public:
    void create() override {
        // A 2 x 2 picture, one pixel at each position, set one by one.
        auto picture = std::make_shared<aster::BitmapData>(2, 2, true, 0xFFFF0000);
        picture->setPixel32(1, 0, 0xFF00FF00);
        picture->setPixel32(0, 1, 0xFF0000FF);
        picture->setPixel32(1, 1, 0xFFFFFFFF);
        graphic = NxGraphic::fromBitmapData(picture, true);
        graphic->persist = true;
    }
    void draw() override {
        // Runs the base draw first, so the state's members are drawn before the two batches.
        NxState::draw();
        auto& camera = *NxG::camera;
        // Emptied each frame so it only ever names this frame's two items.
        used.clear();
        auto once = takeItem();
        once->graphics = graphic;
        fillSquare(*once, 200, 200, 600, 600, 1);
        pushOnStack(camera, once);

        auto twice = takeItem();
        twice->graphics = graphic;
        twice->colored = true;
        fillSquare(*twice, 1000, 200, 1400, 600, 2);
        // Each of the four vertices gets the multipliers {1, 0, 1, 1}, which zero the green
        // channel. Both arrays end up with 16 values.
        twice->colorMultipliers = Values{};
        twice->colorOffsets = Values{};
        for (int vertex = 0; vertex < 4; ++vertex) {
            twice->colorMultipliers->insert(twice->colorMultipliers->end(), {1, 0, 1, 1});
            twice->colorOffsets->insert(twice->colorOffsets->end(), {0, 0, 0, 0});
        }
        pushOnStack(camera, twice);
        // Raw pointers are kept so the next frame can check that the same objects come back.
        used = {once.get(), twice.get()};
    }

    std::shared_ptr<NxGraphic> graphic;
    std::vector<NxDrawTrianglesItem*> used;
};

class TriangleGameTest : public GameFixture {
protected:
    void SetUp() override {
        startGame(stateFactory<TriangleState>());
        // One frame runs before the state is fetched, so the game has started and tile rendering
        // can be checked.
        frame(17);
        ASSERT_TRUE(NxG::renderTile);
        state = std::static_pointer_cast<TriangleState>(NxG::get_state());
        // A black background, so probes outside the squares read 0x000000.
        state->set_bgColor(0xFF000000);
    }

    std::shared_ptr<TriangleState> state;
};

TEST_F(TriangleGameTest, EachFrameRendersTheBatchesAndTheCameraRecyclesThem) {
    frame(17);
    ASSERT_EQ(state->used.size(), 2u);
    const auto first = state->used;
    // One counted call per item: two items give 2.
    EXPECT_EQ(NxDrawBaseItem::drawCalls, 2);
    int drawn = 0;
    for (const auto& command : NxG::camera->canvas->graphics.commands())
        drawn += std::holds_alternative<aster::gfx::DrawTriangles>(command) ? 1 : 0;
    EXPECT_EQ(drawn, 2);

    frame(17);
    EXPECT_EQ(NxDrawBaseItem::drawCalls, 2) << "counted afresh each draw";
    EXPECT_EQ(state->used.size(), 2u);
    for (auto* item : state->used) {
        // The second frame's items come from the camera's free list, so they are the same two
        // objects as before.
        EXPECT_TRUE(item == first[0] || item == first[1]) << "taken back from the free list";
        // 8 = 4 vertices x 2 coordinates. Had takeItem skipped reset, the refill would have made
        // 16.
        EXPECT_EQ(item->vertices.size(), 8u) << "reset before refilling, not appended to";
    }
}

TEST_F(TriangleGameTest, RenderedTrianglesShowTheirPictureWhereTheirTextureCoordinatesSay) {
    try {
        // Throws where no offscreen renderer is available, and the test is then skipped instead of
        // failing.
        backend.enableRendering();
    } catch (const std::exception& error) {
        GTEST_SKIP() << "no offscreen rendering here: " << error.what();
    }
    frame(17);
    const auto pixels = backend.readPixels();
    // The 1920 x 1080 game is shown at 853 / 1920 in the 853 x 480 window.
    const double s = 853.0 / 1920;
    // The alpha byte is masked off, so only the red, green and blue channels are compared.
    const auto rgb = [&](double x, double y) {
        return pixels->getPixel32(static_cast<int>(x * s), static_cast<int>(y * s + 1)) & 0xFFFFFFu;
    };

    struct Probe {
        const char* name;
        double x, y;
        uint32_t colour;
    };
    // The right square spans x 1000..1400 with texture coordinates 0..2, so each picture pixel
    // covers 100 game pixels. For example, x 1050 gives u 0.25 (red), 1150 gives u 0.75 (green,
    // zeroed to black), 1250 gives u 1.25 (red again), and (1350, 550) gives texel (1, 1), which
    // is white less its green: 0xFF00FF.
    const Probe probes[] = {
        {"once: top left", 300, 300, 0xFF0000},
        {"once: top right", 500, 300, 0x00FF00},
        {"once: bottom left", 300, 500, 0x0000FF},
        {"once: bottom right", 500, 500, 0xFFFFFF},
        {"between the squares", 800, 400, 0x000000},
        {"twice: first red", 1050, 250, 0xFF0000},
        {"twice: green taken out", 1150, 250, 0x000000},
        {"twice: red again, the picture repeats", 1250, 250, 0xFF0000},
        {"twice: blue", 1050, 350, 0x0000FF},
        {"twice: white less green", 1350, 550, 0xFF00FF},
        {"below the squares", 400, 700, 0x000000},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(rgb(p.x, p.y), p.colour);
    }
}

}  // namespace
