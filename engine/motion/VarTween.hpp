#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/PropertyTable.hpp"
#include "engine/motion/NxTween.hpp"

namespace nova {

/// Moves numeric properties of an object, named by text or dotted path, from the values they
/// hold when the tween begins to move them to target values, through the object's setters.
class VarTween : public NxTween {
public:
    /// One property the tween moves: where it lives and how far it goes.
    struct PropertyInfo {
        /// `_object`, or the object reached by all but the last part of a dotted path.
        std::shared_ptr<PropertyObject> object;
        /// The property's own name: the last part of the path.
        std::string field;
        /// NaN until the start values are taken.
        double startValue;
        /// The target until the start value is taken, then target minus start.
        double range;
    };

    using NxTween::NxTween;

    /// Starts the tween and resolves every path. Throws NxError when a part of a dotted path
    /// before the last does not lead to an object.
    std::shared_ptr<VarTween> tween(const std::shared_ptr<PropertyObject>& object, const TweenValues& properties,
                                    double duration);
    void initializeVars();
    /// Throws NxError when a property is missing or not a number.
    void setStartValues();

    void update(double elapsed) override;
    void destroy() override;

    std::shared_ptr<PropertyObject> _object;
    TweenValues _properties;
    std::vector<PropertyInfo> _propertyInfos;

private:
    /// Written once per property per update: the row is found when the start values are taken.
    std::vector<const PropertyTable::Row*> _rows;
};

}  // namespace nova
