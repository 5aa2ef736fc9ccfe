#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/foundation/NxStringUtil.hpp"

namespace nova {

/// Appends `item` unless an entry of the same class (by short name) is listed; either way the
/// caller gets its own argument back, with its own type. An empty reference is never listed: the
/// loop would call through it every step.
template <class Entry, class T>
std::shared_ptr<T> addOncePerClass(std::vector<std::shared_ptr<Entry>>& list, const std::shared_ptr<T>& item) {
    if (!item) return item;
    const std::string name = NxStringUtil::getClassName(typeid(*item), true);
    for (const auto& entry : list)
        if (NxStringUtil::getClassName(typeid(*entry), true) == name) return item;
    list.push_back(item);
    return item;
}

}  // namespace nova
