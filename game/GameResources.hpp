#pragma once

namespace game {

/// Registers the game's resources compiled into the program (assets/embedded/) with the
/// platform's embedded resources. Cheap to repeat.
void registerGameResources();

}  // namespace game
