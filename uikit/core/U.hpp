#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/foundation/NxColor.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "platform/xml/XmlNode.hpp"

namespace nova {

/// The toolkit's static functions: reading layout attributes and parsing their texts, value
/// comparison and build flags for layout conditions, and finding layout documents.
///
/// Missing and empty attributes differ: a reader uses its default only for a missing one.
/// Failures are `NxError`s with the exact message callers rely on.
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
    /// "true" or "1" in any case; any other present value is false, whatever the default.
    [[nodiscard]] static bool xml_bool(const aster::XmlNode& data, std::string_view att, bool defaultValue = false);
    /// A present value that does not start with a number is NaN, not the default.
    [[nodiscard]] static double xml_f(const aster::XmlNode& data, std::string_view att, double defaultValue = 0);
    /// A present value with no number at its start is 0, not the default.
    [[nodiscard]] static int32_t xml_i(const aster::XmlNode& data, std::string_view att, int32_t defaultValue = 0);
    /// The default for a missing or empty value; otherwise `parseHex` of it, lower-cased.
    [[nodiscard]] static std::optional<NxColor> xml_color(const aster::XmlNode& data, std::string_view att,
                                                          std::optional<NxColor> defaultColor = std::nullopt);
    /// Every item through `parseHex`; none for a missing or empty value.
    [[nodiscard]] static std::optional<std::vector<NxColor>> xml_colorArray(const aster::XmlNode& data,
                                                                          std::string_view att);
    /// `pointify` of the value (a pooled point the caller owns), or the default when missing.
    [[nodiscard]] static std::shared_ptr<NxPoint> xml_pt(const aster::XmlNode& data, std::string_view att,
                                                         std::shared_ptr<NxPoint> defaultPoint = nullptr);

    // --- text parsers ---
    /// The colour of "0x"/"#" with 6 or 8 hex digits or a colour name; throws NxError
    /// "U.parseHex() unable to parse hex String " followed by the text for anything else.
    [[nodiscard]] static NxColor parseHex(const std::string& text);
    [[nodiscard]] static bool boolify(std::string_view text);
    /// "(10, 20)", "10,20" or "10x20" as a pooled point; none unless there are exactly two parts.
    [[nodiscard]] static std::shared_ptr<NxPoint> pointify(std::string_view text);
    /// "12.5%" as 0.125; NaN for anything but unsigned digits with an optional point before a
    /// final "%".
    [[nodiscard]] static double perc_to_float(std::string_view text);
    /// An optional "-", digits, an optional ".", digits, and nothing else; not empty.
    [[nodiscard]] static bool isStrNum(std::string_view text);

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

    // --- documents ---
    /// Takes the element out of its parent, if it has one, and returns it.
    static aster::XmlNode unparentXML(const aster::XmlNode& element);
    /// The root element of the layout document dir + id + "." + extension ("raw:" or "RAW:"
    /// before the id: no directory), or none when there is no such text asset. A document that
    /// is not XML throws NxError with the parser's message. The element flag changes nothing.
    [[nodiscard]] static aster::XmlNode xml(const std::string& id, const std::string& extension = "xml",
                                            bool getXml = true, const std::string& dir = "assets/xml/");
};

}  // namespace nova
