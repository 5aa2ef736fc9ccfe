#include "engine/core/INxGroup.hpp"

#include "engine/core/NxBasic.hpp"

namespace nova {

std::shared_ptr<INxGroup> INxGroup::resolve(const std::shared_ptr<NxBasic>& object) {
    // The tag decides, not the class; the cast only gives the C++ view of a tagged group.
    if (!object || object->novaType != 2) return nullptr;
    return std::dynamic_pointer_cast<INxGroup>(object);
}

}  // namespace nova
