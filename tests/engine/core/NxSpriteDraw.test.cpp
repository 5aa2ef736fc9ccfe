/*
 * Checks how sprites become draw commands and pixels. Tile-mode tests step a headless game through
 * GameFixture frames and read back each quad's matrix and source rectangle from the default
 * camera's canvas. Blit-mode tests swap in a backend whose context is not GL and read the camera
 * buffer instead, and the last test reads back the rendered window. Within a test, the scene is
 * cleared or sprites are destroyed between cases, so each draw holds only the quads under check.
 * Other tests cover culling, animation frames, tint and alpha on the queued item, pixel queries
 * that invert the draw transform, stamping into shared graphics, and a warm frame that must not
 * allocate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "AllocationCounter.hpp"
#include "GameFixture.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/NxState.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "engine/graphics/NxDrawQuadsItem.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxFramesCollection.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/Sprite.hpp"

using namespace nova;
using nova::test::GameFixture;

namespace {

// Tolerance for the floating-point comparisons of matrix entries and bounds; exact integers are
// compared with EXPECT_EQ where snapping is under test.
constexpr double kEps = 1e-9;

/// A state the test fills after it has been created.
class SceneState : public NxState {};

/// The matrices of every quad the camera's canvas received, in drawing order.
std::vector<aster::Matrix> quadMatrices(const NxCamera& camera) {
    // Walks every command on the canvas and keeps only the DrawQuads ones, so clears and other
    // commands add no entries.
    std::vector<aster::Matrix> matrices;
    for (const auto& command : camera.canvas->graphics.commands()) {
        if (const auto* quads = std::get_if<aster::gfx::DrawQuads>(&command)) {
            // Each quad carries six transform values (a, b, c, d, tx, ty); the bound i + 5 < size
            // drops a trailing partial group instead of reading past the end.
            for (std::size_t i = 0; i + 5 < quads->transforms.size(); i += 6) {
                const auto& t = quads->transforms;
                matrices.emplace_back(t[i], t[i + 1], t[i + 2], t[i + 3], t[i + 4], t[i + 5]);
            }
        }
    }
    return matrices;
}

/// The quad rectangles (x, y, width, height) the canvas received.
std::vector<aster::Rectangle> quadRects(const NxCamera& camera) {
    // Same walk as quadMatrices, but over the rects array, which holds four values per quad; the
    // ith rect pairs with the ith matrix.
    std::vector<aster::Rectangle> rects;
    for (const auto& command : camera.canvas->graphics.commands()) {
        if (const auto* quads = std::get_if<aster::gfx::DrawQuads>(&command)) {
            for (std::size_t i = 0; i + 3 < quads->rects.size(); i += 4) {
                rects.emplace_back(quads->rects[i], quads->rects[i + 1], quads->rects[i + 2],
                                   quads->rects[i + 3]);
            }
        }
    }
    return rects;
}

// Compares all six entries within kEps and reports each mismatched entry separately, so a failing
// case shows which component is off.
void expectMatrix(const aster::Matrix& m, double a, double b, double c, double d, double tx, double ty) {
    EXPECT_NEAR(m.a, a, kEps);
    EXPECT_NEAR(m.b, b, kEps);
    EXPECT_NEAR(m.c, c, kEps);
    EXPECT_NEAR(m.d, d, kEps);
    EXPECT_NEAR(m.tx, tx, kEps);
    EXPECT_NEAR(m.ty, ty, kEps);
}

/// A running game in tile mode with an empty scene on the default camera.
class SpriteDrawTest : public GameFixture {
protected:
    void SetUp() override {
        // Cleared before the game starts and before any sprite exists, so every sprite made in
        // these tests begins without antialiasing.
        NxSprite::defaultAntialiasing = false;
        startGame(nova::stateFactory<SceneState>());
        // Runs the first step so the state factory has produced the scene and the camera exists
        // before the pointers below are taken.
        frame(17);
        ASSERT_TRUE(NxG::renderTile);
        scene = NxG::get_state();
        camera = NxG::camera;
        ASSERT_NE(camera, nullptr);
    }

    // Each sprite gets a solid graphic of w x h, so its default origin is the centre; the 10 x 10
    // default gives the origin (5, 5) the matrix table relies on.
    std::shared_ptr<NxSprite> add(double x, double y, int32_t w = 10, int32_t h = 10,
                                  NxColor color = 0xFFFFFFFF) {
        auto sprite = NxSprite::create(x, y);
        sprite->makeGraphic(w, h, color);
        scene->add(sprite);
        return sprite;
    }

    /// One draw of the scene; the canvas then holds this frame's quads.
    void drawFrame() { frame(17); }

    std::shared_ptr<NxState> scene;
    std::shared_ptr<NxCamera> camera;
};

// One row of the matrix table: the sprite's settings, then the six matrix entries expected.
// pixelPerfect left empty means the sprite follows the camera.
struct MatrixCase {
    const char* name;
    double x, y, angle, scaleX, scaleY;
    bool flipX, flipY;
    double baked;
    std::optional<bool> pixelPerfect;
    double offsetX, offsetY;
    double a, b, c, d, tx, ty;
};

// A 10 x 10 sprite, origin at its centre (5, 5), on an unscrolled camera.
const MatrixCase kMatrices[] = {
    {"placed", 10.7, 5.2, 0, 1, 1, false, false, 0, {}, 0, 0, 1, 0, 0, 1, 10.7, 5.2},
    {"pixel-perfect floors", 10.7, 5.2, 0, 1, 1, false, false, 0, true, 0, 0, 1, 0, 0, 1, 10, 5},
    {"pixel-perfect floors negatives down", -0.5, 0, 0, 1, 1, false, false, 0, true, 0, 0, 1, 0, 0, 1, -1, 0},
    {"quarter turn is clockwise about the origin",
     100,
     50,
     90,
     1,
     1,
     false,
     false,
     0,
     {},
     0,
     0,
     0,
     1,
     -1,
     0,
     110,
     50},
    {"negative quarter turn", 100, 50, -90, 1, 1, false, false, 0, {}, 0, 0, 0, -1, 1, 0, 100, 60},
    {"baked rotation is not turned again",
     100,
     50,
     90,
     1,
     1,
     false,
     false,
     90,
     {},
     0,
     0,
     1,
     0,
     0,
     1,
     100,
     50},
    {"flipped horizontally in place", 100, 50, 0, 1, 1, true, false, 0, {}, 0, 0, -1, 0, 0, 1, 110, 50},
    {"flipped vertically in place", 100, 50, 0, 1, 1, false, true, 0, {}, 0, 0, 1, 0, 0, -1, 100, 60},
    {"scaled about the origin", 100, 50, 0, 2, 3, false, false, 0, {}, 0, 0, 2, 0, 0, 3, 95, 40},
    {"scaled, then turned", 100, 50, 90, 2, 1, false, false, 0, {}, 0, 0, 0, 2, -1, 0, 110, 45},
    {"offset shifts the picture", 100, 50, 0, 1, 1, false, false, 0, {}, 3, 4, 1, 0, 0, 1, 97, 46},
};

// Every case draws a fresh sprite alone, so exactly one quad is expected. Example, "scaled about
// the origin": the corner (0, 0) lies at (-5, -5) from the origin; scaled by (2, 3) that is (-10,
// -15); adding back (5, 5) and the position (100, 50) gives tx = 95, ty = 40.
TEST_F(SpriteDrawTest, TheDrawMatrixPlacesScalesTurnsAndFlips) {
    for (const auto& c : kMatrices) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's sprite so the canvas holds a single quad this frame.
        scene->clear();
        auto sprite = add(c.x, c.y);
        sprite->set_angle(c.angle);
        sprite->scale->set(c.scaleX, c.scaleY);
        sprite->set_flipX(c.flipX);
        sprite->set_flipY(c.flipY);
        sprite->bakedRotationAngle = c.baked;
        sprite->pixelPerfectRender = c.pixelPerfect;
        sprite->offset->set(c.offsetX, c.offsetY);
        drawFrame();
        const auto matrices = quadMatrices(*camera);
        ASSERT_EQ(matrices.size(), 1u);
        expectMatrix(matrices[0], c.a, c.b, c.c, c.d, c.tx, c.ty);
        // Removes and destroys the sprite so it cannot leak into the next case's draw.
        scene->remove(sprite);
        sprite->destroy();
    }
}

// The sprite that leaves pixelPerfectRender unset follows the camera's snapping (10.7 to 10); the
// one that sets it false keeps 20.7.
TEST_F(SpriteDrawTest, CameraPixelPerfectRenderingSnapsUnlessTheSpriteDeclines) {
    camera->pixelPerfectRender = true;
    auto follows = add(10.7, 5.2);
    auto declines = add(20.7, 5.2);
    declines->pixelPerfectRender = false;
    drawFrame();
    const auto matrices = quadMatrices(*camera);
    ASSERT_EQ(matrices.size(), 2u);
    EXPECT_EQ(matrices[0].tx, 10);
    EXPECT_NEAR(matrices[1].tx, 20.7, kEps);
}

// Screen position is the world position minus scroll times scroll factor: 300 - 100 = 200 and 200
// - 40 = 160 at factor 1; 300 - 50 = 250 and 200 - 0 = 200 at (0.5, 0).
TEST_F(SpriteDrawTest, ScrollMovesASpriteByItsScrollFactor) {
    camera->scroll->set(100, 40);
    auto world = add(300, 200);
    auto parallax = add(300, 200);
    parallax->scrollFactor->set(0.5, 0);
    drawFrame();
    const auto matrices = quadMatrices(*camera);
    ASSERT_EQ(matrices.size(), 2u);
    EXPECT_NEAR(matrices[0].tx, 200, kEps);
    EXPECT_NEAR(matrices[0].ty, 160, kEps);
    EXPECT_NEAR(matrices[1].tx, 250, kEps);
    EXPECT_NEAR(matrices[1].ty, 200, kEps);
}

/// Moves itself to another camera list from inside its first on-screen check.
class ListSwitcher : public NxSprite {
public:
    static std::shared_ptr<ListSwitcher> create(double x, double y) {
        std::shared_ptr<ListSwitcher> sprite(new ListSwitcher());
        sprite->initSprite(x, y, std::nullopt);
        return sprite;
    }

    // Swaps in the pending list once, on the first on-screen check of the first draw;
    // std::exchange clears next, so later checks leave the list alone.
    bool isOnScreen(const std::shared_ptr<NxCamera>& camera) override {
        if (next) set_cameras(std::exchange(next, nullptr));
        return NxSprite::isOnScreen(camera);
    }

    std::shared_ptr<NxCameraList> next;

private:
    ListSwitcher() = default;
};

// The first frame still visits both entries of the two-camera list it started with, giving two
// quads; only the second frame uses the one-camera list.
TEST_F(SpriteDrawTest, ASpriteThatSetsAnotherCameraListWhileDrawingFinishesTheOneItBegan) {
    auto sprite = ListSwitcher::create(10, 10);
    sprite->makeGraphic(10, 10, 0xFFFFFFFF);
    scene->add(sprite);
    sprite->set_cameras(std::make_shared<NxCameraList>(NxCameraList{camera, camera}));
    sprite->next = std::make_shared<NxCameraList>(NxCameraList{camera});
    drawFrame();
    EXPECT_EQ(quadMatrices(*camera).size(), 2u);
    drawFrame();
    EXPECT_EQ(quadMatrices(*camera).size(), 1u);
}

// Worked edges: at x = -20 the unturned right edge is -20 + 20 = 0, which counts as off screen; at
// 90 degrees about the origin (10, 5) the picture spans x + 5 .. x + 15, so x = -19 ends at -4 and
// x = -14 ends at 1. The camera's width is 1920.
TEST_F(SpriteDrawTest, ASpriteIsCulledOnlyOnceItsTurnedPictureIsOffScreen) {
    struct Case {
        const char* name;
        double x;
        double angle;
        double scaleX;
        bool drawn;
    };
    // A 20 x 10 sprite; turned by 90 degrees it covers x + 5 .. x + 15. Mirrored by a negative
    // scale it covers the same pixels as unmirrored.
    const Case cases[] = {
        {"right edge at 0", -20, 0, 1, false},
        {"right edge just past 0", -19.5, 0, 1, true},
        {"turned: right edge at -4", -19, 90, 1, false},
        {"turned: right edge at 1", -14, 90, 1, true},
        {"left edge at the camera's width", 1920, 0, 1, false},
        {"left edge just inside", 1919.5, 0, 1, true},
        {"mirrored: right edge at 0", -20, 0, -1, false},
        {"mirrored: left edge just inside", 1919.5, 0, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene->clear();
        // A 20 x 10 sprite at y = 100, inside the screen vertically, so only the horizontal edge
        // decides culling.
        auto sprite = add(c.x, 100, 20, 10);
        sprite->set_angle(c.angle);
        // A negative x scale mirrors the picture; the mirrored cases expect the same culling as
        // the unmirrored ones.
        sprite->scale->x = c.scaleX;
        drawFrame();
        EXPECT_EQ(quadMatrices(*camera).size(), c.drawn ? 1u : 0u);
        sprite->destroy();
    }
}

// A sprite made without a picture gets the default logo graphic even when its zero alpha means no
// quad is queued.
TEST_F(SpriteDrawTest, AnInvisibleSpriteDrawsNothingButStillGetsTheLogo) {
    auto sprite = NxSprite::create(10, 10);
    sprite->set_alpha(0);
    scene->add(sprite);
    drawFrame();
    EXPECT_TRUE(quadMatrices(*camera).empty());
    ASSERT_NE(sprite->graphic, nullptr);
    EXPECT_EQ(sprite->graphic->key, std::optional<std::string>(NxSprite::kDefaultLogo));
}

// Without a picture, the source rectangle is the logo graphic's full size, starting at (0, 0).
TEST_F(SpriteDrawTest, ASpriteWithoutAPictureDrawsTheWholeLogo) {
    auto sprite = NxSprite::create(10, 10);
    scene->add(sprite);
    drawFrame();
    const auto rects = quadRects(*camera);
    ASSERT_EQ(rects.size(), 1u);
    ASSERT_NE(sprite->graphic, nullptr);
    EXPECT_EQ(rects[0], aster::Rectangle(0, 0, sprite->graphic->width, sprite->graphic->height));
}

// Loaded as animated, the 64 x 16 strip is cut into square 16 x 16 frames, so frame 2 starts at x
// = 2 x 16 = 32; the matrix is a plain translation to (10, 10).
TEST_F(SpriteDrawTest, AStripFrameDrawsItsOwnRegion) {
    auto strip = std::make_shared<aster::BitmapData>(64, 16, true, 0xFFFFFFFF);
    auto sprite = NxSprite::create(10, 10);
    sprite->loadGraphic(strip, true);
    sprite->set_frame(sprite->frames->frames[2]);
    scene->add(sprite);
    drawFrame();
    const auto rects = quadRects(*camera);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], aster::Rectangle(32, 0, 16, 16));
    expectMatrix(quadMatrices(*camera)[0], 1, 0, 0, 1, 10, 10);
}

// The two flips combine as an exclusive or: one flip gives a = -1 and shifts tx by the frame
// width, 10 + 16 = 26; two flips cancel back to a = 1, tx = 10.
TEST_F(SpriteDrawTest, APlayingAnimationsFlipCombinesWithTheSpritesOwn) {
    struct Case {
        bool spriteFlip, animationFlip;
        double a, tx;
    };
    const Case cases[] = {
        {false, false, 1, 10}, {false, true, -1, 26}, {true, true, 1, 10}, {true, false, -1, 26}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.spriteFlip) + " / " + std::to_string(c.animationFlip));
        scene->clear();
        auto sprite = NxSprite::create(10, 10);
        sprite->loadGraphic(std::make_shared<aster::BitmapData>(64, 16, true, 0xFFFFFFFF), true);
        // Frames 1 and 2 at 30 frames per second, looping, with the case's horizontal flip on the
        // animation.
        sprite->animation->add("walk", {1, 2}, 30, true, c.animationFlip);
        sprite->animation->play("walk");
        sprite->set_flipX(c.spriteFlip);
        scene->add(sprite);
        drawFrame();
        const auto matrices = quadMatrices(*camera);
        ASSERT_EQ(matrices.size(), 1u);
        EXPECT_EQ(matrices[0].a, c.a);
        EXPECT_NEAR(matrices[0].tx, c.tx, kEps);
        sprite->destroy();
    }
}

// At 10 frames per second a frame lasts 0.1 s; seven steps of 17 ms make 0.119 s, enough to
// advance exactly one frame to index 1, whose rect starts at x = 16.
TEST_F(SpriteDrawTest, NewFramesEndTheAnimationsAndUpdatesStepThem) {
    auto sprite = NxSprite::create(10, 10);
    sprite->loadGraphic(std::make_shared<aster::BitmapData>(64, 16, true, 0xFFFFFFFF), true);
    sprite->animation->add("walk", {0, 1, 2, 3}, 10);
    sprite->animation->play("walk");
    scene->add(sprite);
    for (int i = 0; i < 7; ++i) frame(17);  // a little over 0.1 s of steps
    EXPECT_EQ(sprite->frame, sprite->frames->frames[1]) << "the state's update stepped the animation";
    drawFrame();
    EXPECT_EQ(quadRects(*camera)[0], aster::Rectangle(16, 0, 16, 16));

    // A new graphic drops the current animation, clears every registered animation and resets the
    // frame index to 0.
    sprite->makeGraphic(5, 5);
    EXPECT_EQ(sprite->animation->_curAnim, nullptr);
    EXPECT_TRUE(sprite->animation->_animations.empty());
    EXPECT_EQ(sprite->animation->frameIndex, 0);
}

// 0xFF8000 splits into channel multipliers 255/255 = 1, 0x80/255 and 0; the alpha 0.5 is stored
// per entry, with four entries for the single quad.
TEST_F(SpriteDrawTest, TheTintAndAlphaTravelWithTheQuad) {
    auto tinted = add(0, 0);
    tinted->set_color(0xFF8000);
    tinted->set_alpha(0.5);
    drawFrame();
    // The head of the camera's draw stack is the batch this sprite's quad went into; the cast
    // fails, and the test stops, if it is another kind of item.
    const auto item = std::dynamic_pointer_cast<NxDrawQuadsItem>(camera->_headOfDrawStack);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->colored);
    ASSERT_EQ(item->alphas.size(), 4u);
    EXPECT_EQ(item->alphas[0], 0.5);
    ASSERT_TRUE(item->colorMultipliers.has_value());
    EXPECT_EQ((*item->colorMultipliers)[0], 1);
    EXPECT_NEAR((*item->colorMultipliers)[1], 0x80 / 255.0, kEps);
    EXPECT_EQ((*item->colorMultipliers)[2], 0);
    EXPECT_EQ(item->graphics, tinted->graphic) << "the cached graphic itself is sampled";
}

// With useFramePixels the flip and alpha are baked into _frameGraphic, so the queued quad samples
// that buffer with alpha 1 and an unflipped matrix at (100, 50).
TEST_F(SpriteDrawTest, DrawingFromTheFramePixelBufferAppliesFlipsAndTintOnce) {
    auto sprite = add(100, 50);
    sprite->set_useFramePixels(true);
    sprite->set_flipX(true);
    sprite->set_alpha(0.5);
    drawFrame();
    const auto item = std::dynamic_pointer_cast<NxDrawQuadsItem>(camera->_headOfDrawStack);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(sprite->_frameGraphic, nullptr);
    EXPECT_EQ(item->graphics, sprite->_frameGraphic) << "the buffer is what is sampled";
    ASSERT_EQ(item->alphas.size(), 4u);
    EXPECT_EQ(item->alphas[0], 1) << "the buffer's pixels carry the alpha already";
    const auto matrices = quadMatrices(*camera);
    ASSERT_EQ(matrices.size(), 1u);
    expectMatrix(matrices[0], 1, 0, 0, 1, 100, 50);
}

// In tile mode a pixel-perfect sprite is still not a simple render, while the blit-specific test
// alone reports true.
TEST_F(SpriteDrawTest, EveryTileModeDrawIsAMatrixDraw) {
    auto sprite = add(0, 0);
    sprite->pixelPerfectRender = true;
    EXPECT_FALSE(sprite->isSimpleRender(camera));
    EXPECT_TRUE(sprite->isSimpleRenderBlit(camera)) << "the blit test itself does not look at the mode";
}

// Turning 20 x 10 by 90 degrees about its centre swaps the sides to 10 x 20; the centre stays put,
// so both centre coordinates must match.
TEST_F(SpriteDrawTest, ScreenBoundsOfAQuarterTurnSwapTheSidesAroundTheSameCentre) {
    auto sprite = add(100, 50, 20, 10);
    auto flat = sprite->getScreenBounds();
    sprite->set_angle(90);
    auto turned = sprite->getScreenBounds();
    EXPECT_NEAR(flat->width, 20, kEps);
    EXPECT_NEAR(flat->height, 10, kEps);
    EXPECT_NEAR(turned->width, 10, kEps);
    EXPECT_NEAR(turned->height, 20, kEps);
    EXPECT_NEAR(turned->x + turned->width / 2, flat->x + flat->width / 2, kEps);
    EXPECT_NEAR(turned->y + turned->height / 2, flat->y + flat->height / 2, kEps);
    // getScreenBounds hands out pooled rectangles; put returns them once the test is done reading.
    flat->put();
    turned->put();
}

// Scroll 30.7 is taken as 30. The origin is (10, 5), so x = 100 - 30 + 10 - 20 = 60 and y = 50 + 5
// - 10 = 45, with |scale| giving 40 x 20.
TEST_F(SpriteDrawTest, ScreenBoundsScaleAboutTheOriginAndFollowTheScroll) {
    auto sprite = add(100, 50, 20, 10);
    sprite->scale->set(-2, 2);
    camera->scroll->set(30.7, 0);
    auto bounds = sprite->getScreenBounds();
    // Scroll is taken in whole pixels; a mirrored scale still spans 40 x 20 about the origin.
    EXPECT_NEAR(bounds->x, 100 - 30 + 10 - 20, kEps);
    EXPECT_NEAR(bounds->y, 50 + 5 - 10, kEps);
    EXPECT_NEAR(bounds->width, 40, kEps);
    EXPECT_NEAR(bounds->height, 20, kEps);
    bounds->put();
}

/// A 4 x 3 picture whose every pixel tells where it is: 0xFF, column, row, 1.
std::shared_ptr<aster::BitmapData> coordinatePicture() {
    // Starts fully transparent and then writes every one of the 12 pixels, so no pixel keeps the
    // fill value.
    auto picture = std::make_shared<aster::BitmapData>(4, 3, true, 0);
    for (int x = 0; x < 4; ++x) {
        // Column goes in bits 16 to 23 and row in bits 8 to 15, over an opaque alpha and a low bit
        // of 1, so every pixel value differs from the empty 0.
        for (int y = 0; y < 3; ++y) picture->setPixel32(x, y, 0xFF000001u | (x << 16) | (y << 8));
    }
    return picture;
}

// Recomputes the value coordinatePicture writes at (x, y), so expected values in the table stay in
// step with the picture.
constexpr uint32_t pixelAt(int x, int y) {
    return 0xFF000001u | (x << 16) | (y << 8);
}

struct PixelCase {
    const char* name;
    double angle, scale;
    double worldX, worldY;
    std::optional<uint32_t> expect;
};

// The sprite stands at (100, 50); its origin is the centre (2, 1.5).
const PixelCase kPixels[] = {
    {"top-left pixel", 0, 1, 100.5, 50.5, pixelAt(0, 0)},
    {"bottom-right pixel", 0, 1, 103.5, 52.5, pixelAt(3, 2)},
    {"on the right edge reads outside the buffer", 0, 1, 104, 51.5, 0u},
    {"past the right edge", 0, 1, 104.5, 50.5, std::nullopt},
    {"past the bottom edge", 0, 1, 100.5, 53.5, std::nullopt},
    {"left of the picture", 0, 1, 99.5, 50.5, std::nullopt},
    {"half turn maps corner to corner", 180, 1, 100.5, 50.5, pixelAt(3, 2)},
    {"quarter turn", 90, 1, 103, 50, pixelAt(0, 0)},
    {"doubled about the origin", 0, 2, 99, 49.5, pixelAt(0, 0)},
    {"doubled, far corner", 0, 2, 105, 53.5, pixelAt(3, 2)},
};

TEST_F(SpriteDrawTest, GetPixelAtUndoesTheDrawTransformation) {
    camera->scroll->set(7, 3);
    for (const auto& c : kPixels) {
        SCOPED_TRACE(c.name);
        auto sprite = NxSprite::create(100, 50);
        sprite->set_pixels(coordinatePicture());
        sprite->set_angle(c.angle);
        sprite->scale->set(c.scale, c.scale);
        auto point = NxPoint::weak(c.worldX, c.worldY);
        const auto found = sprite->getPixelAt(point);
        // NxPoint::weak marks the point for return to its pool once getPixelAt has read it; the
        // flag checks that this happened.
        EXPECT_TRUE(point->_inPool) << "a weak point goes back once read";
        ASSERT_EQ(found.has_value(), c.expect.has_value());
        if (found) {
            EXPECT_EQ(static_cast<uint32_t>(*found), *c.expect);
        }
        sprite->destroy();
    }
}

// The overlap compares the pixel's alpha times the sprite's alpha with the mask, applied once: 255
// x 0.6 = 153 reaches 128, 127.5 does not, 255 x 1 reaches 255 and 255 x 0.99 = 252.45 does not.
TEST_F(SpriteDrawTest, PixelsOverlapAppliesTheSpritesAlphaOnce) {
    struct Case {
        double alpha;
        int32_t mask;
        uint32_t tint;
        bool overlaps;
    };
    const Case cases[] = {
        {0.6, 128, 0xFFFFFF, true},   // 255 x 0.6 = 153
        {0.5, 128, 0xFFFFFF, false},  // 127.5
        {0.6, 128, 0x000000, true},   // the tint's colour plays no part
        {1, 0xFF, 0xFFFFFF, true},   {0.99, 0xFF, 0xFFFFFF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.alpha) + " / " + std::to_string(c.mask));
        auto sprite = NxSprite::create(100, 50);
        sprite->makeGraphic(4, 4, 0xFFFFFFFF);
        sprite->set_alpha(c.alpha);
        sprite->set_color(c.tint);
        EXPECT_EQ(sprite->pixelsOverlapPoint(NxPoint::weak(101.5, 51.5), c.mask), c.overlaps);
        // A point 10 pixels right of a 4-wide sprite lies outside the frame and never overlaps,
        // even with mask 0.
        EXPECT_FALSE(sprite->pixelsOverlapPoint(NxPoint::weak(110, 51.5), 0)) << "outside the frame";
        sprite->destroy();
    }
}

TEST_F(SpriteDrawTest, PixelsOverlapSeesTheFlippedAndClippedPicture) {
    // Only the picture's left column is transparent.
    auto picture = std::make_shared<aster::BitmapData>(4, 3, true, 0xFFFFFFFF);
    for (int y = 0; y < 3; ++y) picture->setPixel32(0, y, 0);
    auto sprite = NxSprite::create(100, 50);
    sprite->set_pixels(picture);
    sprite->set_alpha(0.8);  // tinted buffer: the overlap must read the frame's own pixels

    // Probes row 1 of the picture (y 51.5) at a given world x; local column = floor(x - 100).
    const auto at = [&](double x) { return sprite->pixelsOverlapPoint(NxPoint::weak(x, 51.5), 128); };
    EXPECT_FALSE(at(100.5));
    EXPECT_TRUE(at(103.5));
    // Flipped, screen column 0 shows picture column 3 (opaque) and screen column 3 shows picture
    // column 0 (transparent).
    sprite->set_flipX(true);
    EXPECT_TRUE(at(100.5));
    EXPECT_FALSE(at(103.5));
    // The clip keeps picture columns 0 to 1; flipped, they show on screen columns 2 to 3, column 2
    // holding opaque picture column 1 and column 3 the transparent column 0. Screen column 1 is
    // clipped away.
    sprite->set_clipRect(NxRect::get(0, 0, 2, 3));
    // Clipped to the picture's left half, which the flip shows on the right.
    EXPECT_FALSE(at(101.5));
    EXPECT_FALSE(at(103.5));
    EXPECT_TRUE(at(102.5));
    // The clip rectangle comes from a pool, so it is held here, then returned after the sprite no
    // longer refers to it.
    auto clip = sprite->clipRect;
    sprite->destroy();
    clip->put();
}

TEST_F(SpriteDrawTest, StampingWithoutAGraphicOnEitherSideFails) {
    auto target = NxSprite::create();
    auto brush = NxSprite::create();
    brush->makeGraphic(2, 2, 0xFFFF0000);
    try {
        target->stamp(brush, 0, 0);
        FAIL() << "no error";
    } catch (const NxError& error) {
        EXPECT_STREQ(error.what(), "Cannot stamp to or from a NxSprite with no graphics.");
    }
    // The failed stamp leaves the target without a graphic.
    EXPECT_EQ(target->graphic, nullptr) << "nothing changed";
    target->makeGraphic(4, 4);
    // A null brush also throws, even once the target has a graphic.
    EXPECT_THROW(target->stamp(nullptr, 0, 0), NxError);
    target->destroy();
    brush->destroy();
}

/// Whether the pixel is exactly the brush's red laid over the white target.
bool isRed(const aster::BitmapData& bitmap, int x, int y) {
    return bitmap.getPixel32(x, y) == 0xFFFF0000u;
}
bool isWhite(const aster::BitmapData& bitmap, int x, int y) {
    return bitmap.getPixel32(x, y) == 0xFFFFFFFFu;
}

// Both rendering paths must paint the 2 x 2 red brush at (3, 4) into the graphic both sprites
// share, covering (3..4, 4..5), and leave the ring just around it white.
TEST_F(SpriteDrawTest, StampPaintsTheBrushIntoTheSharedGraphic) {
    for (const bool copyPath : {false, true}) {
        SCOPED_TRACE(copyPath ? "plain copy" : "matrix draw");
        auto target = NxSprite::create();
        target->makeGraphic(8, 8, 0xFFFFFFFF, true);
        // pixelPerfectRender on the target selects between the two stamping paths traced below.
        target->pixelPerfectRender = copyPath;
        auto neighbour = NxSprite::create();
        // neighbour shares target's graphic, so reading its pixels proves the stamp wrote into the
        // shared bitmap rather than a private copy.
        neighbour->set_graphic(target->graphic);
        auto brush = NxSprite::create();
        brush->makeGraphic(2, 2, 0xFFFF0000);
        target->stamp(brush, 3, 4);
        const auto& pixels = *neighbour->get_pixels();
        EXPECT_TRUE(isRed(pixels, 3, 4));
        EXPECT_TRUE(isRed(pixels, 4, 5));
        EXPECT_TRUE(isWhite(pixels, 2, 4));
        EXPECT_TRUE(isWhite(pixels, 5, 4));
        EXPECT_TRUE(isWhite(pixels, 3, 6));
        for (auto& s : {target, neighbour, brush}) s->destroy();
    }
}

TEST_F(SpriteDrawTest, StampTurnsTheBrushClockwiseAboutItsOrigin) {
    auto target = NxSprite::create();
    target->makeGraphic(20, 20, 0xFFFFFFFF, true);
    auto brush = NxSprite::create();
    brush->makeGraphic(8, 2, 0xFFFF0000, true);
    brush->set_angle(45);
    // Stamped with its top-left at (6, 9), so the bar's centre (origin) lands on (10, 10) of the
    // target.
    target->stamp(brush, 6, 9);
    // The 8 x 2 bar (x 6..14, y 9..11 unturned) turns about its centre (10, 10) into a band
    // from upper left to lower right.
    const auto& pixels = *target->get_pixels();
    EXPECT_TRUE(isRed(pixels, 10, 10));
    EXPECT_TRUE(isRed(pixels, 8, 8)) << "upper left of the centre, above the unturned bar";
    EXPECT_TRUE(isWhite(pixels, 6, 9)) << "a corner of the unturned bar";
    EXPECT_TRUE(isWhite(pixels, 11, 8)) << "upper right lies off a clockwise band";
    target->destroy();
    brush->destroy();
}

/// A scene that counts the heap allocations of its own update and draw while asked to.
class CountingScene : public NxState {
public:
    // Wraps the whole state update, so every member sprite's update is counted too.
    void update(double elapsed) override {
        counted([&] { NxState::update(elapsed); });
    }
    void draw() override {
        counted([&] { NxState::draw(); });
    }
    template <class Work>
    void counted(Work&& work) {
        // Outside a counting window the work runs uncounted, so warm-up frames can allocate
        // freely.
        if (!counting) return work();
        counted_ += nova::test::AllocationCounter::during(work);
    }
    bool counting = false;
    long counted_ = 0;
};

class SpriteAllocationTest : public GameFixture {};

// 300 sprites moving, spinning, some tinted, translucent or flipped. Three warm-up frames let
// buffers grow, then five frames are counted and must allocate nothing.
TEST_F(SpriteAllocationTest, AWarmFrameOfMovingTurningTintedSpritesAllocatesNothing) {
    if (!nova::test::AllocationCounter::installed()) GTEST_SKIP() << "allocations are counted in the sanitizer build only";
    startGame(nova::stateFactory<CountingScene>());
    frame(17);
    auto scene = std::static_pointer_cast<CountingScene>(NxG::get_state());
    for (int i = 0; i < 300; ++i) {
        // Spreads sprites over the 1920 x 1080 screen so most are drawn rather than culled.
        auto sprite = NxSprite::create(i * 6 % 1900, i * 3 % 1000);
        sprite->makeGraphic(8, 8, i % 3 == 0 ? 0xFFFF0000 : 0xFF00FF00);
        sprite->velocity->set(50, -30);
        sprite->angularVelocity = 45;
        if (i % 5 == 0) sprite->set_color(0x8080FF);
        if (i % 7 == 0) sprite->set_alpha(0.5);
        if (i % 11 == 0) sprite->set_flipX(true);
        scene->add(sprite);
    }
    for (int i = 0; i < 3; ++i) frame(17);
    scene->counting = true;
    for (int i = 0; i < 5; ++i) frame(17);
    scene->counting = false;
    EXPECT_EQ(scene->counted_, 0) << "the sprites' update and batching reuse what they hold";
}

// --- blit mode ---

/// A headless platform whose rendering context is not a GL one, so the engine blits.
class BlitBackend : public aster::HeadlessBackend {
public:
    // Reporting a non-GL context type is what makes the game pick blit rendering, which SetUp
    // asserts through NxG::renderBlit.
    [[nodiscard]] std::string contextType() const override { return "software"; }
};

class SpriteBlitDrawTest : public ::testing::Test {
protected:
    // Resets NxG's global state both before and after each test, since this fixture builds its own
    // game instead of using GameFixture.
    SpriteBlitDrawTest() { NxG::restoreProgramStart(); }
    ~SpriteBlitDrawTest() override { NxG::restoreProgramStart(); }

    void SetUp() override {
        // A 200 x 100 game at 60 frames per second on the blit backend; the first frame creates
        // the state and the camera's buffer.
        game = std::make_shared<NxGame>(200, 100, nova::stateFactory<SceneState>(), 60, 60, true);
        aster::Lib::current()->addChild(game);
        frame();
        ASSERT_TRUE(NxG::renderBlit);
        scene = NxG::get_state();
        camera = NxG::camera;
        ASSERT_NE(camera->buffer, nullptr);
    }

    // Advances the backend's clock by 17 ms, then runs one frame.
    void frame() {
        backend.advance(17);
        backend.frame();
    }

    std::shared_ptr<NxSprite> add(double x, double y, int32_t w, int32_t h, NxColor color) {
        auto sprite = NxSprite::create(x, y);
        sprite->makeGraphic(w, h, color);
        scene->add(sprite);
        return sprite;
    }

    BlitBackend backend;
    std::shared_ptr<NxGame> game;
    std::shared_ptr<NxState> scene;
    std::shared_ptr<NxCamera> camera;
};

// A simple render needs no live rotation (a baked angle equal to the angle counts as none), unit
// scale, no blend mode and pixel-perfect rendering; the test toggles each in turn back to the
// simple case.
TEST_F(SpriteBlitDrawTest, OnlyAnUnturnedUnscaledUnblendedPixelPerfectSpriteIsCopied) {
    auto sprite = add(0, 0, 4, 4, 0xFFFF0000);
    ASSERT_TRUE(camera->pixelPerfectRender) << "blit cameras snap to pixels";
    EXPECT_TRUE(sprite->isSimpleRender(camera));
    sprite->set_angle(10);
    EXPECT_FALSE(sprite->isSimpleRender(camera));
    sprite->bakedRotationAngle = 10;
    EXPECT_TRUE(sprite->isSimpleRender(camera)) << "pre-rotated frames are copied as they are";
    sprite->bakedRotationAngle = 0;
    sprite->set_angle(0);
    sprite->scale->set(1, 2);
    EXPECT_FALSE(sprite->isSimpleRender(camera));
    sprite->scale->set(1, 1);
    sprite->set_blend(aster::BlendMode::ADD);
    EXPECT_FALSE(sprite->isSimpleRender(camera));
    sprite->set_blend(std::nullopt);
    sprite->pixelPerfectRender = false;
    EXPECT_FALSE(sprite->isSimpleRender(camera));
    EXPECT_FALSE(sprite->isSimpleRenderBlit()) << "without a camera an unset choice counts as no";
}

// copied is snapped to (10, 20) and copied into the buffer; turned takes the matrix path. Each
// side's probes sit just inside and just outside the expected pixels.
TEST_F(SpriteBlitDrawTest, CopiedAndTurnedSpritesLandInTheCameraBuffer) {
    auto copied = add(10.7, 20.2, 4, 4, 0xFFFF0000);
    auto turned = add(100, 40, 20, 2, 0xFF0000FF);
    turned->set_angle(90);
    frame();
    const auto& buffer = *camera->buffer;
    // Snapped to (10, 20), 4 x 4.
    EXPECT_EQ(buffer.getPixel32(10, 20), 0xFFFF0000u);
    EXPECT_EQ(buffer.getPixel32(13, 23), 0xFFFF0000u);
    EXPECT_NE(buffer.getPixel32(14, 20), 0xFFFF0000u);
    EXPECT_NE(buffer.getPixel32(9, 20), 0xFFFF0000u);
    // A 20 x 2 bar turned upright about its centre (110, 41): x 109..111, y 31..51.
    EXPECT_EQ(buffer.getPixel32(110, 32), 0xFF0000FFu);
    // (109, 50) lies near the lower end of the upright bar's 109..111 x 31..51 span.
    EXPECT_EQ(buffer.getPixel32(109, 50), 0xFF0000FFu);
    EXPECT_NE(buffer.getPixel32(100, 40), 0xFF0000FFu);
    EXPECT_NE(buffer.getPixel32(118, 41), 0xFF0000FFu);
}

// --- rendered pixels ---

TEST_F(SpriteDrawTest, RenderedSpritesStandWhereTheirMatricesSay) {
    try {
        // Rendering needs an offscreen GL context; where none can be made, the test skips instead
        // of failing.
        backend.enableRendering();
    } catch (const std::exception& error) {
        GTEST_SKIP() << "no offscreen rendering here: " << error.what();
    }
    // The 1920 x 1080 game is shown at 853 / 1920 in the 853 x 480 window, one pixel down.
    const double s = 853.0 / 1920;
    // Maps game x to window x at the 853/1920 scale; windowY adds the one-pixel downward shift.
    const auto windowX = [s](double x) { return static_cast<int>(x * s); };
    const auto windowY = [s](double y) { return static_cast<int>(y * s + 1); };
    scene->set_bgColor(0xFF000000);

    // A red bar 200 x 40 at (400, 300); a green copy turned by 90 degrees about its centre
    // (1100, 320), so it stands 40 x 200 from (1080, 220); a blue one flipped and tinted.
    add(400, 300, 200, 40, 0xFFFF0000);
    auto turned = add(1000, 300, 200, 40, 0xFF00FF00);
    turned->set_angle(90);
    auto tinted = add(400, 700, 200, 40, 0xFFFFFFFF);
    tinted->set_color(0x0000FF);
    drawFrame();
    const auto pixels = backend.readPixels();
    // Masks off the alpha byte so only the colour channels are compared.
    const auto rgb = [&](double x, double y) {
        return pixels->getPixel32(windowX(x), windowY(y)) & 0xFFFFFF;
    };

    EXPECT_EQ(rgb(500, 320), 0xFF0000u);
    EXPECT_EQ(rgb(380, 320), 0x000000u);
    EXPECT_EQ(rgb(1100, 240), 0x00FF00u) << "turned upright";
    EXPECT_EQ(rgb(1100, 400), 0x00FF00u);
    // The upright green bar spans y 220..420, so y = 440 shows the black background, as does x =
    // 1010 left of its 1080..1120 span.
    EXPECT_EQ(rgb(1100, 440), 0x000000u) << "nothing below the turned bar";
    EXPECT_EQ(rgb(1010, 320), 0x000000u) << "nothing left of the turned bar";
    // A white bar tinted 0x0000FF reads pure blue.
    EXPECT_EQ(rgb(500, 720), 0x0000FFu) << "tinted blue";
}

}  // namespace
