#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/PropertyValue.hpp"

namespace nova {

/// The targets of a property tween, in order: a property name or a dotted path ("scale.x"), and
/// the value to reach. Written `{{"y", 300}, {"alpha", 0}}`.
using TweenValues = std::vector<std::pair<std::string, PropertyValue>>;

}  // namespace nova
