/*
 * Builds a drop-down menu from either a data list, which makes one button per entry, or ready-made
 * buttons, and stacks them in a panel above or below the header. The header's button toggles the
 * list; picking an item updates the selection and the header text, closes the list, calls the
 * callback and broadcasts "click_dropdown". The selection is kept as `_selectedId` and
 * `_selectedLabel`, which the two setters keep matched to one button. Callbacks capture weak
 * pointers, so once the menu is freed they do nothing. While the list is open, `update` closes it
 * on a new left press outside the menu.
 */
#include "uikit/widgets/NxUIDropDownMenu.hpp"

#include <utility>

#include "engine/core/NxG.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/input/NxMouseButton.hpp"
#include "engine/ui/NxButtonEvent.hpp"
#include "platform/geom/Rectangle.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUIDropDownHeader.hpp"
#include "uikit/widgets/NxUISpriteButton.hpp"

namespace nova {

namespace {

/// The text of a button's label; a button without a text label reads as the empty text.
std::string labelText(const std::shared_ptr<NxUIButton>& button) {
    if (!button) return "";
    const auto text = std::dynamic_pointer_cast<NxText>(button->label);
    return text ? text->text : std::string();
}

}  // namespace

std::shared_ptr<NxUIDropDownMenu> NxUIDropDownMenu::create(
    double X, double Y, std::optional<std::vector<StrNameLabel>> DataList,
    std::function<void(const std::string&)> Callback, std::shared_ptr<NxUIDropDownHeader> Header,
    std::shared_ptr<NxUI9SliceSprite> DropPanel, std::optional<std::vector<std::shared_ptr<NxUIButton>>> ButtonList,
    const UIValue&) {
    // The menu must be owned by a `shared_ptr` before `initMenu`, because the button hooks call
    // `weak_from_this`.
    std::shared_ptr<NxUIDropDownMenu> made(new NxUIDropDownMenu());
    made->initMenu(X, Y, std::move(DataList), std::move(Callback), std::move(Header), std::move(DropPanel),
                   std::move(ButtonList));
    return made;
}

void NxUIDropDownMenu::initMenu(double X, double Y, std::optional<std::vector<StrNameLabel>> DataList,
                                std::function<void(const std::string&)> Callback,
                                std::shared_ptr<NxUIDropDownHeader> Header, std::shared_ptr<NxUI9SliceSprite> DropPanel,
                                std::optional<std::vector<std::shared_ptr<NxUIButton>>> ButtonList) {
    dropDirection = NxUIDropDownMenuDropDirection::Automatic;
    list.clear();
    initSpriteGroup(X, Y, 0);
    callback = std::move(Callback);
    header = std::move(Header);
    dropPanel = std::move(DropPanel);

    if (!header) header = NxUIDropDownHeader::create();
    // A missing panel starts at the header's size; it is resized to the whole list further down.
    if (!dropPanel) {
        dropPanel = NxUI9SliceSprite::create(
            0, 0, NxGraphicSource{std::string("nova/nova-ui/img/box.png")},
            aster::Rectangle(0, 0, headerWidth(), headerHeight()), std::vector<int32_t>{1, 1, 14, 14});
    }

    // When both are given, the data list wins and `ButtonList` is ignored.
    if (DataList) {
        for (std::size_t i = 0; i < DataList->size(); ++i) {
            const auto& entry = (*DataList)[i];
            list.push_back(makeListButton(static_cast<int32_t>(i), entry.label, entry.name));
        }
        // An empty list has nothing to select: the menu stays without a selection.
        if (!DataList->empty()) selectSomething(DataList->front().name, DataList->front().label);
    } else if (ButtonList) {
        for (const auto& button : *ButtonList) {
            list.push_back(button);
            if (!button) continue;
            // Supplied buttons take the header's width, keep their own height and sit at x 1.
            button->resize(headerWidth(), button->get_height());
            button->set_x(1);
        }
    }

    // This must run after `list` is filled, because positions depend on the item count.
    updateButtonPositions();

    // The panel is as tall as all the items together, for example 20 × 5 = 100.
    dropPanel->resize(headerWidth(), headerHeight() * static_cast<double>(list.size()));
    dropPanel->set_visible(false);

    add(dropPanel);
    for (const auto& button : list) {
        if (!button) continue;
        add(button);
        // Items start hidden until the list is opened.
        button->set_visible(false);
    }

    // Only a header button that has an `onUp` handler gets the toggle hook.
    if (header->button && header->button->onUp) {
        const std::weak_ptr<NxBasic> self = weak_from_this();
        header->button->onUp->callback = [self] {
            if (const auto owner = self.lock()) static_cast<NxUIDropDownMenu*>(owner.get())->onDropdown();
        };
    }
    add(header);
}

double NxUIDropDownMenu::headerHeight() const {
    return header && header->background ? header->background->get_height() : 0;
}

double NxUIDropDownMenu::headerWidth() const {
    return header && header->background ? header->background->get_width() : 0;
}

// Returns `id` whether it matched or not. An id that matches no button, or nullopt, leaves the
// selection unchanged. With duplicate names, the first button wins.
std::optional<std::string> NxUIDropDownMenu::set_selectedId(const std::optional<std::string>& id) {
    if (_selectedId == id) return id;
    for (const auto& button : list) {
        if (!button) continue;
        if (!id || button->name != *id) continue;
        _selectedId = id;
        // No text label reads as the empty text (`labelText`).
        _selectedLabel = labelText(button);
        if (header && header->text) header->text->set_text(*_selectedLabel);
        break;
    }
    return id;
}

// Matches a label against each button's label text; the first match sets both the id and the
// label.
std::optional<std::string> NxUIDropDownMenu::set_selectedLabel(const std::optional<std::string>& label) {
    if (_selectedLabel == label) return label;
    for (const auto& button : list) {
        if (!button) continue;
        if (!label || labelText(button) != *label) continue;
        _selectedId = button->name;
        _selectedLabel = label;
        if (header && header->text) header->text->set_text(*label);
        break;
    }
    return label;
}

// The header text is set even when no button matches, so it can show a label that the stored
// selection does not hold.
void NxUIDropDownMenu::selectSomething(const std::string& name, const std::string& label) {
    if (header && header->text) header->text->set_text(label);
    set_selectedId(name);
    set_selectedLabel(label);
}

std::shared_ptr<NxUIButton> NxUIDropDownMenu::makeListButton(int32_t i, const std::string& label,
                                                             const std::string& name) {
    auto button = NxUIButton::create(0, 0, label);
    // The item itself does not broadcast; the menu sends its own "click_dropdown" event in
    // `onClickItem`.
    button->broadcastToNxUI = false;
    if (button->onUp) {
        const std::weak_ptr<NxBasic> self = weak_from_this();
        // The index is captured, so a click maps to the item's position in `list`.
        button->onUp->callback = [self, i] {
            if (const auto owner = self.lock()) static_cast<NxUIDropDownMenu*>(owner.get())->onClickItem(i);
        };
    }
    button->name = name;
    const std::vector<int32_t> slice{1, 1, 3, 3};
    button->loadGraphicSlice9(
        std::vector<std::string>{"nova/nova-ui/img/invis.png", "nova/nova-ui/img/hilight.png",
                                 "nova/nova-ui/img/hilight.png"},
        static_cast<int32_t>(headerWidth()), static_cast<int32_t>(headerHeight()),
        NxUITypedButton::SliceList{slice, slice, slice}, 0);
    // Nudges the third label offset up by one, only when at least three offsets exist.
    if (button->labelOffsets.size() > 2 && button->labelOffsets[2]) button->labelOffsets[2]->y -= 1;
    button->up_color = 0xFF000000;
    button->over_color = 0xFFFFFFFF;
    button->down_color = 0xFFFFFFFF;
    // Width minus 2 with x at 1 centres the item horizontally inside the header's width.
    button->resize(headerWidth() - 2, headerHeight() - 1);
    if (const auto text = std::dynamic_pointer_cast<NxText>(button->label)) text->set_alignment(NxTextAlign::LEFT);
    button->autoCenterLabel();
    button->set_x(1);
    // After centring, every state's label is moved 2 to the right.
    for (const auto& point : button->labelOffsets) {
        if (point) point->x += 2;
    }
    return button;
}

void NxUIDropDownMenu::onClickItem(int32_t i) {
    // Ignores an index outside `list` or a null entry.
    if (i < 0 || static_cast<std::size_t>(i) >= list.size() || !list[static_cast<std::size_t>(i)]) return;
    const auto button = list[static_cast<std::size_t>(i)];
    const std::string name = button->name;
    // The order is select, close, then call back, so the callback already sees the new selection
    // and a closed list.
    selectSomething(name, labelText(button));
    showList(false);
    if (callback) callback(name);
    if (broadcastToNxUI) NxUI::event("click_dropdown", std::static_pointer_cast<NxBasic>(shared_from_this()), name, params);
}

void NxUIDropDownMenu::onDropdown() {
    if (dropPanel) showList(!dropPanel->visible);
}

void NxUIDropDownMenu::showList(bool b) {
    for (const auto& button : list) {
        if (!button) continue;
        button->set_visible(b);
        button->set_active(b);
    }
    if (dropPanel) dropPanel->set_visible(b);
    // Focus is forced while the list is open and released when it closes.
    NxUI::forceFocus(b, std::static_pointer_cast<NxUIDropDownMenu>(shared_from_this()));
}

double NxUIDropDownMenu::getPanelHeight() const { return static_cast<double>(list.size()) * headerHeight(); }

bool NxUIDropDownMenu::exceedsHeight() const {
    // For example, y = 400, h = 20 and 5 items give 400 + 100 + 20 = 520, which exceeds a height
    // of 480, so Automatic drops up.
    return y + headerHeight() * static_cast<double>(list.size()) + headerHeight() > NxG::height;
}

bool NxUIDropDownMenu::dropsUp() const {
    switch (dropDirection) {
        case NxUIDropDownMenuDropDirection::Up: return true;
        case NxUIDropDownMenuDropDirection::Automatic: return exceedsHeight();
        case NxUIDropDownMenuDropDirection::Down: break;
    }
    return false;
}

void NxUIDropDownMenu::updateButtonPositions() {
    if (!dropPanel || !header || !header->background) return;
    const double h = headerHeight();
    const auto n = static_cast<double>(list.size());
    double panelY = header->background->y;
    // Dropping up puts the panel's top h × n above the header background; dropping down puts it
    // one header height below. With a background y of 100, h of 20 and 3 items, that is 40 or 120.
    panelY = dropsUp() ? panelY - h * n : panelY + h;
    dropPanel->set_y(panelY);
    for (std::size_t k = 0; k < list.size(); ++k) {
        // Item k sits k header heights below the panel's top.
        if (list[k]) list[k]->set_y(panelY + static_cast<double>(k) * h);
    }
}

std::optional<UIList> NxUIDropDownMenu::set_params(std::optional<UIList> p) {
    params = std::move(p);
    return params;
}

bool NxUIDropDownMenu::set_skipButtonUpdate(bool b) {
    skipButtonUpdate = b;
    // Passes the flag on to the header's button.
    if (header && header->button) header->button->set_skipButtonUpdate(b);
    return b;
}

void NxUIDropDownMenu::update(double elapsed) {
    NxUIGroup::update(elapsed);
    // The outside-click check runs only while the list is open.
    if (!dropPanel || !dropPanel->visible) return;
    const auto mouse = NxG::mouse;
    if (!mouse || !mouse->_leftButton || mouse->_leftButton->current != NxInputState::JUST_PRESSED) return;
    // Closes only on a press that has just begun outside the menu's bounds.
    if (!mouse->overlaps(shared_from_this())) showList(false);
}

bool NxUIDropDownMenu::set_visible(bool v) {
    // The group's `set_visible` reaches every child. The panel's and each item's visibility are
    // saved here and restored afterwards, so showing or hiding the menu never opens or closes the
    // list.
    const bool panelVisible = dropPanel && dropPanel->visible;
    std::vector<bool> shown;
    shown.reserve(list.size());
    for (const auto& button : list) shown.push_back(button && button->visible);
    NxUIGroup::set_visible(v);
    if (dropPanel) dropPanel->set_visible(panelVisible);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]) list[i]->set_visible(shown[i]);
    }
    return v;
}

void NxUIDropDownMenu::destroy() {
    // The group is destroyed first, then the panel and the items, and the callback is dropped.
    NxUIGroup::destroy();
    dropPanel = NxDestroyUtil::destroy(dropPanel);
    NxDestroyUtil::destroyArray(list);
    callback = nullptr;
}

}  // namespace nova
