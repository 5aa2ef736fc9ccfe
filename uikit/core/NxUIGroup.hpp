#pragma once

#include <memory>

#include "engine/core/NxTypedSpriteGroup.hpp"
#include "engine/foundation/NxRect.hpp"
#include "uikit/core/INxUIWidget.hpp"

namespace nova {

/// The toolkit's sprite group: a named widget whose bounding box is measured again whenever a
/// member comes or goes. Base of the layout builder and of every composite widget.
///
/// Make one with `create`; a subclass constructs in two phases like every sprite group.
class NxUIGroup : public NxSpriteGroup, public INxUIWidget {
public:
    [[nodiscard]] static std::shared_ptr<NxUIGroup> create(double X = 0, double Y = 0);
    ~NxUIGroup() override = default;

    void destroy() override;
    /// The sprite group's `add`, then `calcBounds` while `autoBounds` is set.
    std::shared_ptr<NxSprite> add(const std::shared_ptr<NxSprite>& Sprite) override;
    /// The sprite group's `remove`, then `calcBounds` while `autoBounds` is set.
    std::shared_ptr<NxSprite> remove(const std::shared_ptr<NxSprite>& Sprite, bool Splice = false) override;

    /// Measures the members and hands the size to the width and height setters; writes the box
    /// into `rect` when one is given. Widgets count with their size, plain sprites with their
    /// position only.
    void calcBounds(const std::shared_ptr<NxRect>& rect = nullptr);
    /// Whether a slot holds this very object (an empty argument: whether a slot is empty).
    [[nodiscard]] bool hasThis(const std::shared_ptr<NxSprite>& Sprite) const;
    /// Sets every member's scroll factor; the group's own stays.
    void setScrollFactor(double X, double Y);

    /// The sprite's properties, then `name`, `broadcastToNxUI` and `autoBounds`.
    static const PropertyTable& properties();
    [[nodiscard]] const PropertyTable& propertyTable() const override { return properties(); }

    // --- the widget view, answered by the sprite group ---
    bool set_active(bool value) override { return NxSpriteGroup::set_active(value); }
    bool set_visible(bool value) override { return NxSpriteGroup::set_visible(value); }
    double set_x(double value) override { return NxSpriteGroup::set_x(value); }
    double set_y(double value) override { return NxSpriteGroup::set_y(value); }
    [[nodiscard]] double get_x() const override { return x; }
    [[nodiscard]] double get_y() const override { return y; }
    [[nodiscard]] std::shared_ptr<NxPoint> get_scrollFactor() const override { return scrollFactor; }
    [[nodiscard]] double get_width() const override { return NxSpriteGroup::get_width(); }
    double set_width(double value) override { return NxSpriteGroup::set_width(value); }
    [[nodiscard]] double get_height() const override { return NxSpriteGroup::get_height(); }
    double set_height(double value) override { return NxSpriteGroup::set_height(value); }

    /// Widgets built on the group report their actions through the layout's event relay.
    bool broadcastToNxUI = true;
    /// `add` and `remove` measure the bounds again.
    bool autoBounds = true;

protected:
    NxUIGroup() = default;
};

}  // namespace nova
