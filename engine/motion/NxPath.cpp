/*
 * Path following by velocity. `update` measures from the object's reference position, held in the
 * shared `_point` scratch, to the current node. When that distance fits inside one update's
 * travel, `advancePath` snaps the object onto the node and steps the index by the route mode.
 * `calculateVelocity` then aims the object at the node. `onEnd` and `cancel` end the path and give
 * back the object's `immovable` flag, which the first update saved.
 */
#include "engine/motion/NxPath.hpp"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/NxObject.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"

namespace nova {

namespace {
// Tolerance for "already at the node" and for a direction too short to normalise.
constexpr double kEpsilon = 1e-7;
}  // namespace

NxPath::NxPath(std::vector<std::shared_ptr<NxPoint>> Nodes) : _nodes(std::move(Nodes)) {}

// A function-local static, created on the first call and reused by every path afterwards.
const std::shared_ptr<NxPoint>& NxPath::_point() {
    static const std::shared_ptr<NxPoint> point = NxPoint::get();
    return point;
}

std::shared_ptr<NxPoint> NxPath::nodeAt(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _nodes.size()) return nullptr;
    return _nodes[static_cast<std::size_t>(index)];
}

// The object's top-left corner, or its centre when `centred`; a 20 x 10 object at (100, 50) gives
// (110, 55).
void NxPath::computeReferencePosition(const NxObject& target, bool centred) {
    const auto& point = _point();
    point->set(target.x, target.y);
    if (centred) point->set(point->x + target.width / 2, point->y + target.height / 2);
}

void NxPath::update(double elapsed) {
    auto target = object.lock();
    if (!target) return;

    // The object's own flag is saved only when the path forces it immovable, so `onEnd` restores
    // only what was changed here.
    if (_firstUpdate) {
        if (immovable) {
            _wasObjectImmovable = target->immovable;
            target->set_immovable(true);
        }
        _firstUpdate = false;
    }

    computeReferencePosition(*target, autoCenter);
    auto node = nodeAt(nodeIndex);
    // An empty route, or an index set outside it, gives nothing to aim at.
    if (!node) return;

    const auto& point = _point();
    const double dx = node->x - point->x;
    const double dy = node->y - point->y;
    double distance = 0;
    // Distance is taken only along the driven axes: for an offset of (3, 4), X gives 3, Y gives 4
    // and XY gives 5.
    if (axes == kAxisX) {
        distance = std::abs(dx);
    } else if (axes == kAxisY) {
        distance = std::abs(dy);
    } else {
        distance = std::sqrt(dx * dx + dy * dy);
    }

    // Reached when closer than one update's travel: at 100 px/s and 0.016 s, that is within 1.6
    // px.
    if (distance < speed * elapsed) node = advancePath();

    // The completion callback may have taken the object away.
    target = object.lock();
    // A zero speed leaves the velocity as it was and aims nothing.
    if (!target || speed == 0) return;

    // Measured again because the snap in `advancePath` may have moved the object.
    computeReferencePosition(*target, autoCenter);
    if (node) {
        // Nodes stay in the route after the comparison, weak or not: the path owns them.
        const bool arrived = std::abs(point->x - node->x) <= kEpsilon && std::abs(point->y - node->y) <= kEpsilon;
        if (arrived) {
            if (target->velocity) target->velocity->set(0, 0);
        } else {
            calculateVelocity(node, axes == kAxisX, axes == kAxisY);
        }
    }

    if (autoRotate) {
        target->angularVelocity = 0;
        target->angularAcceleration = 0;
        target->set_angle(angleOffset + angle);
    }

    // `finished` is set by `onEnd` inside `advancePath`; `cancel` then also stops the object.
    if (finished) cancel();
}

std::shared_ptr<NxPoint> NxPath::advancePath(bool Snap) {
    if (Snap) {
        auto target = object.lock();
        auto node = nodeAt(nodeIndex);
        if (target && node) {
            if (axes == kAxisX || axes == kAxesXY) {
                target->set_x(node->x);
                if (autoCenter) target->set_x(target->x - target->width / 2);
            }
            if (axes == kAxisY || axes == kAxesXY) {
                target->set_y(node->y);
                if (autoCenter) target->set_y(target->y - target->height / 2);
            }
        }
    }

    const auto count = static_cast<int32_t>(_nodes.size());
    bool complete = false;
    nodeIndex += _inc;

    // Backward ends at node 0, while Forward and any unknown mode end on the last node. With no
    // nodes that index is -1, so `nodeAt` returns empty.
    if (_mode == kBackward) {
        if (nodeIndex < 0) {
            nodeIndex = 0;
            onEnd();
            complete = true;
        }
    } else if (_mode == kLoopForward) {
        if (nodeIndex >= count) {
            nodeIndex = 0;
            complete = true;
        }
    } else if (_mode == kLoopBackward) {
        if (nodeIndex < 0) {
            nodeIndex = count - 1 < 0 ? 0 : count - 1;
            complete = true;
        }
    } else if (_mode == kBackAndForth) {
        if (_inc > 0 && nodeIndex >= count) {
            nodeIndex = count - 2 < 0 ? 0 : count - 2;
            _inc = -_inc;
            complete = true;
        } else if (_inc <= 0 && nodeIndex < 0) {
            nodeIndex = count <= 1 ? (count - 1 < 0 ? 0 : count - 1) : 1;
            _inc = -_inc;
            complete = true;
        }
    } else if (nodeIndex >= count) {
        nodeIndex = count - 1;
        onEnd();
        complete = true;
    }

    if (complete && onComplete) {
        // A copy: the callback may replace or clear itself.
        const Callback keep = onComplete;
        keep(*this);
    }
    return nodeAt(nodeIndex);
}

void NxPath::calculateVelocity(const std::shared_ptr<NxPoint>& node, bool horizontalOnly, bool verticalOnly) {
    auto target = object.lock();
    if (!target || !node || !target->velocity) return;
    const auto& point = _point();
    const auto& velocity = target->velocity;

    // On a horizontal aim, x becomes ±speed with an angle of 0 or 180; y is zeroed only when both
    // axes are driven.
    if (horizontalOnly || point->y == node->y) {
        velocity->set_x(node->x > point->x ? speed : -speed);
        angle = velocity->x < 0 ? 180 : 0;
        if (!horizontalOnly) velocity->set_y(0);
    } else if (verticalOnly || point->x == node->x) {
        velocity->set_y(node->y > point->y ? speed : -speed);
        angle = velocity->y < 0 ? -90 : 90;
        if (!verticalOnly) velocity->set_x(0);
    } else {
        // A diagonal is scaled to `speed` along the same direction: an offset of (3, 4) at speed
        // 10 becomes (6, 8) with an angle of about 53.13. A direction shorter than epsilon on both
        // axes keeps the raw offset.
        velocity->set(node->x - point->x, node->y - point->y);
        if (std::abs(velocity->x) >= kEpsilon || std::abs(velocity->y) >= kEpsilon) {
            const double theta = std::atan2(velocity->y, velocity->x);
            velocity->set(std::cos(theta) * speed, std::sin(theta) * speed);
        }
        angle = std::atan2(velocity->y, velocity->x) * 180 / std::numbers::pi;
    }
}

// The saved flag is cleared even when the object is gone, so a later path starts without it.
void NxPath::onEnd() {
    finished = true;
    active = false;
    if (_wasObjectImmovable.has_value()) {
        if (auto target = object.lock()) target->set_immovable(*_wasObjectImmovable);
    }
    _wasObjectImmovable.reset();
}

NxPath& NxPath::cancel() {
    onEnd();
    if (auto target = object.lock()) {
        if (target->velocity) target->velocity->set(0, 0);
    }
    return *this;
}

// The object's velocity and `immovable` flag are left as they are; `cancel` is what stops it.
void NxPath::destroy() {
    NxDestroyUtil::putArray(_nodes);
    object.reset();
    onComplete = nullptr;
}

}  // namespace nova
