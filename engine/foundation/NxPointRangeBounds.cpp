/*
 * Fills the start and end bounds of a point range from up to eight coordinates, copying each
 * missing one from a coordinate already written. The constructor takes four pooled points and then
 * goes through set. destroy hands the points back through NxDestroyUtil, and after that set
 * throws.
 */
#include "engine/foundation/NxPointRangeBounds.hpp"

#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"

namespace nova {

NxPointRangeBounds::NxPointRangeBounds(double startMinX, std::optional<double> startMinY,
                                       std::optional<double> startMaxX, std::optional<double> startMaxY,
                                       std::optional<double> endMinX, std::optional<double> endMinY,
                                       std::optional<double> endMaxX, std::optional<double> endMaxY)
    : start(NxPoint::get(0, 0), NxPoint::get(0, 0)), end(NxPoint::get(0, 0), NxPoint::get(0, 0)) {
    set(startMinX, startMinY, startMaxX, startMaxY, endMinX, endMinY, endMaxX, endMaxY);
}

NxPointRangeBounds& NxPointRangeBounds::set(double startMinX, std::optional<double> startMinY,
                                            std::optional<double> startMaxX, std::optional<double> startMaxY,
                                            std::optional<double> endMinX, std::optional<double> endMinY,
                                            std::optional<double> endMaxX, std::optional<double> endMaxY) {
    if (!start.min || !start.max || !end.min || !end.max) throw NxError("NxPointRangeBounds.set: destroyed");
    start.min->set_x(startMinX);
    // The order of these writes matters, because each fallback reads a coordinate written above
    // it. set(5) gives every x and y the value 5. set(1, 2, 3) gives start (1,2)-(3,2), end
    // minimum (1,2) and end maximum (3,2).
    start.min->set_y(startMinY ? *startMinY : start.min->x);
    start.max->set_x(startMaxX ? *startMaxX : start.min->x);
    start.max->set_y(startMaxY ? *startMaxY : start.min->y);
    end.min->set_x(endMinX ? *endMinX : start.min->x);
    end.min->set_y(endMinY ? *endMinY : start.min->y);
    if (endMaxX) {
        end.max->set_x(*endMaxX);
    } else {
        // A missing end maximum follows the end minimum when one was given, else the start
        // maximum. This is decided separately for x and for y.
        end.max->set_x(endMinX ? end.min->x : start.max->x);
    }
    if (endMaxY) {
        end.max->set_y(*endMaxY);
    } else {
        end.max->set_y(endMinY ? end.min->y : start.max->y);
    }
    return *this;
}

void NxPointRangeBounds::destroy() {
    start.min = NxDestroyUtil::put(start.min);
    start.max = NxDestroyUtil::put(start.max);
    end.min = NxDestroyUtil::put(end.min);
    end.max = NxDestroyUtil::put(end.max);
}

}  // namespace nova
