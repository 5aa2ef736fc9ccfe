/*
 * Checks the application facade: the per-program storage folder under a configurable base, exit
 * listeners, and what installing a back-end keeps or resets. It also checks that URLs are passed
 * to the back-end and environment variables are read. Constructing a `HeadlessBackend` installs
 * it. The program's meta (company, file, title) outlives back-ends until `Application::reset`
 * clears it. The fixture gives each process its own temporary base and removes it afterwards.
 */
#include "platform/app/Application.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/app/HeadlessBackend.hpp"

using aster::Application;

namespace {
struct TempBase : ::testing::Test {
    aster::HeadlessBackend backend;
    // The process id in the folder name keeps test processes running at the same time from sharing
    // a base.
    std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("aster-app-test-" + std::to_string(::getpid()));

    TempBase() { Application::setStorageBase(base); }
    ~TempBase() override {
        Application::reset();  // the meta would otherwise outlive the test
        std::filesystem::remove_all(base);
    }
};
}  // namespace

TEST_F(TempBase, StorageFolderIsCompanyThenFileAndEndsWithASeparator) {
    Application::meta().company = "Vaskor";
    Application::meta().file = "TibboPlim";
    const std::string folder = Application::storageDirectory();
    // The folder is base/company/file with a trailing separator, and asking for it creates it on
    // disk.
    EXPECT_EQ(folder, (base / "Vaskor" / "TibboPlim").string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    Application::meta().company.clear();
    // An empty company falls back to "aster" rather than dropping the level.
    EXPECT_EQ(Application::storageDirectory(), (base / "aster" / "TibboPlim").string() + "/")
        << "the company level stays, so three levels up is still the data root";
}

TEST_F(TempBase, StorageNamesThatWouldLeaveTheFolderAreErrors) {
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"..", "game"}, {"a/b", "game"}, {"co", ".."}, {"co", "x/../../y"}, {"co", ""}};
    for (const auto& [company, file] : bad) {
        SCOPED_TRACE(company + "|" + file);
        Application::meta().company = company;
        Application::meta().file = file;
        EXPECT_THROW((void)Application::storageDirectory(), aster::Error);
    }
    // A rejected name throws before anything is created, so not even the base folder exists.
    EXPECT_FALSE(std::filesystem::exists(base));
}

TEST(Application, ExitListenersRunOnceInOrder) {
    aster::HeadlessBackend backend;
    std::vector<std::string> log;
    Application::addExitListener([&](int code) { log.push_back("a" + std::to_string(code)); });
    const auto removed = Application::addExitListener([&](int) { log.push_back("removed"); });
    Application::addExitListener([&](int code) { log.push_back("b" + std::to_string(code)); });
    // Removing by the returned id succeeds and leaves the other listeners in order.
    EXPECT_TRUE(Application::removeExitListener(removed));
    Application::dispatchExit(3);
    // Listeners run only on the first dispatch: the code 4 adds nothing to the log.
    Application::dispatchExit(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a3", "b3"}));
}

TEST(Application, InstallingABackendKeepsTheProgramsMetaAndStartsTheRestClean) {
    Application::reset();
    {
        aster::HeadlessBackend backend;
        Application::meta().title = "old";
        // This listener belongs to the back-end that is about to go. It must not run on the later
        // `dispatchExit(0)`.
        Application::addExitListener([](int) { FAIL() << "a listener of an earlier platform ran"; });
        Application::showCursor(false);
        EXPECT_FALSE(backend.isCursorVisible());
    }
    // The program's order: the meta first, then the back-end.
    Application::meta().company = "Me";
    Application::meta().file = "catch";
    aster::HeadlessBackend backend;
    // The new back-end keeps the title set before it and the company and file set between the two
    // back-ends. Its cursor is visible again.
    EXPECT_EQ(Application::meta().title, "old");
    EXPECT_EQ(Application::meta().company, "Me");
    EXPECT_EQ(Application::meta().file, "catch");
    EXPECT_TRUE(Application::isCursorVisible());
    Application::dispatchExit(0);
    // A test that needs a clean meta asks for one.
    Application::reset();
    // Only `reset` clears the meta.
    EXPECT_EQ(Application::meta().title, "");
    EXPECT_EQ(Application::meta().file, "");
}

TEST(Application, UrlsGoToTheBackendAndTheEnvironmentIsRead) {
    aster::HeadlessBackend backend;
    // The headless back-end records opened URLs instead of opening them.
    Application::openURL("https://example.org/credits");
    EXPECT_EQ(backend.openedURLs(), std::vector<std::string>{"https://example.org/credits"});
    ::setenv("ASTER_TEST_VARIABLE", "value", 1);
    EXPECT_EQ(Application::getEnv("ASTER_TEST_VARIABLE"), "value");
    ::unsetenv("ASTER_TEST_VARIABLE");
    // An unset variable gives `std::nullopt`, not an empty string.
    EXPECT_EQ(Application::getEnv("ASTER_TEST_VARIABLE"), std::nullopt);
}
