#include "engine/core/NxTypedGroup.hpp"

namespace nova {

// The group every state is: compiled once here instead of in every user.
template class NxTypedGroup<NxBasic>;

}  // namespace nova
