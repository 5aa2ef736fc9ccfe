/*
 * Lays out a group's members as a scrolling page. Every setter stores its value and calls
 * refreshList, which walks a copy of the members. It shows and places those from scrollIndex on
 * that fit the stored width (row) or height (column), and hides the rest at 0,0. The arrows are
 * taken out of the group at each refresh and added back only when something lies before or after,
 * with labels from getMoreString. initList keeps refreshing off through _skipRefresh until
 * everything is set, then refreshes once; setSize does the same for its two setters.
 */
#include "uikit/widgets/NxUIList.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/graphics/NxTextAlign.hpp"
#include "engine/ui/NxButtonEvent.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUISpriteButton.hpp"

namespace nova {

std::shared_ptr<NxUIList> NxUIList::create(double X, double Y, const std::vector<std::shared_ptr<NxSprite>>& Widgets,
                                           double W, double H, const std::string& MoreString, int32_t Stacking,
                                           double Spacing, std::shared_ptr<NxPoint> PrevButtonOffset,
                                           std::shared_ptr<NxPoint> NextButtonOffset,
                                           std::shared_ptr<NxSprite> PrevButton, std::shared_ptr<NxSprite> NextButton) {
    // Built with new because the constructor is protected, which std::make_shared cannot reach.
    std::shared_ptr<NxUIList> made(new NxUIList());
    made->initList(X, Y, Widgets, W, H, MoreString, Stacking, Spacing, std::move(PrevButtonOffset),
                   std::move(NextButtonOffset), std::move(PrevButton), std::move(NextButton));
    return made;
}

void NxUIList::initList(double X, double Y, const std::vector<std::shared_ptr<NxSprite>>& Widgets, double W, double H,
                        const std::string& MoreString, int32_t Stacking, double Spacing,
                        std::shared_ptr<NxPoint> PrevButtonOffset, std::shared_ptr<NxPoint> NextButtonOffset,
                        std::shared_ptr<NxSprite> PrevButton, std::shared_ptr<NxSprite> NextButton) {
    scrollIndex = 0;
    // Held on so the setters and adds below do not each refresh a half-built list; cleared and
    // followed by the one real refresh at the end.
    _skipRefresh = true;
    initSpriteGroup(X, Y, 0);
    set_stacking(Stacking);
    set_spacing(Spacing);
    for (const auto& widget : Widgets) add(widget);

    prevButton = std::move(PrevButton);
    nextButton = std::move(NextButton);
    prevButtonOffset = std::move(PrevButtonOffset);
    nextButtonOffset = std::move(NextButtonOffset);
    moreString = MoreString;

    // Weak: the arrows are (at times) members and must not keep the list alive.
    const std::weak_ptr<NxBasic> self = weak_from_this();
    // Each call gives a closure for one step; once the list is gone, lock fails and a click does
    // nothing.
    const auto scrollBy = [self](int32_t step) {
        return [self, step] {
            // The cast holds because self was taken from this list.
            if (const auto owner = self.lock()) static_cast<NxUIList*>(owner.get())->onClick(step);
        };
    };
    const auto takeArrow = [&](std::shared_ptr<NxSprite>& arrow, bool next) {
        const auto scroll = scrollBy(next ? 1 : -1);
        if (!arrow) {
            arrow = makeArrow(next, scroll);
            _madeArrows.push_back(arrow);
            return;
        }
        // A given arrow that is not a typed button, or is neither a text nor a sprite button,
        // keeps its own click and is only placed by refreshList.
        const auto button = std::dynamic_pointer_cast<NxUITypedButton>(arrow);
        const bool scrolls = std::dynamic_pointer_cast<NxUIButton>(arrow) ||
                             std::dynamic_pointer_cast<NxUISpriteButton>(arrow);
        if (!button || !scrolls) return;
        // An existing event is kept and only its callback is replaced.
        if (button->onUp) {
            button->onUp->callback = scroll;
        } else {
            button->onUp = std::make_shared<NxButtonEvent>(scroll);
        }
    };
    takeArrow(prevButton, false);
    takeArrow(nextButton, true);

    // refreshList places an arrow only when it has an offset, so missing ones become the origin.
    if (!prevButtonOffset) prevButtonOffset = NxPoint::get(0, 0);
    if (!nextButtonOffset) nextButtonOffset = NxPoint::get(0, 0);

    set_width(W);
    set_height(H);
    _skipRefresh = false;
    refreshList();
}

std::shared_ptr<NxSprite> NxUIList::makeArrow(bool next, std::function<void()> scroll) const {
    auto button = NxUIButton::create(0, 0, std::string(" "), std::move(scroll));
    // Only stacking 0 gets left and right arrows; any other value gets up and down images.
    const bool row = stacking == 0;
    const char* image = row ? (next ? "nova/nova-ui/img/button_arrow_right.png" : "nova/nova-ui/img/button_arrow_left.png")
                            : (next ? "nova/nova-ui/img/button_arrow_down.png" : "nova/nova-ui/img/button_arrow_up.png");
    button->loadGraphicsUpOverDown(std::string(image));
    const auto label = button->getLabel();
    if (label) {
        label->set_fieldWidth(100);
        label->set_width(100);
        // The label gets a count of 0 here; refreshList writes the real count whenever it shows
        // the arrow.
        label->set_text(getMoreString(0));
    }
    const double W = button->get_width();
    const double H = button->get_height();
    const double LW = label ? label->get_width() : 0;
    const double LH = label ? label->get_height() : 0;
    if (row) {
        // In a row the label goes 2 below the arrow; the previous arrow's label ends at the
        // arrow's right edge and is right-aligned, so with W 20 and LW 100 it starts at x -80 and
        // its text runs leftwards.
        button->setAllLabelOffsets(next ? 0 : W - LW, H + 2);
    } else {
        button->setAllLabelOffsets(0, 0);
        // In a column the label sits 2 to the right of the arrow, and the previous arrow's label
        // is bottom-aligned with it.
        button->setCenterLabelOffset(W + 2, next ? 0 : H - LH);
    }
    if (label) label->set_alignment(row && !next ? NxTextAlign::RIGHT : NxTextAlign::LEFT);
    return button;
}

int32_t NxUIList::set_scrollIndex(int32_t i) {
    scrollIndex = i;
    refreshList();
    return scrollIndex;
}

int32_t NxUIList::set_stacking(int32_t s) {
    stacking = s;
    refreshList();
    return stacking;
}

double NxUIList::set_spacing(double f) {
    spacing = f;
    refreshList();
    return spacing;
}

std::string NxUIList::set_moreString(const std::string& text) {
    moreString = text;
    refreshList();
    return moreString;
}

double NxUIList::set_width(double w) {
    width = w;
    refreshList();
    return w;
}

double NxUIList::set_height(double h) {
    height = h;
    refreshList();
    return h;
}

void NxUIList::setSize(double w, double h) {
    // The caller's flag is restored rather than cleared, so a call made while refreshing is held
    // off stays silent: the refreshList below then returns at once.
    const bool held = _skipRefresh;
    _skipRefresh = true;
    set_width(w);
    set_height(h);
    _skipRefresh = held;
    refreshList();
}

std::shared_ptr<NxSprite> NxUIList::add(const std::shared_ptr<NxSprite>& sprite) {
    auto added = NxUIGroup::add(sprite);
    refreshList();
    return added;
}

std::shared_ptr<NxSprite> NxUIList::safeAdd(const std::shared_ptr<NxSprite>& sprite) { return NxUIGroup::add(sprite); }

void NxUIList::onClick(int32_t i) { set_scrollIndex(scrollIndex + i); }

std::string NxUIList::getMoreString(int32_t n) const {
    static const std::string kMark = "<X>";
    const std::string count = std::to_string(n);
    std::string result = moreString;
    // Ends: a count holds no "<", so every pass removes one mark for good.
    for (auto at = result.find(kMark); at != std::string::npos; at = result.find(kMark))
        result.replace(at, kMark.size(), count);
    return result;
}

bool NxUIList::set_visible(bool v) {
    const bool result = NxUIGroup::set_visible(v);
    refreshList();
    return result;
}

void NxUIList::refreshList() {
    // Returns during setup and before the group has a member list.
    if (_skipRefresh || !group || !group->members) return;
    autoBounds = false;
    // Removed first so the member walk below never lays out or hides an arrow as an item.
    if (prevButton && hasThis(prevButton)) remove(prevButton, true);
    if (nextButton && hasThis(nextButton)) remove(nextButton, true);

    // Relative to the list: adding an arrow moves it by the list's position.
    if (prevButton && prevButtonOffset) {
        const bool row = stacking == 0;
        // Row: the previous arrow ends 2 left of the offset (offset 0, arrow 20 wide gives x -22);
        // column: it ends 2 above it. Truncated to whole pixels.
        prevButton->set_x(std::trunc(row ? prevButtonOffset->x - prevButton->get_width() - 2 : prevButtonOffset->x));
        prevButton->set_y(std::trunc(row ? prevButtonOffset->y : prevButtonOffset->y - prevButton->get_height() - 2));
    }
    if (nextButton && nextButtonOffset) {
        const bool row = stacking == 0;
        // The next arrow starts 2 past the box's far edge, width in a row and height in a column.
        nextButton->set_x(std::trunc(row ? nextButtonOffset->x + width + 2 : nextButtonOffset->x));
        nextButton->set_y(std::trunc(row ? nextButtonOffset->y : nextButtonOffset->y + height + 2));
    }

    const bool column = stacking == 1;
    const double room = column ? height : width;
    double d = 0;
    int32_t lastShown = 0;
    // A copy: showing and hiding must not disturb the walk.
    const auto members = *group->members;
    for (int32_t i = 0; i < static_cast<int32_t>(members.size()); ++i) {
        const auto& member = members[static_cast<std::size_t>(i)];
        if (!member) continue;
        const double size = column ? member->get_height() : member->get_width();
        // A room of 0 or less sets no limit. Column of height 100 with members 40, 40, 40 and no
        // spacing: d goes 0, 40, 80, and the third needs 120, so it is hidden.
        if (i >= scrollIndex && (d + size <= room || room <= 0)) {
            member->set_active(true);
            member->set_visible(true);
            if (column) {
                // Members are placed at the list's own x and y plus the running offset along the
                // axis.
                member->set_x(x);
                member->set_y(y + d);
                d += member->get_height() + spacing;
            } else {
                member->set_x(x + d);
                member->set_y(y);
                d += member->get_width() + spacing;
            }
            lastShown = i;
        } else {
            member->set_x(0);
            member->set_y(0);
            member->set_active(false);
            member->set_visible(false);
        }
    }

    amountPrevious = scrollIndex;
    // In the example above lastShown is 1, so amountNext is 3 - 1 - 1 = 1. When no member is shown
    // lastShown stays 0, so this counts all but the first.
    amountNext = static_cast<int32_t>(members.size()) - lastShown - 1;
    const auto showArrow = [&](const std::shared_ptr<NxSprite>& arrow, int32_t amount) {
        if (!arrow) return;
        // The group's add, not this class's, which would refresh again from inside the refresh.
        NxUIGroup::add(arrow);
        if (const auto button = std::dynamic_pointer_cast<NxUIButton>(arrow)) {
            if (const auto label = button->getLabel()) label->set_text(getMoreString(amount));
        }
    };
    // The previous arrow shows only when scrolled past the start, the next only when members
    // remain after the last shown.
    if (scrollIndex > 0) showArrow(prevButton, amountPrevious);
    if (amountNext > 0) showArrow(nextButton, amountNext);
}

void NxUIList::destroy() {
    for (const auto& arrow : _madeArrows) {
        // A hidden arrow of the list's own is no member: nothing else would destroy it.
        if (arrow && !hasThis(arrow)) arrow->destroy();
    }
    _madeArrows.clear();
    prevButton = nullptr;
    nextButton = nullptr;
    if (prevButtonOffset) prevButtonOffset->put();
    if (nextButtonOffset) nextButtonOffset->put();
    prevButtonOffset = nullptr;
    nextButtonOffset = nullptr;
    NxUIGroup::destroy();
}

}  // namespace nova
