/*
 * Turns four sources into one font description: XML elements, font names or file names, a platform
 * text field's default format, and an `NxText` sprite. Each becomes a file name, a `TextFormat`
 * and a `BorderDef`, which `apply` and `applyNx` write back onto fields and sprites. The bold and
 * italic flags and the file's style letter are kept in step: `setFontStyle` sets the flags and
 * `fixFontName` rewrites the letter to match. `fromStr` first passes names through `FontFixer`, so
 * a font's internal name can lead back to its file.
 */
#include "uikit/core/FontDef.hpp"

#include "engine/graphics/NxText.hpp"
#include "engine/graphics/NxTextAlign.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/text/NumberParser.hpp"
#include "platform/text/StringTools.hpp"
#include "platform/text/TextField.hpp"
#include "uikit/core/FontFixer.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/U.hpp"

namespace nova {

using aster::StringTools;
using aster::TextFormatAlign;

// Searches walk this list in order, ".ttf" before ".otf".
std::vector<std::string> FontDef::EXTENSIONS{".ttf", ".otf"};

namespace {

struct Style {
    bool bold = false;
    bool italic = false;
};

// A word that names no style gives neither bold nor italic, so an empty style clears both.
Style styleOf(const std::string& word) {
    const auto lower = StringTools::toLowerCase(word);
    if (lower == "b" || lower == "bold") return {true, false};
    if (lower == "i" || lower == "italic") return {false, true};
    for (const char* both : {"z", "all", "bi", "ib", "both", "bold-italic", "bolditalic", "italicbold"}) {
        if (lower == both) return {true, true};
    }
    return {};
}

bool fontAsset(const std::string& id) { return aster::Assets::exists(id, aster::AssetType::FONT); }

}  // namespace

// A null format or border is replaced with a fresh one, and `applyNx` and `clone` dereference both
// without checking.
FontDef::FontDef(std::string name, std::optional<std::string> extension, std::optional<std::string> file,
                 std::shared_ptr<aster::TextFormat> format, std::shared_ptr<BorderDef> border)
    : name(std::move(name)),
      extension(extension.value_or(".ttf")),
      file(file.value_or("")),
      format(format ? std::move(format) : std::make_shared<aster::TextFormat>()),
      border(border ? std::move(border) : std::make_shared<BorderDef>(NxTextBorderStyle::NONE, 0, 1, 1)) {}

int32_t FontDef::get_size() {
    // The cached `_size` is refreshed from the format on every read, so a size written straight
    // into `format` shows up here.
    if (format) _size = format->size ? U::intPart(*format->size) : 0;
    return _size;
}

int32_t FontDef::set_size(int32_t value) {
    if (format) format->size = value;
    _size = value;
    return value;
}

void FontDef::apply(const std::shared_ptr<aster::TextField>& textField, const std::shared_ptr<NxText>& nxText) const {
    if (textField) textField->setTextFormat(*format);
    if (nxText) applyNx(nxText);
}

std::shared_ptr<NxText> FontDef::applyNx(const std::shared_ptr<NxText>& nxText) const {
    if (!nxText) return nxText;
    std::optional<NxTextAlign> align;
    // An unset alignment is passed on as none; any alignment other than center, justify or right
    // becomes LEFT.
    if (format->align) {
        switch (*format->align) {
            case TextFormatAlign::CENTER: align = NxTextAlign::CENTER; break;
            case TextFormatAlign::JUSTIFY: align = NxTextAlign::JUSTIFY; break;
            case TextFormatAlign::RIGHT: align = NxTextAlign::RIGHT; break;
            default: align = NxTextAlign::LEFT; break;
        }
    }
    std::optional<std::string> font;
    // An empty file passes no font, leaving the sprite's font as it is.
    if (!file.empty()) font = file;
    const int32_t size = format->size ? U::intPart(*format->size) : 0;
    // A format with no colour draws in opaque white.
    const NxColor color = format->color ? NxColor(*format->color) : NxColor(0xFFFFFFFF);
    nxText->setFormat(font, size, color, align, border->style, NxColor(border->color));
    // Leading and letter spacing are not taken by `setFormat`, so they go through the field's
    // default format.
    if (nxText->textField) {
        auto defaults = nxText->textField->get_defaultTextFormat();
        defaults.leading = format->leading;
        defaults.letterSpacing = format->letterSpacing;
        nxText->textField->set_defaultTextFormat(defaults);
    }
    return nxText;
}

std::shared_ptr<FontDef> FontDef::clone() {
    // The format and border are copied, so changes to the clone never reach the original.
    auto copy = std::make_shared<aster::TextFormat>(*format);
    auto result = std::make_shared<FontDef>(name, extension, file, copy, border->clone());
    result->set_size(get_size());
    return result;
}

void FontDef::fromStr(const std::string& text, int32_t recursion) {
    // The depth runs from 0 to 3, so there are at most four passes.
    if (recursion > 3) return;
    auto str = FontFixer::fix(text);
    const auto style = getFontStyle(str);
    // The style comes from the last letter before the extension. Example: "Arialb.ttf" reads as
    // "b", which means bold.
    setFontStyle(style);

    std::string found;
    for (const auto& ext : EXTENSIONS) {
        if (StringTools::contains(str, ext) && fontAsset(str)) {
            name = str;
            file = str;
            found = ext;
            break;
        }
    }
    // Without an extension, or when the name as given is not a font asset, ".ttf" then ".otf" is
    // appended and tried. Example: "Arialb" finds "Arialb.ttf", and the style "b" then rebuilds
    // the file as "Arial" + "b" + ".ttf".
    if (found.empty()) {
        for (const auto& ext : EXTENSIONS) {
            if (fontAsset(str + ext)) {
                found = ext;
                name = str;
                file = str + ext;
                break;
            }
        }
        // This runs again because `file` may have just changed, and `fixFontName` must put the
        // style letter on the new file.
        setFontStyle(style);
        return;
    }
    str = *stripFontExtensions(str);
    if (!getFontStyle(str).empty()) str = str.substr(str.size() - 1);
    fromStr(str, recursion + 1);
}

void FontDef::setFontStyle(const std::string& style) {
    const auto flags = styleOf(style);
    format->bold = flags.bold;
    format->italic = flags.italic;
    fixFontName();
}

std::string FontDef::getFontStyle(const std::optional<std::string>& str) {
    if (!str) return "";
    const auto stripped = *stripFontExtensions(str);
    if (stripped.empty()) return "";
    // Only the last character counts, lower-cased, so any name ending in b, i or z reads as
    // styled. Example: "FontB.otf" gives "b".
    const auto last = StringTools::toLowerCase(stripped.substr(stripped.size() - 1));
    return last == "b" || last == "i" || last == "z" ? last : "";
}

std::string FontDef::getFontExtension(const std::optional<std::string>& str) {
    if (!str) return "";
    for (const auto& ext : EXTENSIONS) {
        if (StringTools::contains(*str, ext)) return ext;
    }
    return "";
}

std::optional<std::string> FontDef::stripFontExtensions(const std::optional<std::string>& str) {
    if (!str) return std::nullopt;
    auto result = *str;
    for (const auto& ext : EXTENSIONS) {
        if (StringTools::contains(result, ext)) result = StringTools::replace(result, ext, "");
    }
    return result;
}

void FontDef::fixFontName() {
    const auto style = getFontStyle(file);
    const auto ext = getFontExtension(file);
    auto base = *stripFontExtensions(file);
    // The old style letter is dropped before the new one is added. Example: "Arialb.ttf" with bold
    // and italic set becomes "Arialz.ttf". The extension put back is the first one found in the
    // file, and none is added when the file has none.
    if (!style.empty() && !base.empty()) base.pop_back();
    const bool bold = format->bold.value_or(false);
    const bool italic = format->italic.value_or(false);
    // An unset flag counts as false.
    const std::string letter = bold && italic ? "z" : bold ? "b" : italic ? "i" : "";
    file = base + letter + ext;
}

std::string FontDef::styleFromXML(const aster::XmlNode& data) {
    // Every word that `styleOf` or the font path's suffix reads.
    const auto word = U::xml_word(data, "style",
                                  {"b", "bold", "i", "italic", "z", "all", "bi", "ib", "both", "bold-italic", "bolditalic",
                                   "italicbold", "italic-bold", "boldi", "ibold"},
                                  "font style", "no style is used");
    // The checked word only decides whether anything is returned; the text returned is the
    // attribute read again with `xml_str`.
    return word.empty() ? word : U::xml_str(data, "style");
}

std::shared_ptr<FontDef> FontDef::fromXML(const aster::XmlNode& data) {
    const auto face = U::xml_str(data, "font");
    const auto style = styleFromXML(data);
    std::optional<std::string> fontFile;
    // A font file is resolved only when "font" is given; otherwise the definition's file stays
    // empty.
    if (!face.empty()) fontFile = NxUI::font(face, style);
    // The builder reads "size" again as an expression ("5%" is a size there) and reports it then.
    const auto sizeText = data.get("size");
    // A missing "size" gives 8, and text that does not parse as an integer gives 0, before
    // `NxUI::fontSize` sees the value with the font file.
    const auto size = NxUI::fontSize(fontFile.value_or(""), sizeText ? aster::NumberParser::parseInt(*sizeText).value_or(0) : 8);
    const auto color = U::xml_color(data, "color", NxColor(0xFFFFFFFF));
    const auto alignWord = U::xml_word(data, "align", {"left", "center", "right", "justify"}, "alignment", "left is used");
    TextFormatAlign align = TextFormatAlign::LEFT;
    if (alignWord == "center") align = TextFormatAlign::CENTER;
    else if (alignWord == "justify") align = TextFormatAlign::JUSTIFY;
    else if (alignWord == "right") align = TextFormatAlign::RIGHT;

    // `name` keeps the face as written, while `file` holds the resolved path.
    auto result = std::make_shared<FontDef>(face, ".ttf", fontFile);
    result->format->color = static_cast<uint32_t>(*color);
    result->format->size = size;
    result->format->align = align;
    result->set_size(size);
    // This comes after the file is set, so `fixFontName` puts the style letter on the resolved
    // file.
    result->setFontStyle(style);
    result->border = BorderDef::fromXML(data);
    return result;
}

std::shared_ptr<FontDef> FontDef::copyFromTextField(const aster::TextField& field) {
    const auto defaults = field.get_defaultTextFormat();
    auto result = std::make_shared<FontDef>("", ".ttf", "");
    // `fromStr` runs first and the field's values are copied over it, so the field's bold and
    // italic replace the flags guessed from the font name. The file keeps the letter that
    // `fromStr` gave it.
    result->fromStr(defaults.font.value_or(""));
    auto& format = *result->format;
    format.font = defaults.font;
    format.size = defaults.size;
    format.color = defaults.color;
    format.bold = defaults.bold;
    format.italic = defaults.italic;
    format.underline = defaults.underline;
    format.url = defaults.url;
    format.letterSpacing = defaults.letterSpacing;
    format.leading = defaults.leading;
    format.target = defaults.target;
    format.align = defaults.align;
    return result;
}

std::shared_ptr<FontDef> FontDef::copyFromNxText(const NxText& text) {
    // The sprite's own font name is read again after the field's, so `name` and `file` follow the
    // sprite. The border always comes from the sprite's border fields.
    auto result = text.textField ? copyFromTextField(*text.textField) : std::make_shared<FontDef>("", ".ttf", "");
    result->fromStr(text._font);
    result->border->style = text.borderStyle;
    result->border->color = static_cast<uint32_t>(text.borderColor);
    result->border->quality = text.borderQuality;
    result->border->size = text.borderSize;
    return result;
}

}  // namespace nova
