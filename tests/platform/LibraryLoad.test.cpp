/*
 * Tests loading an asset library described by a JSON manifest. Handlers run on the test's thread
 * and only while the headless backend runs a frame. Each test writes files into a temp folder
 * named per process and per test, records a manifest path with Assets::setLibraryPath, starts
 * Assets::loadLibrary and attaches recording handlers with watch. frameUntilDone then pumps frames
 * until the load completes or fails. Assets::reset runs around every test because the registry is
 * shared process state, and the reset test shows it also stops running loads. The last test checks
 * MainThread's task queue on its own.
 */
#include "platform/assets/LibraryLoad.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/MainThread.hpp"
#include "platform/assets/Assets.hpp"

namespace aster {
namespace {

/// One thing a handler saw, and on which thread.
struct Seen {
    // Kind of event, or the error message behind an "error: " prefix.
    std::string what;
    // Byte counts from a progress report; zero for completion and error entries.
    int64_t loaded = 0;
    int64_t total = 0;
    // The thread the handler ran on, compared with the test's own thread.
    std::thread::id thread;
};

/// A headless platform, a folder of files with manifests, and a clean registry around each test.
class LibraryLoadTest : public ::testing::Test {
protected:
    LibraryLoadTest() {
        Assets::reset();
        // The pid and test name keep folders apart across concurrent test processes and between
        // tests.
        root = std::filesystem::temp_directory_path() /
               ("library_load_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "files");
    }
    ~LibraryLoadTest() override {
        // Resetting first stops any load still running before its folder is deleted.
        Assets::reset();
        std::filesystem::remove_all(root);
    }

    void write(const std::string& relative, std::size_t size, char fill) {
        std::ofstream out(root / relative, std::ios::binary);
        // Writes size copies of fill; a size of 0 leaves an empty file.
        out << std::string(size, fill);
    }
    void writeText(const std::string& relative, const std::string& text) {
        std::ofstream out(root / relative, std::ios::binary);
        out << text;
    }
    std::string path(const std::string& relative) const { return (root / relative).string(); }

    /// Attaches recording handlers in the order the game does: progress, completion, error.
    void watch(LibraryLoad& load) {
        // Each setter returns the load, so the three handlers attach in one chain.
        load.onProgress([this](int64_t loaded, int64_t total) {
                seen.push_back({"progress", loaded, total, std::this_thread::get_id()});
            })
            .onComplete([this](const std::shared_ptr<AssetLibrary>& library) {
                // A completion with a null library gets its own label so it fails every check for
                // "complete".
                seen.push_back({library ? "complete" : "complete without a library", 0, 0,
                                std::this_thread::get_id()});
            })
            .onError([this](const std::string& message) {
                seen.push_back({"error: " + message, 0, 0, std::this_thread::get_id()});
            });
    }

    /// Runs frames until the load has an outcome; a load that never ends fails the test.
    void frameUntilDone(const LibraryLoad& load) {
        // Up to 2000 frames with at least 1 ms of sleep between them give a load about two seconds
        // or more before the test gives up.
        for (int i = 0; i < 2000 && !load.isComplete() && !load.isError(); ++i) {
            backend.frame();
            if (!load.isComplete() && !load.isError()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(load.isComplete() || load.isError()) << "the load never ended";
    }

    HeadlessBackend backend;
    std::filesystem::path root;
    std::vector<Seen> seen;
};

TEST_F(LibraryLoadTest, ProgressThenCompletionArriveInOrderOnTheMainThreadBetweenFrames) {
    write("files/big.ogg", 700 * 1024, 'm');
    write("files/small.txt", 10, 't');
    write("files/empty.bin", 0, 'e');
    writeText("music.json", R"({"rootPath": "files", "assets": [
        {"id": "big.ogg", "type": "MUSIC"}, {"id": "small.txt"}, {"id": "empty.bin"}]})");
    Assets::setLibraryPath("music", path("music.json"));
    // The empty file adds nothing: 700·1024 + 10 = 716810 bytes.
    const int64_t total = 700 * 1024 + 10;

    auto load = Assets::loadLibrary("music");
    watch(*load);
    // Even after 20 ms of waiting, no handler may run and nothing is registered until a frame
    // runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(seen.empty()) << "nothing is delivered outside a frame";
    EXPECT_EQ(Assets::getLibrary("music"), nullptr);

    frameUntilDone(*load);
    ASSERT_TRUE(load->isComplete()) << (seen.empty() ? "" : seen.back().what);
    ASSERT_GE(seen.size(), 12u) << "a library this size reports progress at least ten times";
    EXPECT_EQ(seen.front().loaded, 0);
    EXPECT_EQ(seen.back().what, "complete");
    // The entry just before completion must report every byte loaded. All earlier entries are
    // progress with the same total and a loaded count that never decreases.
    const Seen& last = seen[seen.size() - 2];
    EXPECT_EQ(last.loaded, total);
    int64_t before = -1;
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].what, "progress");
        EXPECT_EQ(seen[i].total, total);
        EXPECT_GE(seen[i].loaded, before);
        before = seen[i].loaded;
    }
    for (const auto& s : seen) EXPECT_EQ(s.thread, std::this_thread::get_id()) << s.what;

    ASSERT_NE(Assets::getLibrary("music"), nullptr);
    EXPECT_EQ(load->value(), Assets::getLibrary("music"));
    // The bytes were read into memory by the load: the files are no longer needed.
    std::filesystem::remove_all(root / "files");
    // Keys take the form "library:id"; small.txt has no type in the manifest yet its bytes are
    // still found.
    const auto bytes = Assets::getBytes("music:big.ogg");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 700u * 1024u);
    EXPECT_EQ(Assets::getBytes("music:small.txt"), std::vector<uint8_t>(10, 't'));
    EXPECT_TRUE(Assets::exists("music:big.ogg", AssetType::MUSIC));
}

TEST_F(LibraryLoadTest, AMissingLibraryOrFileEndsInTheErrorHandlersAndNothingIsRegistered) {
    write("files/a.png", 100, 'a');
    writeText("broken.json", "{ not json");
    writeText("gap.json", R"({"rootPath": "files", "assets": [{"id": "a.png"}, {"id": "gone.png"}]})");
    writeText("notalist.json", R"({"assets": 5})");
    writeText("overflow.json", R"({"assets":[],"x":1e999})");
    struct Case {
        const char* library;
        const char* manifest;  // nullptr: no path recorded
        std::vector<std::string> mentioned;
    };
    // Each case lists the text its error must contain. With no recorded path it is the library
    // name, and for a manifest that is absent, not JSON, has a non-list "assets" or holds a number
    // beyond double range it is the path. For a manifest entry whose file does not exist it is
    // that file.
    const Case cases[] = {
        {"unknown", nullptr, {"unknown"}},
        {"absent", "absent.json", {"absent.json"}},
        {"broken", "broken.json", {"not JSON", "broken.json"}},
        {"gap", "gap.json", {"gone.png"}},
        {"notalist", "notalist.json", {"\"assets\"", "notalist.json"}},
        {"overflow", "overflow.json", {"number out of range", "overflow.json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        seen.clear();
        if (c.manifest) Assets::setLibraryPath(c.library, path(c.manifest));
        auto load = Assets::loadLibrary(c.library);
        watch(*load);
        frameUntilDone(*load);
        ASSERT_TRUE(load->isError());
        ASSERT_FALSE(seen.empty());
        const std::string& outcome = seen.back().what;
        // rfind from position 0 tests that the message starts with the "error: " prefix watch
        // adds.
        EXPECT_EQ(outcome.rfind("error: ", 0), 0u) << outcome;
        for (const auto& mentioned : c.mentioned) EXPECT_NE(outcome.find(mentioned), std::string::npos) << outcome;
        for (const auto& s : seen) EXPECT_NE(s.what, "complete");
        // Even "gap", whose first file exists, leaves no library registered.
        EXPECT_EQ(Assets::getLibrary(c.library), nullptr);
    }
}

TEST_F(LibraryLoadTest, ALoadingLibraryIsSharedAndALoadedOneCompletesAtTheNextFrame) {
    write("files/a.png", 64, 'a');
    writeText("lib.json", R"({"rootPath": "files", "assets": [{"id": "a.png"}]})");
    Assets::setLibraryPath("lib", path("lib.json"));

    auto first = Assets::loadLibrary("lib");
    // A second request while the first is running returns the same load object.
    EXPECT_EQ(Assets::loadLibrary("lib"), first) << "one load while it runs";
    frameUntilDone(*first);
    ASSERT_TRUE(first->isComplete());

    // Once the library is loaded, a new request gives a new load object, and its completion still
    // waits for the next frame rather than firing inside loadLibrary or watch.
    auto again = Assets::loadLibrary("lib");
    EXPECT_NE(again, first);
    watch(*again);
    EXPECT_TRUE(seen.empty());
    backend.frame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].what, "complete");
    EXPECT_EQ(again->value(), first->value());

    // Handlers attached after the outcome run at once, with it.
    bool late = false;
    again->onComplete([&](const std::shared_ptr<AssetLibrary>&) { late = true; });
    EXPECT_TRUE(late);
}

TEST_F(LibraryLoadTest, AResetStopsARunningLoadWithoutCallingItsHandlers) {
    // The 4 MiB file keeps the read long enough that the load is very likely still running at the
    // reset.
    write("files/big.bin", 4 * 1024 * 1024, 'b');
    writeText("lib.json", R"({"rootPath": "files", "assets": [{"id": "big.bin"}]})");
    Assets::setLibraryPath("lib", path("lib.json"));
    auto load = Assets::loadLibrary("lib");
    watch(*load);
    Assets::reset();
    // Five frames would deliver any queued outcome. None may arrive, and the recorded path is
    // forgotten too.
    for (int i = 0; i < 5; ++i) backend.frame();
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(load->isComplete());
    EXPECT_EQ(Assets::getLibrary("lib"), nullptr);
    EXPECT_EQ(Assets::getLibraryPath("lib"), std::nullopt);
}

TEST(MainThread, TasksRunInPostingOrderAndTasksTheyPostWaitForTheNextPass) {
    MainThread::clear();
    std::vector<std::string> ran;
    std::thread worker([&] {
        // The worker is joined before the main thread posts, so its three tasks are queued first
        // and in order.
        for (int i = 0; i < 3; ++i) MainThread::post([&ran, i] { ran.push_back("worker " + std::to_string(i)); });
    });
    worker.join();
    MainThread::post([&] {
        ran.push_back("main");
        MainThread::post([&] { ran.push_back("posted by a task"); });
    });
    // The first pass runs the four queued tasks in posting order; the task posted from inside
    // "main" waits for the next pass, leaving one pending.
    MainThread::runPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"worker 0", "worker 1", "worker 2", "main"}));
    EXPECT_EQ(MainThread::pending(), 1u);
    MainThread::runPending();
    EXPECT_EQ(ran.back(), "posted by a task");
    MainThread::post([&] { ran.push_back("dropped"); });
    // clear drops the queued task, so the following pass runs nothing.
    MainThread::clear();
    MainThread::runPending();
    EXPECT_EQ(ran.back(), "posted by a task");
}

}  // namespace
}  // namespace aster
