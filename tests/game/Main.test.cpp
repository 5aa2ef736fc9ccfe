/*
 * Tests how `Main` keeps each board's progress and the player's name in its save slot, and what it
 * does when the slot cannot be opened. The `MainSave` fixture gives every test its own save folder
 * and clears `Main::SAVE` and `Main::ITCH_USER_ID` around it, because these statics outlive a
 * single test. `restart` closes every open save file before binding again, so later reads come
 * from disk rather than from memory. `expectRecord` is the shared check for a board's record: its
 * field names, their order, their kinds and their values.
 */
#include "game/Main.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/NxSave.hpp"
#include "engine/foundation/NxSaveObject.hpp"
#include "engine/foundation/NxSharedObject.hpp"
#include "tests/engine/foundation/SaveFolderFixture.hpp"

namespace game {
namespace {

using nova::NxSaveObject;
using nova::NxSaveValue;

/// The game's slot in a save folder of its own, with `Main`'s statics as a fresh process has them.
class MainSave : public nova::test::SaveFolderFixture {
protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        // Both statics carry over between tests in one process, so a test would otherwise start
        // from the previous test's slot or user.
        Main::SAVE = nullptr;
        Main::ITCH_USER_ID = std::nullopt;
    }
    void TearDown() override {
        Main::SAVE = nullptr;
        Main::ITCH_USER_ID = std::nullopt;
        SaveFolderFixture::TearDown();
    }

    /// Closes every open save file and binds the slot again, as the next run of the program does.
    static void restart() {
        // Without forgetting, `bindSave` could hand back the same object still in memory, and the
        // test would not show that the file holds the data.
        nova::NxSharedObject::forgetAll();
        Main::bindSave();
    }

    [[nodiscard]] std::string slotFile() const { return at("Vaskor/vaskor.tibbo.config.sol"); }
};

struct Record {
    int32_t best;
    bool perfect;
    bool complete;
};

// With no expected record the board must have none. Otherwise the record has exactly three fields,
// in the order best, perfect, complete; best must be an Int and perfect a Bool.
void expectRecord(const std::shared_ptr<NxSaveObject>& record, const std::optional<Record>& expected) {
    if (!expected) {
        EXPECT_EQ(record, nullptr);
        return;
    }
    ASSERT_NE(record, nullptr);
    // Asserting the size first stops the checks before `fields()[2]` is read on a shorter record.
    ASSERT_EQ(record->size(), 3u);
    EXPECT_EQ(record->fields()[0].first, "best");
    EXPECT_EQ(record->fields()[1].first, "perfect");
    EXPECT_EQ(record->fields()[2].first, "complete");
    EXPECT_EQ(record->get("best").kind(), NxSaveValue::Kind::Int);
    EXPECT_EQ(record->get("best").asInt(), expected->best);
    EXPECT_EQ(record->get("perfect").kind(), NxSaveValue::Kind::Bool);
    EXPECT_EQ(record->get("perfect").asBool(), expected->perfect);
    EXPECT_EQ(record->get("complete").asBool(), expected->complete);
}

TEST_F(MainSave, AFinishedRunIsWrittenToTheSlotAndSurvivesARestart) {
    Main::bindSave();
    ASSERT_TRUE(Main::SAVE->checkStatus());
    EXPECT_EQ(Main::getStageData("tibbo"), nullptr);

    // A first run of 1200 that is not perfect gives {1200, false, true}: complete is set by any
    // finished run.
    Main::updateStageData("tibbo", false, 1200);
    expectRecord(Main::getStageData("tibbo"), Record{1200, false, true});
    EXPECT_NE(readFile(slotFile()).find("tibbo"), std::string::npos) << "the slot file was written";

    restart();
    expectRecord(Main::getStageData("tibbo"), Record{1200, false, true});
    // Every board's record sits under progress.stage, a string map keyed by the board name.
    EXPECT_EQ(Main::SAVE->data->get("progress").asObject()->get("stage").kind(), NxSaveValue::Kind::StringMap);
}

TEST_F(MainSave, RunsMergeIntoEachBoardsRecord) {
    struct Run {
        const char* board;
        bool perfect;
        int32_t score;
    };
    struct Case {
        const char* name;
        std::vector<Run> runs;
        std::optional<Record> tibbo;
        std::optional<Record> hard;
    };
    // Each case traces the merge: best becomes the higher score, perfect becomes true once any run
    // is perfect, and complete is set. For example, a perfect 500 followed by an imperfect 600
    // gives {600, true, true}.
    const Case cases[] = {
        {"a lower score keeps the best", {{"tibbo", false, 1200}, {"tibbo", false, 800}}, Record{1200, false, true},
         std::nullopt},
        {"a higher score replaces it", {{"tibbo", false, 800}, {"tibbo", false, 1200}}, Record{1200, false, true},
         std::nullopt},
        {"a first negative score is the best", {{"tibbo", false, -100}}, Record{-100, false, true}, std::nullopt},
        {"perfect stays perfect", {{"tibbo", true, 500}, {"tibbo", false, 600}}, Record{600, true, true},
         std::nullopt},
        {"a later perfect run makes it perfect", {{"tibbo", false, 500}, {"tibbo", true, 100}},
         Record{500, true, true}, std::nullopt},
        {"boards are independent", {{"tibbo_hard", true, 10}}, std::nullopt, Record{10, true, true}},
        {"each board its own merge",
         {{"tibbo", false, 300}, {"tibbo_hard", true, 50}, {"tibbo", true, 200}, {"tibbo_hard", false, 70}},
         Record{300, true, true}, Record{70, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgetting and erasing before every case keeps one case's runs from merging into the
        // next case's records.
        nova::NxSharedObject::forgetAll();
        Main::bindSave();
        ASSERT_TRUE(Main::SAVE->erase());
        for (const auto& run : c.runs) Main::updateStageData(run.board, run.perfect, run.score);
        expectRecord(Main::getStageData("tibbo"), c.tibbo);
        expectRecord(Main::getStageData("tibbo_hard"), c.hard);
        // A board that no run names stays without a record.
        EXPECT_EQ(Main::getStageData("tibbo_edm"), nullptr);
    }
}

TEST_F(MainSave, StoredValuesOfOtherKindsAreReadAsTheDisksReadThem) {
    struct Case {
        const char* name;
        NxSaveValue best;
        NxSaveValue perfect;
        NxSaveValue complete;
        int32_t score;
        Record merged;
    };
    // Tracing the first two cases: 1200.7 is read as 1200, which stays above the new 1000; -3.9 is
    // read as -3, which beats -5. The value 1e12 is read as the int32 limit 2147483647.
    const Case cases[] = {
        {"a fraction is cut towards zero", NxSaveValue(1200.7), false, true, 1000, {1200, false, true}},
        {"a negative fraction too", NxSaveValue(-3.9), false, true, -5, {-3, false, true}},
        {"a number as the perfect flag", 10, NxSaveValue(1), true, 5, {10, true, true}},
        {"an incomplete record is completed", 10, false, false, 5, {10, false, true}},
        {"a best beyond 32 bits is held at the limit", NxSaveValue(1e12), false, true, 5,
         {2147483647, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Main::bindSave();
        Main::SAVE->erase();
        auto record = NxSaveObject::create();
        record->set("best", c.best);
        record->set("perfect", c.perfect);
        record->set("complete", c.complete);
        auto progress = NxSaveObject::create();
        progress->set("stage", NxSaveValue::stringMap({{"tibbo", record}}));
        Main::SAVE->data->set("progress", progress);

        Main::updateStageData("tibbo", false, c.score);
        // The update changes the stored object in place rather than putting a new record in its
        // place.
        EXPECT_EQ(Main::getStageData("tibbo"), record) << "the stored record itself is updated";
        expectRecord(record, c.merged);
    }
}

TEST_F(MainSave, ADamagedProgressFieldIsReplacedWhenARunIsSaved) {
    Main::bindSave();
    // Progress stored as a number, or as an object with no stage map, reads as no record. A run
    // saved afterwards replaces it with a proper structure.
    for (const NxSaveValue& damaged : {NxSaveValue(7), NxSaveValue(NxSaveObject::create())}) {
        Main::SAVE->data->set("progress", damaged);
        EXPECT_EQ(Main::getStageData("tibbo"), nullptr);
        Main::updateStageData("tibbo", true, 40);
        expectRecord(Main::getStageData("tibbo"), Record{40, true, true});
    }
}

TEST_F(MainSave, TheItchUsersNameIsStoredOnlyWhenNoNameIs) {
    struct Case {
        const char* name;
        std::optional<NxSaveValue> stored;  // nullopt: no field
        std::string expected;
    };
    // Only a missing name or a null name is filled with the itch user's name. An empty string
    // counts as a chosen name and is kept.
    const Case cases[] = {
        {"no name", std::nullopt, "Itch Player"},
        {"a name of none", NxSaveValue(nullptr), "Itch Player"},
        {"an empty name stays", NxSaveValue(""), ""},
        {"a chosen name stays", NxSaveValue("bob"), "bob"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nova::NxSharedObject::forgetAll();
        Main::bindSave();
        Main::SAVE->erase();
        if (c.stored) Main::SAVE->data->set("name", *c.stored);
        ASSERT_TRUE(Main::SAVE->flush());
        // Cleared so that the value checked next can only have come from `onItchUser`. The numeric
        // id 12345 is stored as the string "12345".
        Main::ITCH_USER_ID = std::nullopt;

        Main::onItchUser("Itch Player", 12345);
        EXPECT_EQ(Main::ITCH_USER_ID, std::optional<std::string>("12345"));
        EXPECT_EQ(Main::SAVE->data->get("name").asString("(none)"), c.expected);

        restart();
        EXPECT_EQ(Main::SAVE->data->get("name").asString("(none)"), c.expected) << "the slot was written";
    }
}

TEST_F(MainSave, ASlotThatCannotBeBoundStillGivesTheGameDataWhoseFlushesFail) {
    // A file where the save folder should be: the slot cannot be opened.
    writeFile(at("blocked"), "not a folder");
    // A file sits where the storage folder should be, so the slot cannot be opened. `bindSave`
    // must still leave `SAVE` and an empty `data` in place.
    aster::Application::setStorageBase(at("blocked"));
    Main::bindSave();
    ASSERT_NE(Main::SAVE, nullptr);
    ASSERT_NE(Main::SAVE->data, nullptr);
    EXPECT_TRUE(Main::SAVE->data->empty());
    EXPECT_FALSE(Main::SAVE->checkStatus());
    EXPECT_TRUE(traced("vaskor.tibbo.config"));

    // Progress and the name still update in memory, but `flush` reports the failure by returning
    // false.
    Main::updateStageData("tibbo", true, 900);
    expectRecord(Main::getStageData("tibbo"), Record{900, true, true});
    Main::onItchUser("Itch Player", 7);
    EXPECT_EQ(Main::SAVE->data->get("name").asString(), "Itch Player");
    EXPECT_FALSE(Main::SAVE->flush());
}

}  // namespace
}  // namespace game
