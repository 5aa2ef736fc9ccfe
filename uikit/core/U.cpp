#include "uikit/core/U.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRegex.hpp"
#include "platform/Error.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/text/NumberParser.hpp"
#include "platform/text/StringTools.hpp"

namespace nova {

using aster::NumberParser;
using aster::StringTools;

namespace {

/// Whether the leftmost match of `pattern` covers the whole text.
bool matchesWhole(const NxRegex& pattern, std::string_view text) {
    const auto found = pattern.match(text);
    return found && found->position() == 0 && found->length() == text.size();
}

}  // namespace

std::string U::xml_str(const aster::XmlNode& data, std::string_view att, bool lowerCase,
                       const std::string& defaultStr) {
    const auto value = data.get(att);
    if (!value) return defaultStr;
    return lowerCase ? StringTools::toLowerCase(*value) : *value;
}

std::string U::xml_name(const aster::XmlNode& data) {
    auto name = xml_str(data, "name", true);
    if (name.empty()) name = xml_str(data, "id", true);
    return name;
}

std::optional<std::vector<std::string>> U::xml_strArray(const aster::XmlNode& data, std::string_view att,
                                                        bool lowerCase,
                                                        std::optional<std::vector<std::string>> defaultArr) {
    const auto text = xml_str(data, att, lowerCase);
    if (text.empty()) return defaultArr;
    return StringTools::split(text, ",");
}

bool U::xml_bool(const aster::XmlNode& data, std::string_view att, bool defaultValue) {
    const auto value = data.get(att);
    if (!value) return defaultValue;
    return boolify(*value);
}

double U::xml_f(const aster::XmlNode& data, std::string_view att, double defaultValue) {
    const auto value = data.get(att);
    if (!value) return defaultValue;
    return NumberParser::parseFloat(*value);
}

int32_t U::xml_i(const aster::XmlNode& data, std::string_view att, int32_t defaultValue) {
    const auto value = data.get(att);
    if (!value) return defaultValue;
    return NumberParser::parseInt(*value).value_or(0);
}

std::optional<NxColor> U::xml_color(const aster::XmlNode& data, std::string_view att,
                                    std::optional<NxColor> defaultColor) {
    const auto text = xml_str(data, att, true);
    if (text.empty()) return defaultColor;
    return parseHex(text);
}

std::optional<std::vector<NxColor>> U::xml_colorArray(const aster::XmlNode& data, std::string_view att) {
    const auto items = xml_strArray(data, att, true);
    if (!items) return std::nullopt;
    std::vector<NxColor> colors;
    colors.reserve(items->size());
    for (const auto& item : *items) colors.push_back(parseHex(item));
    return colors;
}

std::shared_ptr<NxPoint> U::xml_pt(const aster::XmlNode& data, std::string_view att,
                                   std::shared_ptr<NxPoint> defaultPoint) {
    const auto value = data.get(att);
    if (!value) return defaultPoint;
    return pointify(*value);
}

NxColor U::parseHex(const std::string& text) {
    if (const auto color = NxColor::fromString(text)) return *color;
    throw NxError("U.parseHex() unable to parse hex String " + text);
}

bool U::boolify(std::string_view text) {
    const auto lower = StringTools::toLowerCase(text);
    return lower == "true" || lower == "1";
}

std::shared_ptr<NxPoint> U::pointify(std::string_view text) {
    std::string cleaned(text);
    for (const char* gone : {"(", ")", " ", "=", ":"}) cleaned = StringTools::replace(cleaned, gone, "");
    if (!StringTools::contains(cleaned, ",") && StringTools::contains(cleaned, "x"))
        cleaned = StringTools::replace(cleaned, "x", ",");
    const auto parts = StringTools::split(cleaned, ",");
    if (parts.size() != 2) return nullptr;
    return NxPoint::get(NumberParser::parseFloat(parts[0]), NumberParser::parseFloat(parts[1]));
}

double U::perc_to_float(std::string_view text) {
    static const NxRegex kPercent("([0-9]+)?(\\.)?([0-9]*)?");
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const auto last = text.rfind('%');
    if (text.empty() || last != text.size() - 1) return kNaN;
    const auto number = text.substr(0, last);
    if (!matchesWhole(kPercent, number)) return kNaN;
    return NumberParser::parseFloat(number) / 100;
}

bool U::isStrNum(std::string_view text) {
    static const NxRegex kNumber("-?([0-9]+)?(\\.)?([0-9]*)?");
    if (text.empty()) return false;
    return matchesWhole(kNumber, text);
}

bool U::compareStringVars(const std::optional<std::string>& first, const std::optional<std::string>& second,
                          std::string_view type, std::string_view op) {
    const bool equal = op == "==" || op == "=";
    const bool unequal = op == "!==" || op == "!=";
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
        const bool a = first && boolify(*first);
        const bool b = second && boolify(*second);
        return equal ? a == b : unequal ? a != b : false;
    }
    if (type == "float") {
        constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
        return ordered(first ? NumberParser::parseFloat(*first) : kNaN,
                       second ? NumberParser::parseFloat(*second) : kNaN);
    }
    if (type == "int") {
        const auto asInt = [](const std::optional<std::string>& t) {
            return t ? NumberParser::parseInt(*t).value_or(0) : 0;
        };
        return ordered(asInt(first), asInt(second));
    }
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
    const auto lower = StringTools::toLowerCase(word);
    for (const auto& flag : kFlags) {
        if (flag.word == lower) return flag.set;
    }
    return false;
}

std::string U::FU(std::string_view text) {
    std::string out(text);
    if (!out.empty()) out = StringTools::toUpperCase(out.substr(0, 1)) + out.substr(1);
    return out;
}

std::string U::FU_(std::string_view text) {
    auto words = StringTools::split(text, " ");
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += ' ';
        out += FU(words[i]);
    }
    return out;
}

aster::XmlNode U::unparentXML(const aster::XmlNode& element) {
    auto detached = element;
    detached.detach();
    return detached;
}

aster::XmlNode U::xml(const std::string& id, const std::string& extension, bool, const std::string& dir) {
    std::string name = id;
    std::string folder = dir;
    if (StringTools::startsWith(name, "raw:") || StringTools::startsWith(name, "RAW:")) {
        name = name.substr(4);
        folder.clear();
    }
    const std::string path = folder + name + "." + extension;
    if (!aster::Assets::exists(path, aster::AssetType::TEXT)) return {};
    try {
        const auto bytes = aster::Assets::getBytes(path);
        if (!bytes) return {};
        return aster::XmlNode::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    } catch (const aster::Error& e) {
        throw NxError(e.what());
    }
}

}  // namespace nova
