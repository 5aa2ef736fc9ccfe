#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/NxObject.hpp"
#include "engine/input/StageReleaseListener.hpp"

namespace aster {
class Event;
}  // namespace aster

namespace nova {

class NxCamera;

/// An invisible rectangle that turns a press begun over it into one call of `onUp` when the
/// platform stage reports a release ("mouseUp" or "touchEnd") while the area still counts as
/// pressed. Pointer state is polled once per update on every camera; the release position is
/// never tested. A release quicker than a frame reaches the area after the step that saw its
/// press (`StageReleaseListener`), so a tap clicks too. Fixed on screen (scroll factor 0). Draws
/// nothing.
class NxClickArea : public NxObject {
public:
    /// The typed button's statuses.
    static constexpr int32_t NORMAL = 0;
    static constexpr int32_t HIGHLIGHT = 1;
    static constexpr int32_t PRESSED = 2;

    explicit NxClickArea(double X = 0, double Y = 0, double Width = 80, double Height = 20,
                         std::function<void()> OnUp = nullptr);

    [[nodiscard]] static std::shared_ptr<NxClickArea> create(double X = 0, double Y = 0, double Width = 80,
                                                             double Height = 20,
                                                             std::function<void()> OnUp = nullptr);

    /// Removes both stage listeners (when a stage exists) and forgets `onUp`.
    void destroy() override;
    /// Adds the stage listeners once a stage exists, moves, then decides the status.
    void update(double elapsed) override;

    /// Stage listener: a pressed, existing, visible and active area runs `onUp` and goes back to
    /// normal. The event is not read.
    void onMouseUp(aster::Event& event);
    /// Every camera, the left mouse button, then every touch: PRESSED on a just-pressed pointer
    /// over the area, HIGHLIGHT from NORMAL on any other; the first camera with an overlap
    /// decides. No overlap anywhere: NORMAL.
    void updateButton();
    /// The status rule for one pointer at `point`; false when it overlaps the area.
    bool updateButtonStatus(const std::shared_ptr<NxPoint>& point, const std::shared_ptr<NxCamera>& camera,
                            bool justPressed);

    int32_t status = NORMAL;
    std::function<void()> onUp;
    bool _pressed = false;
    bool _initialized = false;

private:
    StageReleaseListener stageReleases;
};

}  // namespace nova
