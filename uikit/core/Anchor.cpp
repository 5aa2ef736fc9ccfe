/*
 * Places one object against another, one axis at a time: a point on the destination chosen by
 * `side`, the edge of the moved object chosen by `flush` set on that point, then `offset` added.
 * `getFlipped` mirrors an anchor, either into a new anchor or into the points of `reuse`. `clone`
 * copies the anchor, and `destroy` drops both points. After `destroy`, `anchorThing` does nothing,
 * while `getFlipped` and `clone` read the missing points as zero offset and empty words, which
 * `anchorThing` treats as left and top.
 */
#include "uikit/core/Anchor.hpp"

#include "engine/core/NxObject.hpp"

namespace nova {

Anchor::Anchor(double XOff, double YOff, const std::string& XSide, const std::string& YSide,
               const std::string& XFlush, const std::string& YFlush)
    : x(std::make_shared<AnchorPoint>(XOff, XSide, XFlush)), y(std::make_shared<AnchorPoint>(YOff, YSide, YFlush)) {}

void Anchor::anchorThing(NxObject& thing, const NxObject& destination) const {
    // Either point gone (after `destroy`) leaves the thing where it is.
    if (!x || !y) return;
    // Through the getters: a group's size is measured over its members, not stored.
    const double destinationWidth = destination.get_width();
    const double destinationHeight = destination.get_height();
    const double thingWidth = thing.get_width();
    const double thingHeight = thing.get_height();
    // Any side word other than "center" or "right" keeps the destination's left edge. Example:
    // destination x 100, width 200, side "center" gives 200; a thing 50 wide with flush "right"
    // then starts at 150, and an offset of 10 puts it at 160.
    double newX = destination.x;
    if (x->side == "center") newX = destination.x + destinationWidth * 0.5;
    else if (x->side == "right") newX = destination.x + destinationWidth;
    double newY = destination.y;
    if (y->side == "bottom") newY = destination.y + destinationHeight;
    else if (y->side == "center") newY = destination.y + destinationHeight * 0.5;

    // The flush word moves the thing so that its own centre or far edge, not its left or top,
    // lands on the chosen point.
    if (x->flush == "center") newX -= thingWidth * 0.5;
    else if (x->flush == "right") newX -= thingWidth;
    if (y->flush == "bottom") newY -= thingHeight;
    else if (y->flush == "center") newY -= thingHeight * 0.5;

    thing.set_x(newX + x->offset);
    thing.set_y(newY + y->offset);
}

namespace {

/// A destroyed anchor's points read as no offset and no sides.
const AnchorPoint& pointOf(const std::shared_ptr<AnchorPoint>& point) {
    // One shared empty point, built once, is what a missing point reads as.
    static const AnchorPoint kNone(0, "", "");
    return point ? *point : kNone;
}

void store(std::shared_ptr<AnchorPoint>& point, double offset, const std::string& side, const std::string& flush) {
    // A missing point in `reuse` gets a fresh one; an existing point is changed in place, so every
    // holder of that shared point sees the new values.
    if (!point) point = std::make_shared<AnchorPoint>(offset, side, flush);
    point->offset = offset;
    point->side = side;
    point->flush = flush;
}

}  // namespace

std::shared_ptr<Anchor> Anchor::getFlipped(bool FlipX, bool FlipY, const std::shared_ptr<Anchor>& reuse) const {
    const auto& px = pointOf(x);
    const auto& py = pointOf(y);
    // Flipping across negates the offset and swaps left and right in both words. Example: offset
    // 10, side "left", flush "right" becomes -10, "right", "left"; "center" stays as it is.
    const double xOff = FlipX ? -px.offset : px.offset;
    const double yOff = FlipY ? -py.offset : py.offset;
    const auto xSide = FlipX ? flipAnchorSide(px.side) : px.side;
    const auto ySide = FlipY ? flipAnchorSide(py.side) : py.side;
    const auto xFlush = FlipX ? flipAnchorSide(px.flush) : px.flush;
    const auto yFlush = FlipY ? flipAnchorSide(py.flush) : py.flush;
    // Every value is already copied into locals, so the stores below cannot change what was read,
    // even when `reuse` holds this anchor's own points.
    if (!reuse) return std::make_shared<Anchor>(xOff, yOff, xSide, ySide, xFlush, yFlush);
    store(reuse->x, xOff, xSide, xFlush);
    store(reuse->y, yOff, ySide, yFlush);
    return reuse;
}

std::string Anchor::flipAnchorSide(const std::string& side) {
    if (side == "left") return "right";
    if (side == "right") return "left";
    if (side == "top") return "bottom";
    if (side == "bottom") return "top";
    return side;
}

std::shared_ptr<Anchor> Anchor::clone() const {
    const auto& px = pointOf(x);
    const auto& py = pointOf(y);
    return std::make_shared<Anchor>(px.offset, py.offset, px.side, py.side, px.flush, py.flush);
}

void Anchor::destroy() {
    // This drops only this anchor's references; points shared with other anchors stay alive for
    // them.
    x = nullptr;
    y = nullptr;
}

}  // namespace nova
