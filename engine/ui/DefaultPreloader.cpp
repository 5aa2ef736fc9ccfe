/*
 * Turns the display preloader's stage, progress and complete events into the preloader's hooks.
 * The constructor listens only for being added to the stage; that handler removes itself, runs
 * onInit, reports the stored progress and starts listening for progress and completion. Completion
 * removes both of those listeners and calls onLoaded.
 */
#include "engine/ui/DefaultPreloader.hpp"

#include <cmath>
#include <limits>

#include "platform/events/Event.hpp"
#include "platform/events/ProgressEvent.hpp"

namespace nova {

namespace {
// Byte counts as the hooks take them: cut towards zero, held inside 32 bits.
int32_t byteCount(double value) {
    // NaN gives 0 and out-of-range counts saturate, because casting them to int32_t would be
    // undefined: 1.9e10 gives INT32_MAX, -3.7 gives -3.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(value));
}
}  // namespace

DefaultPreloader::DefaultPreloader() {
    addedListener = addEventListener(aster::Event::ADDED_TO_STAGE, [this](aster::Event& event) { onAddedToStage(event); });
}

void DefaultPreloader::onLoaded() {
    aster::Event unload(aster::ProgressEvent::UNLOAD);
    dispatchEvent(unload);
}

void DefaultPreloader::onAddedToStage(aster::Event&) {
    // One-shot: being added to the stage again does not rerun onInit.
    removeEventListener(aster::Event::ADDED_TO_STAGE, addedListener);
    onInit();
    // Reports whatever progress is stored, 0 of 0 if none has arrived yet.
    onUpdate(byteCount(bytesLoaded), byteCount(bytesTotal));
    progressListener =
        addEventListener(aster::ProgressEvent::PROGRESS, [this](aster::Event& event) { onProgress(event); });
    completeListener = addEventListener(aster::Event::COMPLETE, [this](aster::Event& event) { onComplete(event); });
}

void DefaultPreloader::onProgress(aster::Event& event) {
    const auto& progress = event.as<aster::ProgressEvent>();
    // Kept as doubles in the fields, while the hook gets them cut to 32 bits.
    bytesLoaded = progress.bytesLoaded;
    bytesTotal = progress.bytesTotal;
    onUpdate(byteCount(progress.bytesLoaded), byteCount(progress.bytesTotal));
}

void DefaultPreloader::onComplete(aster::Event& event) {
    // Cancels the complete event's default handling, leaving onLoaded to decide when unload is
    // dispatched.
    event.preventDefault();
    removeEventListener(aster::ProgressEvent::PROGRESS, progressListener);
    removeEventListener(aster::Event::COMPLETE, completeListener);
    onLoaded();
}

}  // namespace nova
