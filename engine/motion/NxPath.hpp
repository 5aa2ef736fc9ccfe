#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxPoint.hpp"

namespace nova {

class NxObject;

/// Leads one object through an ordered list of nodes at a constant speed. It never moves the
/// object itself: each update aims the object's velocity at the current node and the object's
/// own motion carries it there; within one update's travel of the node the path steps on by its
/// route mode. Whoever starts a path sets `object`, the nodes, `speed`, `axes`, `_mode`, `_inc`,
/// `nodeIndex`, `finished` := false, `_firstUpdate` := true and `active` := true, then hands it to
/// the object's `path`.
class NxPath : public INxDestroyable {
public:
    /// Route modes (`_mode`); any other value routes forward.
    static constexpr int32_t kForward = 0x000000;
    static constexpr int32_t kBackward = 0x000001;
    static constexpr int32_t kLoopForward = 0x000010;
    static constexpr int32_t kLoopBackward = 0x000100;
    static constexpr int32_t kBackAndForth = 0x001000;
    /// Axes the path drives (`axes`).
    static constexpr int32_t kAxisX = 0x01;
    static constexpr int32_t kAxisY = 0x10;
    static constexpr int32_t kAxesXY = 0x11;

    using Callback = std::function<void(NxPath&)>;

    /// Keeps the given point objects themselves; the path owns them from now on.
    explicit NxPath(std::vector<std::shared_ptr<NxPoint>> Nodes = {});
    ~NxPath() override = default;

    /// One step of following; nothing without an object or without a current node.
    virtual void update(double elapsed);
    /// Steps to the next node by the route mode, first putting the object on the current one
    /// when `Snap`. The new current node, or empty when `nodeIndex` lies outside the list.
    std::shared_ptr<NxPoint> advancePath(bool Snap = true);
    /// Aims the object's velocity at the node from the reference position in `_point` and sets
    /// `angle`; a horizontal-only or vertical-only aim leaves the other velocity component alone.
    void calculateVelocity(const std::shared_ptr<NxPoint>& node, bool horizontalOnly, bool verticalOnly);
    /// Finished and inactive; gives the object back its own `immovable` flag.
    void onEnd();
    /// As `onEnd`, and the object stands still.
    NxPath& cancel();
    /// Returns the nodes to the point pool and lets go of the object and the callback.
    void destroy() override;

    /// Scratch for the object's reference position, shared by all paths (main thread only).
    static const std::shared_ptr<NxPoint>& _point();

    std::vector<std::shared_ptr<NxPoint>> _nodes;
    /// Pixels per second.
    double speed = 0;
    bool immovable = false;
    /// Degrees: 0 towards +x, 90 towards +y.
    double angle = 0;
    bool autoCenter = true;
    bool autoRotate = false;
    double angleOffset = 0;
    bool active = false;
    Callback onComplete;
    int32_t nodeIndex = 0;
    bool finished = false;
    int32_t axes = kAxesXY;
    int32_t _mode = kForward;
    int32_t _inc = 1;
    std::optional<bool> _wasObjectImmovable;
    bool _firstUpdate = false;
    /// Not owned: the object owns its path.
    std::weak_ptr<NxObject> object;

private:
    /// The current node, or empty when `nodeIndex` lies outside the list.
    [[nodiscard]] std::shared_ptr<NxPoint> nodeAt(int32_t index) const;
    static void computeReferencePosition(const NxObject& target, bool centred);
};

}  // namespace nova
