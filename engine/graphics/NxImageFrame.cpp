/*
 * Finds or builds collections that each hold a single frame over one rectangle of a graphic.
 * fromGraphic first asks findFrame to scan the graphic's IMAGE collections for one whose first
 * frame has the same rectangle and border within a small tolerance. Only when none matches does it
 * create and register a new collection and add the region to it as its sprite-sheet frame.
 * fromRectangle turns a graphic source into a graphic through the global bitmap cache, then hands
 * the work to fromGraphic.
 */
#include "engine/graphics/NxImageFrame.hpp"

#include <cmath>

#include "engine/core/NxG.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxGraphic.hpp"

namespace nova {

namespace {
// The tolerance is absolute, 1e-7, so computed rectangles still match stored ones; 10.00000005 and
// 10 compare equal.
bool near(double a, double b) { return std::abs(a - b) <= 0.0000001; }
}  // namespace

NxImageFrame::NxImageFrame(const std::shared_ptr<NxGraphic>& parent, std::shared_ptr<NxPoint> border)
    : NxFramesCollection(parent, NxFrameCollectionType::IMAGE, std::move(border)) {}

std::shared_ptr<NxImageFrame> NxImageFrame::create(const std::shared_ptr<NxGraphic>& parent,
                                                   std::shared_ptr<NxPoint> border) {
    auto collection = std::make_shared<NxImageFrame>(parent, std::move(border));
    // The bare constructor leaves the collection unregistered on its parent, and create performs
    // that step for callers.
    collection->registerOnParent();
    return collection;
}

std::shared_ptr<NxImageFrame> NxImageFrame::findFrame(const std::shared_ptr<NxGraphic>& graphic,
                                                      const std::shared_ptr<NxRect>& rectangle,
                                                      const std::shared_ptr<NxPoint>& border) {
    if (!graphic || !rectangle) return nullptr;
    // A missing border is compared as (0, 0), but collections with no border object at all are
    // skipped below, so they never match.
    const double bx = border ? border->x : 0;
    const double by = border ? border->y : 0;
    auto& list = graphic->frameCollections[NxFrameCollectionType::IMAGE];
    for (const auto& collection : list) {
        // A collection whose frames are gone (destroyed) matches nothing.
        if (!collection || collection->frames.empty() || !collection->border) continue;
        const auto& frame = collection->frames.front();
        // Only the first frame is compared, because an image collection holds one frame; frames of
        // the empty type never match.
        if (!frame || !frame->frame || frame->type == NxFrame::kEmpty) continue;
        const auto& r = *frame->frame;
        if (near(r.x, rectangle->x) && near(r.y, rectangle->y) && near(r.width, rectangle->width) &&
            near(r.height, rectangle->height) && near(collection->border->x, bx) && near(collection->border->y, by)) {
            return std::dynamic_pointer_cast<NxImageFrame>(collection);
        }
    }
    return nullptr;
}

std::shared_ptr<NxImageFrame> NxImageFrame::fromGraphic(const std::shared_ptr<NxGraphic>& graphic,
                                                        std::shared_ptr<NxRect> region) {
    if (!graphic) return nullptr;
    std::shared_ptr<NxImageFrame> found;
    if (region) {
        found = findFrame(graphic, region);
    } else {
        // This is a temporary pooled rectangle used only for the lookup, and it goes back through
        // put as soon as findFrame returns.
        auto whole = NxRect::get(0, 0, graphic->width, graphic->height);
        found = findFrame(graphic, whole);
        whole->put();
    }
    if (found) return found;

    auto collection = create(graphic);
    if (!region) {
        // Unlike the lookup rectangle, this one is kept as the new frame's rectangle.
        region = NxRect::get(0, 0, graphic->width, graphic->height);
    } else {
        // A zero width or height reaches to the bitmap's edge: x 16 on a 64-wide graphic gives
        // width 48. The caller's rectangle object is changed in place.
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    }
    collection->addSpriteSheetFrame(region);
    return collection;
}

std::shared_ptr<NxImageFrame> NxImageFrame::fromRectangle(const NxGraphicSource& source, std::shared_ptr<NxRect> region) {
    return fromGraphic(NxG::bitmap->add(source, false, std::nullopt), std::move(region));
}

std::shared_ptr<NxFrame> NxImageFrame::get_frame() const { return frames.empty() ? nullptr : frames.front(); }

}  // namespace nova
