/*
 * Converts a pointer's stored global screen position into camera coordinates.
 * getPositionInCameraView and getScreenPosition take out the camera's offset and zoom,
 * getWorldPosition adds the scroll to getScreenPosition, and updatePositions stores the default
 * camera's results as integers. The two helpers below resolve a null camera to NxG::camera and a
 * null point to a pooled one. The shared _cachedPoint carries results from one conversion to the
 * next, so it must be read before the next conversion overwrites it.
 */
#include "engine/input/NxPointer.hpp"

#include <cmath>
#include <limits>

#include "engine/core/INxGroup.hpp"
#include "engine/core/NxBasic.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxObject.hpp"
#include "engine/foundation/NxError.hpp"

namespace nova {

namespace {

const NxCamera& cameraOrDefault(const std::shared_ptr<NxCamera>& camera) {
    if (camera) return *camera;
    if (NxG::camera) return *NxG::camera;
    throw NxError("There is no camera to place the pointer in.");
}

std::shared_ptr<NxPoint> pointOrPooled(std::shared_ptr<NxPoint> point) {
    return point ? std::move(point) : NxPoint::get();
}

}  // namespace

std::shared_ptr<NxPoint> NxPointer::getScreenPosition(const std::shared_ptr<NxCamera>& camera,
                                                      std::shared_ptr<NxPoint> point) const {
    const NxCamera& cam = cameraOrDefault(camera);
    point = pointOrPooled(std::move(point));
    // The zoom is taken about the camera's centre. With x 0, width 640, zoom 2, initialZoom 1 and
    // a global screen x of 100, x is (1 * 320 + 100) / 2 = 210.
    const double zoomShift = cam.zoom - cam.initialZoom;
    point->set_x((zoomShift * (cam.width * 0.5) + (_globalScreenX - cam.x)) / cam.zoom);
    point->set_y((zoomShift * (cam.height * 0.5) + (_globalScreenY - cam.y)) / cam.zoom);
    return point;
}

std::shared_ptr<NxPoint> NxPointer::getWorldPosition(const std::shared_ptr<NxCamera>& camera,
                                                     std::shared_ptr<NxPoint> point) const {
    const NxCamera& cam = cameraOrDefault(camera);
    point = pointOrPooled(std::move(point));
    // This reference is bound before the call because getScreenPosition fills _cachedPoint in
    // place. Reading through it also holds when point is _cachedPoint itself, since x is written
    // before y is read.
    const auto& scratch = *_cachedPoint;
    getScreenPosition(camera, _cachedPoint);
    const double scrollX = cam.scroll ? cam.scroll->x : 0;
    const double scrollY = cam.scroll ? cam.scroll->y : 0;
    point->set_x(scrollX + scratch.x);
    point->set_y(scrollY + scratch.y);
    return point;
}

std::shared_ptr<NxPoint> NxPointer::getPositionInCameraView(const std::shared_ptr<NxCamera>& camera,
                                                            std::shared_ptr<NxPoint> point) const {
    const NxCamera& cam = cameraOrDefault(camera);
    point = pointOrPooled(std::move(point));
    // Nothing is centred here: a global screen x of 100, with camera x 0 and zoom 2, gives 50 plus
    // the horizontal margin.
    point->set_x((_globalScreenX - cam.x) / cam.zoom + cam.viewMarginX);
    point->set_y((_globalScreenY - cam.y) / cam.zoom + cam.viewMarginY);
    return point;
}

std::shared_ptr<NxPoint> NxPointer::getPosition(std::shared_ptr<NxPoint> point) const {
    point = pointOrPooled(std::move(point));
    point->set_x(x);
    point->set_y(y);
    return point;
}

bool NxPointer::overlaps(const std::shared_ptr<NxBasic>& objectOrGroup,
                         const std::shared_ptr<NxCamera>& camera) const {
    if (!objectOrGroup) return false;
    if (auto group = INxGroup::resolve(objectOrGroup)) {
        bool result = false;
        // Every member is visited even after a hit, as callers may count on the full walk.
        group->forEachBasic(
            [&](const std::shared_ptr<NxBasic>& member) {
                if (overlaps(member, camera)) result = true;
            },
            false, true);
        return result;
    }
    auto object = std::dynamic_pointer_cast<NxObject>(objectOrGroup);
    if (!object) return false;
    // This uses the x and y stored by the last updatePositions, not a fresh conversion through
    // camera.
    getPosition(_cachedPoint);
    return object->overlapsPoint(_cachedPoint, true, camera);
}

void NxPointer::updatePositions() {
    // Both passes reuse _cachedPoint, so the screen values must be truncated before the world pass
    // overwrites it.
    getScreenPosition(NxG::camera, _cachedPoint);
    screenX = toInt(_cachedPoint->x);
    screenY = toInt(_cachedPoint->y);
    getWorldPosition(NxG::camera, _cachedPoint);
    x = toInt(_cachedPoint->x);
    y = toInt(_cachedPoint->y);
}

int32_t NxPointer::toInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    if (value <= kMin) return std::numeric_limits<int32_t>::min();
    if (value >= kMax) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

}  // namespace nova
