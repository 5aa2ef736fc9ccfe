/*
 * Tests PropertyTable, PropertyObject and PropertyValue through two small classes. Each class
 * builds one static table of named rows, each pairing a getter (a field or a method) with an
 * optional setter. Its propertyTable override hands that table to getProperty, setProperty and
 * propertyFields, so a base reference still reaches the row set of the object's own class. A
 * subclass starts from derive<Gauge>() and may replace rows or append new ones. setProperty
 * converts the value, goes through the row's setter and returns false when the name is missing,
 * the row is read-only or the value is of the wrong kind.
 */
#include "engine/foundation/PropertyTable.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/NxPoint.hpp"

using namespace nova;

namespace {

/// A base class with a clamping setter, a plain field, a read-only value and an object field.
class Gauge : public PropertyObject {
public:
    static const PropertyTable& properties() {
        // A function-local static, so the table is built once on the first call. Giving one member
        // as both getter and setter makes a plain read-write field; giving only a getter, as for
        // serial, makes the row read-only.
        static const auto table = PropertyTable()
            .add("level", &Gauge::level, &Gauge::set_level)
            .add("label", &Gauge::label, &Gauge::label)
            .add("serial", &Gauge::serial)
            .add("needle", &Gauge::needle, &Gauge::needle)
            .add("count", &Gauge::count, &Gauge::count)
            .add("lit", &Gauge::lit, &Gauge::lit);
        return table;
    }
    // Without this override, lookups through a PropertyObject reference would not find the Gauge
    // rows.
    [[nodiscard]] const PropertyTable& propertyTable() const override { return properties(); }

    // Virtual so that the base table's level row reaches DoubleGauge's override; the test at
    // TheObjectsOwnClassDecidesThroughABaseReference relies on this. levelWrites counts the calls,
    // which shows a single setProperty runs the setter exactly once.
    virtual double set_level(double value) {
        ++levelWrites;
        level = std::clamp(value, 0.0, 10.0);
        return level;
    }

    double level = 0;
    std::string label = "g";
    int32_t serial = 7;
    int32_t count = 0;
    bool lit = false;
    // Starts as the point (1, 2); the object-value test reads y back as 2 through the held object.
    std::shared_ptr<NxPoint> needle = std::make_shared<NxPoint>(1, 2);
    int levelWrites = 0;
};

/// A subclass that replaces a base row and adds one of its own.
class DoubleGauge : public Gauge {
public:
    static const PropertyTable& properties() {
        // Starts from a copy of Gauge's rows. Re-adding label with only a getter replaces that row
        // where it stood and makes it read-only; second is appended after the base rows.
        static const auto table = PropertyTable::derive<Gauge>()
            .add("label", &DoubleGauge::get_label)
            .add("second", &DoubleGauge::second, &DoubleGauge::second);
        return table;
    }
    [[nodiscard]] const PropertyTable& propertyTable() const override { return properties(); }

    // Doubles before the base clamp, so setting 3 stores 6, and setting 7 stores 14 clamped to 10.
    double set_level(double value) override { return Gauge::set_level(value * 2); }
    [[nodiscard]] std::string get_label() const { return "double " + label; }

    double second = 5;
};

TEST(PropertyTable, ReadsAndWritesGoThroughTheAccessors) {
    Gauge gauge;
    // The request of 25 is clamped to 10, yet the call still reports success.
    EXPECT_TRUE(gauge.setProperty("level", 25));
    EXPECT_EQ(gauge.level, 10) << "the setter clamps";
    EXPECT_EQ(gauge.levelWrites, 1);
    EXPECT_EQ(gauge.getProperty("level"), PropertyValue(10));

    EXPECT_TRUE(gauge.setProperty("label", "dial"));
    EXPECT_EQ(gauge.label, "dial");
    // 3.9 lands in an int32_t field as 3.
    EXPECT_TRUE(gauge.setProperty("count", 3.9));
    EXPECT_EQ(gauge.count, 3) << "an integer property takes the whole part";
    // A number converts to a bool, so 1 sets lit to true.
    EXPECT_TRUE(gauge.setProperty("lit", 1));
    EXPECT_TRUE(gauge.lit);
}

TEST(PropertyTable, MissingAndReadOnlyPropertiesChangeNothing) {
    Gauge gauge;
    EXPECT_TRUE(gauge.getProperty("nothing").isEmpty());
    EXPECT_FALSE(gauge.setProperty("nothing", 1));
    // serial has no setter, so the write is refused and the field keeps 7.
    EXPECT_FALSE(gauge.setProperty("serial", 99));
    EXPECT_EQ(gauge.serial, 7);
    EXPECT_EQ(gauge.getProperty("serial"), PropertyValue(7));
    // A number is not turned into text, so a text row refuses it.
    EXPECT_FALSE(gauge.setProperty("label", 12)) << "a number is no text";
    EXPECT_EQ(gauge.label, "g");
}

TEST(PropertyTable, TheObjectsOwnClassDecidesThroughABaseReference) {
    auto gauge = std::make_shared<DoubleGauge>();
    PropertyObject& object = *gauge;
    EXPECT_EQ(object.propertyFields(),
              (std::vector<std::string>{"level", "label", "serial", "needle", "count", "lit", "second"}))
        << "base rows first, a replaced row where the base had it";
    EXPECT_EQ(object.getProperty("label"), PropertyValue("double g"));
    // The derived label row has only a getter.
    EXPECT_FALSE(object.setProperty("label", "x")) << "the subclass made it read-only";
    EXPECT_TRUE(object.setProperty("level", 3));
    // 3 doubled by the override gives 6.
    EXPECT_EQ(gauge->level, 6) << "the base row's setter still dispatches to the override";
    EXPECT_TRUE(object.setProperty("second", 8));
    EXPECT_EQ(gauge->second, 8);
}

TEST(PropertyTable, ObjectValuesAreTheHeldObjects) {
    Gauge gauge;
    const PropertyValue needle = gauge.getProperty("needle");
    ASSERT_TRUE(needle.isObject());
    // The value holds the very object in the field, compared by address, so writes through it
    // reach the gauge's needle.
    EXPECT_EQ(needle.asObject().get(), static_cast<PropertyObject*>(gauge.needle.get()));
    EXPECT_EQ(needle.asObject()->getProperty("y"), PropertyValue(2));

    // The row accepts only an NxPoint; a Gauge is refused and the field is left as it was.
    EXPECT_FALSE(gauge.setProperty("needle", std::make_shared<Gauge>())) << "not a point";
    EXPECT_NE(gauge.needle, nullptr);
    // An empty value is accepted and resets the shared pointer to null.
    EXPECT_TRUE(gauge.setProperty("needle", PropertyValue()));
    EXPECT_EQ(gauge.needle, nullptr);
    EXPECT_TRUE(gauge.getProperty("needle").isEmpty()) << "an empty reference reads as empty";
}

TEST(PropertyValue, ConvertsToAFloat) {
    struct Case {
        const char* name;
        PropertyValue value;
        double expected;  // NaN: not a number
    };
    // NaN marks the cases where toFloat must give NaN.
    const double nan = std::nan("");
    const Case cases[] = {
        {"number", 2.5, 2.5},
        {"integer", 7, 7},
        {"true", true, 1},
        {"false", false, 0},
        {"numeric text", "12.5", 12.5},
        {"numeric text with spaces", " -3 ", -3},
        {"text with a unit", "12px", nan},
        {"empty text", "", nan},
        {"object", std::make_shared<NxPoint>(), nan},
        {"empty", PropertyValue(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // NaN never compares equal to itself, so these cases are checked with isnan.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(c.value.toFloat()));
        } else {
            EXPECT_EQ(c.value.toFloat(), c.expected);
        }
    }
}

// An empty shared pointer wrapped in a value counts as empty, not as an object.
TEST(PropertyValue, OnlyObjectsAreObjects) {
    EXPECT_TRUE(PropertyValue(std::make_shared<NxPoint>()).isObject());
    EXPECT_FALSE(PropertyValue(std::shared_ptr<NxPoint>()).isObject()) << "an empty reference is empty";
    EXPECT_FALSE(PropertyValue(1).isObject());
    EXPECT_FALSE(PropertyValue("x").isObject());
    EXPECT_FALSE(PropertyValue().isObject());
}

TEST(NxPoint, CoordinatesByNameGoThroughTheSetters) {
    /// A point subclass that records its setter calls.
    class Watched : public NxPoint {
    public:
        // NxPoint's x setter is virtual, so setProperty("x") reaches this override and writes is
        // counted.
        double set_x(double value) override {
            ++writes;
            return NxPoint::set_x(value);
        }
        int writes = 0;
    };
    Watched point;
    EXPECT_TRUE(point.setProperty("x", 4));
    EXPECT_EQ(point.x, 4);
    EXPECT_EQ(point.writes, 1);
    // The point exposes exactly x and y, in that order.
    EXPECT_EQ(point.propertyFields(), (std::vector<std::string>{"x", "y"}));
}

}  // namespace
