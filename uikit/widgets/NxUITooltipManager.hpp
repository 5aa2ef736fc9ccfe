#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "uikit/core/Anchor.hpp"
#include "uikit/core/INxUIButton.hpp"
#include "uikit/widgets/NxUITooltip.hpp"
#include "uikit/widgets/NxUITooltipEntry.hpp"
#include "uikit/widgets/TooltipDef.hpp"

namespace nova {

class NxBasic;
class NxObject;
class NxUI;
class NxUIState;
class NxUISubState;

/// Tooltips for the widgets of one UI state or sub-state. Registered objects are watched
/// through buttons (a registered button itself, or a blank one laid over any other object);
/// one shared tooltip is shown for the button the pointer has rested on longer than the delay,
/// hidden when it leaves, moved with a moving widget and flipped to the other side of its
/// widget when it would leave the screen.
class NxUITooltipManager : public INxDestroyable {
public:
    /// Where every tooltip goes instead of beside its widget.
    struct FixedPosition {
        std::shared_ptr<NxObject> object;
        std::shared_ptr<Anchor> anchor;
    };
    /// Makes the blank, label-less button laid over a registered object that is no button.

    /// One owner; the state is taken when both are given. Neither is owned.
    NxUITooltipManager(NxUIState* state, NxUISubState* subState);
    ~NxUITooltipManager() override = default;

    /// The default style from the owner's layout definition "default:tooltip", when it has one.
    void init();
    /// Registers `object` with `data`, or gives an existing registration the new data.
    void add(const std::shared_ptr<NxBasic>& object, const std::shared_ptr<TooltipDef>& data);
    void update(double elapsed);
    /// Shows the tooltip for registration `index`; moves it when already shown for it.
    void show(int32_t index);
    /// Hides the tooltip when it is shown for registration `index`.
    void hide(int32_t index);
    /// Flips `anchor` (the tooltip's own when none) on each axis on which the tooltip leaves
    /// the screen; whether it flipped.
    bool checkAutoFlip(const std::shared_ptr<NxUITooltip>& tooltip, std::shared_ptr<Anchor> anchor = nullptr);
    [[nodiscard]] int32_t findBtn(const std::shared_ptr<NxBasic>& object) const;
    [[nodiscard]] int32_t findObj(const std::shared_ptr<NxBasic>& object) const;
    /// Drops the registrations of the layout's widgets, nested layouts' widgets included, with
    /// the buttons laid over them: the layout is about to go.
    void removeUI(const NxUI& layout);
    void destroy() override;

    bool autoFlipAnchor = true;
    std::shared_ptr<Anchor> defaultAnchor;
    std::optional<FixedPosition> fixedPosition;
    std::shared_ptr<TooltipStyleDef> defaultStyle;
    /// Seconds of rest before a tooltip shows.
    double delay = 0.1;
    /// The arrow's visibility when a tooltip is shown again after a flip.
    bool showTooltipArrow = false;
    /// When true, `add` completes the data's style at once.
    bool _init = false;
    std::vector<std::shared_ptr<NxUITooltipEntry>> list;
    std::shared_ptr<NxUITooltip> tooltip;
    /// The registration whose tooltip is shown; -1 for none.
    int32_t current = -1;
    /// The shown registration's button position at the last show.
    std::shared_ptr<NxPoint> lastPosition;
    NxUIState* state = nullptr;
    NxUISubState* subState = nullptr;

private:
    void addToOwner(const std::shared_ptr<NxBasic>& member);
    void removeFromOwner(const std::shared_ptr<NxBasic>& member);
    /// The button laid over `object` put on it again.
    static void cover(NxObject& button, NxObject& object, bool withVisibility);
    void removeEntry(std::size_t index);
};

}  // namespace nova
