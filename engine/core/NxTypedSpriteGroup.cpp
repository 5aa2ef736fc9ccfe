#include "engine/core/NxTypedSpriteGroup.hpp"

namespace nova {

// The sprite group the game's composite objects use: compiled once here instead of in every user.
template class NxTypedSpriteGroup<NxSprite>;

}  // namespace nova
