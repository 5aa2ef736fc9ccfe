/*
 * Looks up each property by name in the table of the object's class, then reads or writes it
 * through that row's getter or setter.
 */
#include "engine/foundation/PropertyObject.hpp"

#include "engine/foundation/PropertyTable.hpp"

namespace nova {

PropertyValue PropertyObject::getProperty(const std::string& name) {
    const auto* row = propertyTable().find(name);
    return row ? row->get(*this) : PropertyValue();
}

bool PropertyObject::setProperty(const std::string& name, const PropertyValue& value) {
    const auto* row = propertyTable().find(name);
    // A read-only row has no setter, so it reports false, just as a missing name does.
    if (!row || !row->set) return false;
    return row->set(*this, value);
}

std::vector<std::string> PropertyObject::propertyFields() const { return propertyTable().fields(); }

}  // namespace nova
