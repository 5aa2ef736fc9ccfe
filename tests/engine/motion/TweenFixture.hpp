/*
 * Shared setup for the tween tests: each test gets restored engine statics and a fresh tween
 * manager made global, so NxTween calls register there and the test drives them with
 * manager->update. Probe exposes properties through a PropertyTable so tweens can reach a
 * recording setter, a clamping setter, a text and a nested point.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/foundation/PropertyTable.hpp"
#include "engine/motion/NumTween.hpp"
#include "engine/motion/NxTween.hpp"
#include "engine/motion/NxTweenManager.hpp"
#include "engine/motion/VarTween.hpp"

namespace nova::test {

/// An object with a recording setter, a clamping one, a text and a nested point.
class Probe : public PropertyObject {
public:
    // Built once and shared by every Probe; label and inner pass the member itself as getter and
    // setter, so only x and level go through a setter function.
    static const PropertyTable& properties() {
        static const auto table = PropertyTable()
            .add("x", &Probe::x, &Probe::set_x)
            .add("level", &Probe::level, &Probe::set_level)
            .add("label", &Probe::label, &Probe::label)
            .add("inner", &Probe::inner, &Probe::inner);
        return table;
    }
    [[nodiscard]] const PropertyTable& propertyTable() const override { return properties(); }

    // Each written value is recorded, so tests can check every write a tween made.
    double set_x(double value) {
        writes.push_back(value);
        return x = value;
    }
    // Values are clamped to 0..1: writing 1.25 stores 1.
    double set_level(double value) { return level = std::clamp(value, 0.0, 1.0); }

    double x = 0;
    double level = 1;
    std::string label = "abc";
    std::shared_ptr<NxPoint> inner;
    std::vector<double> writes;
};

/// Fresh engine statics and a global tween manager, without a game.
class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() {
        // Statics are restored before the manager is made global, so no earlier test's manager is
        // left in place.
        NxG::restoreProgramStart();
        manager = std::make_shared<NxTweenManager>();
        NxTween::globalManager = manager;
    }
    ~TweenFixture() override {
        // Pending tweens are cleared before the statics are restored, so none outlives the test.
        manager->clear();
        NxG::restoreProgramStart();
    }

    static std::string number(double value) {
        char text[32];
        // %g drops trailing zeros: 0.5 gives "0.5" and 100 gives "100".
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    std::shared_ptr<NxTweenManager> manager;
};

}  // namespace nova::test
