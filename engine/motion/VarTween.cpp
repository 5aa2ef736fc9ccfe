/*
 * Drives a property tween. tween() stores the target object and its list of names and targets,
 * starts the base tween and resolves each dotted path to the object that holds its last part. On
 * the first update after the delay, setStartValues reads each property, turns each stored target
 * into a distance and caches the setter row. Every later update writes start plus distance times
 * the base tween's scale through those rows, and destroy drops all of it.
 */
#include "engine/motion/VarTween.hpp"

#include <cmath>
#include <limits>

#include "engine/foundation/NxError.hpp"

namespace nova {

namespace {
// Marks a start value not yet taken; update tests the first record for it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A null holder reads as an empty value, so a path through a missing object reports the missing
// part instead of dereferencing null.
PropertyValue read(const std::shared_ptr<PropertyObject>& object, const std::string& name) {
    return object ? object->getProperty(name) : PropertyValue();
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }
}  // namespace

// Records from any earlier use are cleared first; initializeVars runs after start(), so a bad path
// throws on a tween that has already started.
std::shared_ptr<VarTween> VarTween::tween(const std::shared_ptr<PropertyObject>& object,
                                          const TweenValues& properties, double tweenDuration) {
    _object = object;
    _properties = properties;
    _propertyInfos.clear();
    _rows.clear();
    duration = tweenDuration;
    start();
    initializeVars();
    return std::static_pointer_cast<VarTween>(shared_from_this());
}

void VarTween::initializeVars() {
    for (const auto& [name, target] : _properties) {
        std::shared_ptr<PropertyObject> holder = _object;
        std::size_t partStart = 0;
        // For "scale.x" the loop reads "scale" from the object, requires an object, and leaves
        // holder at it with partStart 6; a name without a dot skips the loop and keeps _object.
        for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', partStart)) {
            const std::string part = name.substr(partStart, dot - partStart);
            const PropertyValue value = read(holder, part);
            if (!value.isObject()) {
                throw NxError("The object does not have the property " + quoted(part) + " in " + quoted(name));
            }
            holder = value.asObject();
            partStart = dot + 1;
        }
        // The target is kept as a number in range; startValue stays NaN until the first update
        // after the delay.
        _propertyInfos.push_back({holder, name.substr(partStart), kNaN, target.toFloat()});
    }
}

void VarTween::setStartValues() {
    // One row slot per record, filled in the same order as _propertyInfos.
    _rows.assign(_propertyInfos.size(), nullptr);
    for (std::size_t i = 0; i < _propertyInfos.size(); ++i) {
        PropertyInfo& info = _propertyInfos[i];
        // An empty read means the holder has no such property; a present but non-numeric one
        // converts to NaN and is caught below.
        if (read(info.object, info.field).isEmpty()) {
            throw NxError("The object does not have the property " + quoted(info.field));
        }
        const double value = read(info.object, info.field).toFloat();
        if (std::isnan(value)) throw NxError("The property " + quoted(info.field) + " is not numeric.");
        info.startValue = value;
        // range held the target, so target 300 and start 100 leave a distance of 200.
        info.range -= value;
        // Looking the setter up once here keeps the name lookup out of every update.
        _rows[i] = info.object->propertyTable().find(info.field);
    }
}

void VarTween::update(double elapsed) {
    // The first pass waits startDelay; once any pass has run (executions > 0) each later one waits
    // loopDelay.
    const double delay = executions > 0 ? loopDelay : startDelay;
    // While waiting, only the base tween advances, counting the delay; no property is written.
    if (_secondsSinceStart < delay) {
        NxTween::update(elapsed);
        return;
    }
    // Only the first record is looked at: start values are taken once per tween.
    if (!_propertyInfos.empty() && std::isnan(_propertyInfos.front().startValue)) setStartValues();
    NxTween::update(elapsed);
    // The base update may have ended the tween; then nothing is written.
    if (!active) return;
    for (std::size_t i = 0; i < _propertyInfos.size() && i < _rows.size(); ++i) {
        const PropertyInfo& info = _propertyInfos[i];
        const PropertyTable::Row* row = _rows[i];
        // scale comes from the base update just made: 0 writes the start and 1 the target, so 0.5
        // with start 100 and range 200 writes 200.
        if (row && row->set && info.object) row->set(*info.object, info.startValue + info.range * scale);
    }
}

void VarTween::destroy() {
    // The base tween is torn down first; clearing the records afterwards drops the references to
    // the target object and every holder.
    NxTween::destroy();
    _object = nullptr;
    _properties.clear();
    _propertyInfos.clear();
    _rows.clear();
}

}  // namespace nova
