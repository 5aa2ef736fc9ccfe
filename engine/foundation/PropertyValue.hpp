#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

namespace nova {

class PropertyObject;

/// One value read or written by name: a number, a boolean, a text, an object (held, so a tween
/// can keep what it moves) or empty.
class PropertyValue {
public:
    enum class Kind { EMPTY, NUMBER, BOOLEAN, TEXT, OBJECT };

    PropertyValue() = default;
    PropertyValue(std::nullptr_t) {}
    PropertyValue(bool value) : storage(value) {}
    template <class N>
        requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>)
    PropertyValue(N value) : storage(static_cast<double>(value)) {}
    PropertyValue(std::string value) : storage(std::move(value)) {}
    PropertyValue(const char* value) : storage(std::string(value ? value : "")) {}
    /// An empty reference is the empty value.
    template <class T>
        requires std::derived_from<T, PropertyObject>
    PropertyValue(std::shared_ptr<T> object) {
        if (object) storage = std::shared_ptr<PropertyObject>(std::move(object));
    }

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(storage.index()); }
    [[nodiscard]] bool isEmpty() const { return kind() == Kind::EMPTY; }
    [[nodiscard]] bool isObject() const { return kind() == Kind::OBJECT; }
    /// Numbers as they are, booleans 1 or 0, texts parsed whole (NaN when they are not a number),
    /// objects NaN, empty 0.
    [[nodiscard]] double toFloat() const;
    /// The object, or an empty reference for any other kind.
    [[nodiscard]] std::shared_ptr<PropertyObject> asObject() const;
    /// The text, or "" for any other kind.
    [[nodiscard]] std::string asText() const;
    /// Booleans as they are; numbers true unless 0 or NaN; texts true unless ""; objects true.
    [[nodiscard]] bool asBool() const;

    /// Same kind and value; objects by identity.
    friend bool operator==(const PropertyValue&, const PropertyValue&) = default;

private:
    // The order is that of Kind.
    std::variant<std::monostate, double, bool, std::string, std::shared_ptr<PropertyObject>> storage;
};

}  // namespace nova
