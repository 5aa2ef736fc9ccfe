/*
 * Keeps the rows in a vector searched linearly by name, so field order is insertion order.
 */
#include "engine/foundation/PropertyTable.hpp"

#include <algorithm>

namespace nova {

void PropertyTable::put(Row row) {
    // Replacing a row in place keeps a base row's position when a subclass overrides it, so base
    // fields stay first.
    const auto same = std::find_if(_rows.begin(), _rows.end(), [&](const Row& r) { return r.name == row.name; });
    if (same != _rows.end()) {
        *same = std::move(row);
    } else {
        _rows.push_back(std::move(row));
    }
}

const PropertyTable::Row* PropertyTable::find(const std::string& name) const {
    for (const Row& row : _rows)
        if (row.name == name) return &row;
    return nullptr;
}

std::vector<std::string> PropertyTable::fields() const {
    std::vector<std::string> names;
    names.reserve(_rows.size());
    for (const Row& row : _rows) names.push_back(row.name);
    return names;
}

}  // namespace nova
