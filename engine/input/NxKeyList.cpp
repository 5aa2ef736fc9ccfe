#include "engine/input/NxKeyList.hpp"

namespace nova {

// The manager and the lists of the keyboard are built once here, not in every includer.
template class NxKeyManager<NxKeyList>;

}  // namespace nova
