/*
 * Implements `NxObject`'s construction, motion and screen queries. The deferring constructor only
 * takes the scratch point and rectangle from their pools, while `initObject` sets position and
 * size through the virtual setters and then calls `initVars`, which takes the object's motion
 * points from the pool. `destroy` hands every pooled point back, and `updateMotion` skips linear
 * motion once they are gone. Screen-space queries all go through `resolveCamera`, then
 * `getScreenPosition` written into the scratch `_point`. The helpers at the top build debug
 * strings from pooled label/value pairs.
 */
#include "engine/core/NxObject.hpp"

#include <cmath>
#include <vector>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/foundation/LabelValuePair.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxMath.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/foundation/NxStringUtil.hpp"
#include "engine/foundation/NxVelocity.hpp"
#include "engine/foundation/PropertyTable.hpp"
#include "engine/motion/NxPath.hpp"

namespace nova {

namespace {
std::shared_ptr<LabelValuePair> pair(const char* label, LabelValuePair::Value value) {
    // Each entry comes from the shared pool rather than being made new.
    auto entry = LabelValuePair::_pool().get();
    entry->label = label;
    entry->value = std::move(value);
    return entry;
}

std::string pointText(const std::shared_ptr<NxPoint>& point) {
    if (!point) return "null";
    return NxStringUtil::getDebugString({pair("x", point->x), pair("y", point->y)});
}
}  // namespace

NxObject::NxObject(DeferInit) : _point(NxPoint::get()), _rect(NxRect::get(0, 0, 0, 0)) {}

NxObject::NxObject(double X, double Y, double Width, double Height) : NxObject(kDeferInit) {
    // Inside the constructor the calls reach this class's own versions, which is what a plain
    // object needs; subclasses take the two-phase road.
    initObject(X, Y, Width, Height);
}

std::shared_ptr<NxObject> NxObject::create(double X, double Y, double Width, double Height) {
    return std::make_shared<NxObject>(X, Y, Width, Height);
}

void NxObject::initObject(double X, double Y, double Width, double Height) {
    set_x(X);
    set_y(Y);
    set_width(Width);
    set_height(Height);
    // `initVars` runs after the setters, so `last` starts at the position just set.
    initVars();
}

void NxObject::initVars() {
    novaType = 1;
    last = NxPoint::get(x, y);
    scrollFactor = NxPoint::get(1, 1);
    pixelPerfectPosition = defaultPixelPerfectPosition;
    velocity = NxPoint::get(0, 0);
    acceleration = NxPoint::get(0, 0);
    drag = NxPoint::get(0, 0);
    maxVelocity = NxPoint::get(10000, 10000);
}

void NxObject::destroy() {
    // The base class is torn down first, then each pooled point is handed back and its field takes
    // what `put` returns.
    NxBasic::destroy();
    velocity = NxDestroyUtil::put(velocity);
    acceleration = NxDestroyUtil::put(acceleration);
    drag = NxDestroyUtil::put(drag);
    maxVelocity = NxDestroyUtil::put(maxVelocity);
    scrollFactor = NxDestroyUtil::put(scrollFactor);
    last = NxDestroyUtil::put(last);
    _point = NxDestroyUtil::put(_point);
    _rect = NxDestroyUtil::put(_rect);
}

void NxObject::update(double elapsed) {
    // Objects that replace `initVars` (sprite groups) have no `last`.
    if (last) last->set(x, y);
    // `last` is recorded before any movement, so it holds the position the step started from.
    if (path && path->active) path->update(elapsed);
    if (moves) updateMotion(elapsed);
    wasTouching = touching;
    // Collision checks between updates fill `touching`; each update moves it into `wasTouching`
    // and clears it.
    touching = kNone;
}

void NxObject::updateMotion(double elapsed) {
    double v = angularVelocity;
    double n = NxVelocity::computeVelocity(v, angularAcceleration, angularDrag, maxAngular, elapsed);
    // `d` is half the change, so the object moves at `v + d`, the mean of the old and new
    // velocity, and the velocity ends at `v + 2d`, which equals `n`. For example, `v` 0 and `n` 10
    // over 0.05 s move it 0.25 and leave velocity at 10.
    double d = (n - v) * 0.5;
    angularVelocity = v + d;
    // `set_angle` runs between the two writes, so an override sees the half-step velocity.
    set_angle(angle + (v + d) * elapsed);
    angularVelocity = angularVelocity + d;

    // Rotation has already run; only linear motion stops when any motion point is missing, as
    // after `destroy`.
    if (!velocity || !acceleration || !drag || !maxVelocity) return;
    v = velocity->x;
    n = NxVelocity::computeVelocity(v, acceleration->x, drag->x, maxVelocity->x, elapsed);
    d = (n - v) * 0.5;
    velocity->set_x(v + d);
    velocity->set_x((v + d) + d);
    set_x(x + (v + d) * elapsed);

    v = velocity->y;
    n = NxVelocity::computeVelocity(v, acceleration->y, drag->y, maxVelocity->y, elapsed);
    d = (n - v) * 0.5;
    velocity->set_y(v + d);
    velocity->set_y((v + d) + d);
    set_y(y + (v + d) * elapsed);
}

const std::shared_ptr<NxCamera>& NxObject::resolveCamera(const std::shared_ptr<NxCamera>& camera) {
    const std::shared_ptr<NxCamera>& resolved = camera ? camera : NxG::camera;  // both lvalues: no copy
    if (!resolved) throw NxError("NxObject: no camera given and no main camera");
    // A destroyed camera has given its scroll back to the pool.
    if (!resolved->scroll) throw NxError("NxObject: the camera has been destroyed");
    return resolved;
}

std::shared_ptr<NxPoint> NxObject::getScreenPosition(std::shared_ptr<NxPoint> point,
                                                     const std::shared_ptr<NxCamera>& camera) {
    const auto& cam = resolveCamera(camera);
    if (!point) point = NxPoint::get();
    point->set(x, y);
    // Only the position is floored; the scroll term that follows is not.
    if (pixelPerfectPosition) point->set(NxMath::floorWhole(point->x), NxMath::floorWhole(point->y));
    const double fx = scrollFactor ? scrollFactor->x : 1;
    const double fy = scrollFactor ? scrollFactor->y : 1;
    // For example, `x` 100 with scroll 40 and factor 0.5 gives 80; a factor of 0 pins the object
    // to the screen.
    point->set(point->x - cam->scroll->x * fx, point->y - cam->scroll->y * fy);
    return point;
}

bool NxObject::isOnScreen(const std::shared_ptr<NxCamera>& camera) {
    const auto& cam = resolveCamera(camera);
    getScreenPosition(_point, cam);
    const double w = get_width();
    const double h = get_height();
    // The comparisons are strict: an object 10 wide at screen x -10 ends exactly at the edge and
    // counts as off-screen.
    const bool on = _point->x + w > cam->viewMarginX && _point->x < cam->width - cam->viewMarginX &&
                    _point->y + h > cam->viewMarginY && _point->y < cam->height - cam->viewMarginY;
    _point->putWeak();
    return on;
}

bool NxObject::overlapsPoint(const std::shared_ptr<NxPoint>& point, bool inScreenSpace,
                             const std::shared_ptr<NxCamera>& camera) {
    if (!point) throw NxError("NxObject.overlapsPoint: point is null");
    if (!inScreenSpace) {
        // For example, at `x` 0 and width 10, a point at 10 is outside.
        return point->x >= x && point->x < x + get_width() && point->y >= y && point->y < y + get_height();
    }
    const auto& cam = resolveCamera(camera);
    const double a = point->x - cam->scroll->x;
    const double b = point->y - cam->scroll->y;
    getScreenPosition(_point, cam);
    // The point's coordinates have already been read into `a` and `b` before it is handed back.
    point->putWeak();
    return a >= _point->x && a < _point->x + get_width() && b >= _point->y && b < _point->y + get_height();
}

bool NxObject::isPixelPerfectRender(const std::shared_ptr<NxCamera>& camera) {
    // A value set on the object wins over any camera.
    if (pixelPerfectRender) return *pixelPerfectRender;
    return resolveCamera(camera)->pixelPerfectRender;
}

void NxObject::reset(double X, double Y) {
    touching = kNone;
    wasTouching = kNone;
    setPosition(X, Y);
    if (last) last->set(x, y);
    if (velocity) velocity->set(0, 0);
    // `revive` comes last, once position, history and velocity are already reset.
    revive();
}

void NxObject::setPosition(double X, double Y) {
    set_x(X);
    set_y(Y);
}

std::shared_ptr<NxPoint> NxObject::getPosition(std::shared_ptr<NxPoint> point) {
    if (!point) point = NxPoint::get();
    point->set(x, y);
    return point;
}

std::shared_ptr<NxPoint> NxObject::getMidpoint(std::shared_ptr<NxPoint> point) {
    if (!point) point = NxPoint::get();
    point->set(x + get_width() * 0.5, y + get_height() * 0.5);
    return point;
}

std::shared_ptr<NxRect> NxObject::getHitbox(std::shared_ptr<NxRect> rect) {
    if (!rect) rect = NxRect::get();
    rect->set(x, y, get_width(), get_height());
    return rect;
}

double NxObject::set_x(double value) {
    return x = value;
}
double NxObject::set_y(double value) {
    return y = value;
}
double NxObject::set_width(double value) {
    return width = value;
}
double NxObject::set_height(double value) {
    return height = value;
}
double NxObject::get_width() const {
    return width;
}
double NxObject::get_height() const {
    return height;
}
double NxObject::set_angle(double value) {
    return angle = value;
}
bool NxObject::set_moves(bool value) {
    return moves = value;
}
bool NxObject::set_immovable(bool value) {
    return immovable = value;
}
int32_t NxObject::set_allowCollisions(int32_t value) {
    return allowCollisions = value;
}

bool NxObject::set_solid(bool value) {
    // The value given is returned, not the collision flags.
    set_allowCollisions(value ? kAny : kNone);
    return value;
}

const PropertyTable& NxObject::properties() {
    // Built once on first use and extended from `NxBasic`'s table; fields with no setter serve as
    // both reader and writer, while width and height go through the virtual accessors.
    static const auto table = PropertyTable::derive<NxBasic>()
        .add("x", &NxObject::x, &NxObject::set_x)
        .add("y", &NxObject::y, &NxObject::set_y)
        .add("width", &NxObject::get_width, &NxObject::set_width)
        .add("height", &NxObject::get_height, &NxObject::set_height)
        .add("angle", &NxObject::angle, &NxObject::set_angle)
        .add("angularVelocity", &NxObject::angularVelocity, &NxObject::angularVelocity)
        .add("angularAcceleration", &NxObject::angularAcceleration, &NxObject::angularAcceleration)
        .add("angularDrag", &NxObject::angularDrag, &NxObject::angularDrag)
        .add("maxAngular", &NxObject::maxAngular, &NxObject::maxAngular)
        .add("elasticity", &NxObject::elasticity, &NxObject::elasticity)
        .add("moves", &NxObject::moves, &NxObject::set_moves)
        .add("immovable", &NxObject::immovable, &NxObject::set_immovable)
        .add("pixelPerfectPosition", &NxObject::pixelPerfectPosition, &NxObject::pixelPerfectPosition)
        .add("scrollFactor", &NxObject::scrollFactor, &NxObject::scrollFactor)
        .add("velocity", &NxObject::velocity, &NxObject::velocity)
        .add("acceleration", &NxObject::acceleration, &NxObject::acceleration)
        .add("drag", &NxObject::drag, &NxObject::drag)
        .add("maxVelocity", &NxObject::maxVelocity, &NxObject::maxVelocity);
    return table;
}

std::string NxObject::toString() const {
    return NxStringUtil::getDebugString({pair("x", x), pair("y", y), pair("w", get_width()),
                                         pair("h", get_height()), pair("visible", visible),
                                         pair("velocity", pointText(velocity))});
}

}  // namespace nova
