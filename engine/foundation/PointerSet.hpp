#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace nova {

/// A set of non-null pointers in one flat table (open addressing, linear probing): adding a
/// member allocates nothing unless the table grows, which it does by doubling, so that a group
/// of many members is indexed without one heap node per member.
template <class T>
class PointerSet {
public:
    [[nodiscard]] bool contains(const T* pointer) const {
        if (_slots.empty()) return false;
        for (std::size_t i = home(pointer);; i = next(i)) {
            if (_slots[i] == pointer) return true;
            if (!_slots[i]) return false;
        }
    }

    /// False when the pointer was there already.
    bool insert(const T* pointer) {
        // At most half full: probes stay short and there is always an empty slot to stop at.
        if ((_count + 1) * 2 > _slots.size()) grow();
        std::size_t i = home(pointer);
        for (; _slots[i]; i = next(i))
            if (_slots[i] == pointer) return false;
        _slots[i] = pointer;
        ++_count;
        return true;
    }

    /// False when the pointer was not there.
    bool erase(const T* pointer) {
        if (_slots.empty()) return false;
        std::size_t hole = home(pointer);
        while (_slots[hole] != pointer) {
            if (!_slots[hole]) return false;
            hole = next(hole);
        }
        // Shifts back each later entry of the run that the hole would cut off from its home
        // slot, so that no marker of removed entries is needed.
        for (std::size_t i = next(hole); _slots[i]; i = next(i)) {
            const std::size_t wanted = home(_slots[i]);
            const bool reachable = hole <= i ? (wanted <= hole || wanted > i) : (wanted <= hole && wanted > i);
            if (reachable) {
                _slots[hole] = _slots[i];
                hole = i;
            }
        }
        _slots[hole] = nullptr;
        --_count;
        return true;
    }

    /// Empties the set; the table's memory stays for the next members.
    void clear() {
        std::fill(_slots.begin(), _slots.end(), nullptr);
        _count = 0;
    }

    [[nodiscard]] std::size_t size() const { return _count; }

private:
    [[nodiscard]] std::size_t home(const T* pointer) const {
        // Fibonacci hashing: objects sit at multiples of their alignment, so the low bits alone
        // would crowd them into a few slots.
        const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> _shift);
    }
    [[nodiscard]] std::size_t next(std::size_t i) const { return (i + 1) & (_slots.size() - 1); }

    void grow() {
        std::vector<const T*> old(_slots.empty() ? 16 : _slots.size() * 2, nullptr);
        old.swap(_slots);
        _shift = 64;
        for (std::size_t size = _slots.size(); size > 1; size >>= 1) --_shift;
        _count = 0;
        for (const T* pointer : old)
            if (pointer) insert(pointer);
    }

    std::vector<const T*> _slots;
    std::size_t _count = 0;
    int _shift = 64;
};

}  // namespace nova
