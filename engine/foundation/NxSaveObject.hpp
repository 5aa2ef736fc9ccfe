#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/NxSaveValue.hpp"

namespace nova {

/// An anonymous object: named fields kept in the order they were first set. A save slot's data
/// object is one of these, shared by reference.
class NxSaveObject {
public:
    using Field = std::pair<std::string, NxSaveValue>;

    [[nodiscard]] static std::shared_ptr<NxSaveObject> create() { return std::make_shared<NxSaveObject>(); }

    [[nodiscard]] bool has(const std::string& name) const;
    /// The field's value, or the empty value when there is no such field.
    [[nodiscard]] NxSaveValue get(const std::string& name) const;
    /// Replaces the value of an existing field in place, or appends a new field.
    void set(const std::string& name, NxSaveValue value);
    /// True when the field existed.
    bool remove(const std::string& name);
    void clear() { _fields.clear(); }

    [[nodiscard]] const std::vector<Field>& fields() const { return _fields; }
    [[nodiscard]] std::size_t size() const { return _fields.size(); }
    [[nodiscard]] bool empty() const { return _fields.empty(); }

private:
    std::vector<Field> _fields;
};

}  // namespace nova
