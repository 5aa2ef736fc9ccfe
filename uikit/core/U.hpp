#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/foundation/NxColor.hpp"
#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/graphics/NxGraphicSource.hpp"
#include "platform/geom/Matrix.hpp"
#include "platform/xml/XmlNode.hpp"

namespace aster {
class BitmapData;
}

namespace nova {

/// The toolkit's static functions: reading layout attributes and parsing their texts, value
/// comparison and build flags for layout conditions, and finding layout documents.
///
/// Missing and empty attributes differ: a reader uses its default only for a missing one. A
/// present text that is no value of the reader's kind gives what the format defines for it (a
/// number's leading digits, 0, NaN, false), and is logged with its place.
class U {
public:
    U() = delete;

    // --- attribute readers ---
    /// The value (lower-cased with the flag), or the default when the attribute is missing.
    [[nodiscard]] static std::string xml_str(const aster::XmlNode& data, std::string_view att,
                                             bool lowerCase = false, const std::string& defaultStr = "");
    /// "name", else "id", lower-cased; empty with neither.
    [[nodiscard]] static std::string xml_name(const aster::XmlNode& data);
    /// The value split at ","; the default for a missing or empty value. Items are not trimmed.
    [[nodiscard]] static std::optional<std::vector<std::string>> xml_strArray(
        const aster::XmlNode& data, std::string_view att, bool lowerCase = true,
        std::optional<std::vector<std::string>> defaultArr = std::nullopt);
    // A present value that is not of the reader's kind is a mistake of the document: it is
    // logged once per node and attribute (`logBadValue`), saying what was used instead.
    /// "true" or "1" in any case is true; every other present value is false, whatever the
    /// default (logged unless it is "false", "0" or empty).
    [[nodiscard]] static bool xml_bool(const aster::XmlNode& data, std::string_view att, bool defaultValue = false);
    /// The float parser's number (`NumberParser::parseFloat`): "2.5px" is 2.5, and a text that
    /// does not start with a number, empty included, is NaN, not the default.
    [[nodiscard]] static double xml_f(const aster::XmlNode& data, std::string_view att, double defaultValue = 0);
    /// The integer parser's number (`NumberParser::parseInt`): "0x1F" is 31, "-12.9" is -12,
    /// and a text with no number at its start is 0, not the default.
    [[nodiscard]] static int32_t xml_i(const aster::XmlNode& data, std::string_view att, int32_t defaultValue = 0);
    /// The default for a missing or empty value; otherwise the colour of the text, lower-cased,
    /// or, for a text that is no colour, the default (logged: the format would have stopped).
    [[nodiscard]] static std::optional<NxColor> xml_color(const aster::XmlNode& data, std::string_view att,
                                                          std::optional<NxColor> defaultColor = std::nullopt);
    /// For colours that never stop a load: the default when missing; otherwise the colour of
    /// the text, lower-cased, and transparent (0) for an empty text or one that is no colour.
    [[nodiscard]] static NxColor xml_colorOrClear(const aster::XmlNode& data, std::string_view att,
                                                  NxColor defaultColor);
    /// Every item as a colour; none for a missing or empty value, or for a list with an item
    /// that is no colour (logged: the format would have stopped there).
    [[nodiscard]] static std::optional<std::vector<NxColor>> xml_colorArray(const aster::XmlNode& data,
                                                                          std::string_view att);
    /// `pointify` of the value (a pooled point the caller owns; none or NaN coordinates for a
    /// text that is no pair of numbers), the default when missing.
    [[nodiscard]] static std::shared_ptr<NxPoint> xml_pt(const aster::XmlNode& data, std::string_view att,
                                                         std::shared_ptr<NxPoint> defaultPoint = nullptr);
    /// `xml_str` (lower-cased unless told otherwise) of a value that should be one of `words`.
    /// A word outside them is returned as it is, for the caller to read as the format says,
    /// and logged: `kind` names the enumeration ("alignment", "axis") and `outcome` says what
    /// the caller makes of such a word ("left is used").
    [[nodiscard]] static std::string xml_word(const aster::XmlNode& data, std::string_view att,
                                              std::initializer_list<std::string_view> words, std::string_view kind,
                                              std::string_view outcome, const std::string& defaultWord = "",
                                              bool lowerCase = true);
    /// Logs `bad <kind> "<text>" for <att> on <element>; <outcome>` where the element was
    /// written, once per node and attribute.
    static void logBadValue(const aster::XmlNode& data, std::string_view att, std::string_view kind,
                            std::string_view outcome);

    /// Logs a mistake of a layout document where it was written: "NxUI: <message> at line L,
    /// column C in <source>" (as much of the place as is known; a copy or merged element is
    /// placed where its origin was written). A written node logs each `key` once, however often
    /// it or a copy of it is read; with no key, every call logs.
    static void logAt(const aster::XmlNode& node, const std::string& message, std::string_view key = {});
    /// " at line L, column C in <source>" for where the node (or the node it was made from) was
    /// written; empty when unknown.
    [[nodiscard]] static std::string whereIn(const aster::XmlNode& node);

    // --- text parsers ---
    /// The colour of "0x"/"#" with 6 or 8 hex digits or a colour name; throws NxError
    /// "U.parseHex() unable to parse hex String " followed by the text for anything else.
    [[nodiscard]] static NxColor parseHex(const std::string& text);
    [[nodiscard]] static bool boolify(std::string_view text);
    /// Whether the float parser reads the whole text: one decimal number, blanks around it allowed.
    [[nodiscard]] static bool isNumber(std::string_view text);
    /// Whether the integer parser reads the whole text: one decimal or "0x" hexadecimal integer,
    /// blanks around it allowed.
    [[nodiscard]] static bool isWhole(std::string_view text);
    /// "(10, 20)", "10,20" or "10x20" as a pooled point; none unless there are exactly two parts.
    [[nodiscard]] static std::shared_ptr<NxPoint> pointify(std::string_view text);
    /// "12.5%" as 0.125; NaN for anything but unsigned digits with an optional point before a
    /// final "%".
    [[nodiscard]] static double perc_to_float(std::string_view text);
    /// An optional "-", digits, an optional ".", digits, and nothing else; not empty.
    [[nodiscard]] static bool isStrNum(std::string_view text);

    // --- numbers ---
    /// The one way a layout value becomes a whole number: truncated toward zero, NaN as 0,
    /// everything else (infinities included) held at the nearer end of the 32-bit range.
    [[nodiscard]] static int32_t intPart(double value);

    // --- layout conditions ---
    /// Compares two texts as "bool", "float", "int" or "string" by "==" ("="), "!=" ("!=="),
    /// "<", ">", "<=" or ">="; any other type or operator word is false.
    [[nodiscard]] static bool compareStringVars(const std::optional<std::string>& first,
                                                const std::optional<std::string>& second, std::string_view type,
                                                std::string_view op = "==");
    /// Whether this build has the flag (case ignored); false for words outside the list.
    [[nodiscard]] static bool checkBuildFlag(std::string_view word);

    // --- capitalisation ---
    /// First character upper-cased.
    [[nodiscard]] static std::string FU(std::string_view text);
    /// Every blank-separated word through `FU`; runs of blanks stay.
    [[nodiscard]] static std::string FU_(std::string_view text);

    // --- asset paths ---
    /// "assets/fonts/" + name + the style's suffix ("b", "i", "z") + the extension unless the
    /// path holds it; the ".otf" file instead when only that one exists.
    [[nodiscard]] static std::string font(const std::string& str, const std::string& style = "",
                                          const std::string& ext = ".ttf");
    /// The lower-cased id under the directories (an empty one ends the chain), "-" as "_"
    /// unless the id is "raw:", through `get_gfx`.
    [[nodiscard]] static std::string gfx(const std::string& id, const std::string& dir1 = "",
                                         const std::string& dir2 = "", const std::string& dir3 = "",
                                         const std::string& dir4 = "");
    /// The image path of an id: under "assets/gfx/" with ".png" (".jpg" when named), "raw:"
    /// paths as written.
    [[nodiscard]] static std::string get_gfx(const std::string& str);

    // --- bitmaps and scaling ---
    /// A bitmap as it is; a key's or graphic's cached bitmap, else the library's (uncached).
    [[nodiscard]] static std::shared_ptr<aster::BitmapData> getBmp(const NxGraphicSource& asset);
    /// One shared matrix; whoever uses it resets it first.
    [[nodiscard]] static aster::Matrix& getMatrix();
    /// The key of the image scaled to width x height (negative: the image's own), made once per
    /// key; the image's own path when the size is within 0.01 of it; none without the image.
    [[nodiscard]] static std::optional<std::string> loadScaledImage(const std::string& src, double W, double H,
                                                                    bool smooth = true);
    /// A tile sheet with every tile cut out and scaled on its own; a copy at scale 1; none
    /// without the source or with tiles smaller than a pixel.
    [[nodiscard]] static std::shared_ptr<aster::BitmapData> scaleTileBmp(const std::string& orig_id, double scale,
                                                                         int32_t origW, int32_t origH,
                                                                         int32_t W = -1, int32_t H = -1,
                                                                         bool smooth = true);
    /// `scaleTileBmp` cached under source + "_x" + scale; the key, also when nothing was made.
    static std::string scaleAndStoreTileset(const std::string& orig_id, double scale, int32_t origW,
                                            int32_t origH, int32_t W = -1, int32_t H = -1, bool smooth = true);

    // --- sizing ---
    /// Optional limits, read by name.
    struct Bounds {
        std::optional<double> min_width;
        std::optional<double> min_height;
        std::optional<double> max_width;
        std::optional<double> max_height;
    };
    /// The size with the ratio (width / height, above 0) kept by changing the height (axis 1)
    /// or the width; each side at least 1 in whole pixels. Into `pt`, else a pooled point.
    static std::shared_ptr<NxPoint> applyResize(double resize_ratio, int32_t resize_ratio_axis, double w, double h,
                                                std::shared_ptr<NxPoint> pt = nullptr);
    /// The point clamped: minima first, then maxima, each only when present.
    static std::shared_ptr<NxPoint> conformToBounds(std::shared_ptr<NxPoint> pt, const std::optional<Bounds>& bounds);

    // --- clean-up ---
    /// Destroys and removes every element, last first.
    template <class T>
    static void clearArray(std::vector<T>* list) {
        if (!list) return;
        while (!list->empty()) {
            destroyThing(list->back());
            list->pop_back();
        }
    }
    /// Removes every element, last first, destroying none.
    template <class T>
    static void clearArraySoft(std::vector<T>* list) {
        if (list) list->clear();
    }
    template <class T>
    static void destroyThing(std::vector<T>& list) {
        clearArray(&list);
    }
    /// `destroy` of a destroyable object; nothing for none or anything else.
    template <class T>
    static void destroyThing(const std::shared_ptr<T>& thing) {
        if (auto* destroyable = dynamic_cast<INxDestroyable*>(thing.get())) destroyable->destroy();
    }

    // --- documents ---
    /// Takes the element out of its parent, if it has one, and returns it.
    static aster::XmlNode unparentXML(const aster::XmlNode& element);
    /// The root element of the layout document dir + id + "." + extension ("raw:" or "RAW:"
    /// before the id: no directory), or none when there is no such text asset. A document that
    /// is not XML throws NxError with the parser's message, which names the path, line and
    /// column; its nodes know where they were written under that path. The element flag
    /// changes nothing.
    [[nodiscard]] static aster::XmlNode xml(const std::string& id, const std::string& extension = "xml",
                                            bool getXml = true, const std::string& dir = "assets/xml/");
};

}  // namespace nova
