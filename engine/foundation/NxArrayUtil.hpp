#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace nova {

/// In-place operations on arrays. An absent array is a null pointer.
class NxArrayUtil {
public:
    /// Removes every element from the end. With `recursive`, an element that is itself an array
    /// (held by value or by shared_ptr) is emptied the same way as it is removed, so other holders
    /// of a shared inner array see it empty.
    template <class T>
    static std::vector<T>& clearArray(std::vector<T>& array, bool recursive = false) {
        while (!array.empty()) {
            if (recursive) clearElement(array.back());
            array.pop_back();
        }
        return array;
    }

    template <class T>
    static std::vector<T>* clearArray(std::vector<T>* array, bool recursive = false) {
        if (array) clearArray(*array, recursive);
        return array;
    }

    /// Equal lengths and equal elements at every index. Numbers compare by value (1 equals 1.0),
    /// texts by content, shared objects by identity.
    template <class A, class B>
    [[nodiscard]] static bool equals(const std::vector<A>& array1, const std::vector<B>& array2) {
        if (array1.size() != array2.size()) return false;
        for (std::size_t i = 0; i < array1.size(); ++i) {
            if (!elementEquals(array1[i], array2[i])) return false;
        }
        return true;
    }

    /// Two absent arrays are equal; an absent and a present one are not.
    template <class A, class B>
    [[nodiscard]] static bool equals(const std::vector<A>* array1, const std::vector<B>* array2) {
        if (!array1) return !array2;
        if (!array2) return false;
        return equals(*array1, *array2);
    }

    /// Shortens the array to `newLength` by removing from the end; never lengthens it, and a
    /// negative length changes nothing.
    template <class T>
    static std::vector<T>& setLength(std::vector<T>& array, int32_t newLength) {
        if (newLength < 0) return array;
        while (array.size() > static_cast<std::size_t>(newLength)) array.pop_back();
        return array;
    }

private:
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class Alloc>
    struct IsVector<std::vector<T, Alloc>> : std::true_type {};

    template <class T>
    struct IsSharedVector : std::false_type {};
    template <class T>
    struct IsSharedVector<std::shared_ptr<T>> : IsVector<T> {};

    template <class T>
    static void clearElement(T& element) {
        if constexpr (IsVector<T>::value) {
            clearArray(element, true);
        } else if constexpr (IsSharedVector<T>::value) {
            if (element) clearArray(*element, true);
        }
    }

    template <class T>
    using Widened = std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>;

    template <class A, class B>
    static bool elementEquals(const A& a, const B& b) {
        if constexpr (std::is_same_v<A, B> && requires { a == b; }) {
            return a == b;
        } else if constexpr (std::is_same_v<A, bool> || std::is_same_v<B, bool>) {
            return false;  // a flag is not a number
        } else if constexpr (std::is_integral_v<A> && std::is_integral_v<B>) {
            return std::cmp_equal(static_cast<Widened<A>>(a), static_cast<Widened<B>>(b));
        } else if constexpr (std::is_arithmetic_v<A> && std::is_arithmetic_v<B>) {
            return static_cast<double>(a) == static_cast<double>(b);
        } else if constexpr (std::is_pointer_v<A> && std::is_pointer_v<B>) {
            return static_cast<const void*>(a) == static_cast<const void*>(b);
        } else if constexpr (requires { a == b; }) {
            return a == b;
        } else {
            return false;  // values of unrelated kinds never match
        }
    }
};

}  // namespace nova
