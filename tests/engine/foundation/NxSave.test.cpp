/*
 * Tests NxSave slots on top of SaveFolderFixture, which supplies at, writeFile, readFile and the
 * collected traces. bind checks the name and path, then opens shared data. Slots bound to one file
 * share a single data object, so changes and erases through one slot show in another. flush writes
 * the file only when there are fields, erase deletes it, and a failed write leaves an error status
 * until the slot is bound again. NxSharedObject::forgetAll drops the shared objects held in memory
 * so a later bind reads from disk, and Application::dispatchExit writes every slot that was bound.
 */
#include "engine/foundation/NxSave.hpp"

#include <gtest/gtest.h>

#include "SaveFolderFixture.hpp"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxSharedObject.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Trace.hpp"

namespace fs = std::filesystem;
using nova::NxSave;
using nova::NxSaveObject;
using nova::NxSaveStatus;
using nova::NxSaveValue;
using nova::NxSharedObject;

namespace {

using SaveSlot = nova::test::SaveFolderFixture;

}  // namespace

TEST(NxSaveValidate, RunsOfInvalidCharactersBecomeOneDash) {
    struct Case {
        const char* text;
        const char* valid;
    };
    // Each run of characters from the invalid set becomes a single dash, while slashes, dots and
    // non-ASCII bytes are kept and an empty text stays empty.
    const Case cases[] = {
        {"my save", "my-save"},
        {"a:?b", "a-b"},
        {" ~%&\\;:\"',<>?#x", "-x"},
        {"a b c", "a-b-c"},
        {"sub/dir.name", "sub/dir.name"},
        {"", ""},
        {"x#", "x-"},
        {"Zoë's", "Zoë-s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NxSave::validate(c.text), c.valid);
        // validateAndWarn returns the same text as validate.
        EXPECT_EQ(NxSave::validateAndWarn(c.text, "name"), c.valid);
    }
}

TEST_F(SaveSlot, BindValidatesNameAndPathAndRefusesWhatCannotOpen) {
    struct Case {
        const char* name;
        const char* path;
        bool bound;
        const char* boundName;
        const char* boundPath;
    };
    // Bound cases record the cleaned name and path; a path with ".." as a whole component is
    // refused in the listed cases, while a backslash is only replaced by a dash, as with "..\\x".
    const Case cases[] = {
        {"", "", false, "", ""},           {"my save", "", true, "my-save", ""},
        {"a:?b", "", true, "a-b", ""},     {"s", "a/../b", false, "", ""},
        {"s", "..", false, "", ""},        {"s", "a/b", true, "s", "a/b"},
        {"s", "a/..", true, "s", "a/.."},  {"s", "a b", true, "s", "a-b"},
        {"s", "..\\x", true, "s", "..-x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " | " + c.path);
        NxSave slot;
        // Binding "earlier" first lets each refused case check that the previous binding is
        // released.
        ASSERT_TRUE(slot.bind("earlier"));
        EXPECT_EQ(slot.bind(c.name, c.path), c.bound);
        if (c.bound) {
            EXPECT_EQ(slot.status, NxSaveStatus::BOUND(c.boundName, c.boundPath));
            EXPECT_NE(slot.data, nullptr);
        } else {
            // A refused bind also lets go of the slot bound before.
            EXPECT_EQ(slot.status, NxSaveStatus::EMPTY());
            EXPECT_EQ(slot.data, nullptr);
            EXPECT_TRUE(slot.isEmpty());
            // An empty slot refuses flush, erase and checkStatus alike.
            EXPECT_FALSE(slot.flush());
            EXPECT_FALSE(slot.erase());
            EXPECT_FALSE(slot.checkStatus());
        }
    }
    EXPECT_TRUE(traces.empty()) << "a refused name or path is the program's own doing, not logged";
}

TEST_F(SaveSlot, ABindThatCannotMakeThePerUserFolderSaysWhy) {
    // A plain file stands where a folder has to be created, so creating the folder fails.
    writeFile(at("taken"), "a file where the per-user folder should go");
    aster::Application::setStorageBase(fs::path(at("taken")) / "share");
    NxSave slot;
    EXPECT_FALSE(slot.bind("s"));
    EXPECT_EQ(slot.status, NxSaveStatus::EMPTY());
    ASSERT_EQ(traces.size(), 1u);
    // The single trace must name the blocked path and the system's reason.
    EXPECT_NE(traces[0].find(at("taken")), std::string::npos) << traces[0];
    EXPECT_NE(traces[0].find("Not a directory"), std::string::npos) << traces[0];
}

TEST_F(SaveSlot, FlushedDataIsReadBackByAFreshProcess) {
    {
        NxSave slot;
        ASSERT_TRUE(slot.bind("progress", "games"));
        slot.data->set("level", 4);
        slot.data->set("scores", NxSaveValue::list({100, 250.5}));
        EXPECT_TRUE(slot.flush());
        EXPECT_TRUE(fs::exists(at("games/progress.sol")));
    }
    // Without this, the second bind would get the data object still held in memory and never read
    // the file.
    NxSharedObject::forgetAll();
    NxSave slot;
    ASSERT_TRUE(slot.bind("progress", "games"));
    EXPECT_FALSE(slot.isEmpty());
    EXPECT_EQ(slot.data->get("level").asInt(), 4);
    EXPECT_EQ(slot.data->get("scores").asList()->at(1).asFloat(), 250.5);
}

TEST_F(SaveSlot, TwoSlotsOfOneNameSeeEachOthersChanges) {
    NxSave a;
    NxSave b;
    ASSERT_TRUE(a.bind("shared"));
    ASSERT_TRUE(b.bind("shared"));
    a.data->set("coins", 5);
    // A value set through a shows up at once through b, because both hold the same data object.
    EXPECT_EQ(b.data->get("coins").asInt(), 5);
    // Spelling the default folder out names the same file, so it is the same data too.
    NxSave c;
    ASSERT_TRUE(c.bind("shared", "Vaskor"));
    EXPECT_EQ(c.data, a.data);
}

TEST_F(SaveSlot, FlushWithoutFieldsSucceedsAndWritesNoFile) {
    NxSave slot;
    ASSERT_TRUE(slot.bind("blank"));
    EXPECT_TRUE(slot.isEmpty());
    // A slot with no fields counts as flushed, yet no file is created.
    EXPECT_TRUE(slot.flush());
    EXPECT_FALSE(fs::exists(at("Vaskor/blank.sol")));
}

TEST_F(SaveSlot, EraseThenFlushWritesOnlyTheNewFields) {
    NxSave slot;
    ASSERT_TRUE(slot.bind("s"));
    slot.data->set("old", 1);
    ASSERT_TRUE(slot.flush());
    // erase both deletes the file and empties the data, so the later flush writes only "new".
    EXPECT_TRUE(slot.erase());
    EXPECT_FALSE(fs::exists(at("Vaskor/s.sol")));
    EXPECT_TRUE(slot.isEmpty());
    slot.data->set("new", 2);
    EXPECT_TRUE(slot.flush());
    EXPECT_EQ(readFile(at("Vaskor/s.sol")), "oy3:newi2g");
}

TEST_F(SaveSlot, AnEraseThroughOneSlotIsSeenByAnotherBoundToTheSameFile) {
    NxSave a;
    NxSave b;
    ASSERT_TRUE(a.bind("s"));
    ASSERT_TRUE(b.bind("s"));
    a.data->set("old", 1);
    ASSERT_TRUE(a.erase());
    // An erase through a empties the data that b also holds.
    EXPECT_TRUE(b.isEmpty());
    // b's later changes must reach the file, not a detached copy.
    b.data->set("new", 2);
    ASSERT_TRUE(b.flush());
    EXPECT_EQ(readFile(at("Vaskor/s.sol")), "oy3:newi2g");
}

TEST_F(SaveSlot, AFailedWriteIsStickyUntilTheSlotIsBoundAgain) {
    writeFile(at("blocked"), "a file where the folder should be");
    NxSave slot;
    ASSERT_TRUE(slot.bind("s", "blocked"));
    slot.data->set("a", 1);
    // The folder path is a plain file, so the write fails while the value stays in memory.
    EXPECT_FALSE(slot.flush());
    EXPECT_EQ(slot.status, NxSaveStatus::ERROR("NxSave is requesting extra storage space."));
    EXPECT_EQ(slot.data->get("a").asInt(), 1);

    fs::remove(at("blocked"));
    // With the blocker gone, flush and erase still fail: the error status stays until the next
    // bind.
    EXPECT_FALSE(slot.flush());
    EXPECT_FALSE(slot.erase());
    EXPECT_FALSE(fs::exists(at("blocked/s.sol")));

    // Rebinding clears the error and finds the value that was never written.
    ASSERT_TRUE(slot.bind("s", "blocked"));
    EXPECT_EQ(slot.data->get("a").asInt(), 1);  // kept in memory by the open file
    EXPECT_TRUE(slot.flush());
    EXPECT_EQ(readFile(at("blocked/s.sol")), "oy1:ai1g");
}

TEST_F(SaveSlot, AValueThatCannotBeWrittenFailsTheFlushAndKeepsTheSlotBound) {
    NxSave slot;
    ASSERT_TRUE(slot.bind("s"));
    slot.data->set("f", NxSaveValue::function([] {}));
    // A function value cannot be written, so flush throws NxError, while the slot keeps a good
    // status.
    EXPECT_THROW(slot.flush(), nova::NxError);
    EXPECT_TRUE(slot.checkStatus());
}

TEST_F(SaveSlot, MergeDataAddsMissingFieldsAndReplacesOnlyWhenAsked) {
    struct Case {
        bool replace;
        int expectedA;
    };
    // Without replace, the existing "a" of 1 stays; with replace, it becomes the source's 10. "b"
    // is added in both cases.
    const Case cases[] = {{false, 1}, {true, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replace);
        NxSave slot;
        // Each case uses its own name, so the second case does not see the fields of the first.
        ASSERT_TRUE(slot.bind(c.replace ? "replacing" : "keeping"));
        slot.data->set("a", 1);
        auto source = NxSaveObject::create();
        source->set("a", 10);
        source->set("b", 20);
        EXPECT_TRUE(slot.mergeData(source, c.replace));
        EXPECT_EQ(slot.data->get("a").asInt(), c.expectedA);
        EXPECT_EQ(slot.data->get("b").asInt(), 20);
        std::string fields;
        for (const auto& field : slot.data->fields()) fields += field.first;
        // Existing fields keep their place and new ones are appended, which gives the order "ab".
        EXPECT_EQ(fields, "ab");
    }
    NxSave unbound;
    auto source = NxSaveObject::create();
    source->set("a", 1);
    // An unbound slot refuses to merge.
    EXPECT_FALSE(unbound.mergeData(source));
}

TEST_F(SaveSlot, MergeDataFromCopiesAnOlderSlotAndErasesItOnlyWhenAsked) {
    struct Case {
        bool eraseOlder;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.eraseOlder);
        // Both are needed on every pass because the previous pass may have erased the older file
        // or left it held in memory.
        NxSharedObject::forgetAll();
        writeFile(at("Vaskor/nova.sol"), "oy6:volumed0.5y4:mutetg");
        NxSave slot;
        ASSERT_TRUE(slot.bind("TibboPlim"));
        slot.data->set("mute", false);
        // The third argument is false, so the slot's own mute value of false wins over the older
        // file's true, while volume is copied in.
        EXPECT_TRUE(slot.mergeDataFrom("nova", "", false, c.eraseOlder));
        EXPECT_EQ(slot.data->get("volume").asFloat(), 0.5);
        EXPECT_FALSE(slot.data->get("mute").asBool(true));
        EXPECT_EQ(fs::exists(at("Vaskor/nova.sol")), !c.eraseOlder);
        // The slot's own file exists after the merge, so mergeDataFrom writes the merged data.
        EXPECT_TRUE(fs::exists(at("Vaskor/TibboPlim.sol")));
    }
}

TEST_F(SaveSlot, MergeDataFromRefusesAnUnboundSlotOrAnUnopenableSource) {
    writeFile(at("Vaskor/nova.sol"), "oy1:ai1g");
    NxSave unbound;
    EXPECT_FALSE(unbound.mergeDataFrom("nova"));
    EXPECT_EQ(readFile(at("Vaskor/nova.sol")), "oy1:ai1g");
    // An unbound slot refuses before it opens the source: the file is untouched and no shared
    // object exists.
    EXPECT_TRUE(NxSharedObject::all().empty());

    NxSave slot;
    ASSERT_TRUE(slot.bind("s"));
    EXPECT_FALSE(slot.mergeDataFrom(""));
    EXPECT_FALSE(slot.mergeDataFrom("nova", "../elsewhere"));
    // A source with an empty name or a path that climbs upward is refused without putting the slot
    // into an error state.
    EXPECT_TRUE(slot.checkStatus());
}

TEST_F(SaveSlot, MergingASlotIntoItselfErasesNothing) {
    NxSave slot;
    ASSERT_TRUE(slot.bind("s"));
    slot.data->set("a", 1);
    // The source is the slot's own file, so asking for the older slot to be erased must delete
    // neither the data nor the file.
    EXPECT_TRUE(slot.mergeDataFrom("s", "", false, true));
    EXPECT_EQ(slot.data->get("a").asInt(), 1);
    EXPECT_EQ(readFile(at("Vaskor/s.sol")), "oy1:ai1g");
}

TEST_F(SaveSlot, EveryBoundSlotIsWrittenAtExitEvenAfterItWasDestroyed) {
    NxSave kept;
    NxSave dropped;
    ASSERT_TRUE(kept.bind("kept"));
    ASSERT_TRUE(dropped.bind("dropped", "other"));
    kept.data->set("a", 1);
    dropped.data->set("b", 2);
    // destroy empties the slot without writing anything.
    dropped.destroy();
    EXPECT_EQ(dropped.status, NxSaveStatus::EMPTY());
    EXPECT_EQ(dropped.data, nullptr);
    EXPECT_FALSE(fs::exists(at("other/dropped.sol")));

    aster::Application::dispatchExit(0);
    EXPECT_EQ(readFile(at("Vaskor/kept.sol")), "oy1:ai1g");
    // dispatchExit writes both files, including the one whose slot was destroyed, with the values
    // set before destroy.
    EXPECT_EQ(readFile(at("other/dropped.sol")), "oy1:bi2g");
}

TEST_F(SaveSlot, ACorruptFileBindsAsAnEmptySlot) {
    writeFile(at("Vaskor/s.sol"), "oy5:level");
    NxSave slot;
    // Text that cannot be read does not make bind fail; the slot binds as empty.
    EXPECT_TRUE(slot.bind("s"));
    EXPECT_TRUE(slot.checkStatus());
    EXPECT_TRUE(slot.isEmpty());
    EXPECT_TRUE(slot.flush());
    // A flush with no fields writes nothing, so the unreadable file stays as it was.
    EXPECT_EQ(readFile(at("Vaskor/s.sol")), "oy5:level");
}
