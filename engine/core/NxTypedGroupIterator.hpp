#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace nova {

/// Walks a member array, skipping empty slots and members the filter rejects. It sees the slots
/// that existed when it was made, not members appended later.
template <class T>
class NxTypedGroupIterator {
public:
    using Members = std::vector<std::shared_ptr<T>>;
    using Filter = std::function<bool(const std::shared_ptr<T>&)>;

    explicit NxTypedGroupIterator(std::shared_ptr<Members> groupMembers, Filter filter = nullptr)
        : _groupMembers(std::move(groupMembers)),
          _filter(std::move(filter)),
          _length(_groupMembers ? static_cast<int32_t>(_groupMembers->size()) : 0) {}

    [[nodiscard]] bool hasNext() {
        while (_cursor < _length && !accepts(_cursor)) ++_cursor;
        return _cursor < available();
    }

    /// None when the walk is over.
    std::shared_ptr<T> next() {
        if (!hasNext()) return nullptr;
        return (*_groupMembers)[_cursor++];
    }

    std::shared_ptr<Members> _groupMembers;
    Filter _filter;
    int32_t _cursor = 0;
    int32_t _length;

private:
    // The array is shared with its group and may have been shortened in place since.
    [[nodiscard]] int32_t available() const {
        if (!_groupMembers) return 0;
        const auto size = static_cast<int32_t>(_groupMembers->size());
        return _length < size ? _length : size;
    }

    [[nodiscard]] bool accepts(int32_t index) const {
        if (index >= available()) return true;  // past the end: stop here, hasNext says no
        const std::shared_ptr<T>& member = (*_groupMembers)[index];
        return member && (!_filter || _filter(member));
    }
};

}  // namespace nova
