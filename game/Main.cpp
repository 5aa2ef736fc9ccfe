/*
 * Keeps the game's persistent state and starts the game. `init` binds the save slot, starts the
 * itch user lookup and then adds the engine's game object. Every other method goes through
 * `saveData`, which gives the slot an empty data object when it has none, so callers always get
 * something to read and write. Board progress lives under progress.stage as a map from board id to
 * a record of "best", "perfect" and "complete". `updateStageData` merges each run into that record
 * and flushes the slot.
 */
#include "game/Main.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/foundation/NxSaveObject.hpp"
#include "engine/foundation/NxSaveValue.hpp"
#include "engine/input/NxMouse.hpp"
#include "game/MenuState.hpp"
#include "game/itch/ItchUtilities.hpp"
#include "game/score/ScoreClient.hpp"
#include "platform/app/Trace.hpp"

namespace game {

// A record's "best" as a whole number: a stored fraction is cut towards zero, and a value outside
// the 32-bit range is held at its end.
int32_t Main::storedBest(const nova::NxSaveValue& value) {
    // Integers pass through unchanged; any other kind is read with `asFloat` (falling back to 0)
    // and converted by `ScoreClient::toInt32`.
    if (value.kind() == nova::NxSaveValue::Kind::Int) return value.asInt();
    return ScoreClient::toInt32(value.asFloat(0));
}

bool Main::storedFlag(const nova::NxSaveValue& value) {
    // A non-boolean value counts as true when it reads as a non-zero number, so a stored 1 is true
    // and a stored 0 is false.
    if (value.kind() == nova::NxSaveValue::Kind::Bool) return value.asBool();
    return value.asFloat(0) != 0;
}

nova::NxStateFactory Main::menuState = nova::stateFactory<MenuState>();

void Main::init() {
    // Bound before the lookup starts, because `onItchUser` writes into the slot.
    bindSave();
    ItchUtilities::getUser(&Main::onItchUser);
    initGame();
    if (nova::NxG::mouse) nova::NxG::mouse->set_useSystemCursor(true);
}

void Main::initGame() {
    // Passing `menuState` makes the main menu the game's first state.
    addChild(std::make_shared<nova::NxGame>(WIDTH, HEIGHT, menuState, 60, 60, true));
    nova::NxG::autoPause = false;
}

void Main::bindSave() {
    SAVE = std::make_shared<nova::NxSave>();
    // A successful bind keeps the data and status the slot loaded.
    if (SAVE->bind(SAVE_NAME)) return;
    // Every screen reads and writes the slot's data; without a file it lives for this run only.
    SAVE->data = nova::NxSaveObject::create();
    SAVE->status = nova::NxSaveStatus::ERROR(std::string("cannot open the save slot \"") + SAVE_NAME + "\"");
    aster::Trace::trace("Main: " + SAVE->status.message + "; progress is kept for this run only");
}

const std::shared_ptr<nova::NxSaveObject>& Main::saveData() {
    // Covers calls made before `bindSave`; a slot made here is bound to no file.
    if (!SAVE) SAVE = std::make_shared<nova::NxSave>();
    if (!SAVE->data) SAVE->data = nova::NxSaveObject::create();
    return SAVE->data;
}

void Main::onItchUser(const std::optional<std::string>& displayName, int32_t userId) {
    // The id is stored on every report, but the name is written only when the slot has none, so a
    // name already saved is never replaced.
    ITCH_USER_ID = std::to_string(userId);
    const auto& data = saveData();
    if (displayName && data->get("name").isNull()) {
        data->set("name", *displayName);
        SAVE->flush();
    }
}

std::shared_ptr<nova::NxSaveObject> Main::getStageData(const std::string& board) {
    // Each missing level returns nullptr without creating anything, so reading never changes the
    // slot.
    const auto progress = saveData()->get("progress").asObject();
    if (!progress) return nullptr;
    const auto stages = progress->get("stage").asStringMap();
    if (!stages) return nullptr;
    const auto found = stages->find(board);
    return found == stages->end() ? nullptr : found->second.asObject();
}

void Main::updateStageData(const std::string& board, bool perfect, int32_t score) {
    const auto& data = saveData();
    auto progress = data->get("progress").asObject();
    // The first finished run on any board creates "progress" with an empty stage map.
    if (!progress) {
        progress = nova::NxSaveObject::create();
        progress->set("stage", nova::NxSaveValue::stringMap());
        data->set("progress", progress);
    }
    auto stages = progress->get("stage").asStringMap();
    // Only a damaged slot lacks the map; the boards it held cannot be read anyway.
    if (!stages) {
        progress->set("stage", nova::NxSaveValue::stringMap());
        stages = progress->get("stage").asStringMap();
    }

    const auto found = stages->find(board);
    const auto record = found == stages->end() ? nullptr : found->second.asObject();
    if (record) {
        record->set("complete", true);
        // "perfect" stays true once any run was perfect, and "best" keeps the higher score: a
        // stored 900 and a new 750 keep 900.
        record->set("perfect", storedFlag(record->get("perfect")) || perfect);
        record->set("best", std::max(storedBest(record->get("best")), score));
    } else {
        // The first run on a board stores its own score and flag as they are.
        auto fresh = nova::NxSaveObject::create();
        fresh->set("best", score);
        fresh->set("perfect", perfect);
        fresh->set("complete", true);
        (*stages)[board] = fresh;
    }
    // Every merge is written to the slot at once.
    SAVE->flush();
}

}  // namespace game
