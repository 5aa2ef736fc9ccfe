/*
 * Turns layout attributes, texts and asset ids into values, paths and bitmaps for the toolkit.
 * Each attribute reader falls back to its default only when the attribute is missing. A present
 * value that does not parse is passed to logBadValue, which goes through logAt and whereIn; these
 * follow a copied node back to the node it was written as, so a document line can be named. Scaled
 * images and tile sheets are stored in the bitmap front end's cache under keys made from the
 * source path and size or scale. Later calls with the same key reuse the stored bitmap instead of
 * drawing it again.
 */
#include "uikit/core/U.hpp"

#include "uikit/core/FontFixer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "engine/foundation/NxRegex.hpp"
#include "platform/Error.hpp"
#include "platform/app/Trace.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/text/NumberParser.hpp"
#include "platform/text/StringTools.hpp"

namespace nova {

using aster::NumberParser;
using aster::StringTools;

namespace {

/// Whether the leftmost match of `pattern` covers the whole text.
bool matchesWhole(const NxRegex& pattern, std::string_view text) {
    // A pattern can match only a prefix, so the match must start at 0 and run to the end: for
    // "12abc" the decimal pattern matches "12" (length 2, not 5) and the text is refused.
    const auto found = pattern.match(text);
    return found && found->position() == 0 && found->length() == text.size();
}

/// The standard number text: 2 as "2", 1.5 as "1.5", NaN as "NaN".
std::string numberText(double value) {
    // NaN gets its own text because the whole-number test below is false for it.
    if (std::isnan(value)) return "NaN";
    // A whole value below 1e15 prints without a fraction through int64 (2.0 as "2"); larger whole
    // values and infinities go through to_chars instead.
    if (value == std::trunc(value) && std::abs(value) < 1e15) return std::to_string(static_cast<int64_t>(value));
    char buffer[64];
    // to_chars with no format writes the shortest text that reads back to the same double (1.5 as
    // "1.5"), which always fits in 64 bytes.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

/// The two texts a point is written as, once brackets, blanks, "=" and ":" are gone and an "x"
/// stands for the comma; any other number of parts when the text is no pair.
std::vector<std::string> pointParts(std::string_view text) {
    std::string cleaned(text);
    // "(10, 20)" becomes "10,20" once brackets and blanks are removed.
    for (const char* gone : {"(", ")", " ", "=", ":"}) cleaned = StringTools::replace(cleaned, gone, "");
    // "x" is read as the separator only when there is no comma, so "10x20" becomes "10,20".
    if (!StringTools::contains(cleaned, ",") && StringTools::contains(cleaned, "x"))
        cleaned = StringTools::replace(cleaned, "x", ",");
    return StringTools::split(cleaned, ",");
}

/// The point of two parts, each through the float parser; none for any other number of parts.
std::shared_ptr<NxPoint> pointOf(const std::vector<std::string>& parts) {
    // Three parts, one part or none all give no point.
    if (parts.size() != 2) return nullptr;
    return NxPoint::get(NumberParser::parseFloat(parts[0]), NumberParser::parseFloat(parts[1]));
}

}  // namespace

std::string U::xml_str(const aster::XmlNode& data, std::string_view att, bool lowerCase,
                       const std::string& defaultStr) {
    const auto value = data.get(att);
    // Only a missing attribute takes the default; a present empty value returns "", and the
    // default is never lower-cased.
    if (!value) return defaultStr;
    return lowerCase ? StringTools::toLowerCase(*value) : *value;
}

std::string U::xml_name(const aster::XmlNode& data) {
    auto name = xml_str(data, "name", true);
    // An empty "name" counts as absent, so `name=""` with an id gives the id.
    if (name.empty()) name = xml_str(data, "id", true);
    return name;
}

std::optional<std::vector<std::string>> U::xml_strArray(const aster::XmlNode& data, std::string_view att,
                                                        bool lowerCase,
                                                        std::optional<std::vector<std::string>> defaultArr) {
    const auto text = xml_str(data, att, lowerCase);
    // xml_str's own default is "", so a missing and an empty attribute both end here.
    if (text.empty()) return defaultArr;
    return StringTools::split(text, ",");
}

bool U::xml_bool(const aster::XmlNode& data, std::string_view att, bool defaultValue) {
    const auto value = data.get(att);
    if (!value) return defaultValue;
    const auto lower = StringTools::toLowerCase(*value);
    if (lower == "true" || lower == "1") return true;
    // "yes" returns false and is logged; an empty value returns false silently.
    if (!lower.empty() && lower != "false" && lower != "0") logBadValue(data, att, "boolean", "false is used");
    return false;
}

double U::xml_f(const aster::XmlNode& data, std::string_view att, double defaultValue) {
    const auto value = data.get(att);
    if (!value) return defaultValue;
    const double number = NumberParser::parseFloat(*value);
    // "2.5px" returns 2.5 and logs "2.5 is used"; "abc" logs "NaN is used". An empty value is NaN
    // and is not logged.
    if (!value->empty() && !isNumber(*value)) logBadValue(data, att, "number", numberText(number) + " is used");
    return number;
}

int32_t U::xml_i(const aster::XmlNode& data, std::string_view att, int32_t defaultValue) {
    const auto value = data.get(att);
    if (!value) return defaultValue;
    // A text with no number at its start gives 0 in place of the default, because the parser's
    // empty result becomes 0.
    const int32_t number = NumberParser::parseInt(*value).value_or(0);
    // "-12.9" fails isWhole because of its point and logs "-12 is used".
    if (!value->empty() && !isWhole(*value)) logBadValue(data, att, "whole number", std::to_string(number) + " is used");
    return number;
}

std::optional<NxColor> U::xml_color(const aster::XmlNode& data, std::string_view att,
                                    std::optional<NxColor> defaultColor) {
    const auto text = xml_str(data, att, true);
    // xml_str returns "" for both missing and empty values, so both give the default.
    if (text.empty()) return defaultColor;
    // The text is lower-cased before parsing, so colour names and hex digits match in any case.
    if (const auto color = NxColor::fromString(text)) return *color;
    logBadValue(data, att, "colour", "its default is used");
    return defaultColor;
}

NxColor U::xml_colorOrClear(const aster::XmlNode& data, std::string_view att, NxColor defaultColor) {
    const auto value = data.get(att);
    if (!value) return defaultColor;
    // Unlike xml_color, a present empty value skips the default and ends at transparent below.
    if (const auto color = NxColor::fromString(StringTools::toLowerCase(*value))) return *color;
    // An empty value is not logged; only a non-empty text that is no colour is logged.
    if (!value->empty()) logBadValue(data, att, "colour", "transparent is used");
    return NxColor(0);
}

std::optional<std::vector<NxColor>> U::xml_colorArray(const aster::XmlNode& data, std::string_view att) {
    // Items are split without trimming and lower-cased by xml_strArray's default.
    const auto items = xml_strArray(data, att, true);
    if (!items) return std::nullopt;
    std::vector<NxColor> colors;
    colors.reserve(items->size());
    for (const auto& item : *items) {
        const auto color = NxColor::fromString(item);
        // Half a gradient would be a different gradient: the whole list is refused.
        if (!color) {
            logBadValue(data, att, "colour list", "its default is used");
            return std::nullopt;
        }
        colors.push_back(*color);
    }
    return colors;
}

std::shared_ptr<NxPoint> U::xml_pt(const aster::XmlNode& data, std::string_view att,
                                   std::shared_ptr<NxPoint> defaultPoint) {
    const auto value = data.get(att);
    if (!value) return defaultPoint;
    // The point is built even when a part has trailing text, since parseFloat takes leading
    // digits.
    const auto parts = pointParts(*value);
    auto point = pointOf(parts);
    // This decides only the logging: "10px,20" still yields (10, 20) but is logged as "(10, 20) is
    // used".
    const bool written = parts.size() == 2 && isNumber(parts[0]) && isNumber(parts[1]);
    // "10;20" is one part and gives no point, logged "none is used"; an empty value also gives no
    // point but is not logged.
    if (!value->empty() && !written) {
        logBadValue(data, att, "point",
                    point ? "(" + numberText(point->x) + ", " + numberText(point->y) + ") is used" : "none is used");
    }
    return point;
}

std::string U::xml_word(const aster::XmlNode& data, std::string_view att, std::initializer_list<std::string_view> words,
                        std::string_view kind, std::string_view outcome, const std::string& defaultWord,
                        bool lowerCase) {
    const auto text = xml_str(data, att, lowerCase, defaultWord);
    // The default is returned unchecked even if it is not among the words, and an empty value is
    // never logged.
    if (text.empty() || text == defaultWord) return text;
    // Words are compared exactly after lower-casing, so with the default flag they must be listed
    // in lower case.
    if (std::find(words.begin(), words.end(), text) == words.end()) logBadValue(data, att, kind, outcome);
    return text;
}

void U::logBadValue(const aster::XmlNode& data, std::string_view att, std::string_view kind, std::string_view outcome) {
    // The attribute name is also the once-only key, so each node and attribute pair logs at most
    // once.
    const std::string name(att);
    logAt(data, "bad " + std::string(kind) + " \"" + data.get(att).value_or("") + "\" for " + name + " on <" +
                    data.name() + ">; " + std::string(outcome),
          name);
}

namespace {

/// The node as written: a copy or a merged element stands for the node it was made from.
aster::XmlNode writtenNode(const aster::XmlNode& node) {
    // Walks back through the origins until it reaches a node that has a source location. It
    // returns the last node reached, with or without a location.
    auto written = node;
    // Bounded: origins given by hand could go round.
    for (int step = 0; step < 64 && !written.location(); ++step) {
        // An element made by copying or merging has no location of its own; its origin does.
        auto origin = written.origin();
        if (!origin) break;
        written = std::move(origin);
    }
    return written;
}

}  // namespace

void U::logAt(const aster::XmlNode& node, const std::string& message, std::string_view key) {
    const auto written = writtenNode(node);
    // The once-only record is kept on the written node, so a copy and its origin share it. An
    // empty key skips the check and always logs.
    if (!key.empty() && !written.firstTime(key)) return;
    aster::Trace::trace("NxUI: " + message + whereIn(written));
}

std::string U::whereIn(const aster::XmlNode& node) {
    const auto location = writtenNode(node).location();
    if (!location) return {};
    auto where = " at line " + std::to_string(location->line) + ", column " + std::to_string(location->column);
    if (!location->source.empty()) where += " in " + location->source;
    return where;
}

NxColor U::parseHex(const std::string& text) {
    if (const auto color = NxColor::fromString(text)) return *color;
    // No default colour exists here, so failure can only throw.
    throw NxError("U.parseHex() unable to parse hex String " + text);
}

bool U::isNumber(std::string_view text) {
    // Accepts "1", "1." and ".5", each with optional sign, exponent and surrounding blanks; "."
    // alone and "1.2.3" fail.
    static const NxRegex kDecimal("\\s*[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?\\s*");
    return matchesWhole(kDecimal, text);
}

bool U::isWhole(std::string_view text) {
    // No point or exponent is allowed, so "12.0" fails even though its value is whole.
    static const NxRegex kWhole("\\s*[-+]?(0[xX][0-9a-fA-F]+|[0-9]+)\\s*");
    return matchesWhole(kWhole, text);
}

bool U::boolify(std::string_view text) {
    const auto lower = StringTools::toLowerCase(text);
    return lower == "true" || lower == "1";
}

std::shared_ptr<NxPoint> U::pointify(std::string_view text) { return pointOf(pointParts(text)); }

double U::perc_to_float(std::string_view text) {
    // Every group is optional, so an empty number text matches this pattern.
    static const NxRegex kPercent("([0-9]+)?(\\.)?([0-9]*)?");
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const auto last = text.rfind('%');
    // The empty test is needed: for "" both rfind and size() - 1 give npos, so the second test
    // alone would pass.
    if (text.empty() || last != text.size() - 1) return kNaN;
    const auto number = text.substr(0, last);
    // "12.5%" leaves "12.5", which matches and divides to 0.125. "5%%" leaves "5%", which fails;
    // "-5%" fails because no sign is allowed.
    if (!matchesWhole(kPercent, number)) return kNaN;
    return NumberParser::parseFloat(number) / 100;
}

bool U::isStrNum(std::string_view text) {
    // Every part of this pattern is optional, which is why empty text is refused separately.
    static const NxRegex kNumber("-?([0-9]+)?(\\.)?([0-9]*)?");
    if (text.empty()) return false;
    return matchesWhole(kNumber, text);
}

int32_t U::intPart(double value) {
    // NaN would survive clamp, and casting it to int is undefined, so it is mapped to 0 first.
    if (std::isnan(value)) return 0;
    // Clamping before the cast keeps the cast defined: 3.9 gives 3, -3.9 gives -3, and 1e20 gives
    // 2147483647.
    return static_cast<int32_t>(std::trunc(std::clamp(value, -2147483648.0, 2147483647.0)));
}

bool U::compareStringVars(const std::optional<std::string>& first, const std::optional<std::string>& second,
                          std::string_view type, std::string_view op) {
    const bool equal = op == "==" || op == "=";
    const bool unequal = op == "!==" || op == "!=";
    // The lambda is generic, so the same operator table serves doubles and ints; an unknown
    // operator word is false.
    const auto ordered = [&](auto a, auto b) {
        if (equal) return a == b;
        if (unequal) return a != b;
        if (op == "<") return a < b;
        if (op == ">") return a > b;
        if (op == "<=") return a <= b;
        if (op == ">=") return a >= b;
        return false;
    };
    if (type == "bool") {
        // A missing text counts as false, so a missing value equals "false". Bools support only
        // equality and inequality.
        const bool a = first && boolify(*first);
        const bool b = second && boolify(*second);
        return equal ? a == b : unequal ? a != b : false;
    }
    if (type == "float") {
        constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
        // A missing float is NaN, so every comparison with it is false except "!=", which is true.
        return ordered(first ? NumberParser::parseFloat(*first) : kNaN,
                       second ? NumberParser::parseFloat(*second) : kNaN);
    }
    if (type == "int") {
        const auto asInt = [](const std::optional<std::string>& t) {
            // A missing or unparsable int counts as 0, so a missing value equals "0".
            return t ? NumberParser::parseInt(*t).value_or(0) : 0;
        };
        return ordered(asInt(first), asInt(second));
    }
    // Optionals compare as values: two missing texts are equal, and a missing text differs from
    // "". Ordering operators give false for strings.
    if (type == "string") return equal ? first == second : unequal ? first != second : false;
    return false;
}

bool U::checkBuildFlag(std::string_view word) {
    // This build's target: a native desktop program for Windows.
    struct Flag {
        std::string_view word;
        bool set;
    };
    static constexpr std::array<Flag, 27> kFlags{{
        {"android", false}, {"console-pc", false}, {"console_pc", false}, {"cpp", true},
        {"demo", false},    {"desktop", true},     {"flash", false},      {"html5", false},
        {"ios", false},     {"js", false},         {"legacy", false},     {"basalt_legacy", false},
        {"basalt_next", true}, {"next", true},     {"linux", false},      {"mac", false},
        {"mobile", false},  {"vm", false},         {"ps3", false},        {"ps4", false},
        {"sys", true},      {"tvos", false},       {"vita", false},       {"web", false},
        {"wiiu", false},    {"windows", true},     {"xbox1", false},
    }};
    // The input is lower-cased to match the table's lower-case words, and a word not in the table
    // gives false.
    const auto lower = StringTools::toLowerCase(word);
    for (const auto& flag : kFlags) {
        if (flag.word == lower) return flag.set;
    }
    return false;
}

std::string U::FU(std::string_view text) {
    std::string out(text);
    // Only the first byte is upper-cased; the rest is kept unchanged.
    if (!out.empty()) out = StringTools::toUpperCase(out.substr(0, 1)) + out.substr(1);
    return out;
}

std::string U::FU_(std::string_view text) {
    // Splitting at single blanks turns "a  b" into "a", "" and "b". Rejoining with one blank
    // restores the run, giving "A  B".
    auto words = StringTools::split(text, " ");
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += ' ';
        out += FU(words[i]);
    }
    return out;
}

// --- asset paths ---

namespace {

std::string fontSuffix(const std::string& style) {
    const auto lower = StringTools::toLowerCase(style);
    if (lower == "b" || lower == "bold") return "b";
    if (lower == "i" || lower == "italic") return "i";
    // Every bold-and-italic spelling maps to the "z" suffix; an unknown style gives no suffix.
    for (const char* word : {"bi", "bold-italic", "boldi", "bolditalic", "ib", "ibold", "italic-bold", "italicbold", "z"}) {
        if (lower == word) return "z";
    }
    return "";
}

std::string fontPath(const std::string& name, const std::string& style, const std::string& ext) {
    // A name that already begins with the font folder is not prefixed again.
    std::string path = StringTools::startsWith(name, "assets/fonts/") ? name : "assets/fonts/" + name;
    path += fontSuffix(style);
    // fontPath("Arial", "bold", ".ttf") gives "assets/fonts/Arialb.ttf".
    if (!StringTools::contains(path, ext)) path += ext;
    return path;
}

bool startsRaw(const std::string& text) {
    return StringTools::startsWith(text, "raw:") || StringTools::startsWith(text, "RAW:");
}

/// A bitmap of the whole parts of the size, each side at least 1; fully transparent.
std::shared_ptr<aster::BitmapData> newBitmap(double width, double height) {
    // Whole pixels, at least 1 per side, so NaN or a size below 1 still makes a 1-pixel bitmap.
    return std::make_shared<aster::BitmapData>(std::max(1, U::intPart(width)), std::max(1, U::intPart(height)), true,
                                               0);
}

/// The cached graphic's bitmap under the key, if any.
std::shared_ptr<aster::BitmapData> cachedBitmap(const std::string& key) {
    // Gives none when there is no bitmap front end, when the key is not cached, or when the entry
    // is empty.
    if (!NxG::bitmap) return nullptr;
    const auto found = NxG::bitmap->_cache.find(key);
    if (found == NxG::bitmap->_cache.end() || !found->second) return nullptr;
    return found->second->bitmap;
}

// Counts the key as cached even when its entry is empty.
bool isCached(const std::string& key) { return NxG::bitmap && NxG::bitmap->_cache.count(key) > 0; }

}  // namespace

std::string U::font(const std::string& str, const std::string& style, const std::string& ext) {
    const auto path = fontPath(str, style, ext);
    // The ".otf" fallback applies only when ".ttf" was asked for and is missing. Otherwise the
    // path goes to FontFixer whether or not it exists.
    if (!aster::Assets::exists(path, aster::AssetType::FONT) && ext == ".ttf") {
        const auto other = fontPath(str, style, ".otf");
        if (aster::Assets::exists(other, aster::AssetType::FONT)) return FontFixer::add(other);
    }
    return FontFixer::add(path);
}

std::string U::gfx(const std::string& id, const std::string& dir1, const std::string& dir2, const std::string& dir3,
                   const std::string& dir4) {
    std::string prefix;
    for (const auto* dir : {&dir1, &dir2, &dir3, &dir4}) {
        // The first empty directory ends the chain, so gfx("a", "", "ui") ignores "ui".
        if (dir->empty()) break;
        prefix += *dir + "/";
    }
    auto path = prefix + StringTools::toLowerCase(id);
    // With a directory, the path no longer starts with "raw:" and "-" is replaced.
    // gfx("Big-Button", "ui") gives "ui/big_button", then "assets/gfx/ui/big_button.png".
    if (!StringTools::startsWith(path, "raw:")) path = StringTools::replace(path, "-", "_");
    return get_gfx(path);
}

std::string U::get_gfx(const std::string& str) {
    // ".jpg" anywhere in the id selects JPEG; every other id is treated as PNG.
    const std::string ext = StringTools::contains(str, ".jpg") ? ".jpg" : ".png";
    std::string text = str;
    // The last four characters are taken as the extension, so "raw:icons/a.png" becomes
    // "raw:icons/a".
    if (text.size() > 4 && StringTools::contains(text, ext)) text = text.substr(0, text.size() - 4);
    std::string path;
    if (startsRaw(text)) {
        // Dropping "raw:" gives "icons/a.png" with no asset folder.
        path = text.substr(4) + ext;
    } else if (StringTools::startsWith(text, "assets/gfx/")) {
        path = text + ext;
    } else {
        path = "assets/gfx/" + text + ext;
    }
    // "foo.stitch.txt" would end as "assets/gfx/foo.stitch.txt.png"; the image extension is
    // removed again so the text file is named.
    return StringTools::replace(path, ".stitch.txt" + ext, ".stitch.txt");
}

// --- bitmaps and scaling ---

std::shared_ptr<aster::BitmapData> U::getBmp(const NxGraphicSource& asset) {
    // A bitmap needs no lookup; a string is used as the key, and so is a graphic's key.
    if (const auto* bitmap = std::get_if<std::shared_ptr<aster::BitmapData>>(&asset)) return *bitmap;
    std::optional<std::string> key;
    if (const auto* text = std::get_if<std::string>(&asset)) key = *text;
    if (const auto* graphic = std::get_if<std::shared_ptr<NxGraphic>>(&asset); graphic && *graphic)
        key = (*graphic)->key;
    // An empty graphic pointer leaves no key and gives none.
    if (!key) return nullptr;
    // The cache wins over the asset library, so scaled bitmaps stored under made-up keys are
    // found.
    if (auto cached = cachedBitmap(*key)) return cached;
    return aster::Assets::getBitmapData(*key, false);
}

aster::Matrix& U::getMatrix() {
    // One matrix for the whole program; whatever a previous user left in it stays, hence
    // identity() before each use.
    static aster::Matrix matrix;
    return matrix;
}

std::optional<std::string> U::loadScaledImage(const std::string& src, double W, double H, bool smooth) {
    const auto path = gfx(src);
    const auto source = aster::Assets::getBitmapData(path, false);
    if (!source) return std::nullopt;
    // A negative size takes the source's own size on that side.
    if (W < 0) W = source->width();
    if (H < 0) H = source->height();
    // A summed difference of at most 0.01 returns the unscaled path and creates nothing.
    if (std::abs(W - source->width()) + std::abs(H - source->height()) <= 0.01) return path;

    // For example, "assets/gfx/btn.png_64x32". Sizes 64.4 and 64.6 share this key, so the first
    // one drawn is reused for both.
    const auto key = path + "_" + std::to_string(intPart(W)) + "x" + std::to_string(intPart(H));
    if (!isCached(key)) {
        const auto scaled = newBitmap(W, H);
        // A size that was held at a whole pixel (not a number, infinite, below 1) draws at the
        // size made, never through a matrix that is not a number.
        const double drawW = std::isfinite(W) && W >= 1 ? W : scaled->width();
        const double drawH = std::isfinite(H) && H >= 1 ? H : scaled->height();
        auto& matrix = getMatrix();
        matrix.identity();
        // Scaling 100x50 to 64x32 gives factors 0.64 and 0.64.
        matrix.scale(drawW / source->width(), drawH / source->height());
        scaled->draw(*source, matrix, std::nullopt, aster::BlendMode::NORMAL, std::nullopt, smooth);
        NxG::bitmap->add(scaled, true, key);
    }
    return key;
}

std::shared_ptr<aster::BitmapData> U::scaleTileBmp(const std::string& orig_id, double scale, int32_t origW,
                                                   int32_t origH, int32_t W, int32_t H, bool smooth) {
    auto source = aster::Assets::getBitmapData(orig_id, false);
    // The asset library is tried first, then the cache, so a sheet made at run time can be
    // rescaled too.
    if (!source) source = cachedBitmap(orig_id);
    if (!source) return nullptr;
    // Tiles without a pixel cut nothing and would count without end.
    if (origW < 1 || origH < 1) return nullptr;

    // Partial tiles at the right and bottom edges are dropped: a 100x50 sheet of 16x16 tiles gives
    // 6 columns and 3 rows.
    const int32_t columns = intPart(static_cast<double>(source->width()) / origW);
    const int32_t rows = intPart(static_cast<double>(source->height()) / origH);
    if (W == -1) W = intPart(scale * origW);
    if (H == -1) {
        // The height is truncated, and the scale is recomputed to fit it: origH 16 at 1.3 gives H
        // 20 and scale 1.25. The width was already fixed at the old scale.
        H = intPart(scale * origH);
        scale = static_cast<double>(H) / origH;
    }
    // At scale about 1, an unscaled copy is returned even if W or H were given.
    if (std::abs(scale - 1) <= 0.001) return source->clone();

    auto result = newBitmap(static_cast<double>(W) * columns, static_cast<double>(rows) * H);
    aster::Matrix matrix;
    matrix.identity();
    matrix.scale(scale, scale);
    const aster::Point origin(0, 0);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            // Each tile is drawn from its own bitmap, so smoothing samples only that tile's pixels
            // and never a neighbour's.
            aster::BitmapData tile(origW, origH, true, 0);
            tile.copyPixels(*source, aster::Rectangle(c * origW, r * origH, origW, origH), origin);
            const auto scaled = newBitmap(W, H);
            scaled->draw(tile, matrix, std::nullopt, aster::BlendMode::NORMAL, std::nullopt, smooth);
            // Each scaled tile lands in the grid cell at (c * W, r * H).
            result->copyPixels(*scaled, scaled->rect(),
                               aster::Point(static_cast<double>(c) * W, static_cast<double>(r) * H));
        }
    }
    return result;
}

std::string U::scaleAndStoreTileset(const std::string& orig_id, double scale, int32_t origW, int32_t origH,
                                    int32_t W, int32_t H, bool smooth) {
    // The key holds only the scale as the caller gave it ("tiles_x2", "tiles_x1.5"), so W, H and
    // smooth do not change it.
    const auto key = orig_id + "_x" + numberText(scale);
    if (isCached(key)) return key;
    // On failure nothing is stored but the key is still returned, so callers must look it up to
    // know whether a sheet exists.
    if (const auto sheet = scaleTileBmp(orig_id, scale, origW, origH, W, H, smooth)) NxG::bitmap->add(sheet, false, key);
    return key;
}

// --- sizing ---

std::shared_ptr<NxPoint> U::applyResize(double resize_ratio, int32_t resize_ratio_axis, double w, double h,
                                        std::shared_ptr<NxPoint> pt) {
    if (!pt) pt = NxPoint::get(0, 0);
    // With ratio 2 and a 100x100 size, axis 1 gives 100x50 and any other axis gives 200x100. A 0x0
    // size gives NaN here, the test is false, and nothing changes.
    if (resize_ratio > 0 && std::abs(w / h - resize_ratio) > 0.0001) {
        if (resize_ratio_axis == 1) {
            h = w / resize_ratio;
        } else {
            w = h * resize_ratio;
        }
    }
    // Only the whole part is tested: 0.5 and NaN become 1, but 1.7 stays 1.7.
    if (intPart(w) < 1) w = 1;
    if (intPart(h) < 1) h = 1;
    pt->set_x(w);
    pt->set_y(h);
    return pt;
}

std::shared_ptr<NxPoint> U::conformToBounds(std::shared_ptr<NxPoint> pt, const std::optional<Bounds>& bounds) {
    if (!pt || !bounds) return pt;
    // The point is changed in place. With min_width 100 and max_width 80, x 50 goes to 100 and
    // then to 80, so a maximum wins over a conflicting minimum.
    if (bounds->min_width && pt->x < *bounds->min_width) pt->set_x(*bounds->min_width);
    if (bounds->min_height && pt->y < *bounds->min_height) pt->set_y(*bounds->min_height);
    if (bounds->max_width && pt->x > *bounds->max_width) pt->set_x(*bounds->max_width);
    if (bounds->max_height && pt->y > *bounds->max_height) pt->set_y(*bounds->max_height);
    return pt;
}

aster::XmlNode U::unparentXML(const aster::XmlNode& element) {
    auto detached = element;
    detached.detach();
    return detached;
}

aster::XmlNode U::xml(const std::string& id, const std::string& extension, bool, const std::string& dir) {
    std::string name = id;
    std::string folder = dir;
    // Either case of the prefix removes its four characters and the default folder, so the rest is
    // used as a path of its own.
    if (StringTools::startsWith(name, "raw:") || StringTools::startsWith(name, "RAW:")) {
        name = name.substr(4);
        folder.clear();
    }
    // xml("menu") gives "assets/xml/menu.xml".
    const std::string path = folder + name + "." + extension;
    // A missing document gives an empty node instead of throwing.
    if (!aster::Assets::exists(path, aster::AssetType::TEXT)) return {};
    try {
        const auto bytes = aster::Assets::getBytes(path);
        if (!bytes) return {};
        // The path is passed to the parser so that whereIn can name it for every node.
        return aster::XmlNode::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                     path);
    } catch (const aster::Error& e) {
        // Parser errors reach callers as NxError with the same message.
        throw NxError(e.what());
    }
}

}  // namespace nova
