/*
 * Exercises NxSharedObject, a registry of named save slots, each backed by a .sol file under a
 * per-user root. A fixture supplies a scratch base folder, file helpers and recorded traces.
 * getPath maps a local path and a name to a file, and getLocal opens or returns the registered
 * slot, reading its file once. flush writes the data through a temporary file that is renamed into
 * place, while clear and onExit empty or write the slots. The tests pin the path rules and the
 * refusal of climbing paths. They check that unreadable files open empty and are moved aside as
 * .corrupt only when new data replaces them, and that failed writes report kPending and leave the
 * old file whole.
 */
#include "engine/foundation/NxSharedObject.hpp"

#include <gtest/gtest.h>

#include "SaveFolderFixture.hpp"
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxSaveWriter.hpp"
#include "platform/Error.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Trace.hpp"

namespace fs = std::filesystem;
using nova::NxSaveObject;
using nova::NxSaveValue;
using nova::NxSharedObject;

namespace {

// After forgetAll a later getLocal must read the file from disk again instead of returning the
// registered object.
class SaveFile : public nova::test::SaveFolderFixture {
protected:
    // Drops every open file, as if the process had ended and a new one started.
    static void freshProcess() { NxSharedObject::forgetAll(); }
};

}  // namespace

// Names are split on slashes and empty parts are dropped. Every part but the last becomes a folder
// prefixed with #, and the last gets .sol: "a/b/c" under L gives L/#a/#b/c.sol, and "../up" stays
// inside L as #../up.sol. Local paths are normalised: backslashes become slashes, doubled slashes
// and "." parts are removed, a leading slash is dropped, and "a/.." cancels to the root. An empty
// local path uses the default folder.
TEST_F(SaveFile, SlotFilePathsFollowTheFolderRule) {
    struct Case {
        const char* localPath;
        const char* name;
        const char* expected;  // below the per-user root
    };
    const Case cases[] = {
        {"", "save", "Vaskor/save.sol"}, {"L", "a/b/c", "L/#a/#b/c.sol"},   {"L", "/x/", "L/x.sol"},
        {"L", "x", "L/x.sol"},           {"L", "//a////b//", "L/#a/b.sol"}, {"deep/er", "s", "deep/er/s.sol"},
        {"a/./b", "s", "a/b/s.sol"},     {"a//b/", "s", "a/b/s.sol"},       {"a\\b", "s", "a/b/s.sol"},
        {"a/..", "s", "s.sol"},          {"/abs", "s", "abs/s.sol"},        {"L", "../up", "L/#../up.sol"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.localPath) + " | " + c.name);
        EXPECT_EQ(NxSharedObject::getPath(c.localPath, c.name), at(c.expected));
    }
}

// The company name becomes a folder by turning each run of spaces and punctuation into one hyphen:
// "Big Co: Games" gives Big-Co-Games and "a~%b" gives a-b. An empty company falls back to nova.
TEST_F(SaveFile, DefaultFolderIsTheCompanyMadeValid) {
    struct Case {
        const char* company;
        const char* folder;
    };
    const Case cases[] = {
        {"Vaskor", "Vaskor"}, {"Big Co: Games", "Big-Co-Games"}, {"a~%b", "a-b"}, {"", "nova"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        aster::Application::meta().company = c.company;
        EXPECT_EQ(NxSharedObject::getDefaultLocalPath(), c.folder);
    }
    // getPath with an empty local path uses this derived folder, not the raw company text.
    aster::Application::meta().company = "Big Co: Games";
    EXPECT_EQ(NxSharedObject::getPath("", "save"), at("Big-Co-Games/save.sol"));
    // Without a company the slot still lies within the per-user root, in the engine's folder.
    aster::Application::meta().company = "";
    EXPECT_EQ(NxSharedObject::getPath("", "save"), at("nova/save.sol"));
    EXPECT_EQ(NxSharedObject::getPath("L", "save"), at("L/save.sol"));
}

// A ".." part that comes first, or that has another part after it, is refused with aster::Error
// before anything is registered. A trailing ".." after an ordinary part only cancels that part,
// and parts that merely contain dots pass.
TEST_F(SaveFile, LocalPathsThatClimbOutAreRefusedAndRegisterNothing) {
    const char* climbing[] = {"../x",  "a/../b",       "x/../../y", "..",      "a/../..",
                              "..\\x", "a\\..\\..\\x", "./../x",    "a/b/../c"};
    for (const char* localPath : climbing) {
        SCOPED_TRACE(localPath);
        try {
            (void)NxSharedObject::getLocal("slot", localPath);
            ADD_FAILURE() << "opened";
        } catch (const aster::Error& error) {
            EXPECT_STREQ(error.what(), "../ not allowed in localPath");
        }
        // The refused open must leave the registry empty.
        EXPECT_TRUE(NxSharedObject::all().empty());
    }
    const char* staying[] = {"a/..", "a/b", "..a/b", "a../b", "a/..b"};
    for (const char* localPath : staying) {
        SCOPED_TRACE(localPath);
        EXPECT_NE(NxSharedObject::getLocal("slot", localPath), nullptr);
    }
}

TEST_F(SaveFile, EmptyNameIsAnErrorWithItsMessage) {
    try {
        (void)NxSharedObject::getLocal("");
        FAIL() << "opened";
    } catch (const aster::Error& error) {
        EXPECT_STREQ(error.what(), "Error: Invalid name:\"\".");
    }
    EXPECT_TRUE(NxSharedObject::all().empty());
}

// The file holds only the writer's text for data. The temporary file used during the write is gone
// once flush reports kFlushed.
TEST_F(SaveFile, FileHoldsNothingButTheEncodedData) {
    auto file = NxSharedObject::getLocal("one", "L");
    file->data->set("a", 1);
    EXPECT_EQ(file->flush(), NxSharedObject::kFlushed);
    EXPECT_EQ(readFile(at("L/one.sol")), "oy1:ai1g");
    EXPECT_FALSE(fs::exists(at("L/one.sol.tmp")));
}

// A nested object, a list with an empty element and a non-ASCII text must survive a fresh process.
// Comparing the re-encoded text checks the whole structure at once.
TEST_F(SaveFile, AFreshProcessReadsBackWhatWasWritten) {
    auto file = NxSharedObject::getLocal("deep/progress");
    auto nested = NxSaveObject::create();
    nested->set("best", 12.5);
    nested->set("name", std::string("Zoë"));
    file->data->set("level", 7);
    file->data->set("unlocked", NxSaveValue::list({true, NxSaveValue(), 3}));
    file->data->set("stats", nested);
    ASSERT_EQ(file->flush(), NxSharedObject::kFlushed);
    const std::string written = nova::NxSaveWriter::write(NxSaveValue(file->data));

    freshProcess();
    auto reopened = NxSharedObject::getLocal("deep/progress");
    // A different object proves that the second open actually read the file.
    ASSERT_NE(reopened, file);
    EXPECT_EQ(reopened->data->get("level").asInt(), 7);
    EXPECT_EQ(reopened->data->get("stats").asObject()->get("name").asString(), "Zoë");
    EXPECT_EQ(nova::NxSaveWriter::write(NxSaveValue(reopened->data)), written);
}

// Once a slot is open, getLocal returns it and ignores later changes on disk, so the second file
// content is never seen.
TEST_F(SaveFile, LaterOpensReturnTheOpenObjectWithoutRereading) {
    writeFile(at("Vaskor/s.sol"), "oy1:ai1g");
    auto first = NxSharedObject::getLocal("s");
    writeFile(at("Vaskor/s.sol"), "oy1:ai2g");
    auto second = NxSharedObject::getLocal("s");
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->data->get("a").asInt(), 1);
}

// A local path equal to the default folder, even with extra slashes or "." parts, names the same
// slot, so each call returns the one registered object.
TEST_F(SaveFile, EverySpellingOfOneSlotSharesOneObject) {
    auto plain = NxSharedObject::getLocal("x");
    EXPECT_EQ(NxSharedObject::getLocal("x", "Vaskor"), plain);
    EXPECT_EQ(NxSharedObject::getLocal("/x/", "Vaskor/"), plain);
    EXPECT_EQ(NxSharedObject::getLocal("x", "./Vaskor/."), plain);
    EXPECT_EQ(NxSharedObject::all().size(), 1u);
}

// Flushing data with no fields reports kFlushed but neither rewrites nor deletes the existing
// file.
TEST_F(SaveFile, DataWithoutFieldsLeavesTheOlderFileUntouched) {
    writeFile(at("Vaskor/s.sol"), "oy1:ai1g");
    auto file = NxSharedObject::getLocal("s");
    file->data->clear();
    EXPECT_EQ(file->flush(), NxSharedObject::kFlushed);
    EXPECT_EQ(readFile(at("Vaskor/s.sol")), "oy1:ai1g");
}

// Each content is unreadable in a different way: not the format, cut short, not an object, or a
// length beyond the text. In every case the slot opens empty and a trace names the path. The old
// bytes stay in place until data with fields is flushed, and then they move to .corrupt beside the
// new file.
TEST_F(SaveFile, UnreadableFileOpensEmptyAndIsKeptAsideWhenNewDataReplacesIt) {
    const char* contents[] = {"garbage", "oy1:a", "oy1:ai1", "i5", "n", "oy99999:ag", "\xff\xfe\x00"};
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        // Each round resets the registry, the folder and the traces, so the cases cannot see each
        // other's files.
        freshProcess();
        fs::remove_all(base);
        traces.clear();
        const std::string path = at("Vaskor/s.sol");
        writeFile(path, content);

        std::shared_ptr<NxSharedObject> file;
        ASSERT_NO_THROW(file = NxSharedObject::getLocal("s"));
        EXPECT_TRUE(file->data->empty());
        EXPECT_TRUE(traced(path));

        // Nothing new yet: neither a flush nor the exit pass touches the player's old bytes.
        EXPECT_EQ(file->flush(), NxSharedObject::kFlushed);
        NxSharedObject::onExit(0);
        EXPECT_EQ(readFile(path), content);

        file->data->set("a", 1);
        EXPECT_EQ(file->flush(), NxSharedObject::kFlushed);
        EXPECT_EQ(readFile(path), "oy1:ai1g");
        EXPECT_EQ(readFile(path + ".corrupt"), content);
    }
}

// A file that exists but cannot be opened for reading is handled like a corrupt one. When the
// process runs as root, access still grants reading, so the test is skipped.
TEST_F(SaveFile, AFileThatCannotBeReadIsKeptAsideInsteadOfWrittenOver) {
    const std::string path = at("Vaskor/s.sol");
    writeFile(path, "oy1:ai1g");
    fs::permissions(path, fs::perms::none);
    const bool readable = ::access(path.c_str(), R_OK) == 0;  // true for root
    if (!readable) {
        auto file = NxSharedObject::getLocal("s");
        EXPECT_TRUE(file->data->empty());
        EXPECT_TRUE(traced(path));
        file->data->set("b", 2);
        EXPECT_EQ(file->flush(), NxSharedObject::kFlushed);
        // The moved file keeps its no-permission mode, so it is made readable before readFile.
        fs::permissions(path + ".corrupt", fs::perms::owner_read);
        EXPECT_EQ(readFile(path + ".corrupt"), "oy1:ai1g");
        EXPECT_EQ(readFile(path), "oy1:bi2g");
    }
    // Permissions are restored before any skip so the file is left removable.
    fs::permissions(path, fs::perms::owner_all);
    if (readable) GTEST_SKIP() << "permissions do not bind this user";
}

// A named pipe in the slot's place must not block the open while it waits for a writer. It is
// treated as unreadable, and the flush replaces it with an ordinary file.
TEST_F(SaveFile, APipeWhereTheFileShouldBeOpensEmptyWithoutWaitingForAWriter) {
    const std::string path = at("Vaskor/s.sol");
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    auto file = NxSharedObject::getLocal("s");
    EXPECT_TRUE(file->data->empty());
    EXPECT_TRUE(traced(path));
    file->data->set("a", 1);
    EXPECT_EQ(file->flush(), NxSharedObject::kFlushed);
    EXPECT_EQ(readFile(path), "oy1:ai1g");
}

// When a write fails, flush returns kPending, the old file keeps its bytes and a trace names the
// path. The data stays pending, so a later flush with nothing changed still writes a=2.
TEST_F(SaveFile, AFailedWriteLeavesTheOldFileWhole) {
    auto file = NxSharedObject::getLocal("s");
    file->data->set("a", 1);
    ASSERT_EQ(file->flush(), NxSharedObject::kFlushed);
    const std::string path = at("Vaskor/s.sol");

    // A folder where the temporary file must go makes the write fail before the rename.
    fs::create_directory(path + ".tmp");
    file->data->set("a", 2);
    EXPECT_EQ(file->flush(), NxSharedObject::kPending);
    EXPECT_EQ(readFile(path), "oy1:ai1g");
    EXPECT_TRUE(traced(path));

    fs::remove(path + ".tmp");
    EXPECT_EQ(file->flush(), NxSharedObject::kFlushed);
    EXPECT_EQ(readFile(path), "oy1:ai2g");
}

// A stale .tmp left by an interrupted write is not read, so the slot loads the real file. The next
// flush overwrites the temporary and renames it away.
TEST_F(SaveFile, ATemporaryFileLeftByACrashIsIgnoredAndReplaced) {
    const std::string path = at("Vaskor/s.sol");
    writeFile(path, "oy1:ai1g");
    writeFile(path + ".tmp", "oy1:ai");  // a write cut short before its rename

    auto file = NxSharedObject::getLocal("s");
    EXPECT_EQ(file->data->get("a").asInt(), 1);
    file->data->set("a", 2);
    EXPECT_EQ(file->flush(), NxSharedObject::kFlushed);
    EXPECT_EQ(readFile(path), "oy1:ai2g");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// An ordinary file where a folder is needed makes folder creation fail. flush reports kPending and
// the data in memory is kept.
TEST_F(SaveFile, AFolderThatCannotBeMadeGivesAPendingWrite) {
    writeFile(at("blocked"), "a file where the folder should be");
    auto file = NxSharedObject::getLocal("s", "blocked/inner");
    file->data->set("a", 1);
    EXPECT_EQ(file->flush(), NxSharedObject::kPending);
    EXPECT_EQ(file->data->get("a").asInt(), 1);
}

// The ro folder keeps only read and search permission, so the temporary file cannot be created
// there. Root ignores this, so the test skips after restoring the folder.
TEST_F(SaveFile, AReadOnlyFolderGivesAPendingWriteAndKeepsTheOldFile) {
    auto file = NxSharedObject::getLocal("s", "ro");
    file->data->set("a", 1);
    ASSERT_EQ(file->flush(), NxSharedObject::kFlushed);
    const fs::path folder = at("ro");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const bool writable = ::access(folder.c_str(), W_OK) == 0;  // true for root
    if (!writable) {
        file->data->set("a", 2);
        EXPECT_EQ(file->flush(), NxSharedObject::kPending);
        EXPECT_EQ(readFile(at("ro/s.sol")), "oy1:ai1g");
    }
    fs::permissions(folder, fs::perms::owner_all);
    if (writable) GTEST_SKIP() << "permissions do not bind this user";
}

// clear empties the data object in place, so a handle taken earlier sees it empty, and it deletes
// the file. On a slot that was never written there is no file, and clear still does not throw.
TEST_F(SaveFile, ClearEmptiesTheSharedDataAndDeletesTheFile) {
    auto file = NxSharedObject::getLocal("s");
    const auto sharedData = file->data;
    file->data->set("a", 1);
    ASSERT_EQ(file->flush(), NxSharedObject::kFlushed);
    file->clear();
    EXPECT_TRUE(sharedData->empty());
    EXPECT_FALSE(fs::exists(at("Vaskor/s.sol")));

    auto neverWritten = NxSharedObject::getLocal("t");
    neverWritten->data->set("b", 2);
    ASSERT_NO_THROW(neverWritten->clear());
    EXPECT_TRUE(neverWritten->data->empty());
}

// The exit pass flushes each open slot separately. b fails on its function value and the failure
// is traced, yet a and c are still written.
TEST_F(SaveFile, ExitWritesEveryOpenFileEvenWhenOneCannotBeWritten) {
    auto a = NxSharedObject::getLocal("a");
    auto b = NxSharedObject::getLocal("b");
    auto c = NxSharedObject::getLocal("c");
    a->data->set("v", 1);
    b->data->set("f", NxSaveValue::function([] {}));
    c->data->set("v", 3);
    aster::Application::dispatchExit(0);
    EXPECT_EQ(readFile(at("Vaskor/a.sol")), "oy1:vi1g");
    EXPECT_FALSE(fs::exists(at("Vaskor/b.sol")));
    EXPECT_EQ(readFile(at("Vaskor/c.sol")), "oy1:vi3g");
    EXPECT_TRUE(traced("Cannot serialize function"));
}

// Application::reset drops exit listeners, yet slots opened both before and after it are written
// at exit. The company, file name and storage base are set again so both slots resolve to the same
// folder.
TEST_F(SaveFile, ExitStillWritesFilesOpenedBeforeTheApplicationWasReset) {
    auto early = NxSharedObject::getLocal("early");
    early->data->set("v", 1);
    // Installing a back-end resets the application and forgets its exit listeners.
    aster::Application::reset();
    aster::Application::meta().company = "Vaskor";
    aster::Application::meta().file = "TibboPlim";
    aster::Application::setStorageBase(base);
    auto late = NxSharedObject::getLocal("late");
    late->data->set("v", 2);
    aster::Application::dispatchExit(0);
    EXPECT_EQ(readFile(at("Vaskor/early.sol")), "oy1:vi1g");
    EXPECT_EQ(readFile(at("Vaskor/late.sol")), "oy1:vi2g");
}

// Unlike the exit pass, a direct flush lets the writer's NxError reach the caller, and no file is
// created.
TEST_F(SaveFile, AFunctionValueFailsTheFlushWithTheWritersMessage) {
    auto file = NxSharedObject::getLocal("s");
    file->data->set("f", NxSaveValue::function([] {}));
    try {
        (void)file->flush();
        FAIL() << "written";
    } catch (const nova::NxError& error) {
        EXPECT_STREQ(error.what(), "Cannot serialize function");
    }
    EXPECT_FALSE(fs::exists(at("Vaskor/s.sol")));
}
