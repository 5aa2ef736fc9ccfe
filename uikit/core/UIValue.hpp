#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/NxBasic.hpp"
#include "platform/xml/XmlNode.hpp"

namespace nova {

struct UIRecord;

/// A value that travels with a toolkit event or request: none, a flag, a number, a text, an
/// engine object, a layout element or a named record.
using UIValue = std::variant<std::monostate, bool, int32_t, double, std::string, std::shared_ptr<NxBasic>,
                             aster::XmlNode, std::shared_ptr<UIRecord>>;

/// A record that a widget appends to its parameter list, read by field name: `name` "checked"
/// for a check box, "value" for a text-entry field.
struct UIRecord {
    std::string name;
    UIValue value;
};

/// A widget's parameter list; events without parameters pass none (an empty optional).
using UIList = std::vector<UIValue>;

}  // namespace nova
