/*
 * Builds and maintains a radio group: one NxUICheckBox per id, all held in an NxUIList that the
 * group adds as a child at creation. `create` stores spacing and sizes, then `updateRadios` stores
 * ids and labels, and `_refreshRadios` reuses existing radios for the leading ids and makes new
 * ones for the rest, stacking them `_y_space` apart. `loadGraphics` resolves the box and dot keys
 * shared by all radios. Each radio's callback reaches `_onClick` through a weak pointer;
 * `_onClick` unchecks every radio, checks the clicked one, stores its index in `_selected` and
 * reports the id. `updateActives` applies `activeStyle` or `inactiveStyle` by each radio's
 * `_list_active` flag.
 */
#include "uikit/widgets/NxUIRadioGroup.hpp"

#include <utility>

#include "engine/graphics/NxGraphic.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/graphics/NxTextAlign.hpp"
#include "platform/text/TextField.hpp"
#include "uikit/core/BorderDef.hpp"
#include "uikit/core/FontDef.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/CheckStyle.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUIList.hpp"

namespace nova {

namespace {

// Resolves an image to an asset key. No image gives `fallback`, and a string is used as it is. A
// sprite gives its graphic's key; a null sprite, a sprite without a graphic, or a graphic without
// a key also gives `fallback`.
std::string imageKey(const std::optional<NxUICheckBox::Image>& image, const char* fallback) {
    if (!image) return fallback;
    if (const auto* key = std::get_if<std::string>(&*image)) return *key;
    const auto& sprite = std::get<std::shared_ptr<NxSprite>>(*image);
    if (sprite && sprite->graphic && sprite->graphic->key) return *sprite->graphic->key;
    return fallback;
}

}  // namespace

std::shared_ptr<NxUIRadioGroup> NxUIRadioGroup::create(double X, double Y, std::optional<std::vector<std::string>> Ids,
                                                       std::optional<std::vector<std::string>> Labels,
                                                       Callback callback, double YSpace, int32_t Width, int32_t Height,
                                                       int32_t LabelWidth, const std::string& MoreString,
                                                       std::shared_ptr<NxPoint> PrevButtonOffset,
                                                       std::shared_ptr<NxPoint> NextButtonOffset,
                                                       std::shared_ptr<NxSprite> PrevButton,
                                                       std::shared_ptr<NxSprite> NextButton) {
    // Built with new because the constructor is protected. The group must already be owned by a
    // shared_ptr before `_refreshRadios` runs, because that method takes `weak_from_this()` for
    // the radios' callbacks.
    std::shared_ptr<NxUIRadioGroup> made(new NxUIRadioGroup());
    auto& g = *made;
    g.initSpriteGroup(0, 0, 0);
    g._y_space = YSpace;
    g._width = Width;
    g._height = Height;
    g._label_width = LabelWidth;
    g.callback = std::move(callback);
    // The radios are added into this list, not into the group itself. The list receives the
    // more-string and the previous/next button options.
    g._list = NxUIList::create(0, 0, {}, 0, 0, MoreString, 1, 0, std::move(PrevButtonOffset),
                               std::move(NextButtonOffset), std::move(PrevButton), std::move(NextButton));
    g.add(g._list);
    // With no ids the group starts with no radios. This runs before `loadGraphics`, so radios made
    // here see empty asset fields and use the check box's own images.
    g.updateRadios(Ids.value_or(std::vector<std::string>{}), std::move(Labels));
    // Sets the default radio and dot keys, reloads them into the radios made above, and lays the
    // radios out again.
    g.loadGraphics(std::nullopt, std::nullopt);
    // X and Y are applied only after both layout passes have run.
    g.set_x(X);
    g.set_y(Y);
    return made;
}

void NxUIRadioGroup::updateRadios(const std::vector<std::string>& ids, std::optional<std::vector<std::string>> labels) {
    _ids = ids;
    _labels = labels.value_or(std::vector<std::string>{});
    // Every radio is hidden first. `_refreshRadios` shows again only the first `ids.size()`
    // radios, so surplus radios stay in the list, hidden.
    for (const auto& radio : _list_radios) radio->set_visible(false);
    _refreshRadios();
}

void NxUIRadioGroup::loadGraphics(const std::optional<NxUICheckBox::Image>& box,
                                  const std::optional<NxUICheckBox::Image>& dot) {
    _box_asset = imageKey(box, kRadio);
    _dot_asset = imageKey(dot, kRadioDot);
    // Existing radios take the new keys now. Radios made later read `_box_asset` and `_dot_asset`
    // when they are created.
    for (const auto& radio : _list_radios) {
        if (radio->box) radio->box->loadGraphic(_box_asset, true);
        if (radio->mark) radio->mark->loadGraphic(_dot_asset);
    }
    _refreshRadios();
}

void NxUIRadioGroup::_refreshRadios() {
    if (!_list) return;
    // Layout starts at the group's position. When radio 0 is reused, its own position becomes the
    // origin instead, so the later radios follow wherever it was moved.
    double xx = x;
    double yy = y;
    double maxX = 0;
    double maxY = 0;
    // Holds off the list's own refresh while radios are added and moved. The flag is cleared after
    // the loop.
    _list->_skipRefresh = true;
    // A weak pointer, so the radios' callbacks do not keep the group alive; a callback that fires
    // after the group is gone does nothing.
    const std::weak_ptr<NxBasic> self = weak_from_this();
    for (std::size_t i = 0; i < _ids.size(); ++i) {
        const std::string& id = _ids[i];
        // A missing label shows the id in angle brackets: id "a" shows "<a>".
        const std::string label = i < _labels.size() ? _labels[i] : "<" + id + ">";
        std::shared_ptr<NxUICheckBox> radio;
        if (i < _list_radios.size()) {
            radio = _list_radios[i];
            radio->set_visible(true);
            radio->set_text(label);
            if (i == 0) {
                xx = radio->x;
                yy = radio->y;
            } else {
                // Positions are truncated toward zero to whole pixels: 12.7 becomes 12, and -3.5
                // becomes -3.
                radio->set_x(static_cast<double>(static_cast<int64_t>(xx)));
                radio->set_y(static_cast<double>(static_cast<int64_t>(yy)));
            }
        } else {
            // Before the first `loadGraphics` the fields are empty: the check box's own images.
            const auto image = [](const std::string& key) {
                return key.empty() ? std::nullopt : std::optional<NxUICheckBox::Image>(key);
            };
            // Each new radio carries a UIList of its id and false as its params.
            radio = NxUICheckBox::create(0, 0, image(_box_asset), image(_dot_asset), label, _label_width,
                                         UIList{id, false});
            // The radio's own NxUI broadcast is turned off; the group reports clicks as
            // "click_radio_group" instead.
            radio->broadcastToNxUI = false;
            const std::weak_ptr<NxBasic> weakRadio = radio;
            radio->callback = [self, weakRadio] {
                const auto owner = self.lock();
                const auto clicked = std::static_pointer_cast<NxUICheckBox>(weakRadio.lock());
                if (owner && clicked) static_cast<NxUIRadioGroup*>(owner.get())->_onCheckBoxEvent(clicked);
            };
            _list->add(radio);
            radio->set_x(static_cast<double>(static_cast<int64_t>(xx)));
            radio->set_y(static_cast<double>(static_cast<int64_t>(yy)));
            radio->set_text(label);
            // Each radio after the first copies the first radio's button style, button size and
            // text offsets. If no `activeStyle` is set yet, one is built from the first radio's
            // label.
            if (!_list_radios.empty()) {
                const auto& first = _list_radios.front();
                if (radio->button && first->button) {
                    radio->button->copyStyle(first->button);
                    if (!activeStyle) set_activeStyle(makeActiveStyle());
                    radio->button->set_width(first->button->get_width());
                    radio->button->set_height(first->button->get_height());
                }
                radio->set_textX(first->textX);
                radio->set_textY(first->textY);
            }
            _list_radios.push_back(radio);
            // New radios start active. `_list_active` grows only here, together with
            // `_list_radios`, so the two stay the same length until `destroy` clears both.
            _list_active.push_back(true);
        }
        // Tracks the far edges of the radios. For example, a radio at yy 50 that is 20 high raises
        // maxY to 70.
        if (xx + radio->get_width() > maxX) maxX = xx + radio->get_width();
        if (yy + radio->get_height() > maxY) maxY = yy + radio->get_height();
        yy += _y_space;
    }
    // In auto-size mode the list grows to cover every radio plus a 5-pixel margin, and it never
    // shrinks: a maxY of 70 makes the list at least 75 high.
    if (!fixedSize) {
        maxX += 5;
        maxY += 5;
        if (maxX > _list->get_width()) _list->set_width(maxX);
        if (maxY > _list->get_height()) _list->set_height(maxY);
    }
    _list->_skipRefresh = false;
    // In fixed-size mode the list keeps its size and is refreshed explicitly once the skip flag is
    // cleared.
    if (fixedSize) _list->refreshList();
    // Reapplies the active flags and styles to every radio, new ones included.
    updateActives();
}

// `_selected` starts at 0, so before any click the first id counts as selected whenever ids exist.
std::optional<std::string> NxUIRadioGroup::get_selectedId() const {
    if (_selected < 0 || static_cast<std::size_t>(_selected) >= _ids.size()) return std::nullopt;
    return _ids[static_cast<std::size_t>(_selected)];
}

std::shared_ptr<CheckStyle> NxUIRadioGroup::set_activeStyle(std::shared_ptr<CheckStyle> style) {
    activeStyle = std::move(style);
    updateActives();
    return activeStyle;
}

// Copies font, alignment, colour and border from the first radio's NxText label. Returns null when
// there are no radios, when the first radio has no button, or when its label is not an NxText.
std::shared_ptr<CheckStyle> NxUIRadioGroup::makeActiveStyle() const {
    if (_list_radios.empty() || !_list_radios.front()->button) return nullptr;
    const auto text = std::dynamic_pointer_cast<NxText>(_list_radios.front()->button->label);
    if (!text) return nullptr;
    std::optional<aster::TextFormatAlign> align;
    if (text->textField) align = text->textField->get_defaultTextFormat().align;
    return std::make_shared<CheckStyle>(0xFFFFFF, FontDef::copyFromNxText(*text), NxTextAlign::fromAster(align).value(),
                                        text->color,
                                        std::make_shared<BorderDef>(text->borderStyle, text->borderColor,
                                                                    text->borderSize, text->borderQuality));
}

void NxUIRadioGroup::updateActives() {
    // Radios past the end of `_list_active` count as inactive. Only the style that matches the
    // flag is applied, and only when that style is set.
    for (std::size_t i = 0; i < _list_radios.size(); ++i) {
        const auto& radio = _list_radios[i];
        const bool isActive = i < _list_active.size() && _list_active[i];
        radio->set_active(isActive);
        if (!isActive && inactiveStyle) inactiveStyle->applyToCheck(radio);
        if (isActive && activeStyle) activeStyle->applyToCheck(radio);
    }
}

std::optional<UIList> NxUIRadioGroup::set_params(std::optional<UIList> p) {
    params = std::move(p);
    return params;
}

bool NxUIRadioGroup::set_skipButtonUpdate(bool b) {
    skipButtonUpdate = b;
    // Passed on to every radio so that the group and its radios skip button updates together.
    for (const auto& radio : _list_radios) radio->set_skipButtonUpdate(b);
    return skipButtonUpdate;
}

bool NxUIRadioGroup::_onClick(const std::shared_ptr<NxUICheckBox>& radio, bool doCallback) {
    if (!_clickable) return false;
    // Radios are matched to `radio` by pointer. If `radio` is not in the group, every radio ends
    // up unchecked and `_selected` keeps its old index.
    for (std::size_t i = 0; i < _list_radios.size(); ++i) {
        const auto& each = _list_radios[i];
        each->set_checked(false);
        if (each == radio) {
            _selected = static_cast<int32_t>(i);
            each->set_checked(true);
        }
    }
    // The callback receives the selected id, or none when `_selected` lies outside the ids. The
    // NxUI event sends that id, or an empty value, together with the group's params.
    if (doCallback) {
        const auto id = get_selectedId();
        if (callback) callback(id);
        if (broadcastToNxUI) {
            NxUI::event("click_radio_group", std::static_pointer_cast<NxBasic>(shared_from_this()),
                        id ? UIValue{*id} : UIValue{}, params);
        }
    }
    return true;
}

// Called by each radio's own callback; it always reports the click.
void NxUIRadioGroup::_onCheckBoxEvent(const std::shared_ptr<NxUICheckBox>& radio) { _onClick(radio, true); }

double NxUIRadioGroup::set_width(double w) {
    NxUIGroup::set_width(w);
    // In auto-size mode the list is sized by `_refreshRadios` instead.
    if (fixedSize && _list) _list->set_width(w);
    return w;
}

double NxUIRadioGroup::set_height(double h) {
    NxUIGroup::set_height(h);
    if (fixedSize && _list) _list->set_height(h);
    return h;
}

void NxUIRadioGroup::destroy() {
    // Radios are destroyed and dropped before the list reference and the base group.
    for (const auto& radio : _list_radios) radio->destroy();
    _list_radios.clear();
    _list_active.clear();
    _list = nullptr;
    _ids.clear();
    _labels.clear();
    NxUIGroup::destroy();
}

}  // namespace nova
