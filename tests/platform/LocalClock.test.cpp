#include "platform/app/LocalClock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/Error.hpp"

namespace aster {
namespace {

/// Sets the process's time zone for one test and puts the old one back.
class ZoneTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (saved) {
            ::setenv("TZ", saved->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

    static void zone(const char* tz) { ::setenv("TZ", tz, 1); }

    std::optional<std::string> saved = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST_F(ZoneTest, TheDateNearMidnightFollowsTheLocalZone) {
    // 2024-10-12 22:30:00 UTC and 2024-10-14 03:00:00 UTC.
    constexpr double lateOn12th = 1728772200;
    constexpr double earlyOn14th = 1728874800;
    struct Case {
        const char* tz;
        double utc;
        LocalDate local;
    };
    const Case cases[] = {
        {"UTC0", lateOn12th, {2024, 9, 12}},
        {"EAST-2", lateOn12th, {2024, 9, 13}},  // two hours east of Greenwich
        {"UTC0", earlyOn14th, {2024, 9, 14}},
        {"WEST5", earlyOn14th, {2024, 9, 13}},  // five hours west
        {"UTC0", 1735689599.5, {2024, 11, 31}},  // the last half second of a year
        {"UTC0", -0.5, {1969, 11, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + std::to_string(c.utc));
        zone(c.tz);
        EXPECT_EQ(LocalClock::at(c.utc), c.local);
    }
}

TEST(LocalClock, RefusesATimeThatIsNotANumber) {
    EXPECT_THROW((void)LocalClock::at(std::nan("")), Error);
}

}  // namespace
}  // namespace aster
