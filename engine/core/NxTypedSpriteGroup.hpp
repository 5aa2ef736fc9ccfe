#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "engine/core/NxTypedGroup.hpp"
#include "engine/foundation/NxCallbackPoint.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRect.hpp"

namespace nova {

/// What every sprite group answers whatever its member type, so that sprite groups of
/// different member types nest and measure one another, and group walks can enter them.
class INxSpriteGroup {
public:
    virtual ~INxSpriteGroup() = default;

    /// The group holding the children; none once destroyed.
    [[nodiscard]] virtual std::shared_ptr<INxGroup> innerGroup() const = 0;
    [[nodiscard]] virtual double findMinX() const = 0;
    [[nodiscard]] virtual double findMaxX() const = 0;
    [[nodiscard]] virtual double findMinY() const = 0;
    [[nodiscard]] virtual double findMaxY() const = 0;
};

/// A sprite that holds sprites and takes them along: children keep world coordinates, but
/// moving, turning or fading the group moves, turns or fades them by the same amount, and its
/// colour, blend, flips, flags, cameras, clip rectangle, offset, origin, scale and scroll factor
/// are given to each of them. It has no picture of its own; its size is the box around its
/// children.
///
/// Make one with `create`. A subclass builds in two phases like every sprite: a protected
/// constructor, then `initSpriteGroup` from its own factory once owned.
template <class T = NxSprite>
class NxTypedSpriteGroup : public NxSprite, public INxSpriteGroup {
    static_assert(std::is_base_of_v<NxSprite, T>, "sprite groups hold sprites");

public:
    using Group = NxTypedGroup<T>;
    using Members = typename Group::Members;
    using FloatFunction = std::function<void(const std::shared_ptr<T>&, double)>;

    /// MaxSize bounds the inner group; 0 is unbounded.
    [[nodiscard]] static std::shared_ptr<NxTypedSpriteGroup> create(double X = 0, double Y = 0,
                                                                    int32_t MaxSize = 0);
    ~NxTypedSpriteGroup() override;

    /// Places the sprite relative to the group, then adds it. A sprite already held is returned
    /// unchanged. Throws NxError for the group itself, a sprite group holding this one, or a
    /// destroyed group.
    virtual std::shared_ptr<T> add(const std::shared_ptr<T>& Sprite);
    /// Takes a held sprite out, back to absolute placement and no cameras; none when it is not
    /// held. Its alpha, scroll factor and clip rectangle stay.
    virtual std::shared_ptr<T> remove(const std::shared_ptr<T>& Sprite, bool Splice = false);
    /// The placement step of `add`: shifted by the group's position, alpha scaled by the group's,
    /// the group's scroll factor, camera list and clip rectangle.
    void preAdd(const std::shared_ptr<T>& Sprite);

    /// Calls Function(child, Value) for every child present, dead or not; nothing while
    /// `_skipTransformChildren` or once destroyed. Function is a callable or a member function
    /// of this class.
    template <class Function, class V>
    void transformChildren(Function&& function, const V& value);
    /// Functions[i](child, Values[i]) for every existing child; nothing when values are missing.
    void multiTransformChildren(const std::vector<FloatFunction>& Functions,
                                const std::vector<double>& Values);

    /// The box around the children (a nested sprite group by its own box). A group without a
    /// child reports its own position.
    [[nodiscard]] double findMinX() const override;
    [[nodiscard]] double findMaxX() const override;
    [[nodiscard]] double findMinY() const override;
    [[nodiscard]] double findMaxY() const override;
    /// The extreme edges over the children present: -infinity / +infinity when there is none.
    [[nodiscard]] double findMinXHelper() const;
    [[nodiscard]] double findMaxXHelper() const;
    [[nodiscard]] double findMinYHelper() const;
    [[nodiscard]] double findMaxYHelper() const;
    [[nodiscard]] std::shared_ptr<INxGroup> innerGroup() const override { return group; }

    // --- what each child is given ---
    void xTransform(const std::shared_ptr<T>& Sprite, double X);
    void yTransform(const std::shared_ptr<T>& Sprite, double Y);
    void angleTransform(const std::shared_ptr<T>& Sprite, double Angle);
    /// Scales the child's alpha by Factor; a child at alpha 0 gets 1 / Factor.
    void alphaTransform(const std::shared_ptr<T>& Sprite, double Factor);
    void directAlphaTransform(const std::shared_ptr<T>& Sprite, double Alpha);
    void gColorTransform(const std::shared_ptr<T>& Sprite, NxColor Color);
    void blendTransform(const std::shared_ptr<T>& Sprite, std::optional<aster::BlendMode> Blend);
    void flipXTransform(const std::shared_ptr<T>& Sprite, bool FlipX);
    void flipYTransform(const std::shared_ptr<T>& Sprite, bool FlipY);
    void visibleTransform(const std::shared_ptr<T>& Sprite, bool Visible);
    void activeTransform(const std::shared_ptr<T>& Sprite, bool Active);
    void aliveTransform(const std::shared_ptr<T>& Sprite, bool Alive);
    void existsTransform(const std::shared_ptr<T>& Sprite, bool Exists);
    void movesTransform(const std::shared_ptr<T>& Sprite, bool Moves);
    void immovableTransform(const std::shared_ptr<T>& Sprite, bool Immovable);
    void solidTransform(const std::shared_ptr<T>& Sprite, bool Solid);
    void camerasTransform(const std::shared_ptr<T>& Sprite, const std::shared_ptr<NxCameraList>& Cameras);
    /// The rectangle is in the group's frame; the child gets it moved into its own.
    void clipRectTransform(const std::shared_ptr<T>& Sprite, const std::shared_ptr<NxRect>& ClipRect);
    void offsetTransform(const std::shared_ptr<T>& Sprite, const NxPoint& Offset);
    void originTransform(const std::shared_ptr<T>& Sprite, const NxPoint& Origin);
    void scaleTransform(const std::shared_ptr<T>& Sprite, const NxPoint& Scale);
    void scrollFactorTransform(const std::shared_ptr<T>& Sprite, const NxPoint& ScrollFactor);
    void offsetCallback(const NxPoint& Offset);
    void originCallback(const NxPoint& Origin);
    void scaleCallback(const NxPoint& Scale);
    void scrollFactorCallback(const NxPoint& ScrollFactor);

    // --- basic object ---
    void destroy() override;
    void kill() override;
    void revive() override;
    void update(double elapsed) override;
    void draw() override;
    bool set_visible(bool value) override;
    bool set_active(bool value) override;
    bool set_exists(bool value) override;
    bool set_alive(bool value) override;
    std::shared_ptr<NxCameraList> set_cameras(std::shared_ptr<NxCameraList> list) override;

    // --- object ---
    void initVars() override;
    /// Whether an existing, visible child overlaps the point.
    bool overlapsPoint(const std::shared_ptr<NxPoint>& point, bool inScreenSpace = false,
                       const std::shared_ptr<NxCamera>& camera = nullptr) override;
    /// Every child keeps its offset from the group; the group is revived without passing it on.
    void reset(double X, double Y) override;
    bool isOnScreen(const std::shared_ptr<NxCamera>& camera = nullptr) override;
    /// Moves the existing children only.
    void setPosition(double X = 0, double Y = 0) override;
    double set_x(double value) override;
    double set_y(double value) override;
    /// The size follows the children: both store nothing.
    double set_width(double value) override;
    double set_height(double value) override;
    [[nodiscard]] double get_width() const override;
    [[nodiscard]] double get_height() const override;
    bool set_solid(bool value) override;
    double set_angle(double value) override;
    bool set_moves(bool value) override;
    bool set_immovable(bool value) override;

    // --- sprite: a group shows no picture of its own ---
    std::shared_ptr<NxSprite> loadGraphic(const NxGraphicSource& Graphic, bool Animated = false,
                                          int32_t Width = 0, int32_t Height = 0, bool Unique = false,
                                          std::optional<std::string> Key = std::nullopt) override;
    std::shared_ptr<NxSprite> makeGraphic(int32_t Width, int32_t Height, NxColor Color = 0xFFFFFFFF,
                                          bool Unique = false,
                                          std::optional<std::string> Key = std::nullopt) override;
    void resetHelpers() override;
    void stamp(const std::shared_ptr<NxSprite>& Brush, int32_t X = 0, int32_t Y = 0) override;
    void updateColorTransform() override;
    bool pixelsOverlapPoint(const std::shared_ptr<NxPoint>& worldPoint, int32_t Mask = 0xFF,
                            const std::shared_ptr<NxCamera>& camera = nullptr) override;
    void calcFrame(bool RunOnCpp = false) override;
    [[nodiscard]] std::shared_ptr<aster::BitmapData> get_pixels() override;
    std::shared_ptr<aster::BitmapData> set_pixels(const std::shared_ptr<aster::BitmapData>& Pixels) override;
    std::shared_ptr<NxFrame> set_frame(const std::shared_ptr<NxFrame>& Value) override;
    double set_alpha(double Value) override;
    NxColor set_color(NxColor Value) override;
    std::optional<aster::BlendMode> set_blend(std::optional<aster::BlendMode> Value) override;
    std::shared_ptr<NxRect> set_clipRect(const std::shared_ptr<NxRect>& Rect) override;
    std::shared_ptr<NxFramesCollection> set_frames(
        const std::shared_ptr<NxFramesCollection>& Frames) override;
    bool set_flipX(bool Value) override;
    bool set_flipY(bool Value) override;

    /// The children; absent once destroyed.
    std::shared_ptr<Group> group;
    /// true: a new group alpha is given to every child as it is; false: children's alphas are
    /// scaled by the ratio of the new to the old group alpha.
    bool directAlpha = false;
    /// While true no property change reaches the children.
    bool _skipTransformChildren = false;
    /// `group->members` itself, the array the propagation walks.
    std::shared_ptr<Members> _sprites;

protected:
    /// Plain fields only; see the class comment.
    NxTypedSpriteGroup() = default;
    /// The second phase: the sprite's (no picture), then the inner group.
    void initSpriteGroup(double X, double Y, int32_t MaxSize);

private:
    /// Re-reads the array before each slot and holds the child while it runs, so a child that
    /// changes the group, or destroys it, cannot pull the slot from under the walk.
    template <class F>
    void eachChild(F&& visit) const {
        for (std::size_t i = 0; _sprites && i < _sprites->size(); ++i) {
            std::shared_ptr<T> child = (*_sprites)[i];
            if (child) visit(child);
        }
    }
    /// Whether `sprite` is this group or holds it at some depth: adding it would make the group
    /// own itself.
    [[nodiscard]] bool wouldHoldItself(const std::shared_ptr<T>& sprite) const;
    [[nodiscard]] static bool holdsObject(const std::shared_ptr<INxGroup>& inner, const NxBasic* object);
    [[nodiscard]] bool hasChild() const;
    /// Runs `body` with `_skipTransformChildren` set, clearing it however `body` ends.
    template <class F>
    void withoutPassingOn(F&& body);
    /// The point the children read: a weak point would go back to the pool at the first child
    /// that uses it, and the pool may hand it out again before the next child reads it.
    [[nodiscard]] static std::shared_ptr<NxPoint> stableCopy(const std::shared_ptr<NxPoint>& point);
    [[nodiscard]] static std::shared_ptr<NxCallbackPoint> callbackPoint(
        std::function<void(const NxPoint&)> callback);
    static void copyPoint(const std::shared_ptr<T>& Sprite, std::shared_ptr<NxPoint> T::*field,
                          const NxPoint& value);
};

using NxSpriteGroup = NxTypedSpriteGroup<NxSprite>;

// ---------------------------------------------------------------------------------------------

template <class T>
std::shared_ptr<NxTypedSpriteGroup<T>> NxTypedSpriteGroup<T>::create(double X, double Y, int32_t MaxSize) {
    std::shared_ptr<NxTypedSpriteGroup> made(new NxTypedSpriteGroup());
    made->initSpriteGroup(X, Y, MaxSize);
    return made;
}

template <class T>
void NxTypedSpriteGroup<T>::initSpriteGroup(double X, double Y, int32_t MaxSize) {
    directAlpha = false;
    _skipTransformChildren = false;
    // The position setters and initVars run in here and find no group yet: nothing is passed on.
    initSprite(X, Y, std::nullopt);
    group = std::make_shared<Group>(MaxSize);
    _sprites = group->members;
}

template <class T>
NxTypedSpriteGroup<T>::~NxTypedSpriteGroup() {
    // The points' callbacks reach this group through a plain pointer: a point that outlives the
    // group (someone kept it) must not call into it.
    for (const auto& point : {offset, origin, scale, scrollFactor}) {
        if (auto reporting = std::dynamic_pointer_cast<NxCallbackPoint>(point)) reporting->destroy();
    }
}

template <class T>
std::shared_ptr<NxCallbackPoint> NxTypedSpriteGroup<T>::callbackPoint(
    std::function<void(const NxPoint&)> callback) {
    return std::make_shared<NxCallbackPoint>(
        [callback = std::move(callback)](NxCallbackPoint& point) { callback(point); });
}

template <class T>
void NxTypedSpriteGroup<T>::initVars() {
    novaType = 4;
    offset = callbackPoint([this](const NxPoint& p) { offsetCallback(p); });
    origin = callbackPoint([this](const NxPoint& p) { originCallback(p); });
    scale = callbackPoint([this](const NxPoint& p) { scaleCallback(p); });
    scrollFactor = callbackPoint([this](const NxPoint& p) { scrollFactorCallback(p); });
    scale->set_x(1);
    scale->set_y(1);
    scrollFactor->set_x(1);
    scrollFactor->set_y(1);
    velocity = NxPoint::get(0, 0);
    acceleration = NxPoint::get(0, 0);
    drag = NxPoint::get(0, 0);
    maxVelocity = NxPoint::get(10000, 10000);
    // The sprite's screen bounds use it; without it asking a group for them would crash.
    _scaledOrigin = std::make_shared<NxPoint>(0, 0);
}

// --- membership ---

template <class T>
bool NxTypedSpriteGroup<T>::holdsObject(const std::shared_ptr<INxGroup>& inner, const NxBasic* object) {
    // Walked level by level: a recursive group walk would skip members of another type.
    bool found = false;
    inner->forEachBasic(
        [&found, object](const std::shared_ptr<NxBasic>& member) {
            if (found) return;
            if (member.get() == object) {
                found = true;
            } else if (auto nested = INxGroup::resolve(member)) {
                found = holdsObject(nested, object);
            }
        },
        false, false);
    return found;
}

template <class T>
bool NxTypedSpriteGroup<T>::wouldHoldItself(const std::shared_ptr<T>& sprite) const {
    const NxBasic* self = this;
    if (static_cast<const NxBasic*>(sprite.get()) == self) return true;
    const auto inner = INxGroup::resolve(sprite);
    return inner && holdsObject(inner, self);
}

template <class T>
std::shared_ptr<T> NxTypedSpriteGroup<T>::add(const std::shared_ptr<T>& Sprite) {
    if (!Sprite) return nullptr;
    if (!group || !group->members) throw NxError("Cannot add a sprite to a destroyed sprite group.");
    if (wouldHoldItself(Sprite)) throw NxError("A sprite group cannot hold itself.");
    // Placing a held sprite again would shift it a second time.
    if (group->_holds(Sprite)) return Sprite;
    preAdd(Sprite);
    return group->add(Sprite);
}

template <class T>
void NxTypedSpriteGroup<T>::preAdd(const std::shared_ptr<T>& Sprite) {
    if (!Sprite) return;
    Sprite->set_x(Sprite->x + x);
    Sprite->set_y(Sprite->y + y);
    Sprite->set_alpha(Sprite->alpha * alpha);
    if (scrollFactor) copyPoint(Sprite, &T::scrollFactor, *scrollFactor);
    Sprite->set_cameras(_cameras);
    if (clipRect) {
        Sprite->set_clipRect(NxRect::get(clipRect->x - Sprite->x + x, clipRect->y - Sprite->y + y,
                                         clipRect->width, clipRect->height));
    }
}

template <class T>
std::shared_ptr<T> NxTypedSpriteGroup<T>::remove(const std::shared_ptr<T>& Sprite, bool Splice) {
    if (!Sprite || !group || !group->members) return nullptr;
    // A sprite that was never placed must not be moved back.
    if (!group->_holds(Sprite)) return nullptr;
    Sprite->set_x(Sprite->x - x);
    Sprite->set_y(Sprite->y - y);
    Sprite->set_cameras(nullptr);
    return group->remove(Sprite, Splice);
}

// --- walking the children ---

template <class T>
template <class Function, class V>
void NxTypedSpriteGroup<T>::transformChildren(Function&& function, const V& value) {
    if (_skipTransformChildren || !group) return;
    eachChild([&](const std::shared_ptr<T>& child) {
        if constexpr (std::is_member_function_pointer_v<std::remove_cvref_t<Function>>) {
            (this->*function)(child, value);
        } else {
            function(child, value);
        }
    });
}

template <class T>
void NxTypedSpriteGroup<T>::multiTransformChildren(const std::vector<FloatFunction>& Functions,
                                                   const std::vector<double>& Values) {
    if (_skipTransformChildren || !group) return;
    if (Values.size() < Functions.size()) return;
    eachChild([&](const std::shared_ptr<T>& child) {
        if (!child->exists) return;
        for (std::size_t i = 0; i < Functions.size(); ++i) {
            if (Functions[i]) Functions[i](child, Values[i]);
        }
    });
}

template <class T>
template <class F>
void NxTypedSpriteGroup<T>::withoutPassingOn(F&& body) {
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{_skipTransformChildren};
    _skipTransformChildren = true;
    body();
}

// --- size from the children ---

template <class T>
bool NxTypedSpriteGroup<T>::hasChild() const {
    bool any = false;
    eachChild([&any](const std::shared_ptr<T>&) { any = true; });
    return any;
}

template <class T>
double NxTypedSpriteGroup<T>::findMaxXHelper() const {
    double value = -std::numeric_limits<double>::infinity();
    eachChild([&value](const std::shared_ptr<T>& child) {
        const auto* nested =
            child->novaType == 4 ? dynamic_cast<const INxSpriteGroup*>(child.get()) : nullptr;
        value = std::max(value, nested ? nested->findMaxX() : child->x + child->get_width());
    });
    return value;
}

template <class T>
double NxTypedSpriteGroup<T>::findMaxYHelper() const {
    double value = -std::numeric_limits<double>::infinity();
    eachChild([&value](const std::shared_ptr<T>& child) {
        const auto* nested =
            child->novaType == 4 ? dynamic_cast<const INxSpriteGroup*>(child.get()) : nullptr;
        value = std::max(value, nested ? nested->findMaxY() : child->y + child->get_height());
    });
    return value;
}

template <class T>
double NxTypedSpriteGroup<T>::findMinXHelper() const {
    double value = std::numeric_limits<double>::infinity();
    eachChild([&value](const std::shared_ptr<T>& child) {
        const auto* nested =
            child->novaType == 4 ? dynamic_cast<const INxSpriteGroup*>(child.get()) : nullptr;
        value = std::min(value, nested ? nested->findMinX() : child->x);
    });
    return value;
}

template <class T>
double NxTypedSpriteGroup<T>::findMinYHelper() const {
    double value = std::numeric_limits<double>::infinity();
    eachChild([&value](const std::shared_ptr<T>& child) {
        const auto* nested =
            child->novaType == 4 ? dynamic_cast<const INxSpriteGroup*>(child.get()) : nullptr;
        value = std::min(value, nested ? nested->findMinY() : child->y);
    });
    return value;
}

// Slots that are all empty (children removed without splicing) count as no children: the
// helpers would otherwise report an infinite box.
template <class T>
double NxTypedSpriteGroup<T>::findMaxX() const {
    return hasChild() ? findMaxXHelper() : x;
}

template <class T>
double NxTypedSpriteGroup<T>::findMinX() const {
    return hasChild() ? findMinXHelper() : x;
}

template <class T>
double NxTypedSpriteGroup<T>::findMaxY() const {
    return hasChild() ? findMaxYHelper() : y;
}

template <class T>
double NxTypedSpriteGroup<T>::findMinY() const {
    return hasChild() ? findMinYHelper() : y;
}

template <class T>
double NxTypedSpriteGroup<T>::get_width() const {
    return hasChild() ? findMaxXHelper() - findMinXHelper() : 0;
}

template <class T>
double NxTypedSpriteGroup<T>::get_height() const {
    return hasChild() ? findMaxYHelper() - findMinYHelper() : 0;
}

template <class T>
double NxTypedSpriteGroup<T>::set_width(double value) {
    return value;
}

template <class T>
double NxTypedSpriteGroup<T>::set_height(double value) {
    return value;
}

// --- what each child is given ---

template <class T>
void NxTypedSpriteGroup<T>::xTransform(const std::shared_ptr<T>& Sprite, double X) {
    Sprite->set_x(Sprite->x + X);
}

template <class T>
void NxTypedSpriteGroup<T>::yTransform(const std::shared_ptr<T>& Sprite, double Y) {
    Sprite->set_y(Sprite->y + Y);
}

template <class T>
void NxTypedSpriteGroup<T>::angleTransform(const std::shared_ptr<T>& Sprite, double Angle) {
    Sprite->set_angle(Sprite->angle + Angle);
}

template <class T>
void NxTypedSpriteGroup<T>::alphaTransform(const std::shared_ptr<T>& Sprite, double Factor) {
    if (Sprite->alpha != 0 || Factor == 0) {
        Sprite->set_alpha(Sprite->alpha * Factor);
    } else {
        Sprite->set_alpha(1 / Factor);
    }
}

template <class T>
void NxTypedSpriteGroup<T>::directAlphaTransform(const std::shared_ptr<T>& Sprite, double Alpha) {
    Sprite->set_alpha(Alpha);
}

template <class T>
void NxTypedSpriteGroup<T>::gColorTransform(const std::shared_ptr<T>& Sprite, NxColor Color) {
    Sprite->set_color(Color);
}

template <class T>
void NxTypedSpriteGroup<T>::blendTransform(const std::shared_ptr<T>& Sprite,
                                           std::optional<aster::BlendMode> Blend) {
    Sprite->set_blend(Blend);
}

template <class T>
void NxTypedSpriteGroup<T>::flipXTransform(const std::shared_ptr<T>& Sprite, bool FlipX) {
    Sprite->set_flipX(FlipX);
}

template <class T>
void NxTypedSpriteGroup<T>::flipYTransform(const std::shared_ptr<T>& Sprite, bool FlipY) {
    Sprite->set_flipY(FlipY);
}

template <class T>
void NxTypedSpriteGroup<T>::visibleTransform(const std::shared_ptr<T>& Sprite, bool Visible) {
    Sprite->set_visible(Visible);
}

template <class T>
void NxTypedSpriteGroup<T>::activeTransform(const std::shared_ptr<T>& Sprite, bool Active) {
    Sprite->set_active(Active);
}

template <class T>
void NxTypedSpriteGroup<T>::aliveTransform(const std::shared_ptr<T>& Sprite, bool Alive) {
    Sprite->set_alive(Alive);
}

template <class T>
void NxTypedSpriteGroup<T>::existsTransform(const std::shared_ptr<T>& Sprite, bool Exists) {
    Sprite->set_exists(Exists);
}

template <class T>
void NxTypedSpriteGroup<T>::movesTransform(const std::shared_ptr<T>& Sprite, bool Moves) {
    Sprite->set_moves(Moves);
}

template <class T>
void NxTypedSpriteGroup<T>::immovableTransform(const std::shared_ptr<T>& Sprite, bool Immovable) {
    Sprite->set_immovable(Immovable);
}

template <class T>
void NxTypedSpriteGroup<T>::solidTransform(const std::shared_ptr<T>& Sprite, bool Solid) {
    Sprite->set_solid(Solid);
}

template <class T>
void NxTypedSpriteGroup<T>::camerasTransform(const std::shared_ptr<T>& Sprite,
                                             const std::shared_ptr<NxCameraList>& Cameras) {
    Sprite->set_cameras(Cameras);
}

template <class T>
void NxTypedSpriteGroup<T>::clipRectTransform(const std::shared_ptr<T>& Sprite,
                                              const std::shared_ptr<NxRect>& ClipRect) {
    if (!ClipRect) {
        Sprite->set_clipRect(nullptr);
        return;
    }
    Sprite->set_clipRect(NxRect::get(ClipRect->x - Sprite->x + x, ClipRect->y - Sprite->y + y,
                                     ClipRect->width, ClipRect->height));
}

template <class T>
void NxTypedSpriteGroup<T>::copyPoint(const std::shared_ptr<T>& Sprite, std::shared_ptr<NxPoint> T::*field,
                                      const NxPoint& value) {
    // Copied into the child's own point, through its setter, so that a nested group's callback
    // passes it further down; a child without one (destroyed) gets a point of its own.
    auto& target = (*Sprite).*field;
    if (target) {
        target->set(value.x, value.y);
    } else {
        target = NxPoint::get(value.x, value.y);
    }
}

template <class T>
void NxTypedSpriteGroup<T>::offsetTransform(const std::shared_ptr<T>& Sprite, const NxPoint& Offset) {
    copyPoint(Sprite, &T::offset, Offset);
}

template <class T>
void NxTypedSpriteGroup<T>::originTransform(const std::shared_ptr<T>& Sprite, const NxPoint& Origin) {
    copyPoint(Sprite, &T::origin, Origin);
}

template <class T>
void NxTypedSpriteGroup<T>::scaleTransform(const std::shared_ptr<T>& Sprite, const NxPoint& Scale) {
    copyPoint(Sprite, &T::scale, Scale);
}

template <class T>
void NxTypedSpriteGroup<T>::scrollFactorTransform(const std::shared_ptr<T>& Sprite,
                                                  const NxPoint& ScrollFactor) {
    copyPoint(Sprite, &T::scrollFactor, ScrollFactor);
}

template <class T>
void NxTypedSpriteGroup<T>::offsetCallback(const NxPoint& Offset) {
    transformChildren(&NxTypedSpriteGroup::offsetTransform, Offset);
}

template <class T>
void NxTypedSpriteGroup<T>::originCallback(const NxPoint& Origin) {
    transformChildren(&NxTypedSpriteGroup::originTransform, Origin);
}

template <class T>
void NxTypedSpriteGroup<T>::scaleCallback(const NxPoint& Scale) {
    transformChildren(&NxTypedSpriteGroup::scaleTransform, Scale);
}

template <class T>
void NxTypedSpriteGroup<T>::scrollFactorCallback(const NxPoint& ScrollFactor) {
    transformChildren(&NxTypedSpriteGroup::scrollFactorTransform, ScrollFactor);
}

// --- basic object ---

template <class T>
void NxTypedSpriteGroup<T>::destroy() {
    offset = NxDestroyUtil::destroy(offset);
    origin = NxDestroyUtil::destroy(origin);
    scale = NxDestroyUtil::destroy(scale);
    scrollFactor = NxDestroyUtil::destroy(scrollFactor);
    group = NxDestroyUtil::destroy(group);
    _sprites = nullptr;
    NxSprite::destroy();
}

// The inner group is held for each walk: a child may destroy this group from its own update,
// draw, kill or revive, which would otherwise free the inner group in the middle of its loop.

template <class T>
void NxTypedSpriteGroup<T>::kill() {
    withoutPassingOn([this] { NxBasic::kill(); });
    if (const auto children = group) children->kill();
}

template <class T>
void NxTypedSpriteGroup<T>::revive() {
    withoutPassingOn([this] { NxBasic::revive(); });
    if (const auto children = group) children->revive();
}

template <class T>
void NxTypedSpriteGroup<T>::update(double elapsed) {
    if (const auto children = group) children->update(elapsed);
    // A group destroyed by a child has nothing left to move.
    if (moves && group) updateMotion(elapsed);
}

template <class T>
void NxTypedSpriteGroup<T>::draw() {
    if (const auto children = group) children->draw();
}

template <class T>
bool NxTypedSpriteGroup<T>::set_visible(bool value) {
    if (exists && visible != value) transformChildren(&NxTypedSpriteGroup::visibleTransform, value);
    return NxBasic::set_visible(value);
}

template <class T>
bool NxTypedSpriteGroup<T>::set_active(bool value) {
    if (exists && active != value) transformChildren(&NxTypedSpriteGroup::activeTransform, value);
    return NxBasic::set_active(value);
}

template <class T>
bool NxTypedSpriteGroup<T>::set_exists(bool value) {
    if (exists != value) transformChildren(&NxTypedSpriteGroup::existsTransform, value);
    return NxBasic::set_exists(value);
}

template <class T>
bool NxTypedSpriteGroup<T>::set_alive(bool value) {
    if (alive != value) transformChildren(&NxTypedSpriteGroup::aliveTransform, value);
    return NxBasic::set_alive(value);
}

template <class T>
std::shared_ptr<NxCameraList> NxTypedSpriteGroup<T>::set_cameras(std::shared_ptr<NxCameraList> list) {
    if (get_cameras() != list) transformChildren(&NxTypedSpriteGroup::camerasTransform, list);
    return NxBasic::set_cameras(std::move(list));
}

// --- object ---

template <class T>
std::shared_ptr<NxPoint> NxTypedSpriteGroup<T>::stableCopy(const std::shared_ptr<NxPoint>& point) {
    if (!point) throw NxError("NxTypedSpriteGroup: point is null");
    return point->_weak ? NxPoint::get(point->x, point->y) : point;
}

template <class T>
bool NxTypedSpriteGroup<T>::overlapsPoint(const std::shared_ptr<NxPoint>& point, bool inScreenSpace,
                                          const std::shared_ptr<NxCamera>& camera) {
    const auto stable = stableCopy(point);
    bool overlaps = false;
    eachChild([&](const std::shared_ptr<T>& child) {
        if (overlaps || !child->exists || !child->visible) return;
        overlaps = child->overlapsPoint(stable, inScreenSpace, camera);
    });
    if (stable != point) {
        stable->put();
        // As an object would: only a screen-space test uses the weak point up.
        if (inScreenSpace) point->putWeak();
    }
    return overlaps;
}

template <class T>
bool NxTypedSpriteGroup<T>::pixelsOverlapPoint(const std::shared_ptr<NxPoint>& worldPoint, int32_t Mask,
                                               const std::shared_ptr<NxCamera>& camera) {
    const auto stable = stableCopy(worldPoint);
    bool overlaps = false;
    eachChild([&](const std::shared_ptr<T>& child) {
        if (overlaps || !child->exists || !child->visible) return;
        overlaps = child->pixelsOverlapPoint(stable, Mask, camera);
    });
    if (stable != worldPoint) {
        stable->put();
        worldPoint->putWeak();
    }
    return overlaps;
}

template <class T>
bool NxTypedSpriteGroup<T>::isOnScreen(const std::shared_ptr<NxCamera>& camera) {
    bool on = false;
    eachChild([&](const std::shared_ptr<T>& child) {
        if (on || !child->exists || !child->visible) return;
        on = child->isOnScreen(camera);
    });
    return on;
}

template <class T>
void NxTypedSpriteGroup<T>::reset(double X, double Y) {
    eachChild([&](const std::shared_ptr<T>& child) { child->reset(X + child->x - x, Y + child->y - y); });
    withoutPassingOn([&] {
        touching = kNone;
        wasTouching = kNone;
        set_x(X);
        set_y(Y);
        if (velocity) velocity->set(0, 0);
        NxBasic::revive();
    });
}

template <class T>
void NxTypedSpriteGroup<T>::setPosition(double X, double Y) {
    const double dx = X - x;
    const double dy = Y - y;
    multiTransformChildren({[this](const std::shared_ptr<T>& child, double v) { xTransform(child, v); },
                            [this](const std::shared_ptr<T>& child, double v) { yTransform(child, v); }},
                           {dx, dy});
    withoutPassingOn([&] {
        set_x(X);
        set_y(Y);
    });
}

template <class T>
double NxTypedSpriteGroup<T>::set_x(double value) {
    if (exists && x != value) transformChildren(&NxTypedSpriteGroup::xTransform, value - x);
    return x = value;
}

template <class T>
double NxTypedSpriteGroup<T>::set_y(double value) {
    if (exists && y != value) transformChildren(&NxTypedSpriteGroup::yTransform, value - y);
    return y = value;
}

template <class T>
bool NxTypedSpriteGroup<T>::set_solid(bool value) {
    if (exists && (allowCollisions != kNone) != value)
        transformChildren(&NxTypedSpriteGroup::solidTransform, value);
    return NxObject::set_solid(value);
}

template <class T>
double NxTypedSpriteGroup<T>::set_angle(double value) {
    if (exists && angle != value) transformChildren(&NxTypedSpriteGroup::angleTransform, value - angle);
    return angle = value;
}

template <class T>
bool NxTypedSpriteGroup<T>::set_moves(bool value) {
    if (exists && moves != value) transformChildren(&NxTypedSpriteGroup::movesTransform, value);
    return moves = value;
}

template <class T>
bool NxTypedSpriteGroup<T>::set_immovable(bool value) {
    if (exists && immovable != value) transformChildren(&NxTypedSpriteGroup::immovableTransform, value);
    return immovable = value;
}

// --- sprite ---

template <class T>
std::shared_ptr<NxSprite> NxTypedSpriteGroup<T>::loadGraphic(const NxGraphicSource&, bool, int32_t, int32_t,
                                                             bool, std::optional<std::string>) {
    return std::static_pointer_cast<NxSprite>(weak_from_this().lock());
}

template <class T>
std::shared_ptr<NxSprite> NxTypedSpriteGroup<T>::makeGraphic(int32_t, int32_t, NxColor, bool,
                                                             std::optional<std::string>) {
    return std::static_pointer_cast<NxSprite>(weak_from_this().lock());
}

template <class T>
void NxTypedSpriteGroup<T>::resetHelpers() {}

template <class T>
void NxTypedSpriteGroup<T>::stamp(const std::shared_ptr<NxSprite>&, int32_t, int32_t) {}

template <class T>
void NxTypedSpriteGroup<T>::updateColorTransform() {}

template <class T>
void NxTypedSpriteGroup<T>::calcFrame(bool) {}

template <class T>
std::shared_ptr<aster::BitmapData> NxTypedSpriteGroup<T>::get_pixels() {
    return nullptr;
}

template <class T>
std::shared_ptr<aster::BitmapData> NxTypedSpriteGroup<T>::set_pixels(
    const std::shared_ptr<aster::BitmapData>& Pixels) {
    return Pixels;
}

template <class T>
std::shared_ptr<NxFrame> NxTypedSpriteGroup<T>::set_frame(const std::shared_ptr<NxFrame>& Value) {
    return Value;
}

template <class T>
std::shared_ptr<NxFramesCollection> NxTypedSpriteGroup<T>::set_frames(
    const std::shared_ptr<NxFramesCollection>& Frames) {
    return Frames;
}

template <class T>
double NxTypedSpriteGroup<T>::set_alpha(double Value) {
    Value = std::clamp(Value, 0.0, 1.0);
    if (exists && alpha != Value) {
        const double factor = alpha > 0 ? Value / alpha : 0;
        if (!directAlpha && alpha != 0) {
            transformChildren(&NxTypedSpriteGroup::alphaTransform, factor);
        } else {
            transformChildren(&NxTypedSpriteGroup::directAlphaTransform, Value);
        }
    }
    return alpha = Value;
}

template <class T>
NxColor NxTypedSpriteGroup<T>::set_color(NxColor Value) {
    if (exists && color != Value) transformChildren(&NxTypedSpriteGroup::gColorTransform, Value);
    return color = Value;
}

template <class T>
std::optional<aster::BlendMode> NxTypedSpriteGroup<T>::set_blend(std::optional<aster::BlendMode> Value) {
    if (exists && blend != Value) transformChildren(&NxTypedSpriteGroup::blendTransform, Value);
    return blend = Value;
}

template <class T>
std::shared_ptr<NxRect> NxTypedSpriteGroup<T>::set_clipRect(const std::shared_ptr<NxRect>& Rect) {
    if (exists) transformChildren(&NxTypedSpriteGroup::clipRectTransform, Rect);
    return NxSprite::set_clipRect(Rect);
}

template <class T>
bool NxTypedSpriteGroup<T>::set_flipX(bool Value) {
    if (exists && flipX != Value) transformChildren(&NxTypedSpriteGroup::flipXTransform, Value);
    return flipX = Value;
}

template <class T>
bool NxTypedSpriteGroup<T>::set_flipY(bool Value) {
    if (exists && flipY != Value) transformChildren(&NxTypedSpriteGroup::flipYTransform, Value);
    return flipY = Value;
}

extern template class NxTypedSpriteGroup<NxSprite>;

}  // namespace nova
