/*
 * Menu button built as a group: the picture is wrapped in an effect sprite that carries the
 * outline, while the caption and a click region are group members. Each update lets members run
 * first, then moves the effect sprite on a sine of the advancing phase and switches the outline on
 * while the region is not NORMAL. `destroy` releases the picture separately because it was never
 * added to the group.
 */
#include "game/ui/MainMenuButton.hpp"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/NxG.hpp"
#include "engine/foundation/NxRandom.hpp"
#include "engine/graphics/NxTextBorderStyle.hpp"
#include "engine/motion/NxOutlineEffect.hpp"

namespace game {

namespace {
constexpr nova::NxColor kOutlineColor = 0xFFFFFFFF;
constexpr int32_t kOutlineThickness = 5;
constexpr int32_t kLabelSize = 30;
}  // namespace

std::shared_ptr<MainMenuButton> MainMenuButton::create(const std::string& graphic, const std::string& label, double x,
                                                       double y, std::function<void()> callback) {
    std::shared_ptr<MainMenuButton> button(new MainMenuButton());
    button->initMainMenuButton(graphic, label, x, y, std::move(callback));
    return button;
}

void MainMenuButton::initMainMenuButton(const std::string& graphic, const std::string& labelText, double x, double y,
                                        std::function<void()> callback) {
    spriteY = 0;
    // Without a random generator every button starts at phase 0 and they bob in step.
    wobblePhase = nova::NxG::random ? nova::NxG::random->float_(0, std::numbers::pi) : 0;
    spriteY = y;
    sprite = nova::NxSprite::create(x, y, graphic);
    focusEffect = nova::NxEffectSprite::create(
        sprite, {std::make_shared<nova::NxOutlineEffect>(nova::NxOutlineMode::NORMAL, kOutlineColor, kOutlineThickness)});
    focusEffect->setPosition(x, y);
    add(focusEffect);

    label = nova::NxText::create();
    label->setFormat(std::string(FONT), kLabelSize, 0xFF000000, std::nullopt, nova::NxTextBorderStyle::OUTLINE,
                     0xFFFFFFFF);
    label->set_borderSize(2);
    // Format and text come first, since the caption's width and height below are measured from
    // them.
    label->set_text(labelText);
    // Centred over the picture: a 100 px picture at x 50 with a 60 px caption gives 50 + 50 - 30 =
    // 70.
    label->set_x(x + sprite->get_width() / 2 - label->get_width() / 2);
    label->set_y(y - label->get_height() - 10);
    add(label);

    // A 100 by 80 picture at (50, 200) gives a region at (40, 150), 120 wide and 170 tall.
    region = nova::NxClickArea::create(x - 10, y - 50, sprite->get_width() + 20, sprite->get_height() + 90,
                                       std::move(callback));
    add(region);
}

void MainMenuButton::update(double elapsed) {
    // Members first, so the region's status reflects this frame's input before the outline switch
    // reads it.
    nova::NxTypedGroup<nova::NxBasic>::update(elapsed);
    // The phase grows without bound; `fastSin` folds it back into range.
    wobblePhase += elapsed * WOBBLE_SPEED;
    if (focusEffect) {
        // At phase pi/2 the effect sprite sits at spriteY + 10, at 3pi/2 at spriteY - 10.
        focusEffect->set_y(spriteY + WOBBLE_HEIGHT * fastSin(wobblePhase));
        focusEffect->effectsEnabled = region && region->status != nova::NxClickArea::NORMAL;
    }
}

void MainMenuButton::destroy() {
    nova::NxTypedGroup<nova::NxBasic>::destroy();
    // Left alone, the picture would keep its graphic in use after every menu.
    sprite = nova::NxDestroyUtil::destroy(sprite);
    focusEffect = nullptr;
    label = nullptr;
    region = nullptr;
}

double MainMenuButton::fastSin(double a) {
    // The factor is 1/pi, so n counts half turns: pi/2 gives 0.5.
    double n = a * 0.3183098862;
    // Back into [-1, 1] by whole turns: an even number of half turns. Kept in doubles, so a huge
    // or non-finite angle gives a non-finite result rather than an undefined conversion.
    if (n > 1) {
        const double c = std::ceil(n);
        // n = 2.5 gives c = 3 and fmod 1, so 2 is taken off, leaving 0.5; n = 3.5 gives c = 4 and
        // fmod 0, so 4 is taken off, leaving -0.5.
        n -= c - std::fmod(c, 2.0);
    } else if (n < -1) {
        const double c = std::ceil(-n);
        n += c - std::fmod(c, 2.0);
    }
    // For n in (0, 1]; at n = 0.5 it gives 0.5 * (3.1 + 0.5 * (0.5 - 2.7)) = 1.0.
    if (n > 0) return n * (3.1 + n * (0.5 + n * (3.6 * n - 7.2)));
    // Mirror of the positive branch, so the result is odd: n = -0.5 gives -1.0.
    return n * (3.1 - n * (0.5 + n * (7.2 + 3.6 * n)));
}

}  // namespace game
