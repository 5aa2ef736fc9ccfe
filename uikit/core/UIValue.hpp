#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/NxBasic.hpp"
#include "platform/xml/XmlNode.hpp"

namespace nova {

/// A value that travels with a toolkit event or request: none, a flag, a number, a text, an
/// engine object or a layout element.
using UIValue = std::variant<std::monostate, bool, int32_t, double, std::string, std::shared_ptr<NxBasic>,
                             aster::XmlNode>;

/// A widget's parameter list; events without parameters pass none (an empty optional).
using UIList = std::vector<UIValue>;

}  // namespace nova
