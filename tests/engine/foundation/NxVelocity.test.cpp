/*
 * Checks computeVelocity against a table of cases. When acceleration is nonzero it adds
 * acceleration times elapsed and ignores drag. Otherwise drag times elapsed is taken off toward
 * zero, never past it. A nonzero max then clamps the result to plus or minus max, and a max of
 * zero sets no limit.
 */
#include "engine/foundation/NxVelocity.hpp"

#include <gtest/gtest.h>

namespace nova {
namespace {

TEST(NxVelocity, ComputeVelocity) {
    struct Case {
        const char* name;
        double velocity, acceleration, drag, max, elapsed, expected;
    };
    // Worked examples: drag 100 over 0.05 s removes 5, so 10 becomes 5 but 3 stops at 0. In
    // another case 290 + 200 × 0.1 = 310, which the max caps to 300.
    const Case cases[] = {
        {"drag slows", 10, 0, 100, 0, 0.05, 5},
        {"drag slows a negative velocity", -10, 0, 100, 0, 0.05, -5},
        {"drag stops without crossing zero", 3, 0, 100, 0, 0.05, 0},
        {"drag stops a negative velocity without crossing zero", -3, 0, 100, 0, 0.05, 0},
        {"drag of exactly the velocity stops it", 5, 0, 100, 0, 0.05, 0},
        {"acceleration replaces drag", 10, 50, 1000, 0, 0.1, 15},
        {"negative acceleration", 10, -50, 0, 0, 0.1, 5},
        {"capped at max", 290, 200, 0, 300, 0.1, 300},
        {"capped at minus max", -290, -200, 0, 300, 0.1, -300},
        {"drag then cap", 500, 0, 100, 300, 1, 300},
        {"rest stays at rest", 0, 0, 0, 300, 1, 0},
        {"zero max means no limit", 1000, 1000, 0, 0, 1, 2000},
        {"no forces leave it", 42, 0, 0, 0, 1, 42},
    };
    for (const auto& c : cases) {
        // Names the failing case in the gtest output, since all cases share one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(NxVelocity::computeVelocity(c.velocity, c.acceleration, c.drag, c.max, c.elapsed),
                         c.expected);
    }
}

}  // namespace
}  // namespace nova
