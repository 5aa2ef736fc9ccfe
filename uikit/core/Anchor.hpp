#pragma once

#include <memory>
#include <string>

#include "engine/foundation/INxDestroyable.hpp"
#include "uikit/core/AnchorPoint.hpp"

namespace nova {

class NxObject;

/// Where an object attaches to another, per axis: "left", "right", "center" across and "top",
/// "bottom", "center" down; any other word as left or top.
class Anchor : public INxDestroyable {
public:
    Anchor(double XOff, double YOff, const std::string& XSide, const std::string& YSide, const std::string& XFlush,
           const std::string& YFlush);
    ~Anchor() override = default;

    /// Moves `thing` so that its flush sides sit on the destination's sides, plus the offsets.
    void anchorThing(NxObject& thing, const NxObject& destination) const;
    /// Mirrored along the asked axes (offsets negated, sides and flushes swapped), into `reuse`
    /// when given.
    std::shared_ptr<Anchor> getFlipped(bool FlipX, bool FlipY, const std::shared_ptr<Anchor>& reuse = nullptr) const;
    /// left and right, top and bottom swapped; other words as they are.
    [[nodiscard]] static std::string flipAnchorSide(const std::string& side);
    [[nodiscard]] std::shared_ptr<Anchor> clone() const;
    void destroy() override;

    std::shared_ptr<AnchorPoint> x;
    std::shared_ptr<AnchorPoint> y;
};

}  // namespace nova
