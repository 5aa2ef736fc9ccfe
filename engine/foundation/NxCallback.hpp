#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

namespace nova {

/// A function value with an identity, so that it can be found again in a listener list.
///
/// Two callbacks are the same listener when they are copies of one another, when they bind the
/// same method to the same object, or when they wrap the same plain function. Copies share the
/// wrapped function, so a callback stays alive while it runs even if its registration ends.
template <class... Args>
class NxCallback {
public:
    using Function = std::function<void(Args...)>;

    NxCallback() = default;
    NxCallback(std::nullptr_t) {}

    /// A plain function: the same listener only as itself.
    NxCallback(void (*function)(Args...)) {
        if (!function) return;
        fn_ = std::make_shared<const Function>(function);
        std::memcpy(key_.code.data(), &function, sizeof(function));
    }

    /// A lambda or other callable: each construction is a new listener; its copies are the same.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, NxCallback> &&
                                                !std::is_same_v<std::decay_t<F>, void (*)(Args...)> &&
                                                std::is_invocable_v<F&, Args...>>>
    NxCallback(F&& callable) : fn_(std::make_shared<const Function>(std::forward<F>(callable))) {
        key_.object = fn_.get();
    }

    /// A method bound to an object: the same listener as any other binding of that method to it.
    template <class T, class R>
    static NxCallback bind(T* object, R (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(Key::code), "method pointer too large for a key");
        NxCallback callback;
        if (!object || !method) return callback;
        callback.fn_ = std::make_shared<const Function>([object, method](Args... args) {
            (object->*method)(args...);
        });
        callback.key_.object = object;
        std::memcpy(callback.key_.code.data(), &method, sizeof(method));
        return callback;
    }

    explicit operator bool() const { return fn_ != nullptr; }

    void operator()(Args... args) const {
        // Hold the function for the duration of the call: the listener may end its own registration.
        std::shared_ptr<const Function> keep = fn_;
        if (keep) (*keep)(args...);
    }

    friend bool operator==(const NxCallback& a, const NxCallback& b) {
        return a.key_.object == b.key_.object && a.key_.code == b.key_.code;
    }

private:
    struct Key {
        const void* object = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> code{};
    };

    std::shared_ptr<const Function> fn_;
    Key key_;
};

}  // namespace nova
