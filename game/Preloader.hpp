#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/NxBasePreloader.hpp"
#include "platform/bitmap/BitmapData.hpp"

namespace aster {
class Bitmap;
class Sprite;
}  // namespace aster

namespace game {

/// The game's loading screen: the loading art stretched over the stage, and a tilted bar drawn
/// into the art's bar frame, revealed from the left by a mask that `update` moves. No minimum
/// display time: built when it reaches the stage, `update(1)` and taken down on the first frame.
class Preloader : public nova::NxBasePreloader {
public:
    /// The loading art, 1920 x 1080, from the program's embedded resources.
    class BG : public aster::BitmapData {
    public:
        inline static const std::string resourceName = "__ASSET__:bitmap__Preloader_BG";
        /// Width, height and fill colour are not used: the image gives size and pixels. Missing
        /// or damaged bytes leave a 0 x 0 bitmap.
        explicit BG(int32_t width = 0, int32_t height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    };

    Preloader() = default;

    void create() override;
    void destroy() override;
    void update(double percent) override;

    std::shared_ptr<aster::Sprite> buffer;
    std::shared_ptr<aster::Bitmap> bar;
    std::shared_ptr<aster::Bitmap> barMask;
    double barScale = 0;
    double maskStart = 0;
    double maskScale = 0;
};

}  // namespace game
