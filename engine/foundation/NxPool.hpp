#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/INxDestroyable.hpp"

namespace nova {

/// A last-in-first-out free list. Taking an object only lowers `_count`; the backing list never
/// shrinks, so steady use allocates nothing. The pool owns nothing it has handed out.
template <class T>
class NxPool : public INxPool {
public:
    using Factory = std::function<std::shared_ptr<T>()>;

    explicit NxPool(Factory factory) : _class(std::move(factory)) {}

    /// The most recently stored object, or a new one when none is free.
    [[nodiscard]] std::shared_ptr<T> get() {
        if (_count == 0) return _class();
        --_count;
        return _pool[static_cast<std::size_t>(_count)];
    }

    /// Stores without a duplicate check: only for objects that guard their own second put.
    void putUnsafe(const std::shared_ptr<T>& obj) {
        if (!obj) return;
        obj->destroy();
        store(obj);
    }

    /// Stores unless the object is already free.
    void put(const std::shared_ptr<T>& obj) {
        if (!obj) return;
        auto freeEnd = _pool.begin() + _count;
        if (std::find(_pool.begin(), freeEnd, obj) != freeEnd) return;
        obj->destroy();
        store(obj);
    }

private:
    void store(const std::shared_ptr<T>& obj) {
        const auto index = static_cast<std::size_t>(_count);
        if (index == _pool.size()) {
            _pool.push_back(obj);
        } else {
            _pool[index] = obj;
        }
        ++_count;
    }

    std::vector<std::shared_ptr<T>> _pool;
    Factory _class;
    int32_t _count = 0;
};

}  // namespace nova
