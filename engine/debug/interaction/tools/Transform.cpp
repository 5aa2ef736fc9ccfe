/*
 * Sets up the transform tool with its cursors, a hidden tooltip, four corner markers, and a
 * subscription that drops the target before a state switch. Activation picks a target from the
 * selection and hides the window's selection outline, which deactivation brings back. While active
 * with a target, each draw outlines the markers and marks them on the shared debug surface.
 */
#include "engine/debug/interaction/tools/Transform.hpp"

#include "engine/core/NxG.hpp"
#include "engine/core/NxObject.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/debug/Tooltip.hpp"
#include "engine/debug/TooltipOverlay.hpp"
#include "engine/debug/interaction/Interaction.hpp"
#include "engine/debug/interaction/tools/GraphicTransformCursorDefault.hpp"
#include "engine/debug/interaction/tools/GraphicTransformCursorRotate.hpp"
#include "engine/debug/interaction/tools/GraphicTransformCursorScaleX.hpp"
#include "engine/debug/interaction/tools/GraphicTransformCursorScaleXY.hpp"
#include "engine/debug/interaction/tools/GraphicTransformCursorScaleY.hpp"
#include "engine/debug/interaction/tools/GraphicTransformTool.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/text/TextField.hpp"

namespace nova {

namespace {
constexpr uint32_t kMagenta = 0xFFFF00FF;
}

// Removes the subscription added in init, so a later state switch does not call into this tool.
Transform::~Transform() {
    if (NxG::signals) NxG::signals->preStateSwitch->remove(NxCallback<>::bind(this, &Transform::dropTarget));
}

Transform& Transform::init(Interaction* brain) {
    Tool::init(brain);
    _name = "Transform";
    setButton(GraphicTransformTool::asClass());
    setCursor(std::make_shared<GraphicTransformCursorDefault>(0, 0));
    // Only the default cursor goes under the tool's name; these are shown by setting cursorInUse
    // to their names.
    brain->registerCustomCursor("transformRotate", std::make_shared<GraphicTransformCursorRotate>(0, 0));
    brain->registerCustomCursor("transformScaleX", std::make_shared<GraphicTransformCursorScaleX>(0, 0));
    brain->registerCustomCursor("transformScaleY", std::make_shared<GraphicTransformCursorScaleY>(0, 0));
    brain->registerCustomCursor("transformScaleXY", std::make_shared<GraphicTransformCursorScaleXY>(0, 0));
    _tooltip = Tooltip::add(nullptr, "");
    _tooltip->textField->set_wordWrap(false);
    for (int i = 0; i < 4; ++i) _markers.push_back(std::make_shared<NxPoint>(0, 0));
    // Starts with no action, no chosen marker (-1) and the tooltip hidden.
    stopAction();
    // A target of the state being left must not outlive it.
    if (NxG::signals) NxG::signals->preStateSwitch->add(NxCallback<>::bind(this, &Transform::dropTarget));
    return *this;
}

void Transform::stopAction() {
    _actionHappening = false;
    _actionMarker = -1;
    if (_tooltip) _tooltip->setVisible(false);
}

// The target is the first on-screen member with a scroll factor, taken only if it is an NxSprite;
// the search stops there either way. An empty selection leaves the window's outline setting
// unchanged.
void Transform::activate() {
    _target = nullptr;
    const auto& selection = _brain->selectedItems;
    if (!selection || !selection->members || selection->members->empty()) return;
    for (const auto& member : *selection->members) {
        if (!member || !member->scrollFactor || !NxG::camera || !member->isOnScreen()) continue;
        _target = std::dynamic_pointer_cast<NxSprite>(member);
        break;
    }
    _brain->shouldDrawItemsSelection = false;
}

void Transform::deactivate() { _brain->shouldDrawItemsSelection = true; }

void Transform::draw() {
    aster::Graphics* gfx = _brain ? _brain->getDebugGraphics() : nullptr;
    if (!gfx || !_target || !isActive()) return;
    drawTargetAreaOutline(*gfx);
    drawMarkers(*gfx);
    Interaction::blitDebugGraphics();
}

void Transform::lineStyle(aster::Graphics& gfx) {
    gfx.lineStyle(0.9, kMagenta, 1, false, static_cast<aster::LineScaleMode>(2), static_cast<aster::CapsStyle>(2));
}

// Joins the markers in order and closes back to the first; the first lineTo reaches the start
// point itself.
void Transform::drawTargetAreaOutline(aster::Graphics& gfx) {
    lineStyle(gfx);
    gfx.moveTo(_markers[0]->x, _markers[0]->y);
    for (const auto& marker : _markers) gfx.lineTo(marker->x, marker->y);
    gfx.lineTo(_markers[0]->x, _markers[0]->y);
}

// The first marker is a circle of radius 2.7; the others are 3 x 3 squares centred on their
// points.
void Transform::drawMarkers(aster::Graphics& gfx) {
    lineStyle(gfx);
    gfx.beginFill(kMagenta, 1);
    for (std::size_t i = 0; i < _markers.size(); ++i) {
        if (i == 0) {
            gfx.drawCircle(_markers[i]->x, _markers[i]->y, 2.7);
        } else {
            gfx.drawRect(_markers[i]->x - 1.5, _markers[i]->y - 1.5, 3, 3);
        }
    }
    gfx.endFill();
}

}  // namespace nova
