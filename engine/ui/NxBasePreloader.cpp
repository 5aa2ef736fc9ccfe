/*
 * Runs a loading screen that counts as loaded from construction and is paced by wall-clock time.
 * onInit sets up the stage, calls create and starts a per-frame listener. Each frame passes update
 * the smaller of the load fraction and the elapsed share of minDisplayTime, then finishes once
 * both are complete.
 */
#include "engine/ui/NxBasePreloader.hpp"

#include "engine/foundation/NxError.hpp"
#include "platform/app/UtcClock.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/Event.hpp"

namespace nova {

NxBasePreloader::NxBasePreloader(double minDisplayTime) : minDisplayTime(minDisplayTime), _startTime(now()) {
    // Nothing derives further before this runs, so the call reaches this class's own override;
    // the finishing frame runs the base's version directly.
    NxBasePreloader::onLoaded();
}

// Milliseconds: the injected clock when one is set, otherwise the platform clock's reading
// multiplied by 1000.
double NxBasePreloader::now() { return clock ? clock() : aster::UtcClock::now() * 1000; }

void NxBasePreloader::onInit() {
    DefaultPreloader::onInit();
    if (auto* stage = get_stage()) {
        stage->scaleMode = aster::StageScaleMode::NO_SCALE;
        stage->align = aster::StageAlign::TOP_LEFT;
    }
    create();
    frameListener = addEventListener(aster::Event::ENTER_FRAME, [this](aster::Event& event) { onEnterFrame(event); });
}

void NxBasePreloader::onLoaded() {
    _loaded = true;
    _percent = 1;
}

void NxBasePreloader::onUpdate(int32_t bytesLoaded, int32_t bytesTotal) {
    DefaultPreloader::onUpdate(bytesLoaded, bytesTotal);
}

void NxBasePreloader::onEnterFrame(aster::Event&) {
    const double elapsed = now() - _startTime;
    const double minimum = minDisplayTime * 1000;
    double percent = _percent;
    // With minDisplayTime 2 s, 500 ms elapsed and _percent 1, update gets 0.25. With no minimum,
    // the load fraction passes unchanged.
    if (minimum > 0 && _percent > elapsed / minimum) percent = elapsed / minimum;
    if (!_destroyed) update(percent);
    // The listener is removed first, so no later frame calls update after destroy. The base
    // onLoaded then runs once.
    if (_loaded && (minimum <= 0 || elapsed / minimum >= 1)) {
        removeEventListener(aster::Event::ENTER_FRAME, frameListener);
        frameListener = 0;
        DefaultPreloader::onLoaded();
        destroy();
        _destroyed = true;
    }
}

std::shared_ptr<aster::Bitmap> NxBasePreloader::createBitmap(const BitmapDataClass& bitmapDataClass,
                                                             const std::function<void(aster::Bitmap&)>& onLoad) {
    if (!onLoad) throw NxError("NxBasePreloader.createBitmap: onLoad is required");
    auto bitmap = std::make_shared<aster::Bitmap>(bitmapDataClass ? bitmapDataClass(0, 0) : nullptr);
    onLoad(*bitmap);
    return bitmap;
}

}  // namespace nova
