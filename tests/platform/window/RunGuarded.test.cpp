/*
 * Tests that runGuarded runs a program that finishes exactly once and returns normally. When a
 * failure escapes, it writes "Error: <message>" and ends the process with exit code 255. Each
 * death test runs in a child process. runHeadless removes both display variables first, so a
 * message box cannot open and the output has to carry the failure.
 */
#include "platform/window/RunGuarded.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "platform/Error.hpp"

using aster::runGuarded;

namespace {
// No display in the child, so the box cannot appear and wait for a click; the log must carry it.
void runHeadless(const std::function<void()>& program) {
    // Both variables are cleared so that neither an X11 nor a Wayland display can be found.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    runGuarded(program);
}
}  // namespace

TEST(RunGuarded, AProgramThatFinishesReturnsNormally) {
    int runs = 0;
    runGuarded([&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST(RunGuardedDeathTest, AnEscapingFailureIsReportedAndExitsWithMinusOne) {
    // The threadsafe style re-executes the test binary for each death statement instead of only
    // forking, so the child starts from a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An exit status keeps only its low 8 bits, so an exit of -1 is seen by the parent as 255.
    // Both an aster::Error and a standard exception must have their what() text reported after
    // "Error: ".
    EXPECT_EXIT(runHeadless([] { throw aster::Error("Stage: invalid size -1x4"); }), testing::ExitedWithCode(255),
                "Error: Stage: invalid size -1x4");
    EXPECT_EXIT(runHeadless([] { throw std::out_of_range("slot 9 of 3"); }), testing::ExitedWithCode(255),
                "Error: slot 9 of 3");
}

TEST(RunGuardedDeathTest, SomethingThrownThatIsNotAnExceptionStillEndsTheProcessCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Neither a thrown int, which is not an exception type, nor an exception with an empty message
    // has text to show, so both are expected to report "unknown failure".
    EXPECT_EXIT(runHeadless([] { throw 42; }), testing::ExitedWithCode(255), "Error: unknown failure");
    EXPECT_EXIT(runHeadless([] { throw std::runtime_error(""); }), testing::ExitedWithCode(255),
                "Error: unknown failure");
}

TEST(RunGuardedDeathTest, WithoutADisplayTheLogSaysWhyNoBoxShowed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runHeadless([] { throw aster::Error("damaged"); }), testing::ExitedWithCode(255),
                testing::ContainsRegex("^Error: damaged\n\\(the message box could not be shown: .+\\)\n$"));
}

TEST(RunGuardedDeathTest, AnUnattendedRunWritesTheOneLineAndNoBox) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            runGuarded([] { throw aster::Error("damaged"); }, false);
        },
        testing::ExitedWithCode(255), testing::MatchesRegex("Error: damaged\n"));
}

TEST(RunGuardedDeathTest, AnEmptyProgramIsAFailureNotACrash) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // nullptr becomes an empty std::function, which must be reported through the same error path
    // instead of being called.
    EXPECT_EXIT(runHeadless(nullptr), testing::ExitedWithCode(255), "Error: runGuarded: no program to run");
}
