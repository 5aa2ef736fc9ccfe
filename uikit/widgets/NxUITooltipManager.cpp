/*
 * Keeps a list of tooltip registrations and shows one shared tooltip for at most one of them at a
 * time, with `current` holding its index or -1. A registered button is watched directly. A plain
 * object gets a blank button laid over it, which `update` keeps matched to the object's position,
 * size and visibility. Each frame `update` adds hover time and shows an entry once its delay
 * passes, or hides it when the pointer leaves. The tooltip and the cover buttons join or leave the
 * owning state or substate. Styles are completed against `defaultStyle`, at the latest on an
 * entry's first show.
 */
#include "uikit/widgets/NxUITooltipManager.hpp"

#include "engine/core/NxBasic.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxObject.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIState.hpp"
#include "uikit/core/NxUISubState.hpp"
#include "uikit/widgets/NxUIButton.hpp"

namespace nova {

namespace {

/// Every button is an engine object; a button that is not has nothing to hover over.
std::shared_ptr<NxObject> objectOf(const std::shared_ptr<INxUIButton>& button) {
    // Null when the button is not an engine object.
    return std::dynamic_pointer_cast<NxObject>(button);
}

// An identity check, comparing both as `NxBasic` pointers.
bool isSame(const std::shared_ptr<INxUIButton>& button, const std::shared_ptr<NxBasic>& object) {
    return button && object && std::dynamic_pointer_cast<NxBasic>(button) == object;
}

}  // namespace

// The substate is kept only when there is no state, so `addToOwner` adds to at most one owner. The
// defaults are cloned from a fresh tooltip so later edits to the tooltip's anchor or style do not
// change them.
NxUITooltipManager::NxUITooltipManager(NxUIState* state, NxUISubState* subState)
    : state(state), subState(state ? nullptr : subState) {
    tooltip = NxUITooltip::create(100, 50);
    lastPosition = std::make_shared<NxPoint>(0, 0);
    defaultAnchor = tooltip->anchor->clone();
    defaultStyle = NxUITooltip::cloneStyle(*tooltip->style);
}

// Replaces the default style only when the owner's UI defines "default:tooltip" and its loaded
// data carries a style.
void NxUITooltipManager::init() {
    const auto ui = state ? state->_ui : subState ? subState->_ui : nullptr;
    if (!ui || !ui->getDefinition("default:tooltip")) return;
    const auto data = ui->_loadTooltipData({});
    if (!data || !data->style) return;
    defaultStyle = NxUITooltip::cloneStyle(*data->style);
    if (tooltip) tooltip->set_style(defaultStyle);
}

// Styles are completed right away only once `_init` is set; otherwise this happens on the entry's
// first show. Registering the same button or object again replaces the data and restarts the hover
// time.
void NxUITooltipManager::add(const std::shared_ptr<NxBasic>& object, const std::shared_ptr<TooltipDef>& data) {
    if (!object) return;
    if (_init && data) data->style = NxUITooltip::styleFix(data->style, defaultStyle);
    if (const auto button = std::dynamic_pointer_cast<INxUIButton>(object)) {
        const int32_t found = findBtn(object);
        if (found != -1) {
            list[found]->data = data;
            list[found]->count = 0;
        } else {
            list.push_back(std::make_shared<NxUITooltipEntry>(button, data, nullptr));
        }
        return;
    }
    const auto obj = std::dynamic_pointer_cast<NxObject>(object);
    if (!obj) return;
    const int32_t found = findObj(object);
    if (found != -1) {
        const auto& entry = list[found];
        entry->data = data;
        entry->count = 0;
        // Realigns the cover button and copies the object's scroll factor, so the button tracks
        // the object on screen.
        if (const auto laid = objectOf(entry->btn)) {
            cover(*laid, *obj, false);
            if (laid->scrollFactor && obj->scrollFactor) laid->scrollFactor->set(obj->scrollFactor->x, obj->scrollFactor->y);
        }
        return;
    }
    // A blank text button with an empty label: it only watches the pointer.
    const auto button = NxUIButton::create(0, 0, std::string(), nullptr, false, true);
    const auto laid = objectOf(button);
    button->resize(obj->get_width(), obj->get_height());
    cover(*laid, *obj, false);
    if (laid->scrollFactor && obj->scrollFactor) laid->scrollFactor->set(obj->scrollFactor->x, obj->scrollFactor->y);
    addToOwner(laid);
    list.push_back(std::make_shared<NxUITooltipEntry>(button, data, obj));
}

void NxUITooltipManager::update(double elapsed) {
    const std::size_t count = list.size();
    // The bound is fixed at the start, so entries appended during the loop wait a frame. The size
    // check stops the loop if the list shrinks.
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        // Held: showing or hiding runs code that may change the list.
        const auto entry = list[i];
        const auto index = static_cast<int32_t>(i);
        if (!entry->enabled) {
            if (index == current) hide(index);
            entry->count = 0;
            continue;
        }
        const auto button = objectOf(entry->btn);
        if (!button) continue;
        if (entry->obj) cover(*button, *entry->obj, true);
        if (!entry->sticky &&
            (!button->visible || entry->btn->get_justMousedOut() || entry->btn->get_mouseIsOut())) {
            entry->count = 0;
            hide(index);
        } else if (entry->btn->get_mouseIsOver()) {
            entry->count += elapsed;
        }
        const double ownDelay = entry->data && entry->data->delay ? *entry->data->delay : -1;
        // Due when the time passes the manager's delay, or the entry's own delay when that is 0 or
        // more. With a manager delay of 0.5, an own delay of 0.2 and a time of 0.3, the entry is
        // due. An own delay of −1 leaves only the manager's delay.
        const bool due = entry->count > delay || (ownDelay >= 0 && ownDelay < entry->count);
        if (!due) continue;
        // An entry already showing is shown again only when it moves, so the tooltip follows its
        // button.
        if (index != current) {
            show(index);
        } else if (entry->data && entry->data->moving.value_or(false)) {
            show(index);
        }
    }
}

// For the entry already showing, this only shifts the tooltip by how far the button moved since
// the last show. Otherwise it completes the style once, sets the style and anchor, and lays the
// tooltip out against the button. It then applies any fixed position and, if the tooltip leaves
// the screen, flips and lays out again.
void NxUITooltipManager::show(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(list.size()) || !tooltip) return;
    const auto entry = list[index];
    const auto button = objectOf(entry->btn);
    if (!button || !button->visible) return;
    if (entry->obj && !entry->obj->visible) return;
    if (index == current) {
        const double dx = button->x - lastPosition->x;
        const double dy = button->y - lastPosition->y;
        lastPosition->set(button->x, button->y);
        tooltip->set_x(tooltip->x + dx);
        tooltip->set_y(tooltip->y + dy);
        return;
    }
    const auto data = entry->data;
    if (!data) return;
    current = index;
    if (!data->init) {
        data->style = NxUITooltip::styleFix(data->style, defaultStyle);
        data->init = true;
    }
    bool vertical = true;
    bool horizontal = true;
    if (data->style) {
        tooltip->set_style(data->style);
        // A style never completed by `styleFix` turns auto-sizing off.
        vertical = data->style->autoSizeVertical.value_or(false);
        horizontal = data->style->autoSizeHorizontal.value_or(false);
    }
    if (data->anchor) {
        tooltip->set_anchor(data->anchor);
    } else if (defaultAnchor) {
        tooltip->set_anchor(defaultAnchor);
    }
    addToOwner(tooltip);
    tooltip->show(*button, data->title, data->body, vertical, horizontal, true);
    const bool fixed = fixedPosition && fixedPosition->object && fixedPosition->anchor;
    if (fixed) fixedPosition->anchor->anchorThing(*tooltip, *fixedPosition->object);
    // The first layout always draws the arrow; only the flipped layout uses `showTooltipArrow`.
    if (autoFlipAnchor && checkAutoFlip(tooltip, fixed ? fixedPosition->anchor : nullptr)) {
        if (fixed) {
            fixedPosition->anchor->anchorThing(*tooltip, *fixedPosition->object);
        } else {
            tooltip->show(*button, data->title, data->body, vertical, horizontal, showTooltipArrow);
        }
    }
    lastPosition->set(button->x, button->y);
}

// Only the entry now showing can hide the tooltip.
void NxUITooltipManager::hide(int32_t index) {
    if (index != current || index == -1) return;
    if (tooltip) {
        tooltip->hide();
        removeFromOwner(tooltip);
    }
    current = -1;
}

// Flips the anchor on each axis where the tooltip leaves the screen, writing into the anchor
// itself. A tooltip at x 780 and 60 wide on an 800-wide screen flips in x. Returns false when it
// fits on both axes.
bool NxUITooltipManager::checkAutoFlip(const std::shared_ptr<NxUITooltip>& tooltip, std::shared_ptr<Anchor> anchor) {
    if (!tooltip) return false;
    const double width = tooltip->get_width();
    const double height = tooltip->get_height();
    const bool flipX = tooltip->x < 0 || tooltip->x + width > NxG::width;
    const bool flipY = tooltip->y < 0 || tooltip->y + height > NxG::height;
    if (!flipX && !flipY) return false;
    if (!anchor) anchor = tooltip->anchor;
    if (anchor) anchor->getFlipped(flipX, flipY, anchor);
    return true;
}

int32_t NxUITooltipManager::findBtn(const std::shared_ptr<NxBasic>& object) const {
    if (!object) return -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (isSame(list[i]->btn, object)) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t NxUITooltipManager::findObj(const std::shared_ptr<NxBasic>& object) const {
    if (!object) return -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->obj && list[i]->obj == object) return static_cast<int32_t>(i);
    }
    return -1;
}

// Goes backwards so erasing does not skip entries, and recurses into nested layouts.
void NxUITooltipManager::removeUI(const NxUI& layout) {
    if (!layout._asset_index) return;
    for (const auto& [key, widget] : *layout._asset_index) {
        const auto object = std::dynamic_pointer_cast<NxBasic>(widget);
        for (std::size_t i = list.size(); object && i-- > 0;) {
            if (isSame(list[i]->btn, object) || list[i]->obj == object) removeEntry(i);
        }
        if (const auto nested = std::dynamic_pointer_cast<NxUI>(widget)) removeUI(*nested);
    }
}

// Hides first, while `index` still names the entry.
void NxUITooltipManager::removeEntry(std::size_t index) {
    const auto entry = list[index];
    const auto position = static_cast<int32_t>(index);
    hide(position);
    // A button laid over an object is the manager's own: it goes with the registration.
    if (entry->obj && entry->btn) {
        removeFromOwner(objectOf(entry->btn));
        entry->btn->destroy();
    }
    entry->destroy();
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    // Later indices shift down by one: with `current` 3, removing entry 1 makes it 2. If the
    // removed entry was showing, `hide` has already set it to -1.
    if (current > position) --current;
}

void NxUITooltipManager::destroy() {
    NxDestroyUtil::destroyArray(list);
    list.clear();
    tooltip = nullptr;
    lastPosition = nullptr;
    state = nullptr;
    subState = nullptr;
    defaultAnchor = nullptr;
    defaultStyle = nullptr;
    current = -1;
}

void NxUITooltipManager::addToOwner(const std::shared_ptr<NxBasic>& member) {
    if (state) state->add(member);
    if (subState) subState->add(member);
}

void NxUITooltipManager::removeFromOwner(const std::shared_ptr<NxBasic>& member) {
    if (state) state->remove(member, true);
    if (subState) subState->remove(member, true);
}

// Visibility is copied only when asked; `update` asks each frame, `add` does not.
void NxUITooltipManager::cover(NxObject& button, NxObject& object, bool withVisibility) {
    button.set_x(object.x);
    button.set_y(object.y);
    button.set_width(object.get_width());
    button.set_height(object.get_height());
    if (withVisibility) button.set_visible(object.visible);
}

}  // namespace nova
