/*
 * Converts a stored value to a number, text, object or truth value. Text becomes a number only
 * when the whole string parses.
 */
#include "engine/foundation/PropertyValue.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace nova {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The whole text, spaces around it allowed, or NaN: "12px" is not a number.
double parseWhole(const std::string& text) {
    const char* begin = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    // Empty or all-space text is NaN, not 0.
    if (*begin == '\0') return kNaN;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    // strtod read nothing, as with "abc".
    if (end == begin) return kNaN;
    while (std::isspace(static_cast<unsigned char>(*end))) ++end;
    // Surrounding spaces are allowed: " 7 " gives 7.
    return *end == '\0' ? value : kNaN;
}
}  // namespace

double PropertyValue::toFloat() const {
    switch (kind()) {
        case Kind::EMPTY: return 0;
        case Kind::NUMBER: return std::get<double>(storage);
        case Kind::BOOLEAN: return std::get<bool>(storage) ? 1 : 0;
        case Kind::TEXT: return parseWhole(std::get<std::string>(storage));
        // An object has no numeric value, so it gives NaN just as unparsable text does.
        case Kind::OBJECT: return kNaN;
    }
    return kNaN;
}

std::shared_ptr<PropertyObject> PropertyValue::asObject() const {
    if (const auto* object = std::get_if<std::shared_ptr<PropertyObject>>(&storage)) return *object;
    return nullptr;
}

std::string PropertyValue::asText() const {
    if (const auto* text = std::get_if<std::string>(&storage)) return *text;
    return "";
}

bool PropertyValue::asBool() const {
    switch (kind()) {
        case Kind::EMPTY: return false;
        case Kind::NUMBER: {
            const double n = std::get<double>(storage);
            // NaN is tested on its own because NaN != 0 is true, which would otherwise make NaN
            // count as true.
            return n != 0 && !std::isnan(n);
        }
        case Kind::BOOLEAN: return std::get<bool>(storage);
        // Any non-empty text is true, so "0" and "false" are true too.
        case Kind::TEXT: return !std::get<std::string>(storage).empty();
        case Kind::OBJECT: return true;
    }
    return false;
}

}  // namespace nova
