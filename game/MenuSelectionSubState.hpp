#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/NxSubState.hpp"
#include "engine/graphics/NxText.hpp"
#include "game/ui/TextButton.hpp"
#include "game/ui/TrackRecord.hpp"

namespace aster {
class AssetLibrary;
}

namespace game {

/// The track panel, opened by the menu over itself for one track: on a translucent strip along
/// the right edge the title, the artist, the music library's loading line (then Play), the best
/// local score and the service's board of the last 182 days, offered behind "Show Scores" until
/// the first board of the run is asked for. Back, or a click left of the strip once the panel has
/// been open for 0.3 s, closes it. Boards are cached per board id until the next menu.
///
/// Replies that arrive after the panel has closed (the library load, the board) change nothing
/// of it; a board reply still fills the cache.
class MenuSelectionSubState : public nova::NxSubState {
public:
    using Board = std::vector<nlohmann::json>;

    static constexpr const char* FONT = "assets/fonts/PermanentMarker.ttf";
    static constexpr const char* STRIP = "assets/images/cut-in.png";
    /// The panel's centre line.
    static constexpr double CENTER_X = 1580;
    /// Where the first board row goes.
    static constexpr double ROWS_X = 1330;
    static constexpr double ROWS_Y = 400;
    /// The most rows a board keeps: several times what fits on the strip at the rows' size, so a
    /// board of any length costs the main thread only this many.
    static constexpr std::size_t MAX_ROWS = 100;
    /// How long after opening a click left of the strip starts to close the panel.
    static constexpr double OUTSIDE_CLICK_DELAY = 0.3;

    explicit MenuSelectionSubState(std::shared_ptr<TrackRecord> details);

    void create() override;
    /// Members, then the waiting board entries laid out as rows.
    void update(double elapsed) override;

    /// "-" without a record or with a best below 0, else the best in decimal.
    [[nodiscard]] std::string getBestScore() const;
    /// The board from the cache, or from the service (leaving an empty placeholder in the cache
    /// while the request runs). From now on every panel of the run loads its board at once.
    void reloadScores();
    /// Switches to the track's stage.
    void onPlayClicked();
    void onBackClicked();
    /// "Loading: N%", N rounded and held to 0..100; 0 while the total is unknown (0 bytes).
    void onProgress(int64_t loaded, int64_t total);
    void onError(const std::string& message);
    /// Play takes the loading line's place.
    void onComplete(const std::shared_ptr<aster::AssetLibrary>& library);

    /// A board reply's rows: the first entry of each name, in the reply's order, at most
    /// `MAX_ROWS`; entries without a name are left out. Runs on the score client's request thread.
    [[nodiscard]] static Board firstOfEachName(const Board& entries);
    /// The percentage of the loading line.
    [[nodiscard]] static int32_t loadPercent(int64_t loaded, int64_t total);
    /// Empties the board cache; the main menu's constructor calls it.
    static void RESET_SCORES();

    /// The board cache: board id -> entries.
    inline static std::map<std::string, Board> SCORES;
    /// Set by the first board load of the run; never cleared.
    inline static bool LOAD_SCORES = false;

    std::shared_ptr<TrackRecord> details;
    /// "Show Scores" while it is offered.
    std::shared_ptr<TextButton> showScores;
    /// Entries waiting to be laid out by the next update.
    Board toAdd;
    std::shared_ptr<nova::NxText> loadText;

private:
    /// A text in the game's font, white, of `size`.
    [[nodiscard]] static std::shared_ptr<nova::NxText> makeText(const std::string& text, int32_t size);
    /// Centres the item on the panel's centre line.
    static void center(nova::NxObject& item);
    /// Still the open panel of its parent: replies may reach it.
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] std::shared_ptr<MenuSelectionSubState> self();
};

}  // namespace game
