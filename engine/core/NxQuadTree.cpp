#include "engine/core/NxQuadTree.hpp"

#include <cmath>
#include <limits>

#include "engine/core/NxObject.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"

namespace nova {

namespace {

/// Appends the objects of the list starting at `from` to the list ending at `tail`, in new nodes.
void copyObjects(const std::shared_ptr<NxLinkedList>& from, std::shared_ptr<NxLinkedList>& tail) {
    if (!from || !from->object) return;
    for (auto node = from; node; node = node->next) {
        if (tail->object) {
            auto added = NxLinkedList::recycle();
            tail->next = added;
            tail = std::move(added);
        }
        tail->object = node->object;
    }
}

}  // namespace

NxQuadTree::NxQuadTree(double x, double y, double width, double height, const std::shared_ptr<NxQuadTree>& parent)
    : NxRect(x, y, width, height) {
    reset(x, y, width, height, parent);
}

NxQuadTree::~NxQuadTree() {
    // The free pool is a chain through `next`; unlinked one by one so a long pool cannot
    // overflow the stack when it goes.
    std::shared_ptr<NxQuadTree> rest = std::move(next);
    while (rest && rest.use_count() == 1) rest = std::move(rest->next);
}

void NxQuadTree::reset(double newX, double newY, double newWidth, double newHeight,
                       const std::shared_ptr<NxQuadTree>& parent) {
    // Checked before anything changes, so a refused reset leaves the node as it was.
    double minimum = 0;
    if (!parent) {
        if (divisions <= 0) throw NxError("NxQuadTree.divisions must be positive before a root tree is reset");
        minimum = std::floor((newWidth + newHeight) / (2.0 * divisions));
        if (!(minimum >= std::numeric_limits<int32_t>::min() && minimum <= std::numeric_limits<int32_t>::max()))
            throw NxError("NxQuadTree.reset: the area gives no usable node size");
    }

    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    exists = true;

    _headA = _tailA = NxLinkedList::recycle();
    _headB = _tailB = NxLinkedList::recycle();

    if (parent) {
        copyObjects(parent->_headA, _tailA);
        copyObjects(parent->_headB, _tailB);
    } else {
        _min = static_cast<int32_t>(minimum);
    }

    _canSubdivide = newWidth > _min || newHeight > _min;

    _northWestTree = nullptr;
    _northEastTree = nullptr;
    _southEastTree = nullptr;
    _southWestTree = nullptr;

    _leftEdge = newX;
    _rightEdge = newX + newWidth;
    _halfWidth = newWidth * 0.5;
    _midpointX = newX + newWidth * 0.5;
    _topEdge = newY;
    _bottomEdge = newY + newHeight;
    _halfHeight = newHeight * 0.5;
    _midpointY = newY + newHeight * 0.5;
}

void NxQuadTree::destroy() {
    // Pooled twice, a tree would become its own `next` and the pool a loop.
    if (!exists) return;
    auto self = std::static_pointer_cast<NxQuadTree>(weak_from_this().lock());
    if (!self) throw NxError("NxQuadTree.destroy: the tree is not held by a shared_ptr");

    // The tails belong to lists the heads have already pooled; their second destroy does nothing.
    _headA = NxDestroyUtil::destroy(_headA);
    _headB = NxDestroyUtil::destroy(_headB);
    _tailA = NxDestroyUtil::destroy(_tailA);
    _tailB = NxDestroyUtil::destroy(_tailB);

    _northWestTree = NxDestroyUtil::destroy(_northWestTree);
    _northEastTree = NxDestroyUtil::destroy(_northEastTree);
    _southWestTree = NxDestroyUtil::destroy(_southWestTree);
    _southEastTree = NxDestroyUtil::destroy(_southEastTree);

    _object = nullptr;
    _processingCallback = nullptr;
    _notifyCallback = nullptr;

    exists = false;
    next = std::move(_cachedTreesHead);
    ++_NUM_CACHED_QUAD_TREES;
    _cachedTreesHead = std::move(self);
}

}  // namespace nova
