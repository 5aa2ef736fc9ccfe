/*
 * Keeps named fields in one vector in the order they were first set, and finds them by a linear
 * scan that compares names. set is the only way in, so each name appears at most once. get returns
 * a copy, not a reference into the vector.
 */
#include "engine/foundation/NxSaveObject.hpp"

#include <algorithm>

namespace nova {

bool NxSaveObject::has(const std::string& name) const {
    return std::any_of(_fields.begin(), _fields.end(), [&](const Field& field) { return field.first == name; });
}

NxSaveValue NxSaveObject::get(const std::string& name) const {
    for (const auto& field : _fields) {
        if (field.first == name) return field.second;
    }
    return {};
}

// Replacing in place keeps the field at the position it had when first set.
void NxSaveObject::set(const std::string& name, NxSaveValue value) {
    for (auto& field : _fields) {
        if (field.first == name) {
            field.second = std::move(value);
            return;
        }
    }
    _fields.emplace_back(name, std::move(value));
}

bool NxSaveObject::remove(const std::string& name) {
    auto it = std::find_if(_fields.begin(), _fields.end(), [&](const Field& field) { return field.first == name; });
    if (it == _fields.end()) return false;
    // Erasing shifts the later fields down while keeping their order.
    _fields.erase(it);
    return true;
}

}  // namespace nova
