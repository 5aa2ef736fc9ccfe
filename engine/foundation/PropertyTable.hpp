#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/foundation/NxMath.hpp"
#include "engine/foundation/PropertyObject.hpp"
#include "engine/foundation/PropertyValue.hpp"

namespace nova {

/// The properties of one class, by name, in order, each read through its getter and written
/// through its setter (so a clamping setter clamps). Built once per class:
///
///     const PropertyTable& NxSprite::properties() {
///         static const auto table = PropertyTable::derive<NxObject>()
///             .add("alpha", &NxSprite::alpha, &NxSprite::set_alpha);
///         return table;
///     }
///
/// A getter is a const member function or a data member; a setter is a member function taking
/// the value, a data member (written directly), or left out for a read-only property.
class PropertyTable {
public:
    struct Row {
        std::string name;
        std::function<PropertyValue(PropertyObject&)> get;
        /// Empty for a read-only property; false when the value does not fit the property.
        std::function<bool(PropertyObject&, const PropertyValue&)> set;
    };

    /// A table that starts with every row of `Base`'s table.
    template <class Base>
    [[nodiscard]] static PropertyTable derive() {
        return Base::properties();
    }

    /// Appends a row; a row of the same name (from a base class) is replaced where it stands.
    template <class Getter, class Setter = std::nullptr_t>
    PropertyTable& add(std::string name, Getter getter, Setter setter = nullptr);

    /// nullptr when there is no such property.
    [[nodiscard]] const Row* find(const std::string& name) const;
    [[nodiscard]] const std::vector<Row>& rows() const { return _rows; }
    [[nodiscard]] std::vector<std::string> fields() const;

    /// Conversion of a value to a setter's parameter type; nullopt when it cannot become one.
    template <class A>
    [[nodiscard]] static std::optional<A> convert(const PropertyValue& value);

private:
    template <class M>
    struct MemberOf;
    template <class C, class T>
    struct MemberOf<T C::*> {
        using type = C;
    };
    template <class M>
    struct SetterArg;
    template <class C, class R, class A>
    struct SetterArg<R (C::*)(A)> {
        using type = std::remove_cvref_t<A>;
    };

    template <class T>
    static PropertyValue toValue(const T& value);

    void put(Row row);

    std::vector<Row> _rows;
};

template <class Getter, class Setter>
PropertyTable& PropertyTable::add(std::string name, Getter getter, Setter setter) {
    using G = typename MemberOf<Getter>::type;
    Row row;
    row.name = std::move(name);
    // Only rows of the object's own class or of its bases reach it, so the downcast is exact.
    row.get = [getter](PropertyObject& object) {
        return toValue(std::invoke(getter, static_cast<G&>(object)));
    };
    if constexpr (std::is_member_object_pointer_v<Setter>) {
        using S = typename MemberOf<Setter>::type;
        using Field = std::remove_cvref_t<decltype(std::declval<S&>().*setter)>;
        row.set = [setter](PropertyObject& object, const PropertyValue& value) {
            auto converted = convert<Field>(value);
            if (!converted) return false;
            static_cast<S&>(object).*setter = std::move(*converted);
            return true;
        };
    } else if constexpr (std::is_member_function_pointer_v<Setter>) {
        using S = typename MemberOf<Setter>::type;
        using Arg = typename SetterArg<Setter>::type;
        row.set = [setter](PropertyObject& object, const PropertyValue& value) {
            auto converted = convert<Arg>(value);
            if (!converted) return false;
            std::invoke(setter, static_cast<S&>(object), std::move(*converted));
            return true;
        };
    } else {
        static_assert(std::is_null_pointer_v<Setter>, "a setter is a member function, a data member or nullptr");
    }
    put(std::move(row));
    return *this;
}

template <class T>
PropertyValue PropertyTable::toValue(const T& value) {
    if constexpr (requires { value.has_value(); *value; }) {
        return value ? toValue(*value) : PropertyValue();
    } else {
        return PropertyValue(value);
    }
}

template <class A>
std::optional<A> PropertyTable::convert(const PropertyValue& value) {
    if constexpr (std::is_same_v<A, bool>) {
        return value.asBool();
    } else if constexpr (std::is_floating_point_v<A>) {
        return static_cast<A>(value.toFloat());
    } else if constexpr (std::is_same_v<A, int32_t>) {
        return NxMath::wholePart(value.toFloat());
    } else if constexpr (std::is_same_v<A, std::string>) {
        if (value.kind() != PropertyValue::Kind::TEXT && !value.isEmpty()) return std::nullopt;
        return value.asText();
    } else if constexpr (requires { typename A::element_type; std::dynamic_pointer_cast<typename A::element_type>(value.asObject()); }) {
        if (value.isEmpty()) return A();
        auto object = std::dynamic_pointer_cast<typename A::element_type>(value.asObject());
        if (!object) return std::nullopt;
        return A(std::move(object));
    } else if constexpr (requires { typename A::value_type; A(std::nullopt); }) {
        if (value.isEmpty()) return A(std::nullopt);
        auto inner = convert<typename A::value_type>(value);
        if (!inner) return std::nullopt;
        return A(std::move(*inner));
    } else {
        static_assert(sizeof(A) == 0, "no conversion from a property value to this type");
    }
}

}  // namespace nova
