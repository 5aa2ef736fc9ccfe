#include "engine/core/INxGroup.hpp"

#include "engine/core/NxBasic.hpp"
#include "engine/core/NxTypedSpriteGroup.hpp"

namespace nova {

std::shared_ptr<INxGroup> INxGroup::resolve(const std::shared_ptr<NxBasic>& object) {
    // The tag decides, not the class; the casts only give the C++ view of a tagged object.
    if (!object) return nullptr;
    if (object->novaType == 2) return std::dynamic_pointer_cast<INxGroup>(object);
    if (object->novaType == 4) {
        if (const auto* spriteGroup = dynamic_cast<const INxSpriteGroup*>(object.get()))
            return spriteGroup->innerGroup();
    }
    return nullptr;
}

}  // namespace nova
