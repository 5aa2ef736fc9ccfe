#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/NxState.hpp"
#include "platform/display/Sprite.hpp"

namespace nova {
class NxSave;
class NxSaveObject;
class NxSaveValue;
}  // namespace nova

namespace game {

/// The game's root sprite, and everything the game keeps between runs: the player's name, the
/// progress on each board and the sound-off flag, all in the save slot `SAVE`, plus the itch
/// store user's id once known. Main thread only: the itch lookup hands its reply over to the main
/// thread before `onItchUser` runs.
class Main : public aster::Sprite {
public:
    static constexpr int32_t WIDTH = 1920;
    static constexpr int32_t HEIGHT = 1080;
    /// The longest player name in characters.
    static constexpr int32_t NAME_MAX_LENGTH = 15;
    /// The name of the game's save slot, in the engine's default folder.
    static constexpr const char* SAVE_NAME = "vaskor.tibbo.config";

    /// The game's save slot.
    inline static std::shared_ptr<nova::NxSave> SAVE;
    /// The itch store user's numeric id in decimal, once the lookup has reported a user.
    inline static std::optional<std::string> ITCH_USER_ID;
    /// The main menu as a state value: the first state, and the one the end screen returns to
    /// (a new one each time).
    static nova::NxStateFactory menuState;

    /// Makes `SAVE` and binds it to `SAVE_NAME`. When the slot cannot be bound the game still
    /// gets an empty data object to read and write in memory; its flushes report failure.
    static void bindSave();

    /// The itch lookup's report: stores the id, and the display name when no name is stored yet
    /// (a user without a display name leaves the slot as it is).
    static void onItchUser(const std::optional<std::string>& displayName, int32_t userId);
    /// The stored progress record { "best", "perfect", "complete" } of a board (the stored object
    /// itself), or nullptr.
    [[nodiscard]] static std::shared_ptr<nova::NxSaveObject> getStageData(const std::string& board);
    /// Merges one finished run into the board's record (completed; perfect once any run was; the
    /// best score kept) and writes the slot.
    static void updateStageData(const std::string& board, bool perfect, int32_t score);

    /// A record's "best" as a whole number: a fraction cut towards zero, a value beyond 32 bits
    /// held at its end.
    [[nodiscard]] static int32_t storedBest(const nova::NxSaveValue& value);
    /// A record's "perfect" or "complete" as the disks read it: true, or a number other than 0.
    [[nodiscard]] static bool storedFlag(const nova::NxSaveValue& value);

    /// `SAVE`'s data object; a slot without one (never bound) gets an empty one first.
    static const std::shared_ptr<nova::NxSaveObject>& saveData();

    /// The start of the game, run once by `DocumentClass` with this sprite already on the stage:
    /// binds the save slot, starts the itch lookup, creates the game object (the menu is created
    /// before this returns) and switches to the system's mouse cursor.
    void init();
    /// The engine's game object: 1920 x 1080, the menu first, 60 updates and draws a second, no
    /// splash; then automatic pausing on focus loss off.
    void initGame();
};

}  // namespace game
