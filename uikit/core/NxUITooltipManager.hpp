#pragma once

#include <memory>
#include <vector>

#include "engine/core/NxBasic.hpp"
#include "platform/xml/XmlNode.hpp"

namespace nova {

class NxUI;
class NxUIState;
class NxUISubState;

/// The tooltip manager a UI state or sub-state owns.
///
/// Least form until the tooltip widgets exist: it keeps its owner, the default style of the
/// owner's layout and the objects registered with it, and shows nothing.
class NxUITooltipManager {
public:
    /// Exactly one owner is given; neither is owned.
    NxUITooltipManager(NxUIState* state, NxUISubState* subState);

    /// Takes the "style" of the owner's layout definition "default:tooltip" as default style.
    void init();
    /// Registers `object` once.
    void add(const std::shared_ptr<NxBasic>& object);
    /// Drops the registration of `object`, if any.
    void remove(const std::shared_ptr<NxBasic>& object);
    /// Drops the registrations of the layout's widgets, nested layouts' widgets included.
    void removeUI(const NxUI& layout);
    void update(double elapsed);
    void destroy();

    NxUIState* _state = nullptr;
    NxUISubState* _subState = nullptr;
    /// The default style's element; empty without one.
    aster::XmlNode defaultStyle;
    std::vector<std::shared_ptr<NxBasic>> list;
};

}  // namespace nova
