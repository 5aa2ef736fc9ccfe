/*
 * Sets up the mover; the name and shortcut are set before setButton and setCursor, which read
 * them, so the tooltip reads "Mover (Shift)" and the cursor is registered as "Mover".
 */
#include "engine/debug/interaction/tools/Mover.hpp"

#include "engine/debug/interaction/Interaction.hpp"
#include "engine/debug/interaction/tools/GraphicMoverTool.hpp"
#include "platform/bitmap/BitmapData.hpp"

namespace nova {

Mover& Mover::init(Interaction* brain) {
    Tool::init(brain);
    _lastCursorPosition = std::make_shared<NxPoint>(brain->novaPointer->x, brain->novaPointer->y);
    _name = "Mover";
    _shortcut = "Shift";
    setButton(GraphicMoverTool::asClass());
    setCursor(std::make_shared<GraphicMoverTool>(0, 0));
    return *this;
}

}  // namespace nova
