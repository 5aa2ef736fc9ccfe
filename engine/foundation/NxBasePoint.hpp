#pragma once

#include <memory>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxPool.hpp"
#include "engine/foundation/PropertyObject.hpp"

namespace nova {

/// A mutable 2-D point taken from and returned to a shared pool. Every coordinate write goes
/// through the virtual setters so that a subclass sees each change. Points must be owned by a
/// `std::shared_ptr` (use `get`, `weak` or `std::make_shared`) to be put back.
class NxBasePoint : public INxPooled, public PropertyObject, public std::enable_shared_from_this<NxBasePoint> {
public:
    explicit NxBasePoint(double x = 0, double y = 0);
    ~NxBasePoint() override = default;

    /// The shared pool of points.
    static NxPool<NxBasePoint>& pool();

    /// A pooled point set to (x, y).
    [[nodiscard]] static std::shared_ptr<NxBasePoint> get(double x = 0, double y = 0);
    /// A pooled point that goes back to the pool after its first use as an argument.
    [[nodiscard]] static std::shared_ptr<NxBasePoint> weak(double x = 0, double y = 0);

    virtual NxBasePoint& set(double x = 0, double y = 0);
    /// Gives the point back to the pool; a second put is ignored.
    void put() override;
    void destroy() override;
    virtual double set_x(double value);
    virtual double set_y(double value);
    /// The class's properties by name; see PropertyTable.
    static const PropertyTable& properties();
    [[nodiscard]] const PropertyTable& propertyTable() const override { return properties(); }

    /// Puts the point back if it is weak.
    void putWeak();
    /// Euclidean distance to `point`; a weak `point` goes back to the pool.
    [[nodiscard]] double distanceTo(const std::shared_ptr<NxBasePoint>& point);
    /// atan2(y, x), in -pi..pi.
    [[nodiscard]] double get_radians() const;

    double x = 0;
    double y = 0;
    bool _weak = false;
    bool _inPool = false;
};

/// The name engine and game code use for points.
using NxPoint = NxBasePoint;

}  // namespace nova
