/*
 * Shows a track panel over the menu. On a translucent strip it shows the track's title, artist,
 * load progress and saved best score. It starts loading the track's asset library and swaps the
 * progress text for a Play button when loading completes. Leaderboards are fetched through
 * ScoreClient at most once per board and cached in SCORES. Results reach a panel through `toAdd`,
 * which `update` turns into ScoreLine rows. Every asynchronous callback holds a weak reference and
 * checks that the panel still exists or is open before touching it. Once any panel has shown
 * scores, LOAD_SCORES makes later panels fetch them without the button.
 */
#include "game/MenuSelectionSubState.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/foundation/NxSaveObject.hpp"
#include "engine/foundation/NxSaveValue.hpp"
#include "engine/foundation/NxTimer.hpp"
#include "engine/ui/NxClickArea.hpp"
#include "game/Main.hpp"
#include "game/score/ScoreClient.hpp"
#include "game/ui/ScoreLine.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/assets/LibraryLoad.hpp"

namespace game {

namespace {
constexpr double kScreenWidth = Main::WIDTH;
constexpr double kScreenHeight = Main::HEIGHT;

// A board entry's value as text, as the rows show names: a string as it stands, any other value
// in its JSON form.
std::string nameOf(const nlohmann::json& name) {
    // Other values are dumped compactly, with invalid UTF-8 replaced rather than throwing; for
    // example, 42 shows as "42".
    if (name.is_string()) return name.get<std::string>();
    return name.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// "supporter": a boolean, or a number other than 0.
bool isSupporter(const nlohmann::json& entry) {
    // A missing key, a string or null means the entry is not a supporter; a value of 0.5 counts as
    // a supporter.
    const auto found = entry.find("supporter");
    if (found == entry.end()) return false;
    if (found->is_boolean()) return found->get<bool>();
    if (found->is_number()) return found->get<double>() != 0;
    return false;
}
}  // namespace

MenuSelectionSubState::MenuSelectionSubState(std::shared_ptr<TrackRecord> details)
    : nova::NxSubState(0), details(std::move(details)) {}

// Empties the cache, so the next panel for each board requests it again.
void MenuSelectionSubState::RESET_SCORES() { SCORES = {}; }

std::shared_ptr<MenuSelectionSubState> MenuSelectionSubState::self() {
    return std::static_pointer_cast<MenuSelectionSubState>(shared_from_this());
}

bool MenuSelectionSubState::isOpen() const {
    // Open means the panel still exists and is its parent's current substate; a closed or replaced
    // panel fails this check.
    if (!exists) return false;
    const auto parent = _parentState.lock();
    return parent && parent->subState.get() == this;
}

std::shared_ptr<nova::NxText> MenuSelectionSubState::makeText(const std::string& text, int32_t size) {
    auto made = nova::NxText::create();
    made->set_text(text);
    made->setFormat(std::string(FONT), size, 0xFFFFFFFF);
    return made;
}

void MenuSelectionSubState::center(nova::NxObject& item) { item.set_x(CENTER_X - item.get_width() / 2); }

void MenuSelectionSubState::create() {
    nova::NxSubState::create();
    // Without details, an empty record is shown rather than following a null pointer.
    const auto track = details ? details : std::make_shared<TrackRecord>();

    const auto strip = nova::NxSprite::create(0, 0, std::string(STRIP));
    // Stretched vertically by the screen height with its origin at the top left, then pinned to
    // the right edge; the strip's width decides how far the outside click area reaches.
    strip->scale->set(1, kScreenHeight);
    strip->origin->set(0, 0);
    strip->set_y(0);
    strip->set_x(kScreenWidth - strip->get_width());
    strip->set_alpha(0.7);
    add(strip);

    const auto title = makeText(track->title, 50);
    center(*title);
    title->set_y(30);
    add(title);

    const auto artist = makeText("By " + track->artist, 30);
    center(*artist);
    artist->set_y(title->y + 70);
    add(artist);

    loadText = makeText("Loading: 0%", 50);
    center(*loadText);
    loadText->set_y(artist->y + 70);
    add(loadText);

    const auto best = makeText("Best Score: " + getBestScore(), 40);
    center(*best);
    best->set_y(loadText->y + 140);
    add(best);

    const std::weak_ptr<MenuSelectionSubState> weak = self();
    // Once any panel has shown scores, later panels fetch them straight away.
    if (LOAD_SCORES) {
        reloadScores();
    } else {
        showScores = TextButton::create("Show Scores", 30, [weak] {
            const auto panel = weak.lock();
            if (!panel) return;
            // The button takes itself out of the panel before fetching, so it cannot start a
            // second fetch.
            panel->remove(panel->showScores, true);
            panel->reloadScores();
        });
        center(*showScores);
        showScores->set_y(best->y + 200);
        add(showScores);
    }

    const auto back = TextButton::create("Back", 20, [weak] {
        if (const auto panel = weak.lock()) panel->onBackClicked();
    });
    back->set_x(kScreenWidth - back->get_width() - 5);
    back->set_y(kScreenHeight - back->get_height() - 5);
    add(back);

    const double outsideWidth = kScreenWidth - strip->get_width();
    // Closing by a click outside the strip is armed only after OUTSIDE_CLICK_DELAY. The timer
    // fires once and adds nothing to a panel that no longer exists.
    std::make_shared<nova::NxTimer>()->start(
        OUTSIDE_CLICK_DELAY,
        [weak, outsideWidth](nova::NxTimer&) {
            const auto panel = weak.lock();
            if (!panel || !panel->exists) return;
            panel->add(nova::NxClickArea::create(0, 0, outsideWidth, kScreenHeight, [weak] {
                if (const auto owner = weak.lock()) owner->onBackClicked();
            }));
        },
        1);

    // A load starts every time a panel opens; each callback forwards only while the panel still
    // exists.
    const auto load = aster::Assets::loadLibrary(track->library);
    load->onProgress([weak](int64_t loaded, int64_t total) {
        if (const auto panel = weak.lock(); panel && panel->exists) panel->onProgress(loaded, total);
    });
    load->onComplete([weak](const std::shared_ptr<aster::AssetLibrary>& library) {
        if (const auto panel = weak.lock(); panel && panel->exists) panel->onComplete(library);
    });
    load->onError([weak](const std::string& message) {
        if (const auto panel = weak.lock(); panel && panel->exists) panel->onError(message);
    });
}

int32_t MenuSelectionSubState::loadPercent(int64_t loaded, int64_t total) {
    // An unknown total (0 bytes) would divide by zero: nothing is known to be loaded yet.
    if (total <= 0) return 0;
    // Rounded to the nearest whole percent and clamped to 100: 1 of 3 bytes gives floor(33.33 +
    // 0.5) = 33, and 2 of 3 gives 67. A negative or NaN result reports 0.
    const double percent = std::floor(static_cast<double>(loaded) / static_cast<double>(total) * 100 + 0.5);
    if (!(percent > 0)) return 0;
    return static_cast<int32_t>(std::min(percent, 100.0));
}

void MenuSelectionSubState::onProgress(int64_t loaded, int64_t total) {
    if (loadText) loadText->set_text("Loading: " + std::to_string(loadPercent(loaded, total)) + "%");
}

// The message itself is not shown, only a fixed failure text.
void MenuSelectionSubState::onError(const std::string&) {
    if (loadText) loadText->set_text("Loading Failed!");
}

void MenuSelectionSubState::onComplete(const std::shared_ptr<aster::AssetLibrary>&) {
    const std::weak_ptr<MenuSelectionSubState> weak = self();
    const auto play = TextButton::create("Play", 60, [weak] {
        if (const auto panel = weak.lock()) panel->onPlayClicked();
    });
    center(*play);
    // Play takes the progress text's place, or the top of the panel when that text is already
    // gone.
    play->set_y(loadText ? loadText->y : 0);
    if (loadText) {
        // Destroyed as well: a text only taken out keeps its graphic in the cache for good.
        remove(loadText, true);
        loadText->destroy();
        loadText = nullptr;
    }
    add(play);
}

void MenuSelectionSubState::onPlayClicked() {
    // Without details or a state factory, Play does nothing.
    if (!details || !details->state) return;
    nova::NxG::switchState(details->state());
}

void MenuSelectionSubState::onBackClicked() { close(); }

std::string MenuSelectionSubState::getBestScore() const {
    // A panel with no record, or with a negative best, shows "-".
    const auto save = details ? details->save : nullptr;
    if (!save) return "-";
    const int32_t best = Main::storedBest(save->get("best"));
    if (best < 0) return "-";
    return std::to_string(best);
}

MenuSelectionSubState::Board MenuSelectionSubState::firstOfEachName(const Board& entries) {
    Board result;
    std::set<std::string> seen;
    for (const auto& entry : entries) {
        // Stops at MAX_ROWS entries. Entries that are not objects, lack a name or repeat a name
        // already taken are skipped, so names A, B, A, C give A, B, C with the first A kept.
        if (result.size() == MAX_ROWS) break;
        if (!entry.is_object()) continue;
        const auto name = entry.find("name");
        if (name == entry.end() || name->is_null()) continue;
        if (!seen.insert(nameOf(*name)).second) continue;
        result.push_back(entry);
    }
    return result;
}

void MenuSelectionSubState::reloadScores() {
    // Set before the cache check, so every later panel also fetches scores at once.
    LOAD_SCORES = true;
    const std::string board = details ? details->score : std::string();
    // Any cached board is reused without a new request, including the empty placeholder of a
    // request still running.
    if (const auto cached = SCORES.find(board); cached != SCORES.end()) {
        toAdd = cached->second;
        return;
    }
    // A placeholder: a panel opened while the request runs finds an empty board and asks nothing.
    SCORES[board] = {};
    const std::weak_ptr<MenuSelectionSubState> weak = self();
    ScoreClient::listScores(board, [weak, board](std::optional<Board> entries) -> std::function<void()> {
        // The request thread picks the rows, however long the board, and makes the cache's copy;
        // the main thread only moves them into place.
        const bool loaded = entries.has_value();
        // A failed request shows one row, "Failed to load" with value -1, and caches nothing. The
        // empty placeholder therefore stays, and later panels show no rows until RESET_SCORES.
        Board rows = loaded ? firstOfEachName(*entries) : Board{nlohmann::json{{"value", -1}, {"name", "Failed to load"}}};
        Board cached = loaded ? rows : Board{};
        // Mutable, so the rows and the cached copy are moved into place rather than copied.
        return [weak, board, loaded, rows = std::move(rows), cached = std::move(cached)]() mutable {
            if (loaded) SCORES[board] = std::move(cached);
            // A panel closed meanwhile lays out nothing: its rows would land in a dead panel.
            const auto panel = weak.lock();
            if (panel && panel->isOpen()) panel->toAdd = std::move(rows);
        };
    });
}

void MenuSelectionSubState::update(double elapsed) {
    nova::NxSubState::update(elapsed);
    if (toAdd.empty()) return;
    // Taken first: a row's creation must not see the list it is laid out from change.
    const Board entries = std::move(toAdd);
    toAdd.clear();
    // Rows are stacked downward from ROWS_Y, each placed directly below the one before by its own
    // height.
    double y = ROWS_Y;
    for (const auto& entry : entries) {
        const auto name = entry.find("name");
        const auto value = entry.find("value");
        // A missing name shows as empty text and a missing value as 0.
        const auto row = ScoreLine::create(name == entry.end() ? std::string() : nameOf(*name),
                                           value == entry.end() ? 0 : ScoreClient::toInt32(*value),
                                           isSupporter(entry));
        row->set_x(ROWS_X);
        row->set_y(y);
        y += row->get_height();
        // The row just made is discarded, and no later row is laid out, once its bottom passes the
        // screen height minus its height minus 20; with rows 50 high, a row ending at 1020 is
        // dropped because the limit is 1010.
        if (y > kScreenHeight - row->get_height() - 20) {
            row->destroy();
            break;
        }
        add(row);
    }
}

}  // namespace game
