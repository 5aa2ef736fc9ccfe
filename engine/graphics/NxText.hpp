#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "engine/graphics/NxTextAlign.hpp"
#include "engine/graphics/NxTextBorderStyle.hpp"
#include "engine/graphics/NxTextFormat.hpp"
#include "engine/graphics/NxTextFormatRange.hpp"
#include "platform/geom/ColorTransform.hpp"

namespace aster {
class BitmapData;
class TextField;
class TextFormat;
}  // namespace aster

namespace nova {

/// A sprite that shows a string: it lays the text out in a platform text field and renders the
/// field into a cached graphic of its own, with an optional shadow or outline drawn first in the
/// border colour. Setters only mark the text (`_regen`); the graphic is rebuilt when the text is
/// next drawn, measured or asked for its frame, and the same bitmap is reused while the measured
/// size stays the same.
///
/// Make one with `create`. A subclass builds in two phases: its constructor (plain fields only),
/// then `initText` from its own factory once owned, so that its `set_text` and `set_size` run.
class NxText : public NxSprite {
public:
    /// FieldWidth 0 makes the field size itself to its text without wrapping; a positive width
    /// wraps at it. An empty or missing text still measures one line.
    [[nodiscard]] static std::shared_ptr<NxText> create(double X = 0, double Y = 0, double FieldWidth = 0,
                                                        std::optional<std::string> Text = std::nullopt,
                                                        int32_t Size = 8, bool EmbeddedFont = true);
    ~NxText() override = default;

    /// Registers the engine's compiled-in fonts under `NxAssets::FONT_DEFAULT` and
    /// `NxAssets::FONT_DEBUGGER` unless fonts of those names exist. Texts do it themselves;
    /// platform text fields made before any text need it called at start.
    static void registerEngineFonts();

    /// Font (an asset id or a font name; the default font when none), size, colour (its alpha
    /// byte is not used), alignment, border style (NONE when none) and colour, embedded font or
    /// a system font of that name. The border size and quality go back to 1.
    std::shared_ptr<NxText> setFormat(const std::optional<std::string>& Font = std::nullopt, int32_t Size = 8,
                                      NxColor Color = 0xFFFFFFFF,
                                      const std::optional<NxTextAlign>& Alignment = std::nullopt,
                                      std::optional<NxTextBorderStyle> BorderStyle = std::nullopt,
                                      NxColor BorderColor = 0, bool EmbeddedFont = true);
    /// Lays Format over the characters from Start to End (exclusive); -1 and -1 mean the whole
    /// text, as the platform field reads them. Throws NxError for a null format.
    std::shared_ptr<NxText> addFormat(const std::shared_ptr<NxTextFormat>& Format, int32_t Start = -1,
                                      int32_t End = -1);
    /// Takes Format off the characters from Start to End, splitting or trimming its ranges; with
    /// either bound missing, every range of that format goes. A range cut in two keeps its tail
    /// from End + 1.
    std::shared_ptr<NxText> removeFormat(const std::shared_ptr<NxTextFormat>& Format,
                                         std::optional<int32_t> Start = std::nullopt,
                                         std::optional<int32_t> End = std::nullopt);

    /// Rebuilds the graphic when marked: a new cached graphic when the measured size changed,
    /// else the same bitmap cleared; then the border passes and the text.
    void regenGraphic();
    /// Draws the border copies in the border colour around where the text will be drawn.
    void applyBorderStyle();
    /// Puts the default format, then every range within the text, into the field; with
    /// UseBorderColor in the border colours.
    void applyFormats(const std::shared_ptr<aster::TextFormat>& FormatAdjusted, bool UseBorderColor = false);
    /// Renders the field into the bitmap through `_matrix`, one pixel up and left.
    void drawTextFieldTo(aster::BitmapData& bitmap);
    /// Font, bold, italic, size, colour and leading, unset ones included; alignment too when
    /// withAlign.
    static void copyTextFormat(const aster::TextFormat& from, aster::TextFormat& to, bool withAlign = true);

    virtual std::string set_text(const std::string& Text);
    /// The default format's font size.
    [[nodiscard]] double get_size() const;
    virtual double set_size(double Size);
    /// Returns the font name in use.
    std::string set_font(const std::optional<std::string>& Font);
    std::string set_systemFont(const std::string& Font);
    std::optional<NxTextAlign> set_alignment(const std::optional<NxTextAlign>& Alignment);
    bool set_autoSize(bool AutoSize);
    bool set_wordWrap(bool WordWrap);
    [[nodiscard]] double get_fieldWidth() const;
    double set_fieldWidth(double Width);
    NxTextBorderStyle set_borderStyle(NxTextBorderStyle Style);
    NxColor set_borderColor(NxColor Color);
    double set_borderSize(double Size);
    /// Clamped to 0..1; returns the clamped value.
    double set_borderQuality(double Quality);

    // --- overrides ---
    void destroy() override;
    void draw() override;
    [[nodiscard]] double get_width() const override;
    [[nodiscard]] double get_height() const override;
    void updateHitbox() override;
    void drawFrame(bool Force = false) override;
    /// Only alpha goes through the transform: a text's colour lives in its format.
    void updateColorTransform() override;
    void calcFrame(bool RunOnCpp = false) override;
    /// An RGB equal to the format's colour changes nothing, not even `color`.
    NxColor set_color(NxColor Color) override;
    /// Offers the previous graphic back to the cache.
    std::shared_ptr<NxGraphic> set_graphic(const std::shared_ptr<NxGraphic>& Value) override;
    std::shared_ptr<NxFramesCollection> set_frames(const std::shared_ptr<NxFramesCollection>& Frames) override;
    /// The class's properties by name; see PropertyTable.
    static const PropertyTable& properties();
    [[nodiscard]] const PropertyTable& propertyTable() const override { return properties(); }

    /// Added to the measured text height: the field's gutter above and below.
    static constexpr int32_t kVerticalGutter = 4;

    /// Written through `set_text`.
    std::string text;
    /// Written through the border setters.
    NxTextBorderStyle borderStyle = NxTextBorderStyle::NONE;
    NxColor borderColor = 0;
    double borderSize = 1;
    double borderQuality = 1;
    std::shared_ptr<aster::TextField> textField;
    /// Factors of the shadow pass's final shift; the point is fixed, its values may change.
    std::shared_ptr<NxPoint> shadowOffset;
    std::shared_ptr<aster::TextFormat> _defaultFormat;
    std::shared_ptr<aster::TextFormat> _formatAdjusted;
    /// Sorted by start; equal starts keep the order they were added in.
    std::vector<std::shared_ptr<NxTextFormatRange>> _formatRanges;
    std::string _font;
    bool _regen = true;
    std::shared_ptr<aster::BitmapData> _borderPixels;
    std::optional<aster::ColorTransform> _borderColorTransform;
    bool _hasBorderAlpha = false;

protected:
    /// Plain fields only; see the class comment.
    NxText() = default;
    /// The second phase of construction.
    void initText(double X, double Y, double FieldWidth, const std::optional<std::string>& Text, int32_t Size,
                  bool EmbeddedFont);

private:
    /// The field's default format becomes `_defaultFormat`, laid over the whole text.
    void refreshDefaultFormat();
    [[nodiscard]] std::shared_ptr<NxText> self();
};

}  // namespace nova
