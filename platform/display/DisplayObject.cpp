/*
 * Computes geometry and hit tests for display-list nodes and routes events along the parent chain.
 * All bounds come from one recursive walk, boundsThrough, started with a matrix from the node's
 * coordinates to the target's; width, height, getBounds and the bounds hit test differ only in
 * that starting matrix. Dispatch snapshots the ancestor chain before any listener runs, so the
 * capture and bubble routes stay fixed.
 */
#include "platform/display/DisplayObject.hpp"

#include <algorithm>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Stage.hpp"

namespace aster {

namespace {
// Axis-aligned box around the four transformed corners, so a rotation enlarges it. Example: (0, 0,
// 10, 20) through a 90° rotation (a=0, b=1, c=-1, d=0) gives corners (0,0), (0,10), (-20,0),
// (-20,10), so the box is (-20, 0, 20, 10).
Rectangle transformRect(const Rectangle& r, const Matrix& m) {
    const Point corners[] = {m.transformPoint({r.left(), r.top()}),
                             m.transformPoint({r.right(), r.top()}),
                             m.transformPoint({r.left(), r.bottom()}),
                             m.transformPoint({r.right(), r.bottom()})};
    double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<Rectangle> unite(const std::optional<Rectangle>& a, const std::optional<Rectangle>& b) {
    if (!a) return b;
    if (!b) return a;
    const double x0 = std::min(a->left(), b->left());
    const double y0 = std::min(a->top(), b->top());
    return Rectangle(x0, y0, std::max(a->right(), b->right()) - x0,
                     std::max(a->bottom(), b->bottom()) - y0);
}
}  // namespace

Matrix DisplayObject::localMatrix() const {
    Matrix m;
    // Scrolling by (sx, sy) shifts the content by (-sx, -sy) before the object's own transform, so
    // the scroll rect's corner lands on the object's origin.
    if (scrollRect) m.translate(-scrollRect->x, -scrollRect->y);
    m.concat(transform.get_matrix());
    return m;
}

std::optional<Rectangle> DisplayObject::boundsThrough(const Matrix& toTarget) const {
    // A scroll rect replaces content and children as the bounds: it is measured whole, whatever
    // lies inside or outside it.
    if (scrollRect) return transformRect(Rectangle(scrollRect->x, scrollRect->y, scrollRect->width,
                                                   scrollRect->height),
                                         toTarget);
    std::optional<Rectangle> result;
    if (const auto own = contentBounds()) result = transformRect(*own, toTarget);
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(this)) {
        for (const auto& child : container->children()) {
            Matrix m = child->localMatrix();
            m.concat(toTarget);
            result = unite(result, child->boundsThrough(m));
        }
    }
    return result;
}

bool DisplayObject::contentContains(double, double) const { return false; }

double DisplayObject::get_width() const {
    // In the parent's coordinates, so rotation counts: content 10 by 20 rotated 90° reports width
    // 20.
    const auto bounds = boundsThrough(localMatrix());
    return bounds ? bounds->width : 0;
}

double DisplayObject::get_height() const {
    const auto bounds = boundsThrough(localMatrix());
    return bounds ? bounds->height : 0;
}

double DisplayObject::set_width(double value) {
    // Measures the untransformed content and sets the scale from it: content 40 wide and
    // set_width(100) give scaleX 2.5. A zero width leaves the scale unchanged, since no scale
    // could reach the value.
    const auto bounds = boundsThrough(Matrix());
    if (bounds && bounds->width != 0) scaleX = value / bounds->width;
    return value;
}

double DisplayObject::set_height(double value) {
    const auto bounds = boundsThrough(Matrix());
    if (bounds && bounds->height != 0) scaleY = value / bounds->height;
    return value;
}

double DisplayObject::get_mouseX() const {
    if (!stage) return 0;
    return globalToLocal(stage->pointerPosition()).x;
}

double DisplayObject::get_mouseY() const {
    if (!stage) return 0;
    return globalToLocal(stage->pointerPosition()).y;
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Matrix m;
    // Otherwise up to the stage through this object's concatenated matrix, then down through the
    // inverse of the target's; no target, or this object, keeps local coordinates.
    if (targetSpace && targetSpace != this) {
        m = transform.get_concatenatedMatrix();
        Matrix toTarget = targetSpace->transform.get_concatenatedMatrix();
        // A target collapsed to a scale of 0 has no inverse, so there are no coordinates to report
        // in.
        if (!toTarget.isInvertible()) return {};
        toTarget.invert();
        m.concat(toTarget);
    }
    const auto bounds = boundsThrough(m);
    return bounds ? *bounds : Rectangle();
}

Point DisplayObject::localToGlobal(const Point& point) const {
    return transform.get_concatenatedMatrix().transformPoint(point);
}

Point DisplayObject::globalToLocal(const Point& point) const {
    Matrix m = transform.get_concatenatedMatrix();
    if (!m.isInvertible()) return {};
    m.invert();
    return m.transformPoint(point);
}

bool DisplayObject::hitTestPoint(double px, double py, bool shapeFlag) const {
    if (!shapeFlag) {
        const auto bounds = boundsThrough(transform.get_concatenatedMatrix());
        return bounds && bounds->contains(px, py);
    }
    const Point local = globalToLocal({px, py});
    // globalToLocal returns (0, 0) for a non-invertible matrix, which could falsely hit content at
    // the origin, so that case fails here.
    if (!transform.get_concatenatedMatrix().isInvertible()) return false;
    if (scrollRect && !scrollRect->contains(local.x, local.y)) return false;
    if (mask && mask.get() != this && !mask->hitTestPoint(px, py, true)) return false;
    if (contentContains(local.x, local.y)) return true;
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(this)) {
        for (const auto& child : container->children()) {
            if (child->visible && child->hitTestPoint(px, py, true)) return true;
        }
    }
    return false;
}

bool DisplayObject::dispatchEvent(Event& event) {
    // Hold every object on the route: a listener may remove any of them from the list.
    std::vector<std::shared_ptr<DisplayObject>> keepAlive;
    std::vector<DisplayObject*> ancestors;
    // Nearest ancestor first; capture walks this list backwards, bubbling forwards.
    for (DisplayObject* node = parent; node; node = node->parent) {
        if (auto held = node->weak_from_this().lock()) keepAlive.push_back(std::move(held));
        ancestors.push_back(node);
    }
    auto self = weak_from_this().lock();

    startDispatch(event, this);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        (*it)->invokeListeners(event, EventPhase::CAPTURING_PHASE);
        if (event.isPropagationStopped()) break;
    }
    if (!event.isPropagationStopped()) invokeListeners(event, EventPhase::AT_TARGET);
    if (event.bubbles) {
        for (DisplayObject* node : ancestors) {
            if (event.isPropagationStopped()) break;
            node->invokeListeners(event, EventPhase::BUBBLING_PHASE);
        }
    }
    event.currentTarget = nullptr;
    event.eventPhase = EventPhase::NONE;
    return !event.isDefaultPrevented();
}

}  // namespace aster
