#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/text/TextFormat.hpp"
#include "uikit/core/Anchor.hpp"
#include "uikit/core/FontDef.hpp"
#include "uikit/core/NxUIGroup.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/TooltipStyleDef.hpp"

namespace nova {

class NxObject;

/// A pop-up explanation: a bordered box with a title and a body and an arrow pointing at the
/// explained object, placed beside it by `anchor`. The box and the arrow's outline are
/// generated bitmaps kept in the graphics cache under keys of size and style, so tooltips that
/// look alike share them. It does not scroll with the camera.
///
/// Make one with `create`.
class NxUITooltip : public NxUIGroup {
public:
    /// Width and height are the first box size and the field width of both texts. No anchor:
    /// the tooltip's right edge on the target's left edge, tops level. No style: the defaults.
    [[nodiscard]] static std::shared_ptr<NxUITooltip> create(int32_t width, int32_t height,
                                                             std::shared_ptr<Anchor> anchor = nullptr,
                                                             std::shared_ptr<TooltipStyleDef> style = nullptr);
    ~NxUITooltip() override = default;

    /// Builds the members on the first call and updates them on later ones.
    void refresh(int32_t width, int32_t height, const std::string& title, const std::string& body,
                 const std::shared_ptr<Anchor>& anchor, const std::shared_ptr<TooltipStyleDef>& style);
    /// Lays the box out around the texts and places the tooltip against `target`.
    void show(NxObject& target, const std::string& title = "", const std::string& body = "",
              bool autoSizeVertical = true, bool autoSizeHorizontal = true, bool showArrow = true);
    /// Invisible and inactive; the layout stays.
    void hide();
    std::shared_ptr<Anchor> set_anchor(const std::shared_ptr<Anchor>& value);
    /// Only stores: the style takes effect at the next `show` or `refresh`.
    std::shared_ptr<TooltipStyleDef> set_style(const std::shared_ptr<TooltipStyleDef>& value);

    /// The box bitmap for the size and style, from the cache or made and cached.
    void refreshBkg(int32_t width, int32_t height, const TooltipStyleDef& style);
    /// "w,h,0xBACKGROUND,border,0xBORDERCOLOR", colours as eight upper-case hex digits.
    [[nodiscard]] static std::string getStyleKey(int32_t width, int32_t height, const TooltipStyleDef& style);
    /// The arrow's outline in the border colour for the arrow's current direction.
    std::shared_ptr<NxSprite> makeArrowBkg(std::shared_ptr<NxSprite> sprite);
    /// Where the arrow goes against the box, and which way it points, for a tooltip anchor;
    /// written into `arrowAnchor` when given.
    std::shared_ptr<Anchor> getArrowAnchor(const std::shared_ptr<Anchor>& anchor,
                                           std::shared_ptr<Anchor> arrowAnchor = nullptr);
    /// The height over box, arrow and outline: texts do not count.
    [[nodiscard]] double get_height() const override;

    /// Completes `style` in place (a new one when none): first from `defaults`, sharing its
    /// objects, then from the fixed defaults. Negative numbers count as unset, 0 does not.
    static std::shared_ptr<TooltipStyleDef> styleFix(std::shared_ptr<TooltipStyleDef> style,
                                                     const std::shared_ptr<TooltipStyleDef>& defaults = nullptr);
    /// A copy with its own font, border and point objects.
    [[nodiscard]] static std::shared_ptr<TooltipStyleDef> cloneStyle(const TooltipStyleDef& style);
    /// Size, name, file, extension and border that `target` lacks, from `source`; the format
    /// is left to `fillFormatNulls`.
    static void fillFontDefNulls(FontDef& target, FontDef& source);
    /// Every attribute unset in `target` takes `source`'s.
    static void fillFormatNulls(aster::TextFormat& target, const aster::TextFormat& source);

    /// The arrow image of a style without one.
    static constexpr const char* kDefaultArrow = "nova/nova-ui/img/tooltip_arrow.png";

    /// Written through `set_style`.
    std::shared_ptr<TooltipStyleDef> style;
    /// Written through `set_anchor`.
    std::shared_ptr<Anchor> anchor;
    std::shared_ptr<NxSprite> _bkg;
    std::shared_ptr<NxUIText> _titleText;
    std::shared_ptr<NxUIText> _bodyText;
    std::shared_ptr<NxSprite> _arrow;
    /// Made only when the style had a border as the arrow was made.
    std::shared_ptr<NxSprite> _arrowBkg;
    std::shared_ptr<Anchor> _anchorArrow;

protected:
    NxUITooltip() = default;
};

}  // namespace nova
