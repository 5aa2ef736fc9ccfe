/*
 * Builds a tab menu: a back panel (by default a 9-slice chrome image), a row of tab buttons above
 * it, and page groups matched to the tabs by name. `initTabMenu` collects the tabs, wires each
 * tab's up callback to `_onTabEvent` through a weak pointer, and calls `distributeTabs`, which
 * sorts the tabs by name, lines them up from the menu position and puts the back just below the
 * first tab. Pages join through `addGroup`. `showTabId` toggles the matching tab and shows only
 * the page of that name; `stackTabs` then reorders the children so the toggled tabs draw over the
 * back.
 */
#include "uikit/widgets/NxUITabMenu.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/foundation/NxStringUtil.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/ui/NxButtonEvent.hpp"
#include "platform/geom/Rectangle.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/core/U.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUITypedButton.hpp"

namespace nova {

namespace {

// Builds a text tab from a name and label entry: a white label with a 1-pixel outline, white state
// colours, and 9-slice images. The first three states use the back image and the last three the
// front image, all with the same slice list.
std::shared_ptr<NxUITypedButton> makeTab(const StrNameLabel& entry) {
    auto tab = NxUIButton::create(0, 0, entry.label);
    constexpr NxColor kWhite = 0xFFFFFF;
    tab->up_color = tab->over_color = tab->down_color = kWhite;
    tab->up_toggle_color = tab->over_toggle_color = tab->down_toggle_color = kWhite;
    if (const auto text = std::dynamic_pointer_cast<NxText>(tab->label)) {
        text->set_color(kWhite);
        text->set_borderStyle(NxTextBorderStyle::OUTLINE);
        text->set_borderColor(0);
        text->set_borderSize(1);
        text->set_borderQuality(1);
    }
    tab->name = entry.name;
    const auto slice = NxStringUtil::toIntArray(std::string("6,6,11,11")).value_or(std::vector<int32_t>{});
    const std::string back = "nova/nova-ui/img/tab_back.png";
    const std::string front = "nova/nova-ui/img/tab.png";
    tab->loadGraphicSlice9(std::vector<std::string>{back, back, back, front, front, front}, 0, 0,
                           NxUITypedButton::SliceList(6, slice), 0, -1, true);
    return tab;
}

}  // namespace

std::shared_ptr<NxUITabMenu> NxUITabMenu::create(std::shared_ptr<NxSprite> back,
                                                 std::optional<std::vector<std::shared_ptr<NxUITypedButton>>> tabs,
                                                 std::optional<std::vector<StrNameLabel>> tab_names_and_labels,
                                                 std::shared_ptr<NxPoint> tab_offset, bool stretch_tabs,
                                                 std::optional<double> tab_spacing,
                                                 std::optional<std::vector<std::string>> tab_stacking) {
    std::shared_ptr<NxUITabMenu> made(new NxUITabMenu());
    made->initTabMenu(std::move(back), std::move(tabs), std::move(tab_names_and_labels), std::move(tab_offset),
                      stretch_tabs, tab_spacing, std::move(tab_stacking));
    return made;
}

void NxUITabMenu::initTabMenu(std::shared_ptr<NxSprite> back,
                              std::optional<std::vector<std::shared_ptr<NxUITypedButton>>> tabs,
                              std::optional<std::vector<StrNameLabel>> tab_names_and_labels,
                              std::shared_ptr<NxPoint> tab_offset, bool stretch_tabs, std::optional<double> tab_spacing,
                              std::optional<std::vector<std::string>> tab_stacking) {
    // -1 and an empty id mean that no tab is selected.
    _selected_tab = -1;
    _selected_tab_id = "";
    initSpriteGroup(0, 0, 0);

    if (!back) {
        back = NxUI9SliceSprite::create(0, 0, NxGraphicSource{std::string("nova/nova-ui/img/chrome_flat.png")},
                                        aster::Rectangle(0, 0, 200, 200));
    }
    _back = std::move(back);
    add(_back);

    // Tabs are built from names and labels only when no tabs were handed in.
    if (!tabs && tab_names_and_labels) {
        tabs.emplace();
        for (const auto& entry : *tab_names_and_labels) tabs->push_back(makeTab(entry));
    }
    // Neither tabs nor names: a menu without tabs rather than one without a tab list.
    _tabs = tabs ? std::move(*tabs) : std::vector<std::shared_ptr<NxUITypedButton>>{};
    // A caller's list may hold empty entries; they take no part.
    std::erase(_tabs, nullptr);

    _stretch_tabs = stretch_tabs;
    _tab_spacing = tab_spacing;
    _tab_stacking = tab_stacking ? std::move(tab_stacking) : std::vector<std::string>{"front", "back"};
    _tab_offset = std::move(tab_offset);

    // A weak pointer, so a tab's callback never keeps the menu alive. Tabs without onUp receive no
    // callback.
    const std::weak_ptr<NxBasic> self = weak_from_this();
    for (const auto& tab : _tabs) {
        add(tab);
        if (!tab->onUp) continue;
        // The name as it is now: a later rename does not change what the click selects.
        tab->onUp->callback = [self, name = tab->name] {
            if (const auto owner = self.lock()) static_cast<NxUITabMenu*>(owner.get())->_onTabEvent(name);
        };
    }

    // Lays the tabs out before any page exists. `_tab_groups` is then emptied, so pages come only
    // through `addGroup`.
    distributeTabs();
    _tab_groups.clear();
}

void NxUITabMenu::addGroup(const std::shared_ptr<NxUIGroup>& group) {
    // Null groups and the menu itself are ignored. A group that is already a child is not added or
    // offset again, but it still triggers the reselection below.
    if (!group || group.get() == this) return;
    if (!hasThis(group)) {
        if (_back) group->set_y(_back->y - y);
        add(group);
        _tab_groups.push_back(group);
    }
    // Hides every page first. The first page added selects tab 0, the first tab by name; otherwise
    // any current selection is applied again, so a newly added page for that tab becomes visible.
    _showOnlyGroup("");
    if (_tab_groups.size() == 1) showTabInt(0);
    if (_selected_tab != -1) showTabInt(_selected_tab);
}

std::shared_ptr<NxUITypedButton> NxUITabMenu::getTab(const std::optional<std::string>& name,
                                                     std::optional<int32_t> index) const {
    // The name wins: the index is used only when no tab has that name.
    if (name) {
        for (const auto& tab : _tabs) {
            if (tab && tab->name == *name) return tab;
        }
    }
    if (index && *index >= 0 && static_cast<std::size_t>(*index) < _tabs.size()) {
        return _tabs[static_cast<std::size_t>(*index)];
    }
    return nullptr;
}

std::shared_ptr<NxUITypedButton> NxUITabMenu::getFirstTab() const { return _tabs.empty() ? nullptr : _tabs.front(); }

void NxUITabMenu::showTabId(const std::string& name) {
    _selected_tab = -1;
    _selected_tab_id = "";
    // Every tab is untoggled and forced to its out state. Every tab whose name matches is toggled,
    // and the index of the last match is kept. With "" only tabs with an empty name match.
    for (std::size_t i = 0; i < _tabs.size(); ++i) {
        const auto& tab = _tabs[i];
        tab->set_toggled(false);
        tab->forceStateHandler("out_button");
        if (tab->name == name) {
            tab->set_toggled(true);
            _selected_tab_id = name;
            _selected_tab = static_cast<int32_t>(i);
        }
    }
    _showOnlyGroup(name);
    stackTabs();
}

void NxUITabMenu::showTabInt(int32_t index) {
    if (index >= 0 && static_cast<std::size_t>(index) < _tabs.size()) {
        showTabId(_tabs[static_cast<std::size_t>(index)]->name);
    } else {
        showTabId("");
    }
}

int32_t NxUITabMenu::set_selected_tab(int32_t index) {
    // Returns the resulting selection, which is -1 for an index outside the tabs.
    showTabInt(index);
    return _selected_tab;
}

bool NxUITabMenu::set_skipButtonUpdate(bool b) {
    skipButtonUpdate = b;
    for (const auto& tab : _tabs) tab->set_skipButtonUpdate(b);
    // Only the direct members of each page are reached here, and only those that are clickable.
    for (const auto& page : _tab_groups) {
        if (!page || !page->group || !page->group->members) continue;
        for (const auto& member : *page->group->members) {
            if (auto* clickable = dynamic_cast<INxUIClickable*>(member.get())) clickable->set_skipButtonUpdate(b);
        }
    }
    return b;
}

void NxUITabMenu::resize(double width, double height) {
    // Only a resizable back takes the new size, with the first tab's height taken off: height 300
    // with 24-high tabs gives the back 276. A back that cannot resize only has the tabs laid out
    // again at its own width.
    if (auto* resizable = dynamic_cast<IResizable*>(_back.get())) {
        distributeTabs(width);
        if (const auto first = getFirstTab()) height -= first->get_height();
        resizable->resize(width, height);
    } else {
        distributeTabs();
    }
}

double NxUITabMenu::get_width() const { return _back ? _back->get_width() : 0; }

double NxUITabMenu::get_height() const {
    if (!_back) return 0;
    // The height runs from the top of the first tab to the bottom of the back.
    if (const auto first = getFirstTab()) return _back->y + _back->get_height() - first->y;
    return _back->get_height();
}

void NxUITabMenu::distributeTabs(double width) {
    if (width == -1) width = _back ? _back->get_width() : 0;
    const auto count = static_cast<double>(_tabs.size());
    double tabWidth = 0;
    double remainder = 0;
    // Stretched tabs share the width, and the leftover whole pixels are handed out one per tab
    // from the first. For width 100 over 3 tabs, tabWidth is 33.33 and the remainder is 100 - 99 =
    // 1. The first tab is resized to 34.33 and advances 34; the others advance 33 each, ending at
    // 100.
    if (_stretch_tabs && count > 0) {
        tabWidth = width / count;
        remainder = width - std::trunc(tabWidth) * count;
        if (remainder < 0) remainder = 0;
    }

    // Sorting reorders `_tabs` itself, so the indices used by `showTabInt` and `getTab` follow
    // name order.
    std::stable_sort(_tabs.begin(), _tabs.end(), sortTabs);

    double advance = 0;
    double firstHeight = 0;
    for (std::size_t i = 0; i < _tabs.size(); ++i) {
        const auto& tab = _tabs[i];
        double tabX = x + advance;
        double tabY = y;
        if (_tab_offset) {
            tabX += _tab_offset->x;
            tabY += _tab_offset->y;
        }
        tab->set_x(tabX);
        tab->set_y(tabY);
        if (_stretch_tabs) {
            double height = tab->get_height();
            // Tabs after the first take the first tab's height after its resize, and their
            // resize_ratio is set to -1.
            if (i > 0) {
                tab->resize_ratio = -1;
                height = firstHeight;
            }
            if (remainder > 0) {
                tab->resize(tabWidth + 1, height);
                remainder -= 1;
                advance += std::trunc(tabWidth) + 1;
            } else {
                tab->resize(tabWidth, height);
                advance += std::trunc(tabWidth);
            }
        } else {
            // Tabs that are not stretched keep their size; each step is the tab's width plus the
            // optional spacing.
            advance += tab->get_width();
            if (_tab_spacing) advance += *_tab_spacing;
        }
        if (i == 0) firstHeight = tab->get_height();
    }

    if (const auto first = getFirstTab(); first && _back) {
        // The back's top sits 2 pixels above the bottom of the first tab, so the tabs overlap it.
        // Taking the offset's y back out leaves the back at the menu's y plus the tab height, so
        // only the tabs move vertically with the offset.
        double backY = first->y + first->get_height() - 2;
        if (_tab_offset) backY -= _tab_offset->y;
        _back->set_y(backY);
    }
    calcBounds();
}

void NxUITabMenu::stackTabs() {
    // Returns early without a back or members. The back and then the toggled tabs are removed and
    // added again, so they draw over the untoggled tabs; the pages are re-added last. Positions
    // are saved before and written back after each move.
    if (!_back || !group || !group->members) return;
    const double backX = _back->x;
    const double backY = _back->y;
    group->remove(_back, true);
    for (const auto& tab : _tabs) {
        if (tab->toggled) group->remove(tab, true);
    }
    group->add(_back);
    for (const auto& tab : _tabs) {
        if (tab->toggled) group->add(tab);
    }
    for (const auto& page : _tab_groups) {
        const double pageX = page->x;
        const double pageY = page->y;
        remove(page, true);
        add(page);
        page->set_x(pageX);
        page->set_y(pageY);
    }
    _back->set_x(backX);
    _back->set_y(backY);
}

bool NxUITabMenu::sortTabs(const std::shared_ptr<NxUITypedButton>& a, const std::shared_ptr<NxUITypedButton>& b) {
    return a->name < b->name;
}

// Selects the clicked tab and its page, then reports the name with that tab's params; a name that
// matches no tab sends no params.
void NxUITabMenu::_onTabEvent(const std::string& name) {
    showTabId(name);
    std::optional<UIList> tabParams;
    if (const auto tab = getTab(name)) tabParams = tab->params;
    if (broadcastToNxUI) NxUI::event("tab_menu_click", std::static_pointer_cast<NxBasic>(shared_from_this()), name, tabParams);
}

// Pages are matched to tabs by name only. An empty name, as `addGroup` passes, hides every page
// except any page whose name is empty.
void NxUITabMenu::_showOnlyGroup(const std::string& name) {
    for (const auto& page : _tab_groups) {
        const bool show = page->name == name;
        page->set_visible(show);
        page->set_active(show);
    }
}

// Events are accepted and ignored; requests answer with an empty value.
void NxUITabMenu::getEvent(const std::string&, const std::shared_ptr<NxBasic>&, const UIValue&,
                           const std::optional<UIList>&) {}

UIValue NxUITabMenu::getRequest(const std::string&, const std::shared_ptr<NxBasic>&, const UIValue&,
                                const std::optional<UIList>&) {
    return std::monostate{};
}

void NxUITabMenu::destroy() {
    // Base group teardown runs first; then the page and tab lists are cleared and the back
    // reference is dropped.
    NxUIGroup::destroy();
    U::clearArray(&_tab_groups);
    U::clearArray(&_tabs);
    _back = nullptr;
}

}  // namespace nova
