#pragma once

#include <memory>
#include <optional>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxBounds.hpp"
#include "engine/foundation/NxPoint.hpp"

namespace nova {

/// Start and end bounds of a 2-D value, x and y filled separately. Owns its four pooled points
/// from construction to `destroy`; `set` changes their coordinates and never replaces them.
class NxPointRangeBounds : public INxDestroyable {
public:
    explicit NxPointRangeBounds(double startMinX, std::optional<double> startMinY = std::nullopt,
                                std::optional<double> startMaxX = std::nullopt,
                                std::optional<double> startMaxY = std::nullopt,
                                std::optional<double> endMinX = std::nullopt, std::optional<double> endMinY = std::nullopt,
                                std::optional<double> endMaxX = std::nullopt,
                                std::optional<double> endMaxY = std::nullopt);

    /// Throws NxError after `destroy`, when the points are gone.
    NxPointRangeBounds& set(double startMinX, std::optional<double> startMinY = std::nullopt,
                            std::optional<double> startMaxX = std::nullopt,
                            std::optional<double> startMaxY = std::nullopt,
                            std::optional<double> endMinX = std::nullopt, std::optional<double> endMinY = std::nullopt,
                            std::optional<double> endMaxX = std::nullopt, std::optional<double> endMaxY = std::nullopt);

    NxPointRangeBounds(const NxPointRangeBounds&) = delete;
    NxPointRangeBounds& operator=(const NxPointRangeBounds&) = delete;

    /// Returns the four points to the pool and leaves both bounds without points.
    void destroy() override;

    NxBounds<std::shared_ptr<NxPoint>> start;
    NxBounds<std::shared_ptr<NxPoint>> end;
    bool active = true;
};

}  // namespace nova
