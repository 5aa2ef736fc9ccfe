/*
 * Builds the emitter for NxParticle once, matching the header's extern template declaration.
 */
#include "engine/motion/NxTypedEmitter.hpp"

namespace nova {

template class NxTypedEmitter<NxParticle>;

}  // namespace nova
