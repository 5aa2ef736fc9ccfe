/*
 * Builds a pop-up box with a title, a body and a direction arrow, and places it against a target
 * object. `create` sets up the group and calls `refresh`, which makes the box, arrow and text
 * members once and only updates them on later calls. `refreshBkg` and `makeArrowBkg` draw the box
 * and the arrow's outline, caching each bitmap under a key built from size and style so tooltips
 * that look alike reuse one graphic. `set_anchor` derives the arrow's own anchor through
 * `getArrowAnchor`, which also picks the arrow's animation frame. `show` then sizes the box around
 * the texts, fits the arrow to the box and anchors the whole group to the target; `styleFix`,
 * `cloneStyle` and the two fill functions complete or copy style records.
 */
#include "uikit/widgets/NxUITooltip.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/graphics/NxAnimation.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "engine/graphics/NxText.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/geom/Rectangle.hpp"
#include "platform/text/TextField.hpp"

namespace nova {

namespace {

/// Truncation toward zero, the one way this class makes whole numbers.
int32_t whole(double value) { return static_cast<int32_t>(std::trunc(value)); }

// Room for "0x", eight digits and the terminator; 255 becomes "0x000000FF".
std::string hex8(uint32_t value) {
    char buffer[11];
    std::snprintf(buffer, sizeof buffer, "0x%08X", value);
    return buffer;
}

// Reinterprets the bits as signed, so a colour with the top bit set prints negative: 0xFF000000
// gives "-16777216".
std::string signedColor(uint32_t value) { return std::to_string(static_cast<int32_t>(value)); }

// A null result tells the caller to build the bitmap and add it under the same key.
std::shared_ptr<NxGraphic> cached(const std::string& key) {
    const auto found = NxG::bitmap->_cache.find(key);
    return found == NxG::bitmap->_cache.end() ? nullptr : found->second;
}

// True when side and flush name the two different ends of one axis, as in the default anchor's x
// point (left against right), which puts the box beside the target on that axis.
bool isOpposite(const AnchorPoint& point, const char* near, const char* far) {
    return (point.side == near && point.flush == far) || (point.side == far && point.flush == near);
}

// True when side and flush name the same end, as in the default anchor's y point (top with top),
// which levels the two edges.
bool isSameSided(const AnchorPoint& point, const char* near, const char* far) {
    return (point.side == near && point.flush == near) || (point.side == far && point.flush == far);
}

bool isEmpty(const NxText& text) { return text.text.empty(); }

// Used when neither the style nor the defaults give a title or body format: an empty font name and
// a text format of size 8.
std::shared_ptr<FontDef> defaultFontDef() {
    return std::make_shared<FontDef>("", std::nullopt, std::nullopt,
                                     std::make_shared<aster::TextFormat>(std::nullopt, 8, 0xFF000000u));
}

// Either part may be null and is then skipped.
void applyLook(const std::shared_ptr<NxUIText>& text, const std::shared_ptr<FontDef>& format,
               const std::shared_ptr<BorderDef>& border) {
    if (format) format->apply(nullptr, text);
    if (border) border->apply(text);
}

// Shifts relative to the current position through the setters.
void moveBy(NxObject& object, double dx, double dy) {
    object.set_x(object.x + dx);
    object.set_y(object.y + dy);
}

}  // namespace

// The constructor is protected, so this is the only way in. The order matters: the group must
// exist before `refresh` adds members, and the style must be completed first because `refresh`
// reads its formats, borders and arrow without null checks.
std::shared_ptr<NxUITooltip> NxUITooltip::create(int32_t width, int32_t height, std::shared_ptr<Anchor> anchor,
                                                 std::shared_ptr<TooltipStyleDef> style) {
    std::shared_ptr<NxUITooltip> made(new NxUITooltip());
    // Must precede `refresh`, which calls `add`.
    made->initSpriteGroup(0, 0, 0);
    if (!anchor) anchor = std::make_shared<Anchor>(0, 0, "left", "top", "right", "top");
    // With no style this makes a fresh one filled with the fixed defaults.
    style = styleFix(std::move(style));
    made->refresh(width, height, "", "", anchor, style);
    made->setScrollFactor(0, 0);
    return made;
}

// Records which members are missing before creating them, so only those are built, styled and
// added. On later calls the texts keep the look and field width they got at creation; only their
// strings change.
void NxUITooltip::refresh(int32_t width, int32_t height, const std::string& title, const std::string& body,
                          const std::shared_ptr<Anchor>& anchor, const std::shared_ptr<TooltipStyleDef>& style) {
    const bool newBkg = !_bkg;
    const bool newArrow = !_arrow;
    const bool newTitle = !_titleText;
    const bool newBody = !_bodyText;
    if (newBkg) _bkg = NxSprite::create(0, 0);
    if (newArrow) _arrow = NxSprite::create(0, 0);
    if (newTitle) {
        _titleText = NxUIText::create(0, 0, width);
        applyLook(_titleText, style->titleFormat, style->titleBorder);
    }
    if (newBody) {
        _bodyText = NxUIText::create(0, 0, width);
        applyLook(_bodyText, style->bodyFormat, style->bodyBorder);
    }
    _titleText->set_text(title);
    _bodyText->set_text(body);
    // Tinted with the background colour so the arrow reads as part of the box; an unset background
    // tints with 0.
    _arrow->set_color(style->background.value_or(0));

    // Writes the default into the caller's style object itself.
    if (!style->arrow) style->arrow = std::string(kDefaultArrow);
    const auto arrowGraphic = NxG::bitmap->add(*style->arrow);
    // Frames are squares the height of the image: a 40×10 strip gives four 10×10 frames, named
    // right, down, left and up below.
    if (arrowGraphic) _arrow->loadGraphic(arrowGraphic, true, arrowGraphic->height, arrowGraphic->height);
    // Animations are registered only once, with the arrow itself.
    if (newArrow) {
        _arrow->animation->add("right", {0}, 0, false);
        _arrow->animation->add("down", {1}, 0, false);
        _arrow->animation->add("left", {2}, 0, false);
        _arrow->animation->add("up", {3}, 0, false);
    }
    // `this->style` must be set before `set_anchor`, since `getArrowAnchor` reads its border size
    // and `makeArrowBkg` its colours.
    refreshBkg(width, height, *style);
    this->style = style;
    // The outline sprite is made only if the style has a border on the first build. It is added
    // before the box, so it draws beneath the box and the arrow.
    if (newArrow && style->borderSize > 0) {
        _arrowBkg = NxSprite::create(0, 0);
        add(_arrowBkg);
    }
    set_anchor(anchor);
    if (newBkg) add(_bkg);
    if (newArrow) add(_arrow);
    if (newTitle) add(_titleText);
    if (newBody) add(_bodyText);
}

// Looks the size and style up in the cache and draws a bitmap only on a miss. The clamped size is
// what goes into the key.
void NxUITooltip::refreshBkg(int32_t width, int32_t height, const TooltipStyleDef& style) {
    // Empty texts lay out to no width: a bitmap has at least one pixel a side.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const auto key = getStyleKey(width, height, style);
    auto graphic = cached(key);
    if (!graphic) {
        const uint32_t background = style.background.value_or(0);
        const int32_t b = style.borderSize;
        std::shared_ptr<aster::BitmapData> bitmap;
        // Fills the whole bitmap with the border colour, then paints the inside with the
        // background. For 100×50 with border 1 the inner rectangle is (1, 1, 98, 48).
        if (b > 0) {
            bitmap = std::make_shared<aster::BitmapData>(width, height, false, style.borderColor.value_or(0));
            bitmap->fillRect(aster::Rectangle(b, b, width - 2 * b, height - 2 * b), background);
        } else {
            bitmap = std::make_shared<aster::BitmapData>(width, height, false, background);
        }
        graphic = NxG::bitmap->add(bitmap, true, key);
    }
    _bkg->loadGraphic(graphic);
}

// Width 120, height 40, background 0x00123456, border 1, border colour 0x00ABCDEF gives
// "120,40,0x00123456,1,0x00ABCDEF". Unset colours print as zero, so they share a key with an
// explicit zero.
std::string NxUITooltip::getStyleKey(int32_t width, int32_t height, const TooltipStyleDef& style) {
    return std::to_string(width) + "," + std::to_string(height) + "," + hex8(style.background.value_or(0)) + "," +
           std::to_string(style.borderSize) + "," + hex8(style.borderColor.value_or(0));
}

// Builds the arrow's outline in the border colour. The key includes the arrow's current animation
// name, so each direction gets its own cached outline. The bitmap is transparent and as large as
// the arrow plus the border, at least one pixel a side.
std::shared_ptr<NxSprite> NxUITooltip::makeArrowBkg(std::shared_ptr<NxSprite> sprite) {
    if (!sprite) sprite = NxSprite::create(0, 0);
    // With no current animation the key ends in "null".
    const auto& current = _arrow->animation->_curAnim;
    const std::string key = "arrowBkg:" + signedColor(style->background.value_or(0)) + "," +
                            std::to_string(style->borderSize) + "," + signedColor(style->borderColor.value_or(0)) +
                            "," + (current ? current->name : std::string("null"));
    auto graphic = cached(key);
    if (!graphic) {
        const int32_t b = style->borderSize > 0 ? style->borderSize : 0;
        const auto bitmap = std::make_shared<aster::BitmapData>(std::max(whole(_arrow->get_width() + b), 1),
                                                                std::max(whole(b + _arrow->get_height()), 1), true, 0);
        graphic = NxG::bitmap->add(bitmap, false, key);
        sprite->loadGraphic(graphic);
        // An arrow whose image is missing has nothing to stamp: the outline stays empty.
        if (_arrow->graphic && sprite->graphic) {
            // The arrow is tinted with the border colour only for the stamps and then gets its own
            // tint back.
            const NxColor tint = _arrow->color;
            _arrow->set_color(style->borderColor.value_or(0));
            const int32_t s = style->borderSize;
            // Stamps the arrow at the eight outer cells of a 3×3 grid with step `s`, leaving out
            // the centre (s, s). `show` places this sprite at the arrow's position minus the
            // border, so the skipped centre lines up with the arrow and only the ring shows.
            for (const auto& [cx, cy] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}})
                sprite->stamp(_arrow, cx * s, cy * s);
            _arrow->set_color(tint);
        }
    }
    // Covers the cache-hit path, where no bitmap was drawn.
    sprite->loadGraphic(graphic);
    return sprite;
}

// Recomputes the arrow anchor, writing into the previous `_anchorArrow` when there is one, and
// redraws the outline because the arrow's direction may have changed.
std::shared_ptr<Anchor> NxUITooltip::set_anchor(const std::shared_ptr<Anchor>& value) {
    anchor = value;
    _anchorArrow = getArrowAnchor(value, _anchorArrow);
    if (_arrowBkg) makeArrowBkg(_arrowBkg);
    return value;
}

std::shared_ptr<TooltipStyleDef> NxUITooltip::set_style(const std::shared_ptr<TooltipStyleDef>& value) {
    style = value;
    return value;
}

// With no anchor, or a missing x or y point, returns the old arrow anchor, or else the anchor
// itself. On an axis where the box sits beside the target, the anchor is flipped into `r` on that
// axis. The flipped flush then picks the arrow frame and moves the offset by the border: flush
// left gives offset −B and plays "right". On an axis where the edges are level, the offset moves
// by B: plus for left or top, minus for right or bottom.
std::shared_ptr<Anchor> NxUITooltip::getArrowAnchor(const std::shared_ptr<Anchor>& anchor,
                                                    std::shared_ptr<Anchor> arrowAnchor) {
    if (!anchor || !anchor->x || !anchor->y) return arrowAnchor ? arrowAnchor : anchor;
    const bool xOpposite = isOpposite(*anchor->x, "left", "right");
    const bool yOpposite = isOpposite(*anchor->y, "top", "bottom");
    const bool xSame = isSameSided(*anchor->x, "left", "right");
    const bool ySame = isSameSided(*anchor->y, "top", "bottom");
    // Zero before any style is set.
    const int32_t B = style ? style->borderSize : 0;
    // The arrow may not exist yet.
    auto play = [this](const char* name) {
        if (_arrow) _arrow->animation->play(std::string(name));
    };
    auto r = std::move(arrowAnchor);
    // When both axes are beside the target (a corner), nothing is flipped and `r` stays whatever
    // was passed in.
    if (!(xOpposite && yOpposite)) {
        if (xOpposite) {
            r = anchor->getFlipped(true, false, r);
            if (r->x->flush == "left") {
                r->x->offset -= B;
                play("right");
            } else if (r->x->flush == "right") {
                r->x->offset += B;
                play("left");
            }
        }
        if (yOpposite) {
            r = anchor->getFlipped(false, true, r);
            if (r->y->flush == "top") {
                r->y->offset -= B;
                play("down");
            } else if (r->y->flush == "bottom") {
                r->y->offset += B;
                play("up");
            }
        }
    }
    if (!(xSame && ySame) && r) {
        if (xSame) {
            if (r->x->flush == "left") r->x->offset += B;
            else if (r->x->flush == "right") r->x->offset -= B;
        }
        if (ySame) {
            if (r->y->flush == "top") r->y->offset += B;
            else if (r->y->flush == "bottom") r->y->offset -= B;
        }
    }
    // When no arrow anchor results, the tooltip's own anchor serves.
    return r ? r : anchor;
}

// Lays out from scratch each time: everything returns to the origin, the outline is rebuilt for
// the current direction, and formats are reapplied in case `set_style` changed them. The texts are
// then measured, the box sized, and the arrow fitted to the box. The group is finally anchored to
// the target and all positions are rounded to whole pixels.
void NxUITooltip::show(NxObject& target, const std::string& title, const std::string& body,
                       bool autoSizeVertical, bool autoSizeHorizontal, bool showArrow) {
    set_visible(true);
    set_active(true);
    setPosition(0, 0);
    _bkg->setPosition(0, 0);
    _arrow->setPosition(0, 0);
    if (_arrowBkg) _arrowBkg->setPosition(0, 0);

    // Makes an outline sprite when none exists.
    _arrowBkg = makeArrowBkg(_arrowBkg);
    _arrow->set_color(style->background.value_or(0));
    _arrowBkg->set_visible(showArrow);
    _arrow->set_visible(showArrow);

    // The text field is set to the style's width first, and its resulting width is copied to the
    // text, truncated.
    if (style->titleWidth > 0 && _titleText->textField) {
        _titleText->textField->set_width(style->titleWidth);
        _titleText->set_width(whole(_titleText->textField->get_width()));
    }
    if (style->bodyWidth > 0 && _bodyText->textField) {
        _bodyText->textField->set_width(style->bodyWidth);
        _bodyText->set_width(whole(_bodyText->textField->get_width()));
    }
    applyLook(_titleText, style->titleFormat, style->titleBorder);
    applyLook(_bodyText, style->bodyFormat, style->bodyBorder);

    _titleText->set_text(title);
    _bodyText->set_text(body);
    // Updated with no elapsed time so the sizes read below reflect the new strings.
    _titleText->update(0);
    _bodyText->update(0);

    // Text height plus 4, truncated: 12.6 gives 16. With no text field it is 4.
    const int32_t titleHeight = whole((_titleText->textField ? _titleText->textField->get_textHeight() : 0) + 4);
    if (style->titleOffset) _titleText->setPosition(whole(style->titleOffset->x), whole(style->titleOffset->y));
    if (style->bodyOffset) {
        _bodyText->set_x(whole(style->bodyOffset->x));
        // The body goes below the title. With the title at y 0, height 16 and a body offset of 2,
        // the body sits at y 18.
        _bodyText->set_y(whole(titleHeight + _titleText->y + style->bodyOffset->y));
    }

    // Without auto-sizing the box keeps its current size on that axis.
    int32_t w = whole(_bkg->get_width());
    int32_t h = whole(_bkg->get_height());
    // Empty texts count as 0 so they never widen or heighten the box.
    const auto rightEdge = [](const NxUIText& text) { return isEmpty(text) ? 0.0 : text.x + text.get_width(); };
    const auto bottomEdge = [](const NxUIText& text) { return isEmpty(text) ? 0.0 : text.y + text.get_height(); };
    if (autoSizeHorizontal) w = whole(std::max(rightEdge(*_titleText), rightEdge(*_bodyText)));
    if (autoSizeVertical) {
        h = whole(std::max(bottomEdge(*_titleText), bottomEdge(*_bodyText)));
        // The box is never shorter than the arrow's outline.
        h = whole(std::max<double>(h, _arrowBkg->get_height()));
    }
    // Clamps negative paddings in the shared style itself.
    for (int32_t* padding : {&style->leftPadding, &style->rightPadding, &style->topPadding, &style->bottomPadding})
        if (*padding < 0) *padding = 0;
    // For example, a content width of 95 with paddings of 4 and 4 gives a box 103 wide.
    const int32_t W = w + style->leftPadding + style->rightPadding;
    const int32_t H = h + style->topPadding + style->bottomPadding;
    refreshBkg(W, H, *style);

    // The arrow sits against the box alone: the tooltip's own offsets are taken back out.
    const int32_t keptX = whole(_anchorArrow->x->offset);
    const int32_t keptY = whole(_anchorArrow->y->offset);
    _anchorArrow->x->offset = whole(_anchorArrow->x->offset - anchor->x->offset);
    _anchorArrow->y->offset = whole(_anchorArrow->y->offset + anchor->y->offset);
    _anchorArrow->anchorThing(*_arrow, *_bkg);
    // Restoring the offsets keeps repeated shows from accumulating the adjustment.
    _anchorArrow->x->offset = keptX;
    _anchorArrow->y->offset = keptY;

    // When the arrow overhangs the box's left edge, the box and texts move right by the overhang
    // and the arrow goes to 0. An arrow at −7 moves them by 7, keeping the group's origin at its
    // left-most pixel.
    if (_arrow->x < 0) {
        const int32_t d = whole(std::abs(_arrow->x));
        for (NxObject* moved : {static_cast<NxObject*>(_bkg.get()), static_cast<NxObject*>(_titleText.get()),
                                static_cast<NxObject*>(_bodyText.get())})
            moveBy(*moved, d, 0);
        _arrow->set_x(0);
    }
    if (_arrow->y < 0) {
        const int32_t d = whole(std::abs(_arrow->y));
        for (NxObject* moved : {static_cast<NxObject*>(_bkg.get()), static_cast<NxObject*>(_titleText.get()),
                                static_cast<NxObject*>(_bodyText.get())})
            moveBy(*moved, 0, d);
        _arrow->set_y(0);
    }

    // A title with no body is centred vertically. With H 30, paddings 4 and 4 and a title height
    // of 16, it moves down by (30 − 8 − 16) / 2 = 3.
    if (!isEmpty(*_titleText) && isEmpty(*_bodyText))
        _titleText->set_y(_titleText->y +
                          whole((H - (style->topPadding + style->bottomPadding) - titleHeight) * 0.5));
    moveBy(*_titleText, style->leftPadding, style->topPadding);
    moveBy(*_bodyText, style->leftPadding, style->topPadding);
    // An empty text is moved onto the box and given the box's width.
    for (const auto& text : {_titleText, _bodyText}) {
        if (!isEmpty(*text)) continue;
        text->setPosition(_bkg->x, _bkg->y);
        text->set_width(_bkg->get_width());
    }

    // Anchoring can leave fractional coordinates, which are then truncated.
    anchor->anchorThing(*this, target);
    setPosition(whole(x), whole(y));
    // Offset by the border so the outline's unstamped centre cell lies exactly under the arrow.
    _arrowBkg->setPosition(whole(_arrow->x) - style->borderSize, whole(_arrow->y) - style->borderSize);

    _titleText->set_x(whole(_titleText->x));
    _bodyText->set_x(whole(_bodyText->x));
    for (const auto& sprite : {_bkg, _arrowBkg, _arrow}) sprite->setPosition(whole(sprite->x), whole(sprite->y));
}

void NxUITooltip::hide() {
    set_visible(false);
    set_active(false);
}

// Spans the non-text members from the lowest top to the highest bottom. An arrow at y 0 and 10
// high with a box at y 4 and 30 high gives 34. A group with no counted members gives 0.
double NxUITooltip::get_height() const {
    if (!group || !group->members) return 0;
    double top = 0;
    double bottom = 0;
    bool any = false;
    for (const auto& member : *group->members) {
        if (!member || dynamic_cast<const NxText*>(member.get())) continue;
        const double memberTop = member->y;
        const double memberBottom = member->y + member->get_height();
        if (!any || memberTop < top) top = memberTop;
        if (!any || memberBottom > bottom) bottom = memberBottom;
        any = true;
    }
    return any ? bottom - top : 0;
}

// --- styles ---

std::shared_ptr<TooltipStyleDef> NxUITooltip::styleFix(std::shared_ptr<TooltipStyleDef> style,
                                                       const std::shared_ptr<TooltipStyleDef>& defaults) {
    // Fills only unset fields: a null pointer, an empty optional, or a negative number. An
    // optional bool that holds false is set, and a number 0 is set. Pointer fields taken from
    // `defaults` share its objects.
    if (!style) style = std::make_shared<TooltipStyleDef>();
    auto& s = *style;
    if (defaults) {
        const auto& d = *defaults;
        if (!s.titleFormat) s.titleFormat = d.titleFormat;
        if (!s.bodyFormat) s.bodyFormat = d.bodyFormat;
        if (!s.titleBorder) s.titleBorder = d.titleBorder;
        if (!s.bodyBorder) s.bodyBorder = d.bodyBorder;
        if (!s.titleOffset) s.titleOffset = d.titleOffset;
        if (!s.bodyOffset) s.bodyOffset = d.bodyOffset;
        if (!s.background) s.background = d.background;
        if (!s.borderColor) s.borderColor = d.borderColor;
        if (!s.arrow) s.arrow = d.arrow;
        if (s.borderSize < 0) s.borderSize = d.borderSize;
        if (s.titleWidth < 0) s.titleWidth = d.titleWidth;
        if (s.bodyWidth < 0) s.bodyWidth = d.bodyWidth;
        if (!s.autoSizeHorizontal) s.autoSizeHorizontal = d.autoSizeHorizontal;
        if (!s.autoSizeVertical) s.autoSizeVertical = d.autoSizeVertical;
        if (s.leftPadding < 0) s.leftPadding = d.leftPadding;
        if (s.rightPadding < 0) s.rightPadding = d.rightPadding;
        if (s.topPadding < 0) s.topPadding = d.topPadding;
        if (s.bottomPadding < 0) s.bottomPadding = d.bottomPadding;
        // When the format pointer came from the defaults, `target` and `source` are the same
        // object and the fill changes nothing.
        const auto fillFont = [](const std::shared_ptr<FontDef>& target, const std::shared_ptr<FontDef>& source) {
            if (!target || !source) return;
            fillFontDefNulls(*target, *source);
            if (target->format && source->format) fillFormatNulls(*target->format, *source->format);
        };
        fillFont(s.titleFormat, d.titleFormat);
        fillFont(s.bodyFormat, d.bodyFormat);
    }
    // Fixed fallbacks for whatever neither the style nor the defaults set.
    if (!s.titleFormat) s.titleFormat = defaultFontDef();
    if (!s.bodyFormat) s.bodyFormat = defaultFontDef();
    if (!s.titleBorder) s.titleBorder = std::make_shared<BorderDef>(NxTextBorderStyle::NONE, 0, 0, 1);
    if (!s.bodyBorder) s.bodyBorder = std::make_shared<BorderDef>(NxTextBorderStyle::NONE, 0, 0, 1);
    if (!s.titleOffset) s.titleOffset = std::make_shared<NxPoint>(0, 0);
    if (!s.bodyOffset) s.bodyOffset = std::make_shared<NxPoint>(0, 0);
    if (!s.background) s.background = NxColor(0x00FFFFCAu);
    if (!s.borderColor) s.borderColor = NxColor(0xFF000000u);
    if (!s.arrow) s.arrow = std::string(kDefaultArrow);
    if (s.borderSize < 0) s.borderSize = 1;
    if (s.titleWidth < 0) s.titleWidth = 100;
    if (s.bodyWidth < 0) s.bodyWidth = 100;
    if (!s.autoSizeHorizontal) s.autoSizeHorizontal = true;
    if (!s.autoSizeVertical) s.autoSizeVertical = true;
    // Negative paddings left after both passes become 0.
    for (int32_t* padding : {&s.leftPadding, &s.rightPadding, &s.topPadding, &s.bottomPadding})
        if (*padding < 0) *padding = 0;
    return style;
}

// The copy-constructed copy would share the format, border and offset objects with the original.
// Each is replaced by its own clone, so later edits to one style do not reach the other.
std::shared_ptr<TooltipStyleDef> NxUITooltip::cloneStyle(const TooltipStyleDef& style) {
    auto copy = std::make_shared<TooltipStyleDef>(style);
    if (style.titleFormat) copy->titleFormat = style.titleFormat->clone();
    if (style.bodyFormat) copy->bodyFormat = style.bodyFormat->clone();
    if (style.titleBorder) copy->titleBorder = style.titleBorder->clone();
    if (style.bodyBorder) copy->bodyBorder = style.bodyBorder->clone();
    if (style.titleOffset) copy->titleOffset = NxPoint::get(style.titleOffset->x, style.titleOffset->y);
    if (style.bodyOffset) copy->bodyOffset = NxPoint::get(style.bodyOffset->x, style.bodyOffset->y);
    return copy;
}

void NxUITooltip::fillFontDefNulls(FontDef& target, FontDef& source) {
    // A size of 0 counts as unset.
    if (target.get_size() == 0) target.set_size(source.get_size());
    if (target.name.empty()) target.name = source.name;
    if (target.file.empty()) target.file = source.file;
    if (target.extension.empty()) target.extension = source.extension;
    // The border is cloned, so `target` never shares `source`'s border object.
    if (!target.border) target.border = source.border ? source.border->clone() : nullptr;
}

// Each attribute of `target` that tests empty takes `source`'s value. Attributes already set keep
// theirs.
void NxUITooltip::fillFormatNulls(aster::TextFormat& target, const aster::TextFormat& source) {
    const auto fill = [](auto& mine, const auto& theirs) {
        if (!mine) mine = theirs;
    };
    fill(target.align, source.align);
    fill(target.blockIndent, source.blockIndent);
    fill(target.bold, source.bold);
    fill(target.bullet, source.bullet);
    fill(target.color, source.color);
    fill(target.font, source.font);
    fill(target.indent, source.indent);
    fill(target.italic, source.italic);
    fill(target.kerning, source.kerning);
    fill(target.leading, source.leading);
    fill(target.leftMargin, source.leftMargin);
    fill(target.letterSpacing, source.letterSpacing);
    fill(target.rightMargin, source.rightMargin);
    fill(target.size, source.size);
    fill(target.tabStops, source.tabStops);
    fill(target.target, source.target);
    fill(target.underline, source.underline);
    fill(target.url, source.url);
}

}  // namespace nova
