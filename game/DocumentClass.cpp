/*
 * Makes the root through a local subclass, because the constructor is protected. It attaches the
 * root to the container before `init`, so whatever `init` builds is already attached, and then
 * dispatches ADDED_TO_STAGE to the root itself.
 */
#include "game/DocumentClass.hpp"

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/Event.hpp"

namespace game {

std::shared_ptr<DocumentClass> DocumentClass::create(aster::DisplayObjectContainer& container) {
    struct Made : DocumentClass {};
    std::shared_ptr<DocumentClass> document = std::make_shared<Made>();
    container.addChild(document);
    document->init();
    aster::Event added(aster::Event::ADDED_TO_STAGE);
    document->dispatchEvent(added);
    return document;
}

}  // namespace game
