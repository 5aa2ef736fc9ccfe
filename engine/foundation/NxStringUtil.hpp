#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/foundation/LabelValuePair.hpp"

namespace nova {

/// Decimal places of numbers in debug strings.
[[nodiscard]] int32_t debugPrecision();

class NxStringUtil {
public:
    /// The dotted name of a class: its registered name, else its C++ name with "::" as "." and
    /// template arguments left out ("nova.NxSprite"). With `simple`, only the part after the
    /// last "." ("NxSprite").
    [[nodiscard]] static std::string getClassName(const std::type_info& type, bool simple = false);

    /// The class name of what `object` is at run time; empty for an empty reference.
    template <class T>
    [[nodiscard]] static std::optional<std::string> getClassName(const std::shared_ptr<T>& object,
                                                                 bool simple = false) {
        if (!object) return std::nullopt;
        return getClassName(typeid(*object), simple);
    }

    template <class T>
    [[nodiscard]] static std::optional<std::string> getClassName(const T* object, bool simple = false) {
        if (!object) return std::nullopt;
        return getClassName(typeid(*object), simple);
    }

    /// Gives a class the dotted name `getClassName` reports for it, in place of the derived one.
    static void registerClassName(const std::type_info& type, const std::string& name);

    /// Every "::" becomes "."; with `simple`, only the part after the last ".".
    [[nodiscard]] static std::optional<std::string> formatPackage(const std::optional<std::string>& text,
                                                                  bool simple = false);

    /// "(label: value | label: value)", numbers rounded to `debugPrecision()` places. Every pair
    /// goes back to its pool.
    [[nodiscard]] static std::string getDebugString(
        const std::vector<std::shared_ptr<LabelValuePair>>& pairs);

    /// `getDebugString` with an explicit number of decimal places.
    [[nodiscard]] static std::string formatDebugString(
        const std::vector<std::shared_ptr<LabelValuePair>>& pairs, int32_t precision);

    /// Comma-separated integers, decimal or "0x" hexadecimal, each clamped to 32 bits; a piece
    /// with no number gives 0. Empty for missing or empty text.
    [[nodiscard]] static std::optional<std::vector<int32_t>> toIntArray(
        const std::optional<std::string>& text);
};

}  // namespace nova
