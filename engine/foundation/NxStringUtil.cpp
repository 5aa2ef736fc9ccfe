/*
 * Turns C++ type information and small values into readable text for debugging. Class names come
 * from a registry of set names, else from the demangled type name with template arguments dropped,
 * and then pass through formatPackage, which turns "::" into ".". Debug strings join label-value
 * pairs, rounding numbers to the debugger's precision, and return each pair to its pool.
 * toIntArray splits text at commas and reads each piece with a saturating integer parser.
 */
#include "engine/foundation/NxStringUtil.hpp"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define NOVA_HAS_CXXABI 1
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <typeindex>
#include <unordered_map>

#include "engine/core/NxG.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxMath.hpp"

namespace nova {

namespace {

std::unordered_map<std::type_index, std::string>& registeredNames() {
    // Built on first use, so a name registered from another file's static initializer still finds
    // the map constructed.
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}

std::string demangle(const char* mangled) {
#ifdef NOVA_HAS_CXXABI
    int status = 0;
    // The demangled text is allocated with malloc and status is 0 on success; on failure the
    // mangled text is kept, and free accepts a null pointer.
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = (status == 0 && text) ? text : mangled;
    std::free(text);
    return result;
#else
    // Compilers without the Itanium ABI already give readable names, prefixed by the kind.
    std::string result = mangled;
    // Each prefix is removed wherever it appears, including inside template arguments: "class
    // nova::NxSprite" becomes "nova::NxSprite".
    for (const char* prefix : {"class ", "struct ", "enum "})
        for (std::size_t at; (at = result.find(prefix)) != std::string::npos;) result.erase(at, std::strlen(prefix));
    return result;
#endif
}

// A class is one name whatever it is instantiated with.
std::string withoutTemplateArguments(const std::string& name) {
    std::string result;
    int depth = 0;
    // Characters inside any angle brackets are dropped, and depth never goes below 0:
    // "nova::NxBaseSignal<int, nova::NxSprite>" becomes "nova::NxBaseSignal".
    for (char ch : name) {
        if (ch == '<') {
            ++depth;
        } else if (ch == '>') {
            if (depth > 0) --depth;
        } else if (depth == 0) {
            result += ch;
        }
    }
    return result;
}

bool isWhiteSpace(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

std::string numberText(double value) {
    char buffer[32];
    // At most 15 significant digits with trailing zeros dropped, so 2.0 prints as "2" and 0.1 as
    // "0.1".
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

std::string valueText(const LabelValuePair::Value& value, int32_t precision) {
    struct Visitor {
        int32_t precision;
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
        std::string operator()(int32_t number) const {
            return numberText(NxMath::roundDecimal(number, precision));
        }
        std::string operator()(double number) const {
            return numberText(NxMath::roundDecimal(number, precision));
        }
        std::string operator()(const std::string& text) const { return text; }
    };
    return std::visit(Visitor{precision}, value);
}

int32_t digitValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    // 99 is above any base in use, so a non-digit ends the number.
    return 99;
}

int32_t parseInt(const std::string& text, std::size_t begin, std::size_t end) {
    std::size_t i = begin;
    while (i < end && isWhiteSpace(text[i])) ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int32_t base = 10;
    // "0x" is read only after the sign, so "-0x10" gives -16; a lone "0x" gives 0.
    if (i + 1 < end && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Accumulate in 64 bits and stop growing past the 32-bit range: the result saturates.
    constexpr int64_t kCeiling = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; i < end; ++i) {
        const int32_t digit = digitValue(text[i]);
        if (digit >= base) break;
        // The magnitude stops growing once it passes 2^31, so it stays within 64 bits and still
        // clamps: "99999999999" gives 2147483647, while "-2147483648" stays exact.
        if (magnitude <= kCeiling) magnitude = magnitude * base + digit;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

// The debugger front-end holds the setting once the engine has started.
int32_t debugPrecision() { return NxG::debugger ? NxG::debugger->precision : 3; }

std::string NxStringUtil::getClassName(const std::type_info& type, bool simple) {
    const auto& names = registeredNames();
    const auto found = names.find(std::type_index(type));
    const std::string name =
        found != names.end() ? found->second : withoutTemplateArguments(demangle(type.name()));
    return *formatPackage(name, simple);
}

void NxStringUtil::registerClassName(const std::type_info& type, const std::string& name) {
    registeredNames()[std::type_index(type)] = name;
}

std::optional<std::string> NxStringUtil::formatPackage(const std::optional<std::string>& text, bool simple) {
    if (!text) return std::nullopt;
    std::string result;
    result.reserve(text->size());
    for (std::size_t i = 0; i < text->size(); ++i) {
        if ((*text)[i] == ':' && i + 1 < text->size() && (*text)[i + 1] == ':') {
            result += '.';
            ++i;
        } else {
            result += (*text)[i];
        }
    }
    if (simple) {
        const auto dot = result.rfind('.');
        if (dot != std::string::npos) result.erase(0, dot + 1);
    }
    return result;
}

std::string NxStringUtil::getDebugString(const std::vector<std::shared_ptr<LabelValuePair>>& pairs) {
    return formatDebugString(pairs, debugPrecision());
}

std::string NxStringUtil::formatDebugString(const std::vector<std::shared_ptr<LabelValuePair>>& pairs,
                                            int32_t precision) {
    // Checked before any pair is printed, so a bad list returns none of its pairs half-way.
    for (const auto& pair : pairs) {
        if (!pair) throw NxError("NxStringUtil.getDebugString: a pair is null");
    }
    // Returned early because the erase below needs at least one " | " to remove.
    if (pairs.empty()) return "()";
    std::string output = "(";
    for (const auto& pair : pairs) {
        output += pair->label ? *pair->label : "null";
        output += ": ";
        output += valueText(pair->value, precision);
        output += " | ";
        // Each pair goes back to the pool as soon as it is printed.
        LabelValuePair::_pool().put(pair);
    }
    // Drops the last "| "; the trim then removes the space left before it: "(a: 1 | " becomes "(a:
    // 1" before ")" is added.
    output.erase(output.size() - 2);
    std::size_t end = output.size();
    while (end > 0 && isWhiteSpace(output[end - 1])) --end;
    std::size_t begin = 0;
    while (begin < end && isWhiteSpace(output[begin])) ++begin;
    return output.substr(begin, end - begin) + ")";
}

std::optional<std::vector<int32_t>> NxStringUtil::toIntArray(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::vector<int32_t> result;
    std::size_t begin = 0;
    while (true) {
        // A trailing comma yields a last empty piece, so "1,2," gives {1, 2, 0}; leading spaces
        // are skipped, so " 0x1F, -3" gives {31, -3}.
        const std::size_t comma = text->find(',', begin);
        const std::size_t end = comma == std::string::npos ? text->size() : comma;
        result.push_back(parseInt(*text, begin, end));
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
    return result;
}

}  // namespace nova
