/*
 * Implements the pooled point: get and weak take a point from one lazily built pool and reset it,
 * put hands it back once, and distanceTo consumes a weak argument after reading it. Every
 * coordinate write goes through the overridable set_x and set_y, and the _inPool and _weak flags
 * decide whether put and putWeak act.
 */
#include "engine/foundation/NxBasePoint.hpp"

#include <cmath>

#include "engine/foundation/NxError.hpp"
#include "engine/foundation/PropertyTable.hpp"
#include "platform/memory/ObjectAllocator.hpp"

namespace nova {

NxBasePoint::NxBasePoint(double x, double y) {
    // Called from the constructor this is always the base set: a subclass is not built yet.
    set(x, y);
}

NxPool<NxBasePoint>& NxBasePoint::pool() {
    static NxPool<NxBasePoint> instance(
        [] { return std::allocate_shared<NxBasePoint>(aster::ObjectAllocator<NxBasePoint>()); });
    return instance;
}

std::shared_ptr<NxBasePoint> NxBasePoint::get(double x, double y) {
    auto point = pool().get();
    point->set(x, y);
    // Cleared after the set, so a reused point accepts exactly one later put.
    point->_inPool = false;
    return point;
}

std::shared_ptr<NxBasePoint> NxBasePoint::weak(double x, double y) {
    auto point = get(x, y);
    point->_weak = true;
    return point;
}

NxBasePoint& NxBasePoint::set(double x, double y) {
    set_x(x);
    set_y(y);
    return *this;
}

void NxBasePoint::put() {
    if (_inPool) return;
    auto self = weak_from_this().lock();
    // A point not owned by a shared_ptr would leave a dangling entry in the pool.
    if (!self) throw NxError("NxBasePoint.put: the point is not held by a shared_ptr");
    // Clearing _weak here matters because get does not reset it: a point taken again by get would
    // otherwise go back to the pool after its first use as an argument.
    _inPool = true;
    _weak = false;
    pool().putUnsafe(self);
}

void NxBasePoint::destroy() {}

const PropertyTable& NxBasePoint::properties() {
    static const auto table = PropertyTable()
        .add("x", &NxBasePoint::x, &NxBasePoint::set_x)
        .add("y", &NxBasePoint::y, &NxBasePoint::set_y);
    return table;
}

double NxBasePoint::set_x(double value) {
    x = value;
    return value;
}

double NxBasePoint::set_y(double value) {
    y = value;
    return value;
}

void NxBasePoint::putWeak() {
    if (_weak) put();
}

double NxBasePoint::distanceTo(const std::shared_ptr<NxBasePoint>& point) {
    if (!point) throw NxError("NxBasePoint.distanceTo: point is null");
    const double dx = x - point->x;
    const double dy = y - point->y;
    // The coordinates are read before putWeak, as a pooled point may be reset by its next taker;
    // from (0,0) to (3,4) the result is sqrt(9 + 16) = 5.
    point->putWeak();
    return std::sqrt(dx * dx + dy * dy);
}

double NxBasePoint::get_radians() const {
    return std::atan2(y, x);
}

}  // namespace nova
