#pragma once
// The shared sprite scene (see ../shared/bench/README.md): quads of one 26 x 37 graphic, placed
// and given speeds by one seeded generator, falling and bouncing in the 1920 x 1080 game area.
#include <memory>
#include <random>
#include <string>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"

namespace bench {

constexpr int kBunnyWidth = 26;
constexpr int kBunnyHeight = 37;
constexpr double kBunnyStep = 1.0 / 60.0;
constexpr double kBunnyRight = 1920 - kBunnyWidth;
constexpr double kBunnyBottom = 1080 - kBunnyHeight;

/// Falls, bounces off the floor with a loss and off the side walls; one fixed step per frame.
class Bunny : public nova::NxSprite {
public:
    static std::shared_ptr<Bunny> create(double x, double y, const std::shared_ptr<nova::NxGraphic>& graphic) {
        std::shared_ptr<Bunny> sprite(new Bunny());
        sprite->initSprite(x, y, nova::NxGraphicSource(graphic));
        sprite->moves = false;
        return sprite;
    }

    void update(double elapsed) override {
        NxSprite::update(elapsed);
        vy += 750 * kBunnyStep;
        double nx = x + vx * kBunnyStep;
        double ny = y + vy * kBunnyStep;
        if (nx < 0) {
            nx = 0;
            vx = -vx;
        } else if (nx > kBunnyRight) {
            nx = kBunnyRight;
            vx = -vx;
        }
        if (ny > kBunnyBottom) {
            ny = kBunnyBottom;
            vy = -0.85 * vy;
        } else if (ny < 0) {
            ny = 0;
            vy = 0;
        }
        set_x(nx);
        set_y(ny);
    }

    double vx = 0;
    double vy = 0;

private:
    Bunny() = default;
};

/// The scene's graphic, white with a diagonal red pattern, kept in the graphics cache.
inline std::shared_ptr<nova::NxGraphic> bunnyGraphic() {
    auto pixels = std::make_shared<aster::BitmapData>(kBunnyWidth, kBunnyHeight, true, 0xFFFFFFFFu);
    for (int px = 0; px < kBunnyWidth; ++px)
        for (int py = 0; py < kBunnyHeight; ++py)
            if ((px + py) % 7 == 0) pixels->setPixel32(px, py, 0xFFFF0000u);
    auto graphic = nova::NxG::bitmap->add(pixels, false, std::string("bunny"));
    graphic->persist = true;
    return graphic;
}

/// Makes the scene's sprites one after another, the same ones in every program and run.
class BunnyMaker {
public:
    explicit BunnyMaker(std::shared_ptr<nova::NxGraphic> graphic) : graphic(std::move(graphic)) {}

    std::shared_ptr<Bunny> next() {
        auto sprite = Bunny::create(across(random), down(random), graphic);
        sprite->vx = speed(random);
        sprite->vy = speed(random);
        return sprite;
    }

private:
    std::shared_ptr<nova::NxGraphic> graphic;
    std::mt19937 random{12345};
    std::uniform_real_distribution<double> across{0, kBunnyRight};
    std::uniform_real_distribution<double> down{0, kBunnyBottom};
    std::uniform_real_distribution<double> speed{-300, 300};
};

}  // namespace bench
