/*
 * Tests NxSprite: how it takes, shares and releases graphics through the NxG::bitmap cache, how
 * frames are cut from a strip, and how color, alpha, flips and angle mark it dirty. It also checks
 * that clip rectangles and the frame-pixel buffer are built without touching the frame other
 * sprites share, and what destroy gives back. Sprites are made through NxSprite::create, the
 * two-phase path, and every test destroys them so cache use counts go back down. The fixture
 * restores engine statics around each test and picks tile or blit rendering; SpriteBlitTest runs
 * the blit branch, where a sprite always keeps a pixel buffer.
 */
#include "engine/core/NxSprite.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxFramesCollection.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/Error.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/bitmap/BitmapData.hpp"

using namespace nova;

namespace {

constexpr double kEps = 1e-9;

/// Fresh engine statics in one render method; no game, no camera.
class SpriteTest : public ::testing::Test {
protected:
    // Blit mode turns tile rendering off and pixel-perfect positions on, and tile mode does the
    // opposite, so each test runs in exactly one render method.
    explicit SpriteTest(bool blit = false) {
        NxG::restoreProgramStart();
        NxG::renderBlit = blit;
        NxG::renderTile = !blit;
        NxObject::defaultPixelPerfectPosition = blit;
        NxSprite::defaultAntialiasing = false;
    }
    // Restored again after the test, so graphics cached or flags changed here do not leak into the
    // next test.
    ~SpriteTest() override { NxG::restoreProgramStart(); }

    // Returns -1 when the key is not in the cache, which lets tests tell a graphic dropped from
    // the cache from one still cached.
    static int32_t useCountOf(const std::string& key) {
        const auto found = NxG::bitmap->_cache.find(key);
        return found == NxG::bitmap->_cache.end() ? -1 : found->second->get_useCount();
    }
};

class SpriteBlitTest : public SpriteTest {
protected:
    SpriteBlitTest() : SpriteTest(true) {}
};

TEST_F(SpriteTest, ANewSpriteShowsTheLogoOnceDrawn) {
    auto sprite = NxSprite::create(3, 4);
    EXPECT_EQ(sprite->frameWidth, 0);
    EXPECT_EQ(sprite->width, 0);
    EXPECT_EQ(sprite->alpha, 1);
    EXPECT_EQ(sprite->color, NxColor(0xFFFFFFu));
    EXPECT_EQ(sprite->scale->x, 1);
    EXPECT_EQ(sprite->scale->y, 1);
    EXPECT_TRUE(sprite->dirty);
    EXPECT_FALSE(sprite->useColorTransform);
    EXPECT_FALSE(sprite->useFramePixels) << "tile mode builds the buffer only on demand";
    EXPECT_EQ(sprite->graphic, nullptr);

    sprite->draw();
    ASSERT_NE(sprite->graphic, nullptr);
    EXPECT_EQ(sprite->graphic->key, std::optional<std::string>(NxSprite::kDefaultLogo));
    EXPECT_GT(sprite->frameWidth, 0);
    EXPECT_EQ(sprite->width, sprite->graphic->width);
    EXPECT_EQ(sprite->height, sprite->graphic->height);
    sprite->destroy();
}

struct CutCase {
    const char* name;
    bool animated;
    int32_t width, height;
    int32_t expectFrameWidth, expectFrameHeight;
    int32_t expectFrames;  // 0: not checked
};

// Each case loads a 64x16 strip. Without a width, animated frames are square at the strip's
// height, giving 64 / 16 = 4 frames. Sizes larger than the image are cut to it, so width 100 gives
// one 64-wide frame and height 100 gives 16x16 frames; 32x8 gives two columns by two rows, 4
// frames.
const CutCase kCuts[] = {
    {"whole image", false, 0, 0, 64, 16, 1},
    {"sizes play no part without animation", false, 20, 8, 64, 16, 1},
    {"square frames as tall as the strip", true, 0, 0, 16, 16, 4},
    {"given width, height from the strip", true, 20, 0, 20, 16, 0},
    {"width larger than the image", true, 100, 0, 64, 16, 1},
    {"height larger than the image", true, 16, 100, 16, 16, 4},
    {"both sizes given", true, 32, 8, 32, 8, 4},
};

/// A subclass written the ordinary C++ way: public constructor, graphic made in it.
class EagerBall : public NxSprite {
public:
    // Calling makeGraphic before initSprite has run makes construction itself throw.
    EagerBall() { makeGraphic(8, 8, 0xFFFF0000); }
};

/// The same without a graphic; it fails when first used instead.
class PlainBall : public NxSprite {
public:
    PlainBall() = default;
};

/// The two-phase way, which the error message describes.
class Ball : public NxSprite {
public:
    // The shared_ptr takes ownership first, then initSprite places the sprite at 5,6, and only
    // then is a graphic made.
    static std::shared_ptr<Ball> create() {
        std::shared_ptr<Ball> made(new Ball());
        made->initSprite(5, 6, std::nullopt);
        made->makeGraphic(8, 8, 0xFFFF0000);
        return made;
    }

protected:
    Ball() = default;
};

// Passes only when the action throws NxError whose message names both NxSprite::create and
// initSprite; a normal return records a failure.
void expectHowToMakeASprite(const std::function<void()>& action) {
    try {
        action();
        ADD_FAILURE() << "no NxError";
    } catch (const NxError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("NxSprite::create"), std::string::npos) << message;
        EXPECT_NE(message.find("initSprite"), std::string::npos) << message;
    }
}

TEST_F(SpriteTest, ASubclassMadeWithoutItsSecondPhaseFailsWithAnErrorSayingHowToMakeIt) {
    expectHowToMakeASprite([] { (void)std::make_shared<EagerBall>(); });
    auto plain = std::make_shared<PlainBall>();
    // PlainBall constructs without error, so each first use, whether update, draw or loadGraphic,
    // must throw the same guidance.
    expectHowToMakeASprite([&] { plain->update(1.0 / 60); });
    expectHowToMakeASprite([&] { plain->draw(); });
    expectHowToMakeASprite([&] { plain->loadGraphic(std::string("nothing")); });
    plain->destroy();

    auto ball = Ball::create();
    EXPECT_EQ(ball->frameWidth, 8);
    EXPECT_DOUBLE_EQ(ball->x, 5);
    EXPECT_NO_THROW(ball->update(1.0 / 60));
    ball->destroy();
}

TEST_F(SpriteTest, LoadGraphicSizesItsFrames) {
    for (const auto& c : kCuts) {
        SCOPED_TRACE(c.name);
        // A graphic that loses its last user disposes its bitmap: one strip per case.
        const auto strip = std::make_shared<aster::BitmapData>(64, 16, true, 0xFF336699);
        auto sprite = NxSprite::create();
        sprite->loadGraphic(strip, c.animated, c.width, c.height);
        ASSERT_NE(sprite->frame, nullptr);
        EXPECT_EQ(sprite->frameWidth, c.expectFrameWidth);
        EXPECT_EQ(sprite->frameHeight, c.expectFrameHeight);
        EXPECT_EQ(sprite->width, c.expectFrameWidth);
        EXPECT_EQ(sprite->height, c.expectFrameHeight);
        EXPECT_EQ(sprite->origin->x, c.expectFrameWidth * 0.5);
        EXPECT_EQ(sprite->origin->y, c.expectFrameHeight * 0.5);
        // Frames are not counted for the 20-wide case, where 64 does not divide evenly.
        if (c.expectFrames > 0) {
            EXPECT_EQ(sprite->numFrames, c.expectFrames);
        }
        EXPECT_EQ(sprite->numFrames, static_cast<int32_t>(sprite->frames->frames.size()));
        EXPECT_EQ(sprite->frame, sprite->frames->frames.front());
        // The graphic wraps the given strip itself.
        EXPECT_EQ(sprite->graphic->bitmap, strip);
        sprite->destroy();
    }
}

TEST_F(SpriteTest, LoadGraphicRejectsNegativeFrameSizes) {
    auto sprite = NxSprite::create();
    const auto strip = std::make_shared<aster::BitmapData>(64, 16);
    // A negative width throws before any graphic is attached.
    EXPECT_THROW(sprite->loadGraphic(strip, true, -16, 0), NxError);
    EXPECT_EQ(sprite->graphic, nullptr);
    sprite->destroy();
}

TEST_F(SpriteTest, AnUnknownAssetLeavesTheSpriteAsItWas) {
    auto sprite = NxSprite::create();
    sprite->makeGraphic(5, 6, 0xFF00FF00);
    const auto before = sprite->graphic;
    // An asset no library knows loads nothing and throws nothing; the old graphic keeps its single
    // user.
    sprite->loadGraphic(std::string("no/such/image.png"));
    EXPECT_EQ(sprite->graphic, before);
    EXPECT_EQ(sprite->frameWidth, 5);
    EXPECT_EQ(before->get_useCount(), 1);
    sprite->destroy();
}

TEST_F(SpriteTest, AnAssetWhoseFileIsAFolderFailsWithThePlatformsErrorAndLeavesTheSpriteAsItWas) {
    const auto folder = std::filesystem::temp_directory_path() / ("nova-sprite-folder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Registers a library whose only asset points at a directory, so loading reaches the platform
    // and fails there with an aster::Error naming the path.
    aster::Assets::registerLibrary(
        "broken", aster::AssetLibrary::fromJson(R"({"assets": [{"id": "hero.png", "path": ")" +
                                                    folder.string() + R"("}]})",
                                                "/"));
    auto sprite = NxSprite::create();
    sprite->makeGraphic(5, 6, 0xFF00FF00);
    const auto before = sprite->graphic;
    try {
        sprite->loadGraphic(std::string("broken:hero.png"));
        ADD_FAILURE() << "loaded a folder";
    } catch (const aster::Error& e) {
        EXPECT_NE(std::string(e.what()).find(folder.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(sprite->graphic, before);
    // The failed load leaves no cache entry under its key.
    EXPECT_EQ(useCountOf("broken:hero.png"), -1) << "nothing cached for the failed key";
    sprite->destroy();
    aster::Assets::unregisterLibrary("broken");
    std::filesystem::remove_all(folder);
}

TEST_F(SpriteTest, SpritesShareASolidGraphicAndReleaseItOnDestroy) {
    auto a = NxSprite::create();
    auto b = NxSprite::create();
    a->makeGraphic(10, 10, 0xFFFF0000);
    b->makeGraphic(10, 10, 0xFFFF0000);
    // Solid graphics are cached under the size and the color cast to int32_t, so two sprites
    // asking for the same size and color get one graphic.
    const std::string key = "10x10:" + std::to_string(static_cast<int32_t>(0xFFFF0000u));
    ASSERT_EQ(a->graphic, b->graphic);
    EXPECT_EQ(useCountOf(key), 2);

    // Taking the same graphic again counts nothing.
    a->set_graphic(a->graphic);
    a->set_frames(a->frames);
    EXPECT_EQ(useCountOf(key), 2);

    // destroy drops the sprite's use and its graphic; when b drops the last use the graphic leaves
    // the cache.
    a->destroy();
    EXPECT_EQ(useCountOf(key), 1);
    EXPECT_EQ(a->graphic, nullptr);
    b->destroy();
    EXPECT_EQ(useCountOf(key), -1) << "a graphic nobody shows leaves the cache";
}

TEST_F(SpriteTest, ChangingGraphicMovesTheUseCount) {
    auto sprite = NxSprite::create();
    sprite->makeGraphic(4, 4, 0xFF0000FF);
    const auto first = sprite->graphic;
    const auto firstKey = *first->key;
    auto keeper = NxSprite::create();
    keeper->set_graphic(first);
    EXPECT_EQ(first->get_useCount(), 2);

    // A new size makes a new graphic; the old one loses this sprite's use but stays alive through
    // keeper.
    sprite->makeGraphic(8, 8, 0xFF0000FF);
    EXPECT_EQ(first->get_useCount(), 1);
    EXPECT_EQ(sprite->graphic->get_useCount(), 1);
    EXPECT_EQ(sprite->frameWidth, 8);
    sprite->destroy();
    keeper->destroy();
    EXPECT_EQ(useCountOf(firstKey), -1);
}

TEST_F(SpriteTest, SetPixelsReusesTheCachedGraphicOrMakesAPixelsOne) {
    auto owner = NxSprite::create();
    owner->makeGraphic(3, 3);
    auto sprite = NxSprite::create();
    // A bitmap already cached is matched to its graphic, so both sprites share it; an uncached
    // bitmap gets a new graphic keyed "pixels".
    sprite->set_pixels(owner->get_pixels());
    EXPECT_EQ(sprite->graphic, owner->graphic);

    const auto fresh = std::make_shared<aster::BitmapData>(7, 2);
    sprite->set_pixels(fresh);
    ASSERT_NE(sprite->graphic, nullptr);
    EXPECT_EQ(sprite->graphic->bitmap, fresh);
    EXPECT_EQ(sprite->graphic->key, std::optional<std::string>("pixels"));
    EXPECT_EQ(sprite->frameWidth, 7);
    // Switching away from the owner's graphic left it with only the owner's use.
    EXPECT_EQ(owner->graphic->get_useCount(), 1);

    sprite->set_pixels(nullptr);
    EXPECT_EQ(sprite->graphic, nullptr);
    sprite->destroy();
    owner->destroy();
}

struct AlphaCase {
    double given, stored;
};

TEST_F(SpriteTest, AlphaIsClampedAndUnchangedValuesAreNotDirty) {
    // Values outside 0 to 1 are clamped, and the color transform's alpha multiplier follows the
    // stored value.
    const AlphaCase cases[] = {{1.5, 1}, {-1, 0}, {0.25, 0.25}, {0, 0}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        auto sprite = NxSprite::create();
        // Setting 0.5 first makes every case a real change, including 0 and 1.
        sprite->set_alpha(0.5);
        sprite->set_alpha(c.given);
        EXPECT_EQ(sprite->alpha, c.stored);
        EXPECT_NEAR(sprite->colorTransform->alphaMultiplier, c.stored, kEps);
        sprite->dirty = false;
        // Setting the value already stored must not mark the sprite dirty.
        sprite->set_alpha(sprite->alpha);
        EXPECT_FALSE(sprite->dirty);
        sprite->destroy();
    }
}

struct TintCase {
    const char* name;
    uint32_t color;
    double alpha;
    bool useTransform;
    double red, green, blue;
};

// Each channel multiplier is its color byte over 255, and the top byte plays no part in them. The
// transform is off only for plain white 0xFFFFFF at full alpha; 0xFFFFFFFF, with its top byte set,
// still turns it on.
const TintCase kTints[] = {
    {"red", 0xFF0000, 1, true, 1, 0, 0},
    {"red, translucent", 0xFF0000, 0.5, true, 1, 0, 0},
    {"a mid grey-blue", 0x336699, 1, true, 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0},
    {"white", 0xFFFFFF, 1, false, 1, 1, 1},
    {"white, translucent", 0xFFFFFF, 0.4, true, 1, 1, 1},
    {"white with an alpha byte is not plain white", 0xFFFFFFFF, 1, true, 1, 1, 1},
    {"the alpha byte is ignored", 0x80FF0000, 1, true, 1, 0, 0},
};

TEST_F(SpriteTest, ColorAndAlphaGiveTheTintMultipliers) {
    for (const auto& c : kTints) {
        SCOPED_TRACE(c.name);
        auto sprite = NxSprite::create();
        // Another color and alpha first, so the checked values cannot be leftovers from the
        // defaults.
        sprite->set_color(0x123456);
        sprite->set_alpha(0.9);
        sprite->set_color(c.color);
        sprite->set_alpha(c.alpha);
        EXPECT_EQ(sprite->useColorTransform, c.useTransform);
        const auto& t = *sprite->colorTransform;
        EXPECT_NEAR(t.redMultiplier, c.red, kEps);
        EXPECT_NEAR(t.greenMultiplier, c.green, kEps);
        EXPECT_NEAR(t.blueMultiplier, c.blue, kEps);
        EXPECT_NEAR(t.alphaMultiplier, c.useTransform ? c.alpha : 1, kEps);
        EXPECT_EQ(t.redOffset + t.greenOffset + t.blueOffset + t.alphaOffset, 0);
        sprite->destroy();
    }
}

TEST_F(SpriteTest, SettingTheSameColorOrFlipAgainLeavesTheSpriteClean) {
    auto sprite = NxSprite::create();
    sprite->set_color(0xFF0000);
    sprite->set_flipX(true);
    sprite->set_flipY(true);
    sprite->dirty = false;
    sprite->set_color(0xFF0000);
    sprite->set_flipX(true);
    sprite->set_flipY(true);
    EXPECT_FALSE(sprite->dirty);
    // A horizontal flip stores -1 as the facing multiplier; unflipping restores 1 and marks the
    // sprite dirty.
    EXPECT_EQ(sprite->_facingHorizontalMult, -1);
    sprite->set_flipX(false);
    EXPECT_TRUE(sprite->dirty);
    EXPECT_EQ(sprite->_facingHorizontalMult, 1);
    sprite->destroy();
}

struct ClipCase {
    double x, y, w, h;
    double ex, ey, ew, eh;
};

TEST_F(SpriteTest, ClipRectangleIsRoundedToWholePixelsHalvesUp) {
    // Rounding takes halves up: 2.5 becomes 3, -0.5 becomes 0, -1.5 becomes -1 and 3.5 becomes 4,
    // while 10.49 and 2.49 round down.
    const ClipCase cases[] = {
        {1.4, 2.5, 10.49, 3.5, 1, 3, 10, 4},
        {-0.5, -1.5, 0.5, 2.49, 0, -1, 1, 2},
        {3, 4, 5, 6, 3, 4, 5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        auto sprite = NxSprite::create();
        sprite->makeGraphic(20, 20);
        auto rect = NxRect::get(c.x, c.y, c.w, c.h);
        sprite->set_clipRect(rect);
        // The sprite keeps and rounds the very NxRect passed in, so the test returns it to its
        // pool with put only after clearing it from the sprite.
        EXPECT_EQ(sprite->clipRect, rect) << "rounded in place";
        EXPECT_EQ(rect->x, c.ex);
        EXPECT_EQ(rect->y, c.ey);
        EXPECT_EQ(rect->width, c.ew);
        EXPECT_EQ(rect->height, c.eh);
        sprite->set_clipRect(nullptr);
        sprite->destroy();
        rect->put();
    }
}

TEST_F(SpriteTest, ClippingCutsTheDrawnFrameAndClearingRestoresIt) {
    auto sprite = NxSprite::create();
    sprite->makeGraphic(20, 20);
    sprite->set_clipRect(NxRect::get(1.4, 2.5, 10.49, 3.5));
    ASSERT_NE(sprite->_frame, nullptr);
    EXPECT_EQ(sprite->_frame->frame->x, 1);
    EXPECT_EQ(sprite->_frame->frame->y, 3);
    EXPECT_EQ(sprite->_frame->frame->width, 10);
    EXPECT_EQ(sprite->_frame->frame->height, 4);
    // The clip changes only the frame drawn, _frame, not frameWidth.
    EXPECT_EQ(sprite->frameWidth, 20) << "the frame's size is the picture's, not the clip's";

    auto gone = sprite->clipRect;
    sprite->set_clipRect(nullptr);
    // Clearing the clip does not put the rect back; the caller does.
    gone->put();
    EXPECT_EQ(sprite->_frame->frame->width, 20);
    EXPECT_EQ(sprite->_frame->frame->height, 20);

    sprite->set_clipRect(NxRect::get(30, 30, 5, 5));
    EXPECT_EQ(sprite->_frame->type, NxFrame::kEmpty) << "a clip outside the frame leaves nothing";
    gone = sprite->clipRect;
    sprite->destroy();
    gone->put();
}

TEST_F(SpriteTest, ClipsBuffersAndDestroysLeaveTheFrameOfASharedGraphicWhole) {
    // Unclipped sprites draw the graphic's frame itself; whatever one sprite does to what it
    // draws must not reach the frame its neighbour draws.
    auto a = NxSprite::create();
    auto b = NxSprite::create();
    a->makeGraphic(20, 20, 0xFF0000FF);
    b->makeGraphic(20, 20, 0xFF0000FF);
    const auto shared = b->frame;
    ASSERT_EQ(a->frame, shared);
    // Checks the frame both sprites share after each step: still whole at 20x20 from the origin,
    // still parented to the shared graphic, and still what b draws.
    const auto whole = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_NE(shared->frame, nullptr);
        EXPECT_EQ(shared->frame->x, 0);
        EXPECT_EQ(shared->frame->width, 20);
        EXPECT_EQ(shared->frame->height, 20);
        EXPECT_EQ(shared->parent.lock(), b->graphic);
        EXPECT_EQ(b->_frame, shared);
    };

    a->set_clipRect(NxRect::get(2, 2, 5, 5));
    // A clipped sprite draws its own copy of the frame, leaving the shared one intact.
    EXPECT_NE(a->_frame, shared);
    EXPECT_EQ(a->_frame->frame->width, 5);
    whole("clipped");
    auto clip = a->clipRect;
    a->set_clipRect(nullptr);
    clip->put();
    whole("unclipped");
    a->set_useFramePixels(true);
    // With a buffer the sprite draws a frame parented to its own _frameGraphic, not the shared
    // graphic.
    EXPECT_EQ(a->_frame->parent.lock(), a->_frameGraphic);
    whole("drawn from a buffer");
    // Setting the frame again drops the buffer's wrapper before destroy, one more path that must
    // not touch the shared frame.
    a->set_frame(a->frame);
    a->destroy();
    whole("destroyed");
    b->destroy();
}

TEST_F(SpriteTest, UpdateHitboxScalesTheBoxAndCentresThePicture) {
    struct Case {
        double sx, sy;
        double w, h, ox, oy;
    };
    // Width and height are the 100x40 frame times the absolute scale, and the offset is minus half
    // their difference from the frame size: scale 2 gives 200 wide, so -0.5 * (200 - 100) = -50,
    // and scale 0.5 gives -0.5 * (50 - 100) = 25. The origin stays at the frame's centre, 50 by
    // 20.
    const Case cases[] = {
        {2, 2, 200, 80, -50, -20},
        {-2, 1, 200, 40, -50, 0},
        {0.5, -0.5, 50, 20, 25, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sx) + ", " + std::to_string(c.sy));
        auto sprite = NxSprite::create();
        sprite->makeGraphic(100, 40);
        sprite->scale->set(c.sx, c.sy);
        sprite->updateHitbox();
        EXPECT_EQ(sprite->width, c.w);
        EXPECT_EQ(sprite->height, c.h);
        EXPECT_EQ(sprite->offset->x, c.ox);
        EXPECT_EQ(sprite->offset->y, c.oy);
        EXPECT_EQ(sprite->origin->x, 50);
        EXPECT_EQ(sprite->origin->y, 20);
        sprite->destroy();
    }
}

TEST_F(SpriteTest, AngleChangesAloneInvalidateTheCachedTurn) {
    auto sprite = NxSprite::create();
    // Cleared by hand so the test sees only what set_angle does; setting the unchanged 0 leaves it
    // clear.
    sprite->_angleChanged = false;
    sprite->set_angle(0);
    EXPECT_FALSE(sprite->_angleChanged);
    sprite->set_angle(30);
    EXPECT_TRUE(sprite->_angleChanged);
    EXPECT_EQ(sprite->angle, 30);
    sprite->destroy();
}

TEST_F(SpriteTest, AFrameChangeKeepsTheBufferTheSpriteDrawsFrom) {
    auto sprite = NxSprite::create();
    sprite->makeGraphic(6, 4, 0xFF00FF00);
    sprite->set_useFramePixels(true);
    ASSERT_NE(sprite->framePixels, nullptr);
    ASSERT_NE(sprite->_frameGraphic, nullptr);
    const auto buffer = sprite->framePixels;
    EXPECT_EQ(sprite->_frame->parent.lock(), sprite->_frameGraphic) << "drawn from the buffer";

    // Setting a frame drops the wrapper graphic but keeps the buffer it wrapped.
    sprite->set_frame(sprite->frame);
    EXPECT_EQ(sprite->_frameGraphic, nullptr);
    EXPECT_FALSE(buffer->disposed()) << "the wrapper did not own the buffer";
    // A buffer of the right size is repainted in place; the corner pixel 5,3 of the 6x4 frame
    // shows the green fill.
    EXPECT_EQ(sprite->updateFramePixels(), buffer) << "the same-sized buffer is painted again";
    EXPECT_EQ(buffer->getPixel32(5, 3), 0xFF00FF00u);

    sprite->destroy();
    // destroy disposes the buffer that the frame change left alive.
    EXPECT_TRUE(buffer->disposed());
    EXPECT_EQ(sprite->_frameGraphic, nullptr);
}

TEST_F(SpriteTest, DestroyGivesBackPointsAndBuffer) {
    auto sprite = NxSprite::create();
    sprite->makeGraphic(2, 2);
    // drawFrame builds the buffer even in tile mode, where a sprite has none until asked.
    sprite->drawFrame();
    const auto buffer = sprite->framePixels;
    const auto origin = sprite->origin;
    ASSERT_NE(buffer, nullptr);
    sprite->destroy();
    EXPECT_TRUE(buffer->disposed());
    // The origin point goes back to its pool.
    EXPECT_TRUE(origin->_inPool);
    EXPECT_EQ(sprite->framePixels, nullptr);
    EXPECT_EQ(sprite->frames, nullptr);
    EXPECT_EQ(sprite->_frame, nullptr);
    EXPECT_FALSE(sprite->colorTransform.has_value());
    EXPECT_FALSE(sprite->exists);
    sprite->destroy();  // a second destroy finds nothing left to release
}

TEST_F(SpriteBlitTest, KeepsItsFramePixelsInBlitMode) {
    auto sprite = NxSprite::create();
    // In blit mode the buffer cannot be turned off: the setter returns true and the flag stays
    // set.
    EXPECT_TRUE(sprite->useFramePixels);
    EXPECT_TRUE(sprite->set_useFramePixels(false));
    EXPECT_TRUE(sprite->useFramePixels);
    sprite->makeGraphic(3, 2, 0xFF112233);
    ASSERT_NE(sprite->framePixels, nullptr) << "attaching a graphic paints the buffer";
    EXPECT_EQ(sprite->framePixels->getPixel32(2, 1), 0xFF112233u);

    sprite->set_color(0xFF0000);
    sprite->set_alpha(0.5);
    sprite->drawFrame();
    // Tinted: red keeps 0x11, green and blue go to 0, alpha halves (rounded).
    EXPECT_EQ(sprite->framePixels->getPixel32(0, 0), 0x80110000u);
    sprite->destroy();
}

TEST_F(SpriteBlitTest, TheBufferShowsTheFlips) {
    auto sprite = NxSprite::create();
    auto pixels = std::make_shared<aster::BitmapData>(2, 2, true, 0);
    pixels->setPixel32(0, 0, 0xFFFF0000);
    // Only the top-left pixel is opaque, so each flip shows as where that pixel lands.
    sprite->set_pixels(pixels);
    EXPECT_EQ(sprite->framePixels->getPixel32(0, 0), 0xFFFF0000u);
    sprite->set_flipX(true);
    sprite->drawFrame();
    // The horizontal flip moves it to 1,0 and clears 0,0; adding the vertical flip moves it on to
    // 1,1.
    EXPECT_EQ(sprite->framePixels->getPixel32(1, 0), 0xFFFF0000u);
    EXPECT_EQ(sprite->framePixels->getPixel32(0, 0), 0u);
    sprite->set_flipY(true);
    sprite->drawFrame();
    EXPECT_EQ(sprite->framePixels->getPixel32(1, 1), 0xFFFF0000u);
    sprite->destroy();
}

}  // namespace
