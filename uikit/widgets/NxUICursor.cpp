/*
 * Moves a pointer sprite among UI widgets held in one or more lists, driven by keys and by the
 * mouse, and imitates mouse clicks on the widget it points at. Each list entry keeps its bounding
 * box and a widget list sorted top to bottom, then left to right. `listIndex` picks the list and
 * `location` the widget; `_updateCursor` re-reads both, shows or hides the sprite and anchors it
 * beside the widget. `_checkKeys` turns key presses into `_doInput` moves, and click-key presses
 * into `_doPress`, `_doMouseMove` and `_doRelease`, which park the mouse at the widget's centre
 * and send mouse events through the backend. `update` follows the real mouse with `jumpToXY`
 * unless the mouse is parked.
 */
#include "uikit/widgets/NxUICursor.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <unordered_set>

#include "engine/core/INxGroup.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxState.hpp"
#include "engine/core/NxSubState.hpp"
#include "engine/core/scaleModes/BaseScaleMode.hpp"
#include "engine/input/NxKey.hpp"
#include "engine/input/NxKeyboard.hpp"
#include "platform/app/Backend.hpp"
#include "platform/app/InputRouter.hpp"
#include "platform/app/Lib.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/events/MouseEvent.hpp"
#include "platform/geom/Point.hpp"
#include "uikit/core/Anchor.hpp"
#include "uikit/core/ICursorPointable.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIGroup.hpp"
#include "uikit/core/U.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "uikit/widgets/NxMultiKey.hpp"
#include "uikit/widgets/NxUIMouse.hpp"

namespace nova {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

NxObject* objectOf(const std::shared_ptr<INxUIWidget>& widget) { return dynamic_cast<NxObject*>(widget.get()); }

/// Widgets that are not engine objects count as visible.
bool isVisible(const std::shared_ptr<INxUIWidget>& widget) {
    const auto* object = objectOf(widget);
    return !object || object->visible;
}

/// The objects of the open states that lie inside a hidden group: they are not drawn, whatever
/// their own `visible` says (a widget on a tab page that is not shown, say). The states are
/// walked once, at the first widget that is visible itself.
class HiddenByAGroup {
public:
    /// Whether the widget shows: visible itself and in no hidden group. A widget that no open
    /// state holds counts by its own `visible`.
    [[nodiscard]] bool shows(const std::shared_ptr<INxUIWidget>& widget) {
        if (!isVisible(widget)) return false;
        if (!hidden) {
            hidden.emplace();
            if (NxG::game) {
                for (std::shared_ptr<NxState> state = NxG::game->_state; state; state = state->subState)
                    walk(state, false);
            }
        }
        // The set is built lazily, on the first widget that passes the check above, and then
        // reused for every later widget asked of this same object.
        return !hidden->contains(dynamic_cast<const NxBasic*>(widget.get()));
    }

private:
    void walk(const std::shared_ptr<NxBasic>& object, bool inHidden) {
        if (!object) return;
        // The group itself is not added unless an outer group already hides it. A hidden group is
        // caught by its own `visible` in `isVisible` instead.
        if (inHidden) hidden->insert(object.get());
        const auto group = INxGroup::resolve(object);
        if (!group) return;
        // Once one group on the way down is hidden, everything below it counts as hidden, however
        // deep.
        const bool hides = inHidden || !object->visible;
        group->forEachBasic([&](const std::shared_ptr<NxBasic>& member) { walk(member, hides); }, false, false);
    }

    std::optional<std::unordered_set<const NxBasic*>> hidden;
};

int32_t signOf(double value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

/// A hand pointing right, drawn while the image asked for is not there.
std::shared_ptr<aster::BitmapData> standInHand(int32_t size) {
    // The bitmap starts fully transparent. Pixels fill a wedge whose half-height grows by half a
    // pixel per column around the middle row. Pixels within 1.5 of the wedge's edge, or in the
    // first or last column, are black; the rest are white. Example, size 16: column 1 has reach
    // 0.75 and fills rows 7 and 8.
    auto bitmap = std::make_shared<aster::BitmapData>(size, size, true, 0x00000000);
    const double half = size / 2.0;
    for (int32_t px = 0; px < size; ++px) {
        for (int32_t py = 0; py < size; ++py) {
            const double reach = (px + 0.5) / 2.0;
            const double off = std::abs(py + 0.5 - half);
            if (off > reach) continue;
            const bool edge = off > reach - 1.5 || px == 0 || px == size - 1;
            bitmap->setPixel32(px, py, edge ? 0xFF000000 : 0xFFFFFFFF);
        }
    }
    return bitmap;
}

std::pair<double, double> scaleOfGame() {
    // Without a scale mode or its scale, the game counts as unscaled.
    if (NxG::scaleMode && NxG::scaleMode->scale) return {NxG::scaleMode->scale->x, NxG::scaleMode->scale->y};
    return {1, 1};
}

/// The stage position at which the mouse reads this global screen position: the game sprite's
/// own pixels are window pixels, `scale` of them to a game pixel, and the sprite sits at the
/// scale mode's offset.
aster::Point stageOfGlobal(double globalX, double globalY) {
    const auto [scaleX, scaleY] = scaleOfGame();
    const aster::Point local{globalX * scaleX, globalY * scaleY};
    return NxG::game ? NxG::game->localToGlobal(local) : local;
}

/// The global screen position the mouse reads at this stage position, by the rule it reads
/// the real pointer with.
std::pair<int32_t, int32_t> globalOfStage(double stageX, double stageY) {
    const auto [scaleX, scaleY] = scaleOfGame();
    const aster::Point local = NxG::game ? NxG::game->globalToLocal({stageX, stageY}) : aster::Point{stageX, stageY};
    // The inverse of `stageOfGlobal`: the stage point is taken back into the game sprite, divided
    // by the scale and truncated the way the pointer truncates its readings.
    return {NxPointer::toInt(local.x / scaleX), NxPointer::toInt(local.y / scaleY)};
}

}  // namespace

std::shared_ptr<NxUICursor> NxUICursor::create(Callback callback, int32_t InputMethod, int32_t DefaultKeys,
                                               std::optional<NxGraphicSource> Asset) {
    std::shared_ptr<NxUICursor> made(new NxUICursor());
    // The real input method is set only after `initSprite`, which runs with 0.
    made->inputMethod = 0;
    if (!Asset) {
        // Screens 400 or more pixels high get the big hand, so a drawn one is 32 pixels square
        // there and 16 otherwise.
        const bool big = NxG::height >= 400;
        const std::string path = big ? "nova/nova-ui/img/finger_big.png" : "nova/nova-ui/img/finger_small.png";
        // The default widget images may not be in this program; a stand-in keeps the hand's size.
        if (U::getBmp(path)) {
            Asset = path;
        } else {
            Asset = standInHand(big ? 32 : 16);
        }
    }
    made->initSprite(0, 0, Asset);
    made->inputMethod = InputMethod;
    // The cursor always starts with one empty list at 0,0. `addWidgetList` replaces that
    // placeholder the first time it adds a list.
    made->_lists.push_back({0, 0, 0, 0, std::make_shared<WidgetList>()});
    made->_widgets = made->_lists.front().widgets;
    made->anchor = std::make_shared<Anchor>(-2, 0, "left", "center", "right", "center");
    made->setDefaultKeys(DefaultKeys);
    made->callback = std::move(callback);
    // A zero scroll factor pins the hand to the screen. `_updateCursor` later copies the target
    // sprite's factor.
    if (made->scrollFactor) made->scrollFactor->set(0, 0);
    if (const auto mouse = NxG::mouse) {
        // The mouse must be an NxUIMouse so that a click can park it; any other mouse is replaced
        // by a new one on the same cursor container.
        if (auto uiMouse = std::dynamic_pointer_cast<NxUIMouse>(mouse)) {
            made->_newMouse = uiMouse;
        } else {
            made->_newMouse = std::make_shared<NxUIMouse>(mouse->cursorContainer);
            // The replacement shows the pointer as the mouse it replaces did.
            made->_newMouse->enabled = mouse->enabled;
            made->_newMouse->useSystemCursor = mouse->useSystemCursor;
            made->_newMouse->visible = mouse->visible;
            NxG::set_mouse(made->_newMouse);
            // The setters run again so the new mouse applies the copied flags, not just stores
            // them.
            made->_newMouse->set_useSystemCursor(made->_newMouse->useSystemCursor);
            made->_newMouse->set_visible(made->_newMouse->visible);
        }
    }
    return made;
}

// --- position --------------------------------------------------------------------------------

std::shared_ptr<INxUIWidget> NxUICursor::currentWidget() const {
    if (!_widgets || location < 0 || location >= static_cast<int32_t>(_widgets->size())) return nullptr;
    return (*_widgets)[static_cast<std::size_t>(location)];
}

int32_t NxUICursor::set_location(int32_t i) {
    const auto length = _widgets ? static_cast<int32_t>(_widgets->size()) : 0;
    // Only the top is clamped. An index past the end becomes the last widget, -1 for an empty
    // list, while a negative index is kept and hides the cursor.
    location = i < length ? i : length - 1;
    _updateCursor();
    return location;
}

int32_t NxUICursor::set_listIndex(int32_t i) {
    const auto count = static_cast<int32_t>(_lists.size());
    if (i >= count) i = count - 1;
    if (i < 0) i = 0;
    listIndex = i;
    // The location is chosen from `_widgets` as it stands. The first `_updateCursor` call switches
    // `_widgets` to the chosen list, and the second anchors again against it.
    location = _widgets && !_widgets->empty() ? 0 : -1;
    _updateCursor();
    _updateCursor();
    return listIndex;
}

void NxUICursor::_updateCursor() {
    _widgets = listIndex >= 0 && listIndex < static_cast<int32_t>(_lists.size())
                   ? _lists[static_cast<std::size_t>(listIndex)].widgets
                   : nullptr;
    // A negative location, no lists or a list index out of range hides the hand and skips
    // anchoring.
    if (location < 0 || _lists.empty() || !_widgets) {
        set_visible(false);
        return;
    }
    set_active(true);
    set_visible(true);
    const auto widget = currentWidget();
    NxObject* target = objectOf(widget);
    // The hand points at a check box's box, not at its label.
    if (const auto check = std::dynamic_pointer_cast<NxUICheckBox>(widget); check && check->box) target = check->box.get();
    if (!target || !anchor) return;
    // The hand scrolls like the sprite it points at, so the two stay together when the camera
    // moves.
    if (const auto* sprite = dynamic_cast<NxSprite*>(target); sprite && sprite->scrollFactor && scrollFactor) {
        scrollFactor->set(sprite->scrollFactor->x, sprite->scrollFactor->y);
    }
    anchor->anchorThing(*this, *target);
    bool mirroredX = false;
    bool mirroredY = false;
    // Off the left or top edge the anchor is mirrored to the other side, and the sprite is flipped
    // to match. A hand that stays on screen is unflipped again.
    if (x < 0) {
        mirroredX = _flipAnchor("left", *target);
    } else if (x > NxG::width + width) {
        mirroredX = _flipAnchor("right", *target);
    }
    if (y < 0) {
        mirroredY = _flipAnchor("top", *target);
    } else if (y > NxG::height + height) {
        mirroredY = _flipAnchor("bottom", *target);
    }
    set_flipX(mirroredX);
    set_flipY(mirroredY);
}

bool NxUICursor::_flipAnchor(const std::string& side, NxObject& target) {
    if (!anchor || !anchor->x || !anchor->y) return false;
    std::shared_ptr<Anchor>* kept = nullptr;
    bool flipX = true;
    // Mirroring happens only when the anchor's own side is the edge the hand went past, so an
    // anchor on the far side is left alone.
    if (side == "left" && anchor->x->side == "left") {
        kept = &_leftAnchor;
    } else if (side == "right" && anchor->x->side == "right") {
        kept = &_rightAnchor;
    } else if (side == "top" && anchor->y->side == "top") {
        kept = &_topAnchor;
        flipX = false;
    } else if (side == "bottom" && anchor->y->side == "bottom") {
        kept = &_bottomAnchor;
        flipX = false;
    }
    // The mirrored anchor is kept per edge and handed back to `getFlipped` on the next call.
    if (!kept) return false;
    *kept = anchor->getFlipped(flipX, !flipX, *kept);
    (*kept)->anchorThing(*this, target);
    return true;
}

// --- lists -----------------------------------------------------------------------------------

int32_t NxUICursor::_sortXYVisible(const std::shared_ptr<INxUIWidget>& a, const std::shared_ptr<INxUIWidget>& b) {
    // Visible widgets sort ahead of hidden ones, then by y, then by x, giving reading order. The
    // result is -1, 0 or 1 for use with a `< 0` test.
    const bool aVisible = isVisible(a);
    const bool bVisible = isVisible(b);
    if (aVisible && !bVisible) return -1;
    if (bVisible && !aVisible) return 1;
    if (a->get_y() < b->get_y()) return -1;
    if (a->get_y() > b->get_y()) return 1;
    if (a->get_x() < b->get_x()) return -1;
    if (a->get_x() > b->get_x()) return 1;
    return 0;
}

int32_t NxUICursor::_sortXYWidgetList(const CursorListEntry& a, const CursorListEntry& b) {
    if (a.y < b.y) return -1;
    if (a.y > b.y) return 1;
    if (a.x < b.x) return -1;
    if (a.x > b.x) return 1;
    return 0;
}

void NxUICursor::sortList(WidgetList& widgets) const {
    // Stable, and merge-based: a position that is not a number cannot lead it astray.
    std::stable_sort(widgets.begin(), widgets.end(),
                     [](const auto& a, const auto& b) { return _sortXYVisible(a, b) < 0; });
}

void NxUICursor::addWidget(const std::shared_ptr<INxUIWidget>& widget) {
    if (!_widgets) return;
    pointablesOf(widget, *_widgets);
    sortList(*_widgets);
}

bool NxUICursor::canStopOn(const std::shared_ptr<INxUIWidget>& widget) {
    WidgetList found;
    pointablesOf(widget, found);
    return !found.empty();
}

void NxUICursor::pointablesOf(const std::shared_ptr<INxUIWidget>& widget, WidgetList& into) {
    // A pointable widget is taken whole, even when it is a group such as a check box, so its parts
    // are not added separately. Other groups are searched member by member, and members that are
    // not widgets are skipped.
    if (std::dynamic_pointer_cast<ICursorPointable>(widget)) {
        into.push_back(widget);
    } else if (const auto group = std::dynamic_pointer_cast<NxUIGroup>(widget); group && group->group) {
        if (const auto members = group->group->members) {
            for (const auto& member : *members) {
                if (auto inner = std::dynamic_pointer_cast<INxUIWidget>(member)) pointablesOf(inner, into);
            }
        }
    }
}

void NxUICursor::addWidgetList(const WidgetList& widgets) {
    for (const auto& entry : _lists) {
        // A list equal, widget for widget, to one already added is ignored.
        if (entry.widgets && *entry.widgets == widgets) return;
    }
    double left = kInfinity;
    double top = kInfinity;
    double right = -kInfinity;
    double bottom = -kInfinity;
    for (const auto& widget : widgets) {
        if (!widget) continue;
        left = std::min(left, widget->get_x());
        top = std::min(top, widget->get_y());
        right = std::max(right, widget->get_x() + widget->get_width());
        bottom = std::max(bottom, widget->get_y() + widget->get_height());
    }
    // An empty list has no box: it stays at 0 rather than at infinite edges.
    if (left > right || top > bottom) left = top = right = bottom = 0;
    CursorListEntry made{U::intPart(left), U::intPart(top), U::intPart(right - left), U::intPart(bottom - top),
                         std::make_shared<WidgetList>()};
    const auto filled = made.widgets;
    // The empty placeholder made by `create` or `clearWidgets` is overwritten rather than kept as
    // a list of its own.
    if (_lists.size() == 1 && _lists.front().widgets && _lists.front().widgets->empty()) {
        _lists.front() = std::move(made);
    } else {
        _lists.push_back(std::move(made));
    }
    // `addWidget` fills `_widgets`, so the new list stands in for it while filling and the old
    // pointer comes back afterwards.
    const auto before = _widgets;
    _widgets = filled;
    for (const auto& widget : widgets) addWidget(widget);
    _widgets = before;
    // The lists themselves sort by their boxes' top-left corners, in the same reading order as the
    // widgets, and each list is then sorted again.
    std::stable_sort(_lists.begin(), _lists.end(),
                     [](const auto& a, const auto& b) { return _sortXYWidgetList(a, b) < 0; });
    for (auto& entry : _lists) {
        if (entry.widgets) sortList(*entry.widgets);
    }
}

void NxUICursor::addWidgetsFromUI(const NxUI& ui) {
    if (ui.cursorLists) {
        // A copy of the UI's lists is iterated, so adding does not run over the container it
        // reads.
        const auto lists = *ui.cursorLists;
        for (const auto& list : lists) addWidgetList(list);
        if (_lists.empty()) return;
        _widgets = _lists.front().widgets;
        location = _widgets && !_widgets->empty() ? 0 : -1;
        _updateCursor();
        // After the lists are loaded the cursor lands on the first widget of the first list, or
        // hides when that list is empty.
        set_listIndex(0);
        return;
    }
    if (!ui.group || !ui.group->members) return;
    const auto members = *ui.group->members;
    for (const auto& member : members) {
        auto widget = std::dynamic_pointer_cast<INxUIWidget>(member);
        // Without cursor lists, only the group's direct members that are pointable or are groups
        // go into the current list, and groups are flattened by `addWidget`.
        if (widget && (std::dynamic_pointer_cast<ICursorPointable>(member) || std::dynamic_pointer_cast<NxUIGroup>(member)))
            addWidget(widget);
    }
}

void NxUICursor::clearWidgets() {
    for (auto& entry : _lists) {
        if (entry.widgets) entry.widgets->clear();
    }
    _lists.clear();
    // A fresh empty placeholder keeps `_lists` non-empty, and location -1 hides the hand.
    _lists.push_back({0, 0, 0, 0, std::make_shared<WidgetList>()});
    _widgets = _lists.front().widgets;
    listIndex = 0;
    location = -1;
    _updateCursor();
}

void NxUICursor::findVisibleLocation(int32_t start, bool forward, bool wrapAround) {
    set_location(start);
    HiddenByAGroup groups;
    bool wrapped = false;
    // Any negative location means no widget; only -1 is named, but none may be read.
    while (location >= 0 && _widgets && !_widgets->empty()) {
        // The search wraps at most once. After one full pass with no widget shown it ends at -1.
        // Example: three widgets, start 2, forward with wrap and none shown goes 2, 0, 1, 2, then
        // -1.
        const auto last = static_cast<int32_t>(_widgets->size()) - 1;
        if (const auto widget = currentWidget(); widget && groups.shows(widget)) return;
        if (forward) {
            if (location >= last) {
                if (wrapAround && !wrapped) {
                    wrapped = true;
                    set_location(0);
                } else {
                    set_location(-1);
                    return;
                }
            } else {
                set_location(location + 1);
            }
        } else if (location == 0) {
            if (wrapAround && !wrapped) {
                wrapped = true;
                // Set directly rather than through `set_location`; `last` is in range, so the
                // result is the same.
                location = last;
                _updateCursor();
            } else {
                set_location(-1);
                return;
            }
        } else {
            set_location(location - 1);
        }
    }
}

bool NxUICursor::jumpToXY(double X, double Y) {
    HiddenByAGroup groups;
    int32_t bestList = -1;
    int32_t bestIndex = -1;
    double bestDistance = kInfinity;
    for (std::size_t l = 0; l < _lists.size(); ++l) {
        const auto& widgets = _lists[l].widgets;
        if (!widgets) continue;
        for (std::size_t w = 0; w < widgets->size(); ++w) {
            const auto& widget = (*widgets)[w];
            if (!objectOf(widget)) continue;
            const double left = widget->get_x();
            const double top = widget->get_y();
            const double wide = widget->get_width();
            const double high = widget->get_height();
            // Edges count as inside, and widgets that are not engine objects are never hit.
            if (!(left <= X && top <= Y && X <= left + wide && Y <= top + high)) continue;
            if (!groups.shows(widget)) continue;
            const double dx = left + wide / 2 - X;
            const double dy = top + high / 2 - Y;
            const double distance = dx * dx + dy * dy;
            // The nearest centre, by squared distance, wins. On a tie the widget found first, in
            // list and then widget order, stays.
            if (bestIndex == -1 || distance < bestDistance) {
                bestList = static_cast<int32_t>(l);
                bestIndex = static_cast<int32_t>(w);
                bestDistance = distance;
            }
        }
    }
    if (bestIndex == -1) return false;
    // The list is set first, since `set_listIndex` resets the location that the next call then
    // sets.
    set_listIndex(bestList);
    set_location(bestIndex);
    return true;
}

// --- navigation ------------------------------------------------------------------------------

int32_t NxUICursor::_wrapX(int32_t t) const {
    const auto length = _widgets ? static_cast<int32_t>(_widgets->size()) : 0;
    // Only called with t out of range. It wraps by one length, for example, length 5, t 5 becomes
    // 0 and t -1 becomes 4.
    return t < 0 ? t + length : t - length;
}

namespace {

/// Positions of the elements a vertical search runs over: widgets (truncated) or list entries.
struct Elements {
    const NxUICursor::WidgetList* widgets;
    const std::vector<NxUICursor::CursorListEntry>* lists;

    [[nodiscard]] int32_t count() const {
        if (widgets) return static_cast<int32_t>(widgets->size());
        if (lists) return static_cast<int32_t>(lists->size());
        return 0;
    }
    [[nodiscard]] std::pair<double, double> at(int32_t k) const {
        if (widgets) {
            const auto& widget = (*widgets)[static_cast<std::size_t>(k)];
            // Widget positions are truncated so that near-equal rows compare as the same row.
            return {U::intPart(widget->get_x()), U::intPart(widget->get_y())};
        }
        const auto& entry = (*lists)[static_cast<std::size_t>(k)];
        return {entry.x, entry.y};
    }
};

}  // namespace

int32_t NxUICursor::_findNextY(int32_t dy, int32_t i, const WidgetList* widgets,
                               const std::vector<CursorListEntry>* lists) const {
    const Elements elements{widgets, widgets ? nullptr : lists};
    const int32_t count = elements.count();
    // Without a current element there is nothing to measure from.
    if (i < 0 || i >= count) return -1;
    const auto [cx, cy] = elements.at(i);
    double bestY = kInfinity;
    double bestX = kInfinity;
    int32_t result = -1;
    for (int32_t k = 0; k < count; ++k) {
        if (k == i) continue;
        const auto [ex, ey] = elements.at(k);
        const double d = ey - cy;
        // Elements on the same row, or on the other side of dy, are skipped.
        if (d == 0 || signOf(d) != signOf(dy)) continue;
        const double h = std::abs(cx - ex);
        // The nearest row in the dy direction wins, and within it the smallest horizontal gap.
        // Example: from 10,50 going down, 0,80 and 40,80 tie on 30 rows, and 0,80 wins with a gap
        // of 10.
        if (std::abs(d) < bestY) {
            result = k;
            bestY = std::abs(d);
            bestX = h;
        } else if (std::abs(d) == bestY && h < bestX) {
            result = k;
            bestX = h;
        }
    }
    return result;
}

int32_t NxUICursor::_wrapY(int32_t dy, int32_t i, const WidgetList* widgets,
                           const std::vector<CursorListEntry>* lists) const {
    const Elements elements{widgets, widgets ? nullptr : lists};
    const int32_t count = elements.count();
    if (i < 0 || i >= count) return i;
    const auto [cx, cy] = elements.at(i);
    double bestY = 0;
    double bestX = kInfinity;
    int32_t result = -1;
    for (int32_t k = 0; k < count; ++k) {
        if (k == i) continue;
        const auto [ex, ey] = elements.at(k);
        const double d = ey - cy;
        // The mirror of `_findNextY`: only elements against dy count, and the farthest row wins,
        // so going down from the bottom row lands on the top row.
        if (d == 0 || signOf(d) == signOf(dy)) continue;
        const double h = std::abs(cx - ex);
        if (std::abs(d) > bestY) {
            result = k;
            bestY = std::abs(d);
            bestX = h;
        } else if (std::abs(d) == bestY && h < bestX) {
            result = k;
            bestX = h;
        }
    }
    // With nothing on the other side, the element stays where it is.
    return result == -1 ? i : result;
}

void NxUICursor::_doInput(int32_t X, int32_t Y, int32_t recursion) {
    if (ignoreNextInput) {
        ignoreNextInput = false;
        return;
    }
    const auto lists = static_cast<int32_t>(_lists.size());
    const auto lastOfCurrent = [this] {
        location = _widgets ? static_cast<int32_t>(_widgets->size()) - 1 : -1;
        _updateCursor();
    };
    std::shared_ptr<INxUIWidget> report;
    if (Y == 0) {
        // Without wrap, a move past either end leaves the location as it is, and the current
        // widget is still reported.
        const int32_t t = location + X;
        const auto length = _widgets ? static_cast<int32_t>(_widgets->size()) : 0;
        if (t >= 0 && t < length) {
            set_location(t);
        } else if (wrap && lists == 1) {
            set_location(_wrapX(t));
        } else if (wrap && lists > 1) {
            // With several lists, a horizontal move off the end goes to the neighbouring list,
            // wrapping past the first or last. Moving left then lands on that list's last widget
            // instead of its first.
            const int32_t u = listIndex + X;
            if (u >= 0 && u < lists) {
                listIndex = u;
                location = _widgets && !_widgets->empty() ? 0 : -1;
                _updateCursor();
                _updateCursor();
            } else {
                set_listIndex(u < 0 ? u + lists : u - lists);
            }
            if (X == -1) lastOfCurrent();
        }
        report = currentWidget();
    } else {
        const int32_t r = _findNextY(Y, location, _widgets.get(), nullptr);
        if (r != -1) {
            location = r;
            _updateCursor();
            report = currentWidget();
        } else if (wrap && lists == 1) {
            set_location(_wrapY(Y, location, _widgets.get(), nullptr));
            report = currentWidget();
        } else if (wrap && lists > 1) {
            // With several lists, vertical moves past the end choose a list by the lists' own
            // boxes, through the same nearest-row and wrap search.
            const int32_t r2 = _findNextY(Y, listIndex, nullptr, &_lists);
            set_listIndex(r2 != -1 ? r2 : _wrapY(Y, listIndex, nullptr, &_lists));
            if (Y == -1) lastOfCurrent();
            report = currentWidget();
        }
    }
    // A reported widget that does not show repeats the same move. The depth is capped at the
    // widget count, so a list in which nothing shows still ends.
    if (report && _widgets && !HiddenByAGroup().shows(report) &&
        recursion < static_cast<int32_t>(_widgets->size())) {
        _doInput(X, Y, recursion + 1);
        return;
    }
    if (callback) {
        // The callback is copied first, so the call keeps running even if it reassigns or clears
        // `callback`.
        const auto call = callback;
        call("cursor_jump", report);
    }
}

// --- keys ------------------------------------------------------------------------------------

void NxUICursor::setDefaultKeys(int32_t code) {
    _defaultCode = code;
    // Old keys are destroyed and fresh empty lists made before adding, since the lambdas below
    // dereference each list.
    _clearKeys();
    _newKeys();
    const auto key = [](int32_t k, std::shared_ptr<NxBaseMultiInput::Inputs> combos = nullptr,
                        std::shared_ptr<NxBaseMultiInput::Inputs> forbiddens = nullptr) {
        return std::make_shared<NxMultiKey>(k, std::move(combos), std::move(forbiddens));
    };
    const auto set = [&](int32_t right, int32_t left, int32_t down, int32_t up) {
        _addToKeys(*keysRight, key(right));
        _addToKeys(*keysLeft, key(left));
        _addToKeys(*keysDown, key(down));
        _addToKeys(*keysUp, key(up));
        _addToKeys(*keysClick, key(NxKey::ENTER));
    };
    // The code is a bit set, and each set bit adds its keys. ENTER is added for every set, but
    // `_addToKeys` keeps one copy of each equal key.
    if (code & KEYSET_TAB) {
        const auto shift = [] { return std::make_shared<NxBaseMultiInput::Inputs>(1, NxKey::SHIFT); };
        // Tab with Shift forbidden moves right, and Tab combined with Shift moves left.
        _addToKeys(*keysRight, key(NxKey::TAB, nullptr, shift()));
        _addToKeys(*keysLeft, key(NxKey::TAB, shift(), nullptr));
        _addToKeys(*keysClick, key(NxKey::ENTER));
    }
    if (code & KEYSET_ARROWS) set(NxKey::RIGHT, NxKey::LEFT, NxKey::DOWN, NxKey::UP);
    if (code & KEYSET_WASD) set(NxKey::D, NxKey::A, NxKey::S, NxKey::W);
    if (code & KEYSET_NUMPAD) set(NxKey::NUMPADSIX, NxKey::NUMPADFOUR, NxKey::NUMPADTWO, NxKey::NUMPADEIGHT);
}

void NxUICursor::_addToKeys(Keys& keys, const std::shared_ptr<NxMultiKey>& key) const {
    for (const auto& element : keys) {
        // Keys that compare equal are not added twice.
        if (key->equals(element)) return;
    }
    keys.push_back(key);
}

void NxUICursor::_clearKeys() {
    for (auto* keys : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick}) {
        if (*keys) {
            while (!(*keys)->empty()) {
                // Each key is destroyed from the back before being removed, and then the list
                // pointer itself is dropped.
                if ((*keys)->back()) (*keys)->back()->destroy();
                (*keys)->pop_back();
            }
        }
        *keys = nullptr;
    }
}

void NxUICursor::_newKeys() {
    for (auto* keys : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick}) *keys = std::make_shared<Keys>();
}

bool NxUICursor::_clickKeysJustPressed() const {
    if (!keysClick) return false;
    return std::any_of(keysClick->begin(), keysClick->end(), [](const auto& key) { return key && key->justPressed(); });
}

bool NxUICursor::_clickKeysPressed() const {
    if (!keysClick) return false;
    return std::any_of(keysClick->begin(), keysClick->end(), [](const auto& key) { return key && key->pressed(); });
}

void NxUICursor::_checkKeys() {
    const int32_t remembered = location;
    const bool wasVisible = visible;
    const std::pair<std::shared_ptr<Keys>, std::pair<int32_t, int32_t>> moves[] = {
        {keysUp, {0, -1}}, {keysDown, {0, 1}}, {keysLeft, {-1, 0}}, {keysRight, {1, 0}}};
    for (const auto& [keys, step] : moves) {
        if (!keys) continue;
        // Each direction's key list is copied, so `_doInput` and its callback cannot change the
        // list while it is read. The first just-pressed key in a direction moves once, and several
        // directions can each move in one frame.
        const auto held = *keys;
        for (const auto& key : held) {
            if (key && key->justPressed()) {
                _doInput(step.first, step.second);
                break;
            }
        }
    }
    // When a move has just brought the hidden hand back, it returns to where it was before the
    // move.
    if (!wasVisible && visible && remembered != -1) set_location(remembered);
    if (_clickKeysJustPressed()) {
        // A pending ignore is used up by either a move or a click, whichever comes first.
        if (ignoreNextInput) {
            ignoreNextInput = false;
        } else {
            _clickPressed = true;
            _clickTime = 0;
            _doPress();
        }
    }
    // While a click key is held, the mouse stays parked on the widget's centre.
    if (_clickKeysPressed()) {
        _clickPressed = true;
        _doMouseMove();
    } else if (_clickTime > 0 && _clickPressed) {
        _doRelease();
        _clickPressed = false;
    }
}

// --- click emulation -------------------------------------------------------------------------

std::shared_ptr<NxPoint> NxUICursor::_getWidgetPoint(const std::shared_ptr<NxCamera>& camera) const {
    const auto widget = currentWidget();
    auto* object = objectOf(widget);
    const auto cam = camera ? camera : NxG::camera;
    if (!object || !cam || !NxG::camera) return nullptr;
    // The point comes from `getScreenPosition`, and callers that asked for it return it through
    // `put` after use.
    auto point = object->getScreenPosition(nullptr, cam);
    const double centreX = point->x + widget->get_width() / 2;
    const double centreY = point->y + widget->get_height() / 2;
    // The pointer's conversion from global screen to screen position, run backwards, so that the
    // parked mouse's screen position in the camera is the centre at any zoom.
    const double globalX = centreX * cam->zoom - (cam->zoom - cam->initialZoom) * cam->width * 0.5 + cam->x;
    const double globalY = centreY * cam->zoom - (cam->zoom - cam->initialZoom) * cam->height * 0.5 + cam->y;
    const auto stage = stageOfGlobal(globalX, globalY);
    point->set_x(stage.x);
    point->set_y(stage.y);
    return point;
}

void NxUICursor::dispatchMouse(const char* type, double X, double Y) {
    // With no platform backend nothing is sent. Ctrl, Alt and Shift follow the keyboard's held
    // state.
    if (!aster::Lib::hasBackend()) return;
    aster::KeyModifiers modifiers;
    if (NxG::keys && NxG::keys->pressed) {
        modifiers.ctrlKey = NxG::keys->pressed->get_CONTROL();
        modifiers.altKey = NxG::keys->pressed->get_ALT();
        modifiers.shiftKey = NxG::keys->pressed->get_SHIFT();
    }
    aster::Lib::backend().input().dispatchMouse(type, X, Y, modifiers);
}

void NxUICursor::_doPress(std::shared_ptr<NxPoint> point) {
    const auto widget = currentWidget();
    if (!widget) return;
    // A point passed in stays the caller's. Only one made here is returned to the pool afterwards.
    const bool taken = !point;
    if (taken) point = _getWidgetPoint();
    if (!point) return;
    if (dispatchEvents) dispatchMouse(aster::MouseEvent::MOUSE_DOWN, point->x, point->y);
    if (callback) {
        const auto call = callback;
        call("cursor_down", widget);
    }
    if (taken) point->put();
}

void NxUICursor::_doMouseMove(std::shared_ptr<NxPoint> point) {
    const bool taken = !point;
    if (taken) point = _getWidgetPoint();
    if (!point) return;
    if (dispatchEvents) {
        if (const auto mouse = NxG::mouse) {
            // The mouse is set to the global position that reads as this stage point, so its world
            // and screen positions match the widget's centre.
            std::tie(mouse->_globalScreenX, mouse->_globalScreenY) = globalOfStage(point->x, point->y);
            if (NxG::camera) mouse->updatePositions();
        }
        // Switching off the mouse's own position updates parks it. `update` reads that flag and
        // stops following the mouse, and `_doRelease` switches it on again.
        if (_newMouse) _newMouse->updateGlobalScreenPosition = false;
        _parkedAt = std::make_pair(point->x, point->y);
        dispatchMouse(aster::MouseEvent::MOUSE_MOVE, point->x, point->y);
    }
    if (taken) point->put();
}

void NxUICursor::_doRelease(std::shared_ptr<NxPoint> point) {
    const auto widget = currentWidget();
    // A point is made only while a widget is current. Otherwise the release falls back to
    // `_parkedAt`.
    const bool taken = !point && widget;
    if (taken) point = _getWidgetPoint();
    // A widget that went away during the hold still gets its "mouseUp", where the mouse was
    // parked: whatever took the press must see it end.
    std::optional<std::pair<double, double>> at;
    if (point) {
        at = std::make_pair(point->x, point->y);
    } else {
        at = _parkedAt;
    }
    _parkedAt.reset();
    if (at && dispatchEvents) {
        dispatchMouse(aster::MouseEvent::MOUSE_UP, at->first, at->second);
        // "click" goes out only for a press that started here, on a widget that is still current.
        if (_clickPressed && widget && point) dispatchMouse(aster::MouseEvent::CLICK, at->first, at->second);
    }
    if (callback && widget && point) {
        const auto call = callback;
        call("cursor_click", widget);
    }
    if (taken && point) point->put();
    if (_newMouse) {
        _newMouse->updateGlobalScreenPosition = true;
        if (NxG::game) {
            const auto [scaleX, scaleY] = scaleOfGame();
            // After the release, the mouse takes up the real pointer again: the game's mouse
            // position, truncated and divided by the scale.
            _newMouse->_globalScreenX = NxPointer::toInt(NxPointer::toInt(NxG::game->get_mouseX()) / scaleX);
            _newMouse->_globalScreenY = NxPointer::toInt(NxPointer::toInt(NxG::game->get_mouseY()) / scaleY);
        }
        if (NxG::camera) _newMouse->updatePositions();
    }
}

// --- step and end ----------------------------------------------------------------------------

void NxUICursor::update(double elapsed) {
    // While a click holds the mouse parked on the widget, its position is the click's, not the
    // user's: following it could move the click onto whatever else lies there.
    const bool parked = _newMouse && !_newMouse->updateGlobalScreenPosition;
    // Only a real mouse move retargets the cursor. Screen coordinates are used when the hand is
    // pinned to the screen, and world coordinates otherwise.
    if (const auto mouse = NxG::mouse; mouse && !parked && (mouse->x != lastMouseX || mouse->y != lastMouseY)) {
        const bool wasVisible = visible;
        if (scrollFactor && scrollFactor->x == 0 && scrollFactor->y == 0) {
            jumpToXY(mouse->screenX, mouse->screenY);
        } else {
            jumpToXY(mouse->x, mouse->y);
        }
        // `jumpToXY` shows the hand through `_updateCursor`, so its earlier visibility is put
        // back. Hovering changes the location without revealing the hand.
        set_visible(wasVisible);
        lastMouseX = mouse->x;
        lastMouseY = mouse->y;
    }
    _checkKeys();
    // Counted after `_checkKeys`, so a press made this frame has `_clickTime` above zero by the
    // next one.
    _clickTime += elapsed;
    NxUISprite::update(elapsed);
}

void NxUICursor::destroy() {
    NxUISprite::destroy();
    // A cursor that goes mid-click must not leave the mouse parked for good.
    if (_newMouse) _newMouse->updateGlobalScreenPosition = true;
    // The cursor's own reference to the mouse is dropped only while it is the engine's current
    // mouse.
    if (NxG::mouse == _newMouse) _newMouse = nullptr;
    _clearKeys();
    // The main anchor and each kept mirrored anchor are destroyed and cleared.
    for (auto* kept : {&anchor, &_leftAnchor, &_rightAnchor, &_topAnchor, &_bottomAnchor}) {
        if (*kept) (*kept)->destroy();
        *kept = nullptr;
    }
    for (auto& entry : _lists) {
        if (entry.widgets) entry.widgets->clear();
    }
    _lists.clear();
    _widgets = nullptr;
    _parkedAt.reset();
    callback = nullptr;
}

}  // namespace nova
