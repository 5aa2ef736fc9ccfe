/*
 * Draws the loading screen from constants in 1920 x 1080 design pixels, scaled by the
 * stage-to-design ratios: a buffer sprite holding the stretched background, a mask and a tilted
 * translucent bar clipped by that mask. update only moves the mask along x in proportion to
 * percent. destroy detaches the buffer and drops all three references before the base class's
 * teardown.
 */
#include "game/Preloader.hpp"

#include "game/GameResources.hpp"
#include "platform/assets/EmbeddedResources.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

namespace game {

namespace {
constexpr double kDesignWidth = 1920;
constexpr double kDesignHeight = 1080;
// The bar frame painted on the art, in design pixels.
constexpr double kBarX = 639;
constexpr double kBarY = 99;
constexpr double kBarWidth = 714;
constexpr double kBarHeight = 46;
constexpr double kMaskY = 77;
constexpr double kMaskHeight = 70;
constexpr double kBarRotation = -1.45;
constexpr uint32_t kBarColor = 0xC84C2449;
}  // namespace

Preloader::BG::BG(int32_t width, int32_t height, bool transparent, uint32_t fillColor)
    : aster::BitmapData(Unsized{}, transparent) {
    (void)width;
    (void)height;
    (void)fillColor;
    // The game's resources are registered before the lookup that needs them.
    registerGameResources();
    if (const auto bytes = aster::EmbeddedResources::get(resourceName)) takeImage(*bytes);
}

void Preloader::create() {
    buffer = std::make_shared<aster::Sprite>();
    addChild(buffer);

    // Without a stage both sizes are 0, so the background, mask and bar all come out 0 pixels
    // wide.
    const auto* stage = get_stage();
    const double stageWidth = stage ? stage->get_stageWidth() : 0;
    const double stageHeight = stage ? stage->get_stageHeight() : 0;
    // On a 960 x 540 stage both ratios are 0.5, so the bar frame's x of 639 lands at 319.5 and its
    // width of 714 becomes 357.
    const double rx = stageWidth / kDesignWidth;
    const double ry = stageHeight / kDesignHeight;
    _width = static_cast<int32_t>(stageWidth);
    _height = static_cast<int32_t>(stageHeight);

    // The factory ignores the size it is given; the second callback stretches the bitmap to the
    // stage's size.
    buffer->addChild(createBitmap([](int32_t w, int32_t h) { return std::make_shared<BG>(w, h); },
                                  [this](aster::Bitmap& bitmap) {
                                      bitmap.set_width(_width);
                                      bitmap.set_height(_height);
                                  }));

    // maskScale is the bar's scaled left edge, and maskStart is that edge minus the bar's width.
    maskScale = kBarX * rx;
    barScale = kBarWidth * rx;
    maskStart = maskScale - barScale;

    barMask = std::make_shared<aster::Bitmap>(std::make_shared<aster::BitmapData>(
        static_cast<int>(barScale), static_cast<int>(kMaskHeight * ry), false));
    barMask->x = maskScale;
    barMask->y = kMaskY * ry;
    buffer->addChild(barMask);

    bar = std::make_shared<aster::Bitmap>(std::make_shared<aster::BitmapData>(
        static_cast<int>(barScale), static_cast<int>(kBarHeight * ry), false, kBarColor));
    bar->alpha = 0.75;
    bar->x = kBarX * rx;
    bar->y = kBarY * ry;
    bar->rotation = kBarRotation;
    bar->mask = barMask;
    buffer->addChild(bar);
}

void Preloader::update(double percent) {
    // At 1920 wide, a percent of 0 puts the mask at -75, its right edge at 639 where the bar
    // starts, so none of the bar shows; each unit of percent moves it 639 pixels right. The check
    // covers calls before create and after destroy.
    if (barMask) barMask->x = percent * maskScale + maskStart;
}

void Preloader::destroy() {
    if (buffer) removeChild(buffer.get());
    buffer = nullptr;
    bar = nullptr;
    barMask = nullptr;
    NxBasePreloader::destroy();
}

}  // namespace game
