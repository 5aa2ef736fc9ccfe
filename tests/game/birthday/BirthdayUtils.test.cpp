/*
 * Checks isBirthday by swapping the shared BirthdayUtils::today for a lambda that returns a chosen
 * LocalDate. Each test restores the saved function, so other tests see the real date.
 */
#include "game/birthday/BirthdayUtils.hpp"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

TEST(BirthdayUtils, OnlyThe13thOfOctoberIsTheBirthday) {
    struct Case {
        aster::LocalDate today;
        bool birthday;
    };
    // Months count from 0: 9 is October.
    const Case cases[] = {
        {{2024, 9, 13}, true}, {{1999, 9, 13}, true},  {{2024, 9, 12}, false}, {{2024, 9, 14}, false},
        {{2024, 10, 13}, false}, {{2024, 8, 13}, false}, {{2024, 10, 12}, false},
    };
    // EXPECT failures don't leave the test, so the restore at the end always runs.
    const auto saved = BirthdayUtils::today;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.today.year) + "-" + std::to_string(c.today.month) + "-" +
                     std::to_string(c.today.date));
        // Capturing c by reference is fine, since the lambda is only called inside this iteration.
        BirthdayUtils::today = [&c] { return c.today; };
        EXPECT_EQ(BirthdayUtils::isBirthday(), c.birthday);
    }
    BirthdayUtils::today = saved;
}

TEST(BirthdayUtils, AsksForTheDateAtEachCall) {
    const auto saved = BirthdayUtils::today;
    aster::LocalDate now{2024, 9, 13};
    // Capturing now by reference lets a later change of date reach the next call, which shows that
    // isBirthday doesn't keep an earlier answer.
    BirthdayUtils::today = [&now] { return now; };
    EXPECT_TRUE(BirthdayUtils::isBirthday());
    now.date = 14;  // past midnight
    EXPECT_FALSE(BirthdayUtils::isBirthday());
    BirthdayUtils::today = saved;
}

}  // namespace
}  // namespace game
