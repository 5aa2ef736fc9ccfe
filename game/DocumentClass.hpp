#pragma once

#include <memory>

#include "game/Main.hpp"

namespace aster {
class DisplayObjectContainer;
}

namespace game {

/// The root sprite the application puts on the stage once the loading is done.
class DocumentClass : public Main {
public:
    /// Adds a new root sprite to `container` first, so that everything `Main` builds is on the
    /// stage at once; then runs `Main`'s start (`init`) and tells the sprite it is on the stage.
    static std::shared_ptr<DocumentClass> create(aster::DisplayObjectContainer& container);

protected:
    DocumentClass() = default;
};

}  // namespace game
