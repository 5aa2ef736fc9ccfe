#pragma once

#include <string>
#include <vector>

#include "engine/foundation/PropertyValue.hpp"

namespace nova {

class PropertyTable;

/// An object whose properties can be reached by name (tweens, value bars, the UI toolkit).
/// Each class that adds properties declares its table and hands it out:
///
///     static const PropertyTable& properties();
///     [[nodiscard]] const PropertyTable& propertyTable() const override { return properties(); }
class PropertyObject {
public:
    virtual ~PropertyObject() = default;

    /// The table of the object's own class.
    [[nodiscard]] virtual const PropertyTable& propertyTable() const = 0;

    /// The property's value read through its getter; empty when the class has no such property.
    [[nodiscard]] PropertyValue getProperty(const std::string& name);
    /// Writes through the property's setter; false when there is no such writable property or the
    /// value cannot become the property's type (nothing is written then).
    bool setProperty(const std::string& name, const PropertyValue& value);
    /// The property names in table order: a base class's before its subclass's own.
    [[nodiscard]] std::vector<std::string> propertyFields() const;
};

}  // namespace nova
