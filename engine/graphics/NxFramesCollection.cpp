/*
 * Keeps the frames cut from one graphic, both in order and by name, and enters itself in that
 * graphic's registry through `create`. `addSpriteSheetFrame` clips a region to the bitmap with
 * `checkFrame`, builds a frame over it with a source size equal to the clipped region and a zero
 * offset, then hands it to `pushFrame`. `pushFrame` appends the frame, caches its matrices and
 * indexes it by name. `destroy` leaves the graphic's registry before destroying the frames.
 */
#include "engine/graphics/NxFramesCollection.hpp"

#include <algorithm>

#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxGraphic.hpp"

namespace nova {

NxFramesCollection::NxFramesCollection(const std::shared_ptr<NxGraphic>& parent,
                                       std::optional<NxFrameCollectionType> type, std::shared_ptr<NxPoint> border)
    : parent(parent), type(std::move(type)), border(border ? std::move(border) : NxPoint::get(0, 0)) {}

std::shared_ptr<NxFramesCollection> NxFramesCollection::create(const std::shared_ptr<NxGraphic>& parent,
                                                               std::optional<NxFrameCollectionType> type,
                                                               std::shared_ptr<NxPoint> border) {
    auto collection = std::make_shared<NxFramesCollection>(parent, std::move(type), std::move(border));
    // Registration uses shared_from_this, which only works once a shared_ptr owns the object, so
    // it cannot run inside the constructor.
    collection->registerOnParent();
    return collection;
}

void NxFramesCollection::registerOnParent() {
    if (auto graphic = parent.lock()) graphic->addFrameCollection(shared_from_this());
}

std::shared_ptr<NxFrame> NxFramesCollection::pushFrame(const std::shared_ptr<NxFrame>& frame) {
    if (!frame) throw NxError("NxFramesCollection.pushFrame: frame is null");
    if (frame->name) {
        // On a duplicate name the earlier frame is returned, and the new one is neither appended
        // nor given cached matrices.
        if (const auto found = framesHash.find(*frame->name); found != framesHash.end()) return found->second;
    }
    frames.push_back(frame);
    frame->cacheFrameMatrix();
    if (frame->name) framesHash[*frame->name] = frame;
    return frame;
}

std::shared_ptr<NxRect> NxFramesCollection::checkFrame(const std::shared_ptr<NxRect>& frame) {
    if (!frame) throw NxError("NxFramesCollection.checkFrame: frame is null");
    const auto graphic = parent.lock();
    const double w = graphic ? graphic->width : 0;
    const double h = graphic ? graphic->height : 0;
    // Both corners are clamped into [0, w] x [0, h] and the size is rebuilt from them: x = -10
    // with width 30 on a 100-wide bitmap becomes x 0, width 20. Without a parent, w and h are 0
    // and the region collapses to the origin.
    const auto clamp = [](double value, double max) { return std::min(std::max(value, 0.0), max); };
    const double x = clamp(frame->x, w);
    const double y = clamp(frame->y, h);
    const double right = clamp(frame->x + frame->width, w);
    const double bottom = clamp(frame->y + frame->height, h);
    frame->set(x, y, right - x, bottom - y);
    return frame;
}

std::shared_ptr<NxFrame> NxFramesCollection::addSpriteSheetFrame(const std::shared_ptr<NxRect>& region) {
    if (!region) throw NxError("NxFramesCollection.addSpriteSheetFrame: region is null");
    auto frame = std::make_shared<NxFrame>(parent.lock());
    frame->set_frame(checkFrame(region));
    // This runs after checkFrame has changed the region in place, so the source size is the
    // clipped size, not the size passed in.
    frame->sourceSize->set(region->width, region->height);
    frame->offset->set(0, 0);
    return pushFrame(frame);
}

void NxFramesCollection::destroy() {
    // The graphic's registry may hold the last reference: leaving it must not end this call.
    const auto keepAlive = weak_from_this().lock();
    // The registry removes entries by address, so passing the raw pointer is enough.
    if (auto graphic = parent.lock()) graphic->removeFrameCollection(this);
    NxDestroyUtil::destroyArray(frames);
    border = NxDestroyUtil::put(border);
    framesHash.clear();
    parent.reset();
    type.reset();
}

}  // namespace nova
