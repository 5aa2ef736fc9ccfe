#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/ui/DefaultPreloader.hpp"

namespace aster {
class Bitmap;
class BitmapData;
}  // namespace aster

namespace nova {

/// Base of a game's loading screen: on this platform loading counts as done from construction,
/// so the screen stays for `minDisplayTime` seconds of wall-clock time (none when 0 or less),
/// showing the passed fraction through `update` every frame; then it dispatches "unload" and
/// runs `destroy`, in the same frame as its last `update(1)`. Subclasses fill in `create`,
/// `destroy` and `update`.
class NxBasePreloader : public DefaultPreloader {
public:
    /// A bitmap-data class as a value: makes an instance from (width, height).
    using BitmapDataClass = std::function<std::shared_ptr<aster::BitmapData>(int32_t width, int32_t height)>;

    explicit NxBasePreloader(double minDisplayTime = 0);

    void onInit() override;
    void onLoaded() override;
    void onUpdate(int32_t bytesLoaded, int32_t bytesTotal) override;

    virtual void create() {}
    virtual void destroy() {}
    virtual void update(double percent) { (void)percent; }

    void onEnterFrame(aster::Event& event);
    /// An instance of `bitmapDataClass` made with (0, 0), shown by a new bitmap that `onLoad`
    /// receives before it is returned. Throws nova::NxError when `onLoad` is missing.
    std::shared_ptr<aster::Bitmap> createBitmap(const BitmapDataClass& bitmapDataClass,
                                                const std::function<void(aster::Bitmap&)>& onLoad);

    /// The wall clock in milliseconds since 1970 (the platform's current date); tests set it.
    inline static std::function<double()> clock;

    double minDisplayTime = 0;
    double _percent = 0;
    int32_t _width = 0;
    int32_t _height = 0;
    bool _loaded = false;
    bool _destroyed = false;
    double _startTime = 0;

private:
    [[nodiscard]] static double now();

    aster::ListenerId frameListener = 0;
};

}  // namespace nova
