/*
 * Builds a sprite group that also acts as a UI widget. `add` and `remove` call `calcBounds` after
 * the sprite group's own work while `autoBounds` is set. `calcBounds` measures the members and
 * hands the result to the group's width and height setters. `properties` extends the sprite's
 * property table with the group's three fields.
 */
#include "uikit/core/NxUIGroup.hpp"

#include <limits>
#include <string>

#include "engine/foundation/PropertyTable.hpp"

namespace nova {

std::shared_ptr<NxUIGroup> NxUIGroup::create(double X, double Y) {
    std::shared_ptr<NxUIGroup> made(new NxUIGroup());
    made->initSpriteGroup(X, Y, 0);
    return made;
}

const PropertyTable& NxUIGroup::properties() {
    // `name` is declared by the widget interface; seen as the group's own member so the table
    // can reach it from the group.
    constexpr std::string NxUIGroup::*kName = &NxUIGroup::name;
    static const auto table = PropertyTable::derive<NxSprite>()
        .add("name", kName, kName)
        .add("broadcastToNxUI", &NxUIGroup::broadcastToNxUI, &NxUIGroup::broadcastToNxUI)
        .add("autoBounds", &NxUIGroup::autoBounds, &NxUIGroup::autoBounds);
    return table;
}

void NxUIGroup::destroy() { NxSpriteGroup::destroy(); }

std::shared_ptr<NxSprite> NxUIGroup::add(const std::shared_ptr<NxSprite>& Sprite) {
    // The base add runs first, so the new member is counted in the new bounds.
    auto added = NxSpriteGroup::add(Sprite);
    if (autoBounds) calcBounds();
    return added;
}

std::shared_ptr<NxSprite> NxUIGroup::remove(const std::shared_ptr<NxSprite>& Sprite, bool Splice) {
    auto removed = NxSpriteGroup::remove(Sprite, Splice);
    if (autoBounds) calcBounds();
    return removed;
}

void NxUIGroup::calcBounds(const std::shared_ptr<NxRect>& rect) {
    // The extremes start at plus and minus infinity so that the first member counted sets all four
    // of them.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double left = kInf;
    double top = kInf;
    double right = -kInf;
    double bottom = -kInf;
    bool any = false;
    if (group && group->members) {
        // Walked by index over a held list: a member's size getter may run arbitrary code.
        const auto members = group->members;
        for (std::size_t i = 0; i < members->size(); ++i) {
            const auto member = (*members)[i];
            if (!member) continue;
            any = true;
            // A widget covers `x` to `x + width` and `y` to `y + height`, while a plain sprite
            // adds only its position. For example, a widget at x 10 with width 50 and a sprite at
            // x 100 give a width of 100 - 10 = 90.
            if (const auto* widget = dynamic_cast<const INxUIWidget*>(member.get())) {
                const double w = widget->get_width();
                const double h = widget->get_height();
                if (member->x < left) left = member->x;
                if (member->x + w > right) right = member->x + w;
                if (member->y < top) top = member->y;
                if (member->y + h > bottom) bottom = member->y + h;
            } else {
                if (member->x < left) left = member->x;
                if (member->x > right) right = member->x;
                if (member->y < top) top = member->y;
                if (member->y > bottom) bottom = member->y;
            }
        }
    }
    // Only empty slots left (members removed without splice) count as no members: the
    // extremes were never touched and would give infinite sizes.
    if (!any) {
        // `set_height` returns the value it was given, so width and height both become 0, and
        // `rect` is left untouched.
        set_width(set_height(0));
        return;
    }
    set_width(right - left);
    set_height(bottom - top);
    if (rect) {
        rect->x = left;
        rect->y = top;
        // The size is read back through the getters, so `rect` holds whatever the setters kept.
        rect->width = get_width();
        rect->height = get_height();
    }
}

bool NxUIGroup::hasThis(const std::shared_ptr<NxSprite>& Sprite) const {
    if (!group || !group->members) return false;
    for (const auto& member : *group->members) {
        // This compares pointer identity, so an empty slot matches an empty argument.
        if (member == Sprite) return true;
    }
    return false;
}

void NxUIGroup::setScrollFactor(double X, double Y) {
    if (!group || !group->members) return;
    // The member list is held and walked by index, as in `calcBounds`. Empty slots and members
    // without a scroll factor are skipped.
    const auto members = group->members;
    for (std::size_t i = 0; i < members->size(); ++i) {
        const auto member = (*members)[i];
        if (!member || !member->scrollFactor) continue;
        member->scrollFactor->set_x(X);
        member->scrollFactor->set_y(Y);
    }
}

}  // namespace nova
