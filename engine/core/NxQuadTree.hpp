#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/NxLinkedList.hpp"
#include "engine/foundation/NxRect.hpp"

namespace nova {

class NxObject;

/// A node of a region quad tree: an area of the world, two object lists (A and B) and four
/// child quadrants. Destroyed nodes go to a shared free pool.
class NxQuadTree : public NxRect {
public:
    using NotifyCallback = std::function<void(const std::shared_ptr<NxObject>&, const std::shared_ptr<NxObject>&)>;
    using ProcessingCallback =
        std::function<bool(const std::shared_ptr<NxObject>&, const std::shared_ptr<NxObject>&)>;

    /// A root node needs `divisions` set to a positive value first.
    NxQuadTree(double x, double y, double width, double height,
               const std::shared_ptr<NxQuadTree>& parent = nullptr);
    ~NxQuadTree() override;

    /// Makes the node ready over the given area. A child copies its parent's object lists into
    /// nodes of its own; a root derives the minimum node size from `divisions`.
    void reset(double x, double y, double width, double height,
               const std::shared_ptr<NxQuadTree>& parent = nullptr);
    /// Pools the node's lists and children and then the node itself; a pooled node is left alone.
    void destroy() override;

    inline static int32_t _min = 0;
    inline static std::shared_ptr<NxObject> _object;
    inline static int32_t divisions = 0;
    inline static NotifyCallback _notifyCallback;
    inline static ProcessingCallback _processingCallback;
    inline static std::shared_ptr<NxQuadTree> _cachedTreesHead;
    inline static int32_t _NUM_CACHED_QUAD_TREES = 0;

    bool exists = false;
    bool _canSubdivide = false;
    std::shared_ptr<NxLinkedList> _headA;
    std::shared_ptr<NxLinkedList> _tailA;
    std::shared_ptr<NxLinkedList> _headB;
    std::shared_ptr<NxLinkedList> _tailB;
    std::shared_ptr<NxQuadTree> _northWestTree;
    std::shared_ptr<NxQuadTree> _northEastTree;
    std::shared_ptr<NxQuadTree> _southEastTree;
    std::shared_ptr<NxQuadTree> _southWestTree;
    double _leftEdge = 0;
    double _rightEdge = 0;
    double _topEdge = 0;
    double _bottomEdge = 0;
    double _halfWidth = 0;
    double _halfHeight = 0;
    double _midpointX = 0;
    double _midpointY = 0;
    /// The next free tree while pooled.
    std::shared_ptr<NxQuadTree> next;
};

}  // namespace nova
