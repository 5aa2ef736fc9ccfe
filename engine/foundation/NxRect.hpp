#pragma once

#include <memory>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxBasePoint.hpp"
#include "engine/foundation/NxPool.hpp"

namespace nova {

/// An axis-aligned rectangle of 64-bit floats, taken from and returned to a shared pool.
/// Width and height are used as they are, negative or not. Rectangles must be owned by a
/// `std::shared_ptr` (use `get` or `std::make_shared`) to be put back.
class NxRect : public INxPooled, public std::enable_shared_from_this<NxRect> {
public:
    explicit NxRect(double x = 0, double y = 0, double width = 0, double height = 0);
    ~NxRect() override = default;

    /// The shared pool of rectangles.
    static NxPool<NxRect>& _pool();

    /// A pooled rectangle set to the given values.
    [[nodiscard]] static std::shared_ptr<NxRect> get(double x = 0, double y = 0, double width = 0,
                                                     double height = 0);

    void destroy() override;
    /// Gives the rectangle back to the pool; a second put is ignored.
    void put() final;
    /// Puts the rectangle back if it is weak and not already in the pool.
    void putWeak();

    NxRect& set(double x, double y, double width, double height);

    /// The overlap with `rect`, written into `result` (a pooled rectangle when absent). Without
    /// an overlap, including rectangles that only touch, `result` is returned unchanged.
    /// A weak `rect` goes back to the pool.
    std::shared_ptr<NxRect> intersection(const std::shared_ptr<NxRect>& rect,
                                         std::shared_ptr<NxRect> result = nullptr);

    /// Axis-aligned bounds of this rectangle turned clockwise by `degrees` about the pivot
    /// (x + origin.x, y + origin.y), written into `newRect` (a pooled rectangle when absent).
    /// A weak `origin` goes back to the pool.
    std::shared_ptr<NxRect> getRotatedBounds(double degrees, std::shared_ptr<NxPoint> origin = nullptr,
                                             std::shared_ptr<NxRect> newRect = nullptr);
    /// `getRotatedBounds` about (x + originX, y + originY) into `result`, which may be this
    /// rectangle; for per-frame callers that hold no pooled objects to pass.
    void rotatedBoundsInto(double degrees, double originX, double originY, NxRect& result) const;

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool _weak = false;
    bool _inPool = false;
};

}  // namespace nova
