// The layout guides as they stand: every ```xml block of docs/uikit.md and docs/first-game.md is
// loaded by a UI state on the headless back-end with every mode set, and logs nothing (no mistake,
// failed lookup or unread attribute); the guide's own state classes answer the keyboard as it says,
// and what it tells of the cursor, tooltips, tab menus, values, modes and loading holds. The guide's
// headless tests run here too, in a folder laid out as a project of their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/frontEnds/InputFrontEnd.hpp"
#include "engine/input/NxKey.hpp"
#include "engine/input/gamepad/NxGamepadManager.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/display/Stage.hpp"
#include "platform/gameinput/GameInput.hpp"
#include "platform/gameinput/GameInputDevice.hpp"
#include "platform/window/WindowConfig.hpp"
#include "tests/platform/TraceRecorder.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/core/NxUIInputText.hpp"
#include "uikit/core/NxUIState.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/core/U.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "uikit/widgets/NxUICursor.hpp"
#include "uikit/widgets/NxUIDropDownHeader.hpp"
#include "uikit/widgets/NxUIDropDownMenu.hpp"
#include "uikit/widgets/NxUINumericStepper.hpp"
#include "uikit/widgets/NxUIRadioGroup.hpp"
#include "uikit/widgets/NxUISpriteButton.hpp"
#include "uikit/widgets/NxUITabMenu.hpp"
#include "uikit/widgets/NxUITooltipManager.hpp"
#include "uikit/widgets/NxUITypedButton.hpp"

// The files of docs/uikit.md's C++ blocks.
#include "OptionsState.hpp"
#include "PauseState.hpp"
#include "PreferencesState.hpp"
#include "tests/screens.test.cpp"

namespace {

// The headless back-end's stage and the game both get this size in play(); the test layouts place
// widgets against it, such as "low" at y=590, ten pixels above the bottom edge of the 600-high
// screen.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

/// One ```xml block: the document id its first line names ("<!-- assets/xml/<id>.xml -->"), else
/// one made from where it stands.
struct Layout {
    // The asset id, written to assets/xml/<id>.xml by both GuideProject and the fixture, so two
    // blocks with the same id would overwrite each other; the fixture's constructor reports such a
    // pair.
    std::string id;
    // "<guide>:<line>" of the block's first line of text, used only in traces and failure
    // messages.
    std::string where;
    // The body between the fences, ending with the newline before the closing fence; the fence
    // lines themselves are left out.
    std::string text;
};

// Reads the whole guide from NOVA_DOCS_DIR; a file that cannot be opened reads as empty and gives
// no layouts, which the first test's size check then reports.
std::vector<Layout> layoutsOf(const std::string& guide) {
    std::ifstream in(std::string(NOVA_DOCS_DIR) + "/" + guide, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    // Without the multiline flag, ECMAScript's '^' matches only at the start of the searched text,
    // so a block is named only when the naming comment is its very first line.
    static const std::regex named(R"(^<!-- assets/xml/([a-z0-9_]+)\.xml -->)");
    std::vector<Layout> layouts;
    // The newline is part of the fence, so only a fence line that reads exactly "```xml" opens a
    // block; a fence with anything after "xml" is skipped.
    const std::string fence = "```xml\n";
    // Each search starts after the previous block's closing fence, so a closing fence is never
    // taken for an opening one.
    for (std::size_t at = text.find(fence); at != std::string::npos; at = text.find(fence, at)) {
        const auto start = at + fence.size();
        const auto end = text.find("\n```", start);
        // An unclosed block ends the scan; the blocks found before it are still returned.
        if (end == std::string::npos) break;
        Layout layout;
        // For "```xml\n<a/>\n```" start is 7 and end is 11 (the newline before the closing fence),
        // so the length is 11 + 1 - 7 = 5 and the text is "<a/>\n".
        layout.text = text.substr(start, end + 1 - start);
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start), '\n');
        layout.where = guide + ":" + std::to_string(line);
        std::smatch match;
        // Unnamed blocks get an id from their line; two unnamed blocks on the same line of the two
        // guides would share an id, which the fixture's uniqueness check reports.
        layout.id = std::regex_search(layout.text, match, named) ? match[1].str()
                                                                 : "guide_layout_" + std::to_string(line);
        layouts.push_back(std::move(layout));
        // Skips the four characters of "\n```", so the next search begins after the closing fence.
        at = end + 4;
    }
    return layouts;
}

/// The guides' layouts written as a project's assets, with a manifest listing them, and the
/// tests run from that folder, as the guide's headless tests are run from a project's.
class GuideProject : public ::testing::Environment {
public:
    // Runs once before any test: the working directory is saved, the project folder is rebuilt
    // from both guides, and only then is the directory changed to it.
    void SetUp() override {
        previous = std::filesystem::current_path();
        // Of this process: builds side by side run this test at once.
        folder = std::filesystem::temp_directory_path() / ("uikit_guide_project_" + std::to_string(::getpid()));
        // Anything left from an earlier run that had the same process id is cleared before
        // writing.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "assets" / "xml");
        std::filesystem::create_directories(folder / "manifest");
        std::string entries;
        // Both guides are written in this order; a layout id repeated across them overwrites the
        // earlier file but still adds a manifest entry.
        for (const auto* guide : {"uikit.md", "first-game.md"}) {
            for (const auto& layout : layoutsOf(guide)) {
                const auto path = "assets/xml/" + layout.id + ".xml";
                std::ofstream(folder / path, std::ios::binary) << layout.text;
                // The JSON is built by hand with no escaping; that holds because the ids come from
                // the [a-z0-9_]+ match or from the "guide_layout_<line>" fallback.
                entries += std::string(entries.empty() ? "" : ",") + R"({"id": ")" + path + R"(", "path": ")" + path +
                           R"(", "type": "TEXT"})";
            }
        }
        // With rootPath "..", the asset paths resolve from the manifest folder's parent, the
        // project folder itself.
        std::ofstream(folder / "manifest" / "default.json", std::ios::binary)
            << R"({"rootPath": "..", "assets": [)" << entries << "]}";
        // Changed last, so every file exists before anything runs with the project folder as the
        // working directory.
        std::filesystem::current_path(folder);
    }
    // The previous directory is restored first, so the folder is not the working directory while
    // it is removed; the error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        // Restores the directory saved in SetUp.
        std::filesystem::current_path(previous);
        std::error_code ignored;
        // The error_code overload reports a failed removal through ignored instead of throwing.
        std::filesystem::remove_all(folder, ignored);
    }

private:
    // The working directory saved in SetUp.
    std::filesystem::path previous;
    // The per-process project folder holding assets/xml and manifest.
    std::filesystem::path folder;
};

// Registered during static initialisation, so gtest runs SetUp before the first test and TearDown
// after the last; gtest takes ownership of the object, and the variable exists only to make the
// call.
const auto* const kGuideProject = ::testing::AddGlobalTestEnvironment(new GuideProject);

/// A UI state for `id` that records its events ("name sender-id data"), marking those heard
/// before the layout's own "finish_load" as "(loading)".
class RecordingState : public nova::NxUIState {
public:
    // _xml_id picks the layout the state loads; _makeCursor gives the state a cursor, which the
    // tests read through state->cursor.
    explicit RecordingState(std::string id) {
        _xml_id = std::move(id);
        _makeCursor = true;
    }
    // Each event becomes one string such as "click_dropdown difficulty hard", so tests can compare
    // whole event lists.
    void getEvent(const std::string& name, const std::shared_ptr<nova::NxBasic>& sender, const nova::UIValue& data,
                  const std::optional<nova::UIList>&) override {
        // A sender that is not a widget shows as "?" unless one of the two layout checks below
        // names it.
        const auto widget = std::dynamic_pointer_cast<nova::INxUIWidget>(sender);
        std::string value;
        // Only string and bool data are written out; any other kind of value adds nothing to the
        // line.
        if (const auto* text = std::get_if<std::string>(&data)) value = " " + *text;
        if (const auto* flag = std::get_if<bool>(&data)) value = *flag ? " true" : " false";
        std::string from = widget ? widget->name : "?";
        // The state's own layout is checked first; any other NxUI sender is reported as "a nested
        // layout".
        if (sender && sender == _ui) {
            from = "_ui";
        } else if (std::dynamic_pointer_cast<nova::NxUI>(sender)) {
            from = "a nested layout";
        }
        // Every event heard before loaded is set carries the " (loading)" suffix.
        events.push_back(name + " " + from + value + (loaded ? "" : " (loading)"));
        // The flag is set after the event is recorded, so the layout's own finish_load still reads
        // "finish_load _ui (loading)", as the loading test expects.
        if (name == "finish_load" && sender && sender == _ui) loaded = true;
    }
    // Records "code widget-name", with "none" when the cursor event has no widget.
    void onCursorEvent(const std::string& code, const std::shared_ptr<nova::INxUIWidget>& widget) override {
        cursorEvents.push_back(code + " " + (widget ? widget->name : "none"));
    }
    // False until the state's own layout sends finish_load.
    bool loaded = false;
    std::vector<std::string> events;
    std::vector<std::string> cursorEvents;
};

/// A UI state for one layout that keeps the requests its layout makes and whether it finished.
class ProbeState : public nova::NxUIState {
public:
    // The same setup as RecordingState: the layout to load and a cursor of its own.
    explicit ProbeState(std::string id) {
        _xml_id = std::move(id);
        _makeCursor = true;
    }
    void getEvent(const std::string& name, const std::shared_ptr<nova::NxBasic>&, const nova::UIValue&,
                  const std::optional<nova::UIList>&) override {
        // Only the layout's completion is kept; other events are dropped.
        if (name == "finish_load") finished = true;
    }
    // Each request name is kept, and the answer is an empty value; the first test checks every
    // name against the elements a state is expected to be asked about.
    nova::UIValue getRequest(const std::string& name, const std::shared_ptr<nova::NxBasic>&, const nova::UIValue&,
                             const std::optional<nova::UIList>&) override {
        requests.push_back(name);
        return std::monostate{};
    }
    bool finished = false;
    std::vector<std::string> requests;
};

/// The guides' layouts as text assets of the "default" library, the trace output kept, and a
/// headless game per run.
class UikitGuide : public ::testing::Test {
protected:
    // The game's statics are reset before anything else, so nothing left by an earlier test leaks
    // into this one.
    UikitGuide() {
        nova::NxG::restoreProgramStart();
        // Of this process too: another build's run of the same test would remove it under this one.
        folder = std::filesystem::temp_directory_path() /
                 ("uikit_guide_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(::getpid()));
        // Created here; the destructor removes it again.
        std::filesystem::create_directories(folder);
        // A new library for each test; it is registered below as the default one.
        library = std::make_shared<aster::AssetLibrary>();
        for (const auto* guide : {"uikit.md", "first-game.md"}) {
            // The same order as GuideProject: uikit.md first, then first-game.md.
            for (auto& layout : layoutsOf(guide)) layouts.push_back(std::move(layout));
        }
        std::set<std::string> ids;
        for (const auto& layout : layouts) {
            // A repeated id would overwrite the file and the library entry of the earlier layout,
            // so the collision is reported along with where the second one stands.
            EXPECT_TRUE(ids.insert(layout.id).second) << layout.where << ": a second layout named " << layout.id;
            const auto file = folder / (layout.id + ".xml");
            std::ofstream(file, std::ios::binary) << layout.text;
            // Each layout is added under the same "assets/xml/<id>.xml" path the project manifest
            // uses, pointing at the file in this test's folder.
            library->add("assets/xml/" + layout.id + ".xml", {aster::AssetType::TEXT, file.string(), false});
        }
        // Registered as the default library, which is where the first test's U::xml call finds its
        // documents by id.
        aster::Assets::registerLibrary(aster::Assets::DEFAULT_LIBRARY, library);
    }
    // The teardown runs in reverse order of dependence: the game's statics, then the application,
    // then the assets, and last the folder on disk.
    ~UikitGuide() override {
        nova::NxG::restoreProgramStart();
        aster::Application::reset();
        aster::Assets::reset();
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::filesystem::remove_all(folder, ignored);
    }

    /// Runs `state` as the game's first state for `frames` frames, then `during` while it runs.
    template <class State>
    void play(const std::shared_ptr<State>& state, const std::function<void(aster::HeadlessBackend&)>& during) {
        // The meta has to be set before the back-end is made, because the back-end keeps the meta
        // that exists when it is built.
        nameTheProgram();
        // The back-end lives until play returns.
        aster::HeadlessBackend backend(kWidth, kHeight);
        // Called after the back-end, which resets the storage base when it is made.
        keepTheSavesHere();
        // The game goes before the back-end, also when the layout fails.
        struct LetGo {
            // LetGo is declared after the back-end, so it is destroyed first: the game's statics
            // go before the back-end even when an ASSERT leaves the lambda early or the load
            // throws.
            ~LetGo() { nova::NxG::restoreProgramStart(); }
        } letGo;
        // The factory hands back the same state object each time it is called, so the test keeps
        // its pointer to the state the game runs.
        aster::Lib::current()->addChild(
            std::make_shared<nova::NxGame>(kWidth, kHeight, [state] { return state; }, 60, 60, true));
        // Five frames of 17 ms each, 85 ms of game time, before the test body runs; the states'
        // layouts have loaded and their create has run by then.
        for (int i = 0; i < 5; ++i) frame(backend);
        // Runs the test body while the back-end and the game are both alive.
        during(backend);
    }

    /// As a program does, before it makes its back-end (which keeps the meta): the game's save is named by it.
    static void nameTheProgram() { aster::Application::meta() = {"Me", "uikit_guide", "Uikit guide", "1.0.0", "1"}; }
    /// After the back-end, which forgets the storage base: the saves go into the test's folder.
    void keepTheSavesHere() const { aster::Application::setStorageBase(folder / "data"); }

    // 17 ms is about one frame at 60 frames a second.
    static void frame(aster::HeadlessBackend& backend) {
        backend.advance(17);
        backend.frame();
    }

    /// One key struck: down in one frame, up in the next.
    static void strike(aster::HeadlessBackend& backend, int key) {
        // Three frames per strike, 51 ms of game time: the key goes down, then comes up, then one
        // more frame runs before the caller checks anything.
        backend.keyDown(key);
        frame(backend);
        backend.keyUp(key);
        frame(backend);
        frame(backend);
    }

    /// A layout of the test's own beside the guides'.
    void addLayout(const std::string& id, const std::string& text) {
        // Written into this test's folder and registered in the default library; it has to be
        // added before play starts a state that names it.
        const auto file = folder / (id + ".xml");
        std::ofstream(file, std::ios::binary) << text;
        library->add("assets/xml/" + id + ".xml", {aster::AssetType::TEXT, file.string(), false});
    }

    /// Frames enough for a hover of more than the tooltips' 0.1 s.
    static void rest(aster::HeadlessBackend& backend) {
        // Ten frames of 17 ms make 170 ms, past the tooltips' 0.1 s hover delay.
        for (int i = 0; i < 10; ++i) frame(backend);
    }

    // This test's folder for layout files and saves; it is removed in the destructor.
    std::filesystem::path folder;
    // The library registered as the default one; addLayout adds to it later.
    std::shared_ptr<aster::AssetLibrary> library;
    // The guides' layouts, in the order the guides are read.
    std::vector<Layout> layouts;
    // Collects logged lines; most tests end by expecting it empty.
    aster::test::TraceRecorder trace;
};

// Loads every guide layout in turn with a fresh probe state, sets each of its modes, and checks
// that it finishes with nothing logged and no request outside the kept set.
TEST_F(UikitGuide, EveryLayoutOfTheGuidesLoadsWithoutAnErrorOrAMessage) {
    // Fewer than eight blocks means the guides were not found or not parsed, so the loop below
    // would check almost nothing.
    ASSERT_GE(layouts.size(), 8u) << "the guides' layouts were not found";
    // Document-level elements that stay in the document after loading: the building pass offers
    // them to the state as custom widgets, and a state answers nothing.
    const std::set<std::string> kept{"ui_get:variable", "ui_get:cursor", "ui_get:point_size", "ui_get:screen_override"};
    // A failure in one layout moves on to the next with continue, so a single run reports all the
    // broken layouts.
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.where + " (" + layout.id + ")");
        // Cleared for each layout, so a logged line is charged to the layout that logged it.
        trace.lines.clear();
        aster::XmlNode document;
        try {
            // Parses the layout on its own first, so a layout that is not well-formed XML is
            // reported as such and not as a failed load.
            document = nova::U::xml(layout.id);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "not well-formed: " << error.what();
            continue;
        }
        // An ASSERT ends the whole test here, not just this layout's turn.
        ASSERT_TRUE(document) << "no document under assets/xml/" << layout.id << ".xml";

        // A fresh state for each layout: finished and requests start empty every time.
        const auto state = std::make_shared<ProbeState>(layout.id);
        try {
            // A Tab and an Enter work the cursor once on every layout.
            play(state, [&](aster::HeadlessBackend& backend) {
                strike(backend, nova::NxKey::TAB);
                strike(backend, nova::NxKey::ENTER);
                // A mode reads its children only when set: every one is set, so that none of
                // their expressions or lookups can fail unseen.
                if (state->_ui && state->_ui->_mode_index) {
                    // The names are copied out first, so the loop that sets the modes does not
                    // walk _mode_index itself.
                    std::vector<std::string> modes;
                    for (const auto& [name, mode] : *state->_ui->_mode_index) modes.push_back(name);
                    for (const auto& mode : modes) {
                        state->_ui->setMode(mode);
                        // One frame after each mode change, so anything the change sets going runs
                        // before the next change.
                        frame(backend);
                    }
                }
            });
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the load failed: " << error.what();
            continue;
        }
        // A load that ended without the layout's finish_load counts as a failure.
        EXPECT_TRUE(state->finished) << "no finish_load";
        // Any request outside the four kept names is an element nothing in the state answered.
        for (const auto& request : state->requests) EXPECT_TRUE(kept.count(request)) << "unknown element: " << request;
        // gtest streams the message only when the expectation fails, so front() is only reached
        // when lines holds at least one entry.
        EXPECT_TRUE(trace.lines.empty()) << "logged: " << trace.lines.front();
    }
}

/// The current widget of the state's cursor, as the engine object it is.
const void* currentOf(const nova::NxUIState& state) {
    // dynamic_cast to const void* gives the address of the most-derived object, so a widget
    // compares equal however it is typed.
    const auto widget = state.cursor ? state.cursor->currentWidget() : nullptr;
    return widget ? dynamic_cast<const void*>(widget.get()) : nullptr;
}

// The same most-derived address for any engine object, or nullptr for an empty pointer, to match
// what currentOf returns.
template <class T>
const void* identityOf(const std::shared_ptr<T>& object) {
    return object ? dynamic_cast<const void*>(object.get()) : nullptr;
}

// Drives the guide's OptionsState with Tab and Enter alone: the check box toggles, the stepper's
// plus raises the volume, and "back" leaves without saving.
TEST_F(UikitGuide, TheWorkedExampleIsDrivenByTheKeyboardAlone) {
    const auto state = std::make_shared<OptionsState>();
    play(state, [&](aster::HeadlessBackend& backend) {
        ASSERT_TRUE(state->_ui);
        // The three widgets the guide's worked example names.
        const auto sound = std::dynamic_pointer_cast<nova::NxUICheckBox>(state->_ui->getAsset("sound"));
        const auto volume = std::dynamic_pointer_cast<nova::NxUINumericStepper>(state->_ui->getAsset("volume"));
        const auto back = state->_ui->getAsset("back");
        ASSERT_TRUE(sound && volume && back);
        // The check box starts checked, so one Enter should clear it.
        ASSERT_TRUE(sound->checked);

        // The cursor starts on the first widget in reading order: the check box at the top left.
        EXPECT_EQ(currentOf(*state), identityOf(sound));
        // Enter clicks the widget under the cursor, and the state's own sound flag follows the
        // check box.
        strike(backend, nova::NxKey::ENTER);
        EXPECT_FALSE(state->sound);
        EXPECT_FALSE(sound->checked);

        // Tab walks on to the stepper's plus, Enter raises the volume by its step.
        const auto tabTo = [&](const void* wanted) {
            for (int i = 0; i < 20 && currentOf(*state) != wanted; ++i) strike(backend, nova::NxKey::TAB);
            return currentOf(*state) == wanted;
        };
        // The stepper's plus button is a cursor stop of its own.
        ASSERT_TRUE(tabTo(identityOf(volume->button_plus)));
        strike(backend, nova::NxKey::ENTER);
        // The volume starts at 8 (see the values test), so one press gives 9 in both the state and
        // the stepper.
        EXPECT_EQ(state->volume, 9);
        EXPECT_EQ(volume->value, 9);

        // Walks on to "back"; the state flags have to be unchanged until its Enter.
        ASSERT_TRUE(tabTo(identityOf(back)));
        EXPECT_FALSE(state->left);
        strike(backend, nova::NxKey::ENTER);
        EXPECT_TRUE(state->left);
        // Leaving through "back" must not also save.
        EXPECT_FALSE(state->saved);
    });
    EXPECT_TRUE(trace.lines.empty()) << "logged: " << trace.lines.front();
}

// A connected controller, pressed through several buttons and an axis, must leave the cursor where
// it was and click nothing.
TEST_F(UikitGuide, NoGamepadMovesTheCursorOrClicksWithIt) {
    const auto state = std::make_shared<OptionsState>();
    // The device list belongs to the process, so the device has to be removed whatever way the
    // test body ends.
    const auto device = std::make_shared<aster::GameInputDevice>("XInput Controller");
    aster::GameInput::addDevice(device);
    // The device list is the process's.
    struct Unplug {
        std::shared_ptr<aster::GameInputDevice> device;
        ~Unplug() { aster::GameInput::removeDevice(device); }
    } unplug{device};
    play(state, [&](aster::HeadlessBackend& backend) {
        // Added inside the body, once the game and NxG::inputs exist; the frame after it lets the
        // manager see the device.
        nova::NxG::inputs->add(std::make_shared<nova::NxGamepadManager>());
        frame(backend);
        const auto start = currentOf(*state);
        ASSERT_TRUE(start);
        // Each control is held for two frames and released for two, so both a press and a release
        // are seen.
        for (const int control : {aster::GameInputDevice::BUTTON_DPAD_DOWN, aster::GameInputDevice::BUTTON_DPAD_RIGHT,
                                  aster::GameInputDevice::BUTTON_A, aster::GameInputDevice::BUTTON_START,
                                  aster::GameInputDevice::LEFT_Y}) {
            device->setControlValue(control, 1);
            frame(backend);
            frame(backend);
            device->setControlValue(control, 0);
            frame(backend);
            frame(backend);
        }
        // The cursor has not moved from where it started.
        EXPECT_EQ(currentOf(*state), start);
        // The check box under the cursor still holds its starting value, so the A button did not
        // click it.
        EXPECT_TRUE(state->sound) << "the check box under the cursor was not clicked";
        // The keyboard still moves the cursor, so the cursor itself still works.
        strike(backend, nova::NxKey::TAB);
        EXPECT_NE(currentOf(*state), start) << "the keys still move it";
    });
}

/// The cursor's widgets by id, "?" for the unnamed ones (a drop-down's header, a stepper's buttons).
std::vector<std::string> cursorOrder(const nova::NxUIState& state) {
    std::vector<std::string> names;
    for (const auto& widget : *state.cursor->_lists.at(0).widgets) names.push_back(widget->name.empty() ? "?" : widget->name);
    return names;
}

// The name of the widget under the cursor, or "none" when there is none.
std::string currentName(const nova::NxUIState& state) {
    const auto widget = state.cursor->currentWidget();
    return widget ? widget->name : "none";
}

// On the preferences layout, the cursor stops at visible widgets in reading order first and then
// at hidden ones, and opening a hidden page does not change that order.
TEST_F(UikitGuide, TheCursorTakesVisibleWidgetsInReadingOrderThenTheHiddenOnesWhichKeepTheirPlace) {
    const auto state = std::make_shared<RecordingState>("preferences");
    play(state, [&](aster::HeadlessBackend& backend) {
        // The unnamed "?" entries are a drop-down header and a stepper's buttons; easy, normal and
        // hard are the drop-down's items and fullscreen sits on the hidden "video" page, so all
        // four come last.
        const std::vector<std::string> loaded{"?", "audio", "video", "?", "?", "save", "back",
                                              "easy", "normal", "hard", "fullscreen"};
        EXPECT_EQ(cursorOrder(*state), loaded);
        const auto menu = std::dynamic_pointer_cast<nova::NxUIDropDownMenu>(state->_ui->getAsset("difficulty"));
        ASSERT_TRUE(menu);
        // The cursor starts on the drop-down's header button, the first stop in reading order.
        EXPECT_EQ(identityOf(state->cursor->currentWidget()), identityOf(menu->header->button));

        // Enter opens the list; Shift+Tab from the header wraps round to its last item.
        strike(backend, nova::NxKey::ENTER);
        EXPECT_TRUE(menu->dropPanel->visible);
        // Shift is held across the whole strike, so the Tab is read as Shift+Tab.
        backend.keyDown(nova::NxKey::SHIFT);
        strike(backend, nova::NxKey::TAB);
        backend.keyUp(nova::NxKey::SHIFT);
        EXPECT_EQ(currentName(*state), "hard");

        // The "video" page opened by the mouse: its check box keeps its place at the end.
        backend.mouseMove(1, 1);
        frame(backend);
        backend.mouseDown(1, 1);
        frame(backend);
        backend.mouseUp(1, 1);
        frame(backend);
        const auto tabs = std::dynamic_pointer_cast<nova::NxUITabMenu>(state->_ui->getAsset("pages"));
        const auto video = tabs->getTab("video");
        // Five pixels inside the tab's top-left corner.
        const double x = video->x + 5;
        const double y = video->y + 5;
        backend.mouseMove(x, y);
        frame(backend);
        backend.mouseDown(x, y);
        frame(backend);
        backend.mouseUp(x, y);
        frame(backend);
        // ASSERT, because the order check below only says something once the page has really
        // changed.
        ASSERT_EQ(tabs->_selected_tab_id, "video");
        // The order is the same as at load: showing the page did not move fullscreen up among the
        // visible widgets.
        EXPECT_EQ(cursorOrder(*state), loaded);
        // At most 12 Tabs to reach "back", which is one fewer than the 11 stops plus a full turn.
        for (int i = 0; i < 12 && currentName(*state) != "back"; ++i) strike(backend, nova::NxKey::TAB);
        ASSERT_EQ(currentName(*state), "back");
        // One Tab past "back" lands on fullscreen, its place in the loaded order.
        strike(backend, nova::NxKey::TAB);
        EXPECT_EQ(currentName(*state), "fullscreen");
    });
    EXPECT_TRUE(trace.lines.empty()) << "logged: " << trace.lines.front();
}

// With the drop-down's list open over the tab menu, an item picked by the keys must be chosen
// without the tab beneath it being clicked.
TEST_F(UikitGuide, ADropDownIsWorkedByTheKeysWhereverThePointerRests) {
    const auto state = std::make_shared<RecordingState>("preferences");
    play(state, [&](aster::HeadlessBackend& backend) {
        const auto menu = std::dynamic_pointer_cast<nova::NxUIDropDownMenu>(state->_ui->getAsset("difficulty"));
        const auto tabs = std::dynamic_pointer_cast<nova::NxUITabMenu>(state->_ui->getAsset("pages"));
        ASSERT_TRUE(menu && tabs);
        // The open list covers the tabs: the item chosen lies over one of them.
        const auto overATab = [&](const std::shared_ptr<nova::NxUIButton>& item) {
            return std::any_of(tabs->_tabs.begin(), tabs->_tabs.end(), [&](const auto& tab) {
                return tab->y < item->y + item->get_height() && item->y < tab->y + tab->get_height() &&
                       tab->x < item->x + item->get_width() && item->x < tab->x + tab->get_width();
            });
        };
        // The first list item that overlaps any tab is the one to choose.
        const auto item = std::find_if(menu->list.begin(), menu->list.end(), overATab);
        ASSERT_NE(item, menu->list.end());
        const std::string chosen = (*item)->name;
        // The selection starts at "easy", so picking a different item is what makes the change
        // visible.
        ASSERT_NE(chosen, "easy");
        // The cursor has to start on the header for the Enter below to open the list.
        ASSERT_EQ(identityOf(state->cursor->currentWidget()), identityOf(menu->header->button));

        strike(backend, nova::NxKey::ENTER);
        ASSERT_TRUE(menu->dropPanel->visible);
        // Up to three Shift+Tabs from the header, which wrap round to the list's last items.
        for (int i = 0; i < 3 && currentName(*state) != chosen; ++i) {
            backend.keyDown(nova::NxKey::SHIFT);
            strike(backend, nova::NxKey::TAB);
            backend.keyUp(nova::NxKey::SHIFT);
        }
        ASSERT_EQ(currentName(*state), chosen);
        // Cleared so the check below sees only what the choosing Enter sends.
        state->events.clear();
        strike(backend, nova::NxKey::ENTER);
        // The selection changed, the list closed, the tab menu still shows "audio", and exactly
        // one event was sent.
        EXPECT_EQ(menu->get_selectedId().value_or(""), chosen);
        EXPECT_FALSE(menu->dropPanel->visible);
        EXPECT_EQ(tabs->_selected_tab_id, "audio");
        // Exactly one event: no click reached the tab that lies under the chosen item.
        EXPECT_EQ(state->events, std::vector<std::string>{"click_dropdown difficulty " + chosen});
    });
    EXPECT_TRUE(trace.lines.empty()) << "logged: " << trace.lines.front();
}

// The guide's PreferencesState sets its cursor keys after the base create: the arrows move and
// Space clicks. The options layout then checks the click keys while a text field has the keyboard.
TEST_F(UikitGuide, CursorKeysAreSetAfterTheBaseCreateAndActWhileATextFieldTypes) {
    const auto state = std::make_shared<PreferencesState>();
    play(state, [&](aster::HeadlessBackend& backend) {
        // The guide's state: Space clicks, and the arrows move.
        strike(backend, nova::NxKey::RIGHT);
        EXPECT_EQ(currentName(*state), "audio");
        strike(backend, nova::NxKey::RIGHT);
        // A second Right reaches the "video" tab, and Space clicks it.
        strike(backend, nova::NxKey::SPACE);
        EXPECT_EQ(std::dynamic_pointer_cast<nova::NxUITabMenu>(state->_ui->getAsset("pages"))->_selected_tab_id, "video");
    });

    // A field being typed in: Enter and a Space among the click keys click the cursor's widget too,
    // which is a press outside the field: it gives up the keyboard as for a click of the pointer.
    const auto options = std::make_shared<RecordingState>("options");
    play(options, [&](aster::HeadlessBackend& backend) {
        // Adds Space to the click keys only for this options state.
        options->cursor->keysClick->push_back(std::make_shared<nova::NxMultiKey>(nova::NxKey::SPACE));
        const auto field = std::dynamic_pointer_cast<nova::NxUIInputText>(options->_ui->getAsset("player"));
        ASSERT_TRUE(field);
        // The pointer moves and presses in the same frame, then releases in the next, five pixels
        // inside the field.
        const auto clickField = [&] {
            backend.mouseMove(field->x + 5, field->y + 5);
            backend.mouseDown(field->x + 5, field->y + 5);
            frame(backend);
            backend.mouseUp(field->x + 5, field->y + 5);
            frame(backend);
        };
        // Counts how often one event string appears in a list.
        const auto count = [](const std::vector<std::string>& events, const std::string& event) {
            return std::count(events.begin(), events.end(), event);
        };
        // Clicking the field gives it the keyboard; the cursor's widget is recorded to check the
        // clicks against.
        clickField();
        ASSERT_TRUE(field->hasFocus);
        const auto current = currentName(*options);
        ASSERT_NE(current, "none");
        options->events.clear();
        options->cursorEvents.clear();
        strike(backend, nova::NxKey::ENTER);
        // Enter both reports the field's text once and clicks the cursor's widget once.
        EXPECT_EQ(count(options->events, "enter_input_text player Tibbo"), 1);
        EXPECT_EQ(count(options->cursorEvents, "cursor_click " + current), 1);
        // The cursor's click counts as a press outside the field, so the field gives up the
        // keyboard.
        EXPECT_FALSE(field->hasFocus);

        clickField();
        ASSERT_TRUE(field->hasFocus);
        // Space is typed into the field, leaving a trailing space, and it also clicks the cursor's
        // widget; the count of 2 includes the earlier Enter.
        strike(backend, nova::NxKey::SPACE);
        EXPECT_EQ(field->text, "Tibbo ");
        EXPECT_EQ(count(options->cursorEvents, "cursor_click " + current), 2);
        EXPECT_FALSE(field->hasFocus);
        // With the keyboard gone from the field, Tab types nothing and moves the cursor away.
        strike(backend, nova::NxKey::TAB);
        EXPECT_EQ(field->text, "Tibbo ");
        EXPECT_NE(currentName(*options), current);
    });
}

// Tooltips sit left of a widget under the pointer, flip right at the screen's left edge and stay
// flipped for later tooltips, while a tooltip's own anchor flips only itself.
TEST_F(UikitGuide, TooltipsShowForThePointerOnTheLeftAndFlipAtTheScreenEdgeForLaterOnesToo) {
    // A screen rectangle by its four edges.
    struct Box {
        double left, top, right, bottom;
    };
    // Points two pixels inside the widget and rests for 170 ms, then expects the shared tooltip to
    // be visible and returns its box.
    const auto hover = [](aster::HeadlessBackend& backend, nova::NxUIState& state, const std::string& id) {
        const auto widget = state._ui->getAsset(id);
        backend.mouseMove(widget->get_x() + 2, widget->get_y() + 2);
        rest(backend);
        const auto& tooltip = state.tooltips->tooltip;
        EXPECT_TRUE(tooltip->visible) << id;
        return Box{tooltip->x, tooltip->y, tooltip->x + tooltip->get_width(), tooltip->y + tooltip->get_height()};
    };
    // The guide's tooltip example is found by its "info" widget, whatever id its block was given.
    const auto example = std::find_if(layouts.begin(), layouts.end(),
                                      [](const Layout& layout) { return layout.text.find("id=\"info\"") != std::string::npos; });
    ASSERT_NE(example, layouts.end());
    const auto state = std::make_shared<RecordingState>(example->id);
    play(state, [&](aster::HeadlessBackend& backend) {
        // The keyboard cursor shows none.
        for (int i = 0; i < 3; ++i) strike(backend, nova::NxKey::TAB);
        rest(backend);
        EXPECT_EQ(state->tooltips->current, -1);

        const auto help = state->_ui->getAsset("help");
        const auto info = state->_ui->getAsset("info");
        const auto left = hover(backend, *state, "help");
        // The "help" tooltip lies to the left: its right edge meets the widget's left edge, with
        // the tops level.
        EXPECT_EQ(left.right, help->get_x());
        EXPECT_EQ(left.top, help->get_y());
        const auto right = hover(backend, *state, "info");
        // The "info" tooltip lies to the right: its left edge meets the widget's right edge.
        EXPECT_EQ(right.left, info->get_x() + info->get_width());
        EXPECT_EQ(right.top, info->get_y());
    });

    // "edge" sits at x=0, where a left-placed box would leave the screen; "own" has its own
    // anchor; "low" at y=590 is near the bottom of the 600-high screen.
    addLayout("tooltip_edges", R"(<data>
    <button id="edge" label="Edge" x="0" y="10"><tooltip text="Edge"/></button>
    <button id="middle" label="Middle" x="400" y="10"><tooltip text="Middle"/></button>
    <button id="own" label="Own" x="0" y="100"><tooltip text="Own"><anchor x="left" x-flush="right"/></tooltip></button>
    <button id="low" label="Low" x="400" y="590"><tooltip text="Low"/></button>
</data>
)");
    // A second play with its own state, over the layout just added.
    const auto edges = std::make_shared<RecordingState>("tooltip_edges");
    play(edges, [&](aster::HeadlessBackend& backend) {
        const auto middle = edges->_ui->getAsset("middle");
        // Hovered first, "middle" shows its box to the left, as the shared placement starts.
        EXPECT_EQ(hover(backend, *edges, "middle").right, middle->get_x());
        // At the left edge the box flips to the right, and the shared placement stays flipped.
        EXPECT_EQ(hover(backend, *edges, "edge").left, edges->_ui->getAsset("edge")->get_width());
        // After the flip, "middle" also gets its box on the right.
        EXPECT_EQ(hover(backend, *edges, "middle").left, middle->get_x() + middle->get_width());
        // A tooltip's own anchor flips for that tooltip only.
        EXPECT_GE(hover(backend, *edges, "own").left, 0);
        // "middle" is still on the right after "own", so that flip did not reach the shared
        // placement.
        EXPECT_EQ(hover(backend, *edges, "middle").left, middle->get_x() + middle->get_width());
        // At the bottom edge the bottoms are level.
        const auto low = edges->_ui->getAsset("low");
        // At the bottom, the box's bottom lines up with the button's instead of hanging below the
        // screen.
        EXPECT_EQ(hover(backend, *edges, "low").bottom, low->get_y() + low->get_height());
    });
    EXPECT_TRUE(trace.lines.empty()) << "logged: " << trace.lines.front();
}

// In the preferences layout, tabs go left to right and "audio" starts selected; each page places
// its widgets from the page panel's corner, and they are not found by getAsset.
TEST_F(UikitGuide, ATabMenuOrdersItsTabsByIdAndEachPageHasItsOwnCoordinates) {
    const auto state = std::make_shared<RecordingState>("preferences");
    play(state, [&](aster::HeadlessBackend&) {
        const auto menu = std::dynamic_pointer_cast<nova::NxUITabMenu>(state->_ui->getAsset("pages"));
        ASSERT_TRUE(menu);
        // "audio" is to the left of "video".
        EXPECT_LT(menu->getTab("audio")->x, menu->getTab("video")->x);
        EXPECT_EQ(menu->_selected_tab_id, "audio");
        // Page widgets are found through the tab menu by findOnPage, from screens.test.cpp.
        const auto volume = findOnPage<nova::NxUINumericStepper>(*state->_ui, "pages", "volume");
        const auto fullscreen = findOnPage<nova::NxUICheckBox>(*state->_ui, "pages", "fullscreen");
        ASSERT_TRUE(volume && fullscreen);
        // Page coordinates start at the page panel's corner: the stepper is 60 px right of it and
        // 10 px down.
        EXPECT_EQ(volume->x, menu->_back->x + 60);
        EXPECT_EQ(volume->y, menu->_back->y + 10);
        EXPECT_EQ(fullscreen->x, menu->_back->x + 10);
        // The panel starts no more than 2 px above the bottom of the tabs.
        EXPECT_GE(menu->_back->y, menu->getTab("audio")->y + menu->getTab("audio")->height - 2);
        // A page's widgets are not reachable through the layout's getAsset.
        EXPECT_FALSE(state->_ui->getAsset("volume"));
    });
}

// The widget values the guide names, read from their members and changed by a click and by the
// setters it names.
TEST_F(UikitGuide, ValuesAreReadFromTheMembersTheGuideNames) {
    const auto state = std::make_shared<RecordingState>("options");
    play(state, [&](aster::HeadlessBackend& backend) {
        const auto& ui = *state->_ui;
        const auto radio = std::dynamic_pointer_cast<nova::NxUIRadioGroup>(ui.getAsset("speed"));
        ASSERT_TRUE(radio);
        // The group reports "fast" as selected while no radio's checked member is set.
        EXPECT_EQ(radio->get_selectedId(), "fast");
        for (const auto& each : radio->getRadios()) EXPECT_FALSE(each->checked);
        const auto dropdown = std::dynamic_pointer_cast<nova::NxUIDropDownMenu>(ui.getAsset("difficulty"));
        EXPECT_EQ(dropdown->get_selectedId(), "easy");
        EXPECT_EQ(dropdown->get_selectedLabel(), "Easy");
        EXPECT_EQ(std::dynamic_pointer_cast<nova::NxUIInputText>(ui.getAsset("player"))->text, "Tibbo");
        EXPECT_TRUE(std::dynamic_pointer_cast<nova::NxUICheckBox>(ui.getAsset("sound"))->checked);
        EXPECT_EQ(std::dynamic_pointer_cast<nova::NxUINumericStepper>(ui.getAsset("volume"))->value, 8);

        // A radio clicked: its id.
        const auto slow = radio->getRadios().back();
        backend.mouseMove(slow->x + 3, slow->y + 3);
        backend.mouseDown(slow->x + 3, slow->y + 3);
        frame(backend);
        backend.mouseUp(slow->x + 3, slow->y + 3);
        frame(backend);
        EXPECT_EQ(radio->get_selectedId(), "slow");

        // The setters the guide names.
        dropdown->set_selectedId("hard");
        EXPECT_EQ(dropdown->get_selectedLabel(), "Hard");
        const auto field = std::dynamic_pointer_cast<nova::NxUIInputText>(ui.getAsset("player"));
        field->set_text("Plim");
        EXPECT_EQ(field->text, "Plim");
    });

    // The guide state's accessors read the page widgets, so a value set on the stepper shows
    // through volume() at once.
    const auto preferences = std::make_shared<PreferencesState>();
    play(preferences, [&](aster::HeadlessBackend&) {
        EXPECT_EQ(preferences->volume(), 8);
        EXPECT_EQ(preferences->difficulty(), "easy");
        const auto& ui = *preferences->_ui;
        findOnPage<nova::NxUINumericStepper>(ui, "pages", "volume")->set_value(3);
        EXPECT_EQ(preferences->volume(), 3);
        const auto fullscreen = findOnPage<nova::NxUICheckBox>(ui, "pages", "fullscreen");
        fullscreen->set_checked(true);
        EXPECT_TRUE(fullscreen->checked);
        const auto menu = std::dynamic_pointer_cast<nova::NxUITabMenu>(ui.getAsset("pages"));
        // Showing the "video" page makes its check box visible.
        menu->showTabId("video");
        EXPECT_EQ(menu->_selected_tab_id, "video");
        EXPECT_TRUE(fullscreen->visible);
    });
}

// The preferences layout's buttons follow the window width between side by side and stacked; in
// modes_moves, a change does not re-place what was placed from the changed widget, and a position
// moves by its offset.
TEST_F(UikitGuide, ModesPlaceWithAnchorsMoveWithoutAndFollowTheWindowInCode) {
    const auto state = std::make_shared<PreferencesState>();
    play(state, [&](aster::HeadlessBackend& backend) {
        const auto save = state->_ui->getAsset("save");
        const auto back = state->_ui->getAsset("back");
        // "beside": back starts 10 px right of save on the same line; "under": back is 10 px below
        // save at the same x.
        const auto beside = [&] { return back->get_x() == save->get_x() + save->get_width() + 10 && back->get_y() == save->get_y(); };
        const auto under = [&] { return back->get_x() == save->get_x() && back->get_y() == save->get_y() + save->get_height() + 10; };
        EXPECT_TRUE(beside());
        // At 500 wide the buttons stack, and back at 800 they stand side by side again.
        backend.resize(500, 600);
        frame(backend);
        EXPECT_TRUE(under());
        backend.resize(800, 600);
        frame(backend);
        EXPECT_TRUE(beside());
    });

    // The panel spans 100 to 400, so ok's x from "panel.right-90" is 310; narrow narrows the panel
    // and moves "moved".
    addLayout("modes_moves", R"(<data>
    <chrome id="panel" width="300" height="100" x="100" y="100"/>
    <button id="ok" label="OK" x="panel.right-90" y="panel.bottom-30"/>
    <button id="moved" label="Moved" x="10" y="300"/>
    <mode id="narrow">
        <change id="panel" width="150"/>
        <position id="moved" x="50"/>
    </mode>
    <mode id="wide">
        <change id="panel" width="300"/>
    </mode>
</data>
)");
    const auto moves = std::make_shared<RecordingState>("modes_moves");
    play(moves, [&](aster::HeadlessBackend&) {
        const auto& ui = *moves->_ui;
        moves->_ui->setMode("narrow");
        // The change gives the panel its new width at once.
        EXPECT_EQ(ui.getAsset("panel")->get_width(), 150);
        // ok was placed from the panel's first right edge, 100 + 300 - 90 = 310, and the narrower
        // panel does not move it.
        EXPECT_EQ(ui.getAsset("ok")->get_x(), 310);  // as placed by the panel's first width
        // The position moves "moved" by 50: 10 + 50 = 60.
        EXPECT_EQ(ui.getAsset("moved")->get_x(), 60);
        // Setting the mode that is already set does not move it again.
        moves->_ui->setMode("narrow");
        EXPECT_EQ(ui.getAsset("moved")->get_x(), 60);
        // With another mode in between, narrow moves it again: 60 + 50 = 110.
        moves->_ui->setMode("wide");
        moves->_ui->setMode("narrow");
        EXPECT_EQ(ui.getAsset("moved")->get_x(), 110);
    });
    EXPECT_TRUE(trace.lines.empty()) << "logged: " << trace.lines.front();
}

// While a layout loads, the state hears only the tab menu's tabs, the nested layout's finish_load
// and its own finish_load, however many widgets would otherwise send events.
TEST_F(UikitGuide, WhileLoadingTheStateHearsOnlyTheTabsAndTheNestedLayouts) {
    // A nested layout whose widgets would send events of their own.
    addLayout("loading_inner", R"(<data><button id="deep" label="Deep"/><checkbox id="inner_check" checked="true"/></data>)");
    // One widget of each kind that could send an event while it is built, plus a nested layout, a
    // tab menu with two pages and a default mode.
    addLayout("loading_outer", R"(<data>
    <checkbox id="check" checked="true" x="10" y="10"/>
    <num_stepper id="number" value="3" x="10" y="40"/>
    <dropdown id="choice" x="10" y="70"><data name="a" label="A"/><data name="b" label="B"/></dropdown>
    <radio_group id="radios" x="10" y="100"><radio id="r1" label="1"/><radio id="r2" label="2"/></radio_group>
    <input_text id="field" text="x" x="10" y="160"/>
    <button_toggle id="toggle" label="T" x="10" y="190"/>
    <bar id="bar" value="5" x="10" y="220"/>
    <layout name="loading_inner" x="300" y="10"/>
    <tab_menu id="tabs" x="300" y="200">
        <tab id="one" label="One"/>
        <tab id="two" label="Two"/>
        <group id="one"><button id="on_one" label="1"/></group>
        <group id="two"><button id="on_two" label="2"/></group>
    </tab_menu>
    <mode id="start" is_default="true"><change id="number" width="60"/></mode>
</data>
)");
    const auto state = std::make_shared<RecordingState>("loading_outer");
    // An empty body: the five loading frames are all that run.
    play(state, [&](aster::HeadlessBackend&) {});
    std::set<std::string> heard;
    for (const auto& event : state->events) {
        // Only the lines marked as heard while loading are kept.
        if (event.ends_with("(loading)")) heard.insert(event);
    }
    // The layout's own "finish_load" is the last heard while loading.
    const std::set<std::string> expected{"out_button one (loading)", "out_button two (loading)",
                                         "finish_load a nested layout (loading)", "finish_load _ui (loading)"};
    EXPECT_EQ(heard, expected);
    // The layout's own finish_load was heard exactly once.
    EXPECT_EQ(std::count(state->events.begin(), state->events.end(), "finish_load _ui (loading)"), 1);
}

/// The colour a text is drawn in (0xRRGGBB).
uint32_t inkOf(const nova::NxText& text) {
    return text._defaultFormat && text._defaultFormat->color ? *text._defaultFormat->color & 0xFFFFFFu : 0xFFFFFFu;
}

// Labels are white in a layout that sets no colour, and the worked example's colours hold on
// labels in every button state, with the stepper's number black on white in both.
TEST_F(UikitGuide, LabelsAreWhiteUnlessTheLayoutColoursThemAsTheWorkedExampleDoes) {
    // The worked example's widgets without their colours: the defaults.
    addLayout("plain_looks", R"(<data>
    <text id="title" text="Options" x="24" y="12"/>
    <checkbox id="sound" label="Sound" x="24" y="60"/>
    <text id="volume_label" text="Volume" x="24" y="96"/>
    <radio_group id="speed" x="260" y="60"><radio id="slow" label="Slow"/><radio id="fast" label="Fast"/></radio_group>
    <num_stepper id="volume" value="8" x="100" y="94"/>
    <input_text id="player" text="Tibbo" width="160" x="24" y="180"/>
</data>
)");
    // What one layout should show: label colour, field text colour, and whether the field has a
    // background.
    struct Looks {
        const char* layout;
        uint32_t ink;
        uint32_t fieldInk;
        bool fieldBackground;
    };
    // plain_looks shows the defaults: white labels, a white field without background; options
    // shows 0x202020 labels and black field text on a background.
    const Looks kCases[] = {{"plain_looks", 0xFFFFFF, 0xFFFFFF, false}, {"options", 0x202020, 0x000000, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.layout);
        const auto state = std::make_shared<RecordingState>(c.layout);
        play(state, [&](aster::HeadlessBackend& backend) {
            const auto& ui = *state->_ui;
            // The two plain texts of each layout.
            for (const auto* id : {"title", "volume_label"}) {
                const auto text = std::dynamic_pointer_cast<nova::NxText>(ui.getAsset(id));
                ASSERT_TRUE(text) << id;
                EXPECT_EQ(inkOf(*text), c.ink) << id;
            }
            const auto sound = std::dynamic_pointer_cast<nova::NxUICheckBox>(ui.getAsset("sound"));
            const auto speed = std::dynamic_pointer_cast<nova::NxUIRadioGroup>(ui.getAsset("speed"));
            ASSERT_TRUE(sound && speed);
            // The radios and the check box both carry a label on a button.
            auto labelled = speed->getRadios();
            labelled.push_back(sound);
            // The colour holds in every state of the label's button: resting, under the pointer, pressed.
            for (const auto& box : labelled) {
                const auto label = box->getLabel();
                ASSERT_TRUE(label);
                SCOPED_TRACE(label->text);
                // The label's size is 8 in both layouts.
                EXPECT_EQ(label->get_size(), 8);
                EXPECT_EQ(inkOf(*label), c.ink);
                // The centre of the label's button, so hover and press both land on it.
                const double x = box->button->x + box->button->get_width() / 2;
                const double y = box->button->y + box->button->get_height() / 2;
                backend.mouseMove(x, y);
                // Rests long enough for the hover state to be reached.
                rest(backend);
                EXPECT_EQ(inkOf(*box->getLabel()), c.ink) << "under the pointer";
                backend.mouseDown(x, y);
                frame(backend);
                EXPECT_EQ(inkOf(*box->getLabel()), c.ink) << "pressed";
                backend.mouseUp(x, y);
                frame(backend);
                EXPECT_EQ(inkOf(*box->getLabel()), c.ink) << "clicked";
            }
            const auto field = std::dynamic_pointer_cast<nova::NxUIInputText>(ui.getAsset("player"));
            ASSERT_TRUE(field);
            EXPECT_EQ(inkOf(*field), c.fieldInk);
            EXPECT_EQ(field->background, c.fieldBackground);
            // When a background is expected, the sprite exists and is visible; otherwise there is
            // none or it is hidden.
            EXPECT_EQ(field->backgroundSprite && field->backgroundSprite->visible, c.fieldBackground);
            if (c.fieldBackground) {
                // The field's background colour is checked against 0xFFFFFFFF only when it has a
                // background.
                EXPECT_EQ(static_cast<uint32_t>(field->backgroundColor), 0xFFFFFFFFu);
            }
            // A stepper's number needs no colour: black in a white box.
            const auto volume = std::dynamic_pointer_cast<nova::NxUINumericStepper>(ui.getAsset("volume"));
            ASSERT_TRUE(volume);
            // The stepper's text field is an input text in its own right.
            const auto number = std::dynamic_pointer_cast<nova::NxUIInputText>(volume->text_field);
            ASSERT_TRUE(number);
            EXPECT_EQ(inkOf(*number), 0x000000u);
            EXPECT_TRUE(number->background);
            EXPECT_EQ(static_cast<uint32_t>(number->backgroundColor), 0xFFFFFFFFu);
        });
    }
    EXPECT_TRUE(trace.lines.empty()) << "logged: " << trace.lines.front();
}

// The radio group puts the document's last radio on top, and the cursor reaches that top radio
// first.
TEST_F(UikitGuide, ARadioGroupStacksUpwardsAndTheCursorMeetsTheTopRadioFirst) {
    const auto state = std::make_shared<RecordingState>("options");
    play(state, [&](aster::HeadlessBackend& backend) {
        const auto speed = std::dynamic_pointer_cast<nova::NxUIRadioGroup>(state->_ui->getAsset("speed"));
        ASSERT_TRUE(speed);
        std::shared_ptr<nova::NxUICheckBox> fast;
        std::shared_ptr<nova::NxUICheckBox> slow;
        // The radios are found by their label texts, since their order in getRadios is not what is
        // under test.
        for (const auto& radio : speed->getRadios()) {
            if (radio->getLabel()->text == "Fast") fast = radio;
            if (radio->getLabel()->text == "Slow") slow = radio;
        }
        ASSERT_TRUE(fast && slow);
        // The document's last radio, "fast", is on top.
        EXPECT_LT(fast->y, slow->y);
        EXPECT_EQ(fast->x, slow->x);
        EXPECT_EQ(speed->get_selectedId(), "fast");
        EXPECT_FALSE(fast->checked || slow->checked);

        // The cursor's first list, whose order Tab follows.
        const auto& order = *state->cursor->_lists.at(0).widgets;
        // The radio's index in the list, or order.size() when it is not there.
        const auto at = [&](const std::shared_ptr<nova::NxUICheckBox>& radio) {
            return std::find_if(order.begin(), order.end(), [&](const auto& widget) {
                       return identityOf(widget) == identityOf(radio);
                   }) - order.begin();
        };
        // "slow" has to be in the list for the order check to say anything.
        ASSERT_LT(at(slow), static_cast<std::ptrdiff_t>(order.size()));
        EXPECT_LT(at(fast), at(slow));
        // Tab meets "fast" on its way to "slow".
        bool metFast = false;
        // Up to 20 Tabs to reach "slow", noting whether "fast" comes on the way.
        for (int i = 0; i < 20 && currentOf(*state) != identityOf(slow); ++i) {
            strike(backend, nova::NxKey::TAB);
            metFast = metFast || currentOf(*state) == identityOf(fast);
        }
        EXPECT_EQ(currentOf(*state), identityOf(slow));
        EXPECT_TRUE(metFast);
    });
}

// A cursor list keeps its widgets in reading order whatever order its ids are written in, and
// lists are walked in the order they are given, wrapping at both ends.
TEST_F(UikitGuide, CursorListsKeepTheirWidgetsInReadingOrderWhateverTheOrderOfTheirIds) {
    // The guide's example is found by its list line, whatever id its block was given.
    const auto example = std::find_if(layouts.begin(), layouts.end(), [](const Layout& layout) {
        return layout.text.find(R"(<list ids="quit,options,play"/>)") != std::string::npos;
    });
    ASSERT_NE(example, layouts.end());
    // The same screen with its lists given in the other order.
    std::string swapped = example->text;
    const std::string first = R"(<list ids="quit,options,play"/>)";
    const std::string second = R"(<list ids="credits"/>)";
    swapped.replace(swapped.find(first), first.size(), second);
    swapped.replace(swapped.rfind(second), second.size(), first);
    addLayout("cursor_lists_swapped", swapped);

    // The guide's screen and its swapped copy have to walk alike.
    for (const auto* id : {example->id.c_str(), "cursor_lists_swapped"}) {
        SCOPED_TRACE(id);
        const auto state = std::make_shared<RecordingState>(id);
        play(state, [&](aster::HeadlessBackend& backend) {
            // The start and four Tabs: reading order play, options, quit; then the next list's
            // credits; then back round to play.
            std::vector<std::string> walk{currentName(*state)};
            for (int i = 0; i < 4; ++i) {
                strike(backend, nova::NxKey::TAB);
                walk.push_back(currentName(*state));
            }
            EXPECT_EQ(walk, (std::vector<std::string>{"play", "options", "quit", "credits", "play"}));
            // Back from a list's first widget: the previous list's last, round the ends too.
            std::vector<std::string> back;
            // Two Shift+Tabs from play: back round to credits, then to the first list's last
            // widget, quit.
            for (int i = 0; i < 2; ++i) {
                backend.keyDown(nova::NxKey::SHIFT);
                strike(backend, nova::NxKey::TAB);
                backend.keyUp(nova::NxKey::SHIFT);
                back.push_back(currentName(*state));
            }
            EXPECT_EQ(back, (std::vector<std::string>{"credits", "quit"}));
        });
    }
    EXPECT_TRUE(trace.lines.empty()) << "logged: " << trace.lines.front();
}

// On the guide's pause screen, the field gets the keyboard only through "Name", Tab moves the
// cursor without being typed, and Enter or a pointer press ends typing without a click.
TEST_F(UikitGuide, AKeyboardOnlyScreenGivesItsFieldTheKeyboardAndEnterEndsTypingWithoutAClick) {
    const auto state = std::make_shared<PauseState>();
    play(state, [&](aster::HeadlessBackend& backend) {
        const auto field = std::dynamic_pointer_cast<nova::NxUIInputText>(state->_ui->getAsset("name"));
        ASSERT_TRUE(field);
        // The cursor starts on "rename", and the field does not have the keyboard yet.
        ASSERT_EQ(currentName(*state), "rename");
        EXPECT_FALSE(field->hasFocus);
        // Without the keyboard, A types nothing.
        strike(backend, nova::NxKey::A);
        EXPECT_EQ(field->text, "Tibbo");

        // Enter on "rename" hands the keyboard to the field.
        strike(backend, nova::NxKey::ENTER);  // "Name": the keyboard to the field
        EXPECT_TRUE(field->hasFocus);
        strike(backend, nova::NxKey::A);
        EXPECT_EQ(field->text, "Tibboa");
        // The state's playerName follows the field as it is typed.
        EXPECT_EQ(state->playerName, "Tibboa");

        // Tab is not typed and moves the cursor; the field keeps the keyboard.
        strike(backend, nova::NxKey::TAB);
        EXPECT_EQ(field->text, "Tibboa");
        EXPECT_EQ(currentName(*state), "resume");
        EXPECT_TRUE(field->hasFocus);
        strike(backend, nova::NxKey::B);
        EXPECT_EQ(state->playerName, "Tibboab");

        // Enter ends typing and clicks nothing, not even "resume" under the cursor.
        strike(backend, nova::NxKey::ENTER);
        EXPECT_FALSE(field->hasFocus);
        EXPECT_FALSE(state->resumed);
        // The C goes nowhere once typing has ended.
        strike(backend, nova::NxKey::C);
        EXPECT_EQ(field->text, "Tibboab");
        // A second Enter, with the field no longer typing, clicks "resume".
        strike(backend, nova::NxKey::ENTER);
        EXPECT_TRUE(state->resumed);

        // On the button that gives the keyboard too, Enter ends typing for good.
        backend.keyDown(nova::NxKey::SHIFT);
        strike(backend, nova::NxKey::TAB);
        backend.keyUp(nova::NxKey::SHIFT);
        ASSERT_EQ(currentName(*state), "rename");
        strike(backend, nova::NxKey::ENTER);
        ASSERT_TRUE(field->hasFocus);
        strike(backend, nova::NxKey::ENTER);
        EXPECT_FALSE(field->hasFocus);

        // A press of the pointer anywhere else ends it as well.
        strike(backend, nova::NxKey::ENTER);
        ASSERT_TRUE(field->hasFocus);
        backend.mouseMove(1, 1);
        backend.mouseDown(1, 1);
        frame(backend);
        backend.mouseUp(1, 1);
        frame(backend);
        EXPECT_FALSE(field->hasFocus);
        // After the pointer's press, D types nothing.
        strike(backend, nova::NxKey::D);
        EXPECT_EQ(field->text, "Tibboab");
    });
    EXPECT_TRUE(trace.lines.empty()) << "logged: " << trace.lines.front();
}

/// The guide's pause screen without its own ending of typing.
class PauseLeftToItself : public PauseState {
public:
    // enter_input_text is dropped, so PauseState's own way of ending typing never runs and the
    // engine's default shows.
    void getEvent(const std::string& name, const std::shared_ptr<nova::NxBasic>& sender, const nova::UIValue& data,
                  const std::optional<nova::UIList>& params) override {
        // Every other event still reaches PauseState.
        if (name != "enter_input_text") PauseState::getEvent(name, sender, data, params);
    }
};

// Without the state's handling, Enter clicks the cursor's widget, so on "Name" the keyboard comes
// straight back; with WASD cursor keys, S is typed and also moves the cursor.
TEST_F(UikitGuide, LeftToItselfEnterClicksTheCursorsWidgetAndWasdKeysMoveTheCursorAsTheyAreTyped) {
    const auto state = std::make_shared<PauseLeftToItself>();
    play(state, [&](aster::HeadlessBackend& backend) {
        const auto field = std::dynamic_pointer_cast<nova::NxUIInputText>(state->_ui->getAsset("name"));
        ASSERT_TRUE(field);
        strike(backend, nova::NxKey::ENTER);
        ASSERT_TRUE(field->hasFocus);
        // On "Name" Enter's click gives the keyboard straight back.
        strike(backend, nova::NxKey::ENTER);
        EXPECT_TRUE(field->hasFocus);
        strike(backend, nova::NxKey::A);
        EXPECT_EQ(field->text, "Tibboa");
        // On "resume" it ends typing and works the button.
        strike(backend, nova::NxKey::TAB);
        // Tab to "resume", then Enter ends typing and clicks it.
        strike(backend, nova::NxKey::ENTER);
        EXPECT_FALSE(field->hasFocus);
        EXPECT_TRUE(state->resumed);
    });

    const auto wasd = std::make_shared<PauseState>();
    play(wasd, [&](aster::HeadlessBackend& backend) {
        // Adds the WASD keys to the cursor's keys; set inside the body, after the state's own key
        // setup has run.
        wasd->cursor->setDefaultKeys(nova::NxUICursor::KEYSET_TAB | nova::NxUICursor::KEYSET_WASD);
        const auto field = std::dynamic_pointer_cast<nova::NxUIInputText>(wasd->_ui->getAsset("name"));
        ASSERT_TRUE(field);
        strike(backend, nova::NxKey::ENTER);
        ASSERT_TRUE(field->hasFocus);
        // S is typed into the field and also moves the cursor off "rename".
        strike(backend, nova::NxKey::S);
        EXPECT_EQ(field->text, "Tibbos");
        EXPECT_NE(currentName(*wasd), "rename");
    });
}

// The guide's value types are checked at compile time, then read at run time into variables of
// exactly those types.
TEST_F(UikitGuide, ValuesHaveTheCppTypesTheGuideGives) {
    // static_assert fails the build, not the test, when a member's type differs.
    static_assert(std::is_same_v<decltype(nova::NxUICheckBox::checked), bool>);
    static_assert(std::is_same_v<decltype(nova::NxUINumericStepper::value), double>);
    using Id = std::optional<std::string>;
    static_assert(std::is_same_v<decltype(std::declval<const nova::NxUIDropDownMenu&>().get_selectedId()), Id>);
    static_assert(std::is_same_v<decltype(std::declval<const nova::NxUIDropDownMenu&>().get_selectedLabel()), Id>);
    static_assert(std::is_same_v<decltype(std::declval<const nova::NxUIRadioGroup&>().get_selectedId()), Id>);
    static_assert(std::is_same_v<decltype(nova::NxUIInputText::text), std::string>);
    static_assert(std::is_same_v<decltype(nova::NxUITabMenu::_selected_tab_id), std::string>);

    // Reads each value into a variable of the guide's type and checks it against the options
    // layout.
    const auto state = std::make_shared<RecordingState>("options");
    play(state, [&](aster::HeadlessBackend&) {
        const auto& ui = *state->_ui;
        const bool checked = std::dynamic_pointer_cast<nova::NxUICheckBox>(ui.getAsset("sound"))->checked;
        const double volume = std::dynamic_pointer_cast<nova::NxUINumericStepper>(ui.getAsset("volume"))->value;
        const auto menu = std::dynamic_pointer_cast<nova::NxUIDropDownMenu>(ui.getAsset("difficulty"));
        const Id difficulty = menu->get_selectedId();
        const Id difficultyLabel = menu->get_selectedLabel();
        const Id speed = std::dynamic_pointer_cast<nova::NxUIRadioGroup>(ui.getAsset("speed"))->get_selectedId();
        const std::string player = std::dynamic_pointer_cast<nova::NxUIInputText>(ui.getAsset("player"))->text;
        EXPECT_TRUE(checked);
        EXPECT_EQ(volume, 8);
        EXPECT_EQ(difficulty, Id("easy"));
        EXPECT_EQ(difficultyLabel, Id("Easy"));
        EXPECT_EQ(speed, Id("fast"));
        EXPECT_EQ(player, "Tibbo");
    });
    const auto preferences = std::make_shared<PreferencesState>();
    play(preferences, [&](aster::HeadlessBackend&) {
        const std::string tab =
            std::dynamic_pointer_cast<nova::NxUITabMenu>(preferences->_ui->getAsset("pages"))->_selected_tab_id;
        EXPECT_EQ(tab, "audio");
    });
}

/// The guide's preferences screen, with the stage width its `create` saw.
class PreferencesSeeingTheStage : public PreferencesState {
public:
    // Records the stage width that create sees, after the base create has run.
    void create() override {
        PreferencesState::create();
        seen = aster::Lib::stage().get_stageWidth();
    }
    // Stays -1 when create never runs.
    int seen = -1;
};

// A 1280 × 720 game in windows of two sizes: create sees the window's stage width, not the game's,
// and picks the mode from it.
TEST_F(UikitGuide, AModeChosenFromTheWindowSeesTheWindowsSizeNotTheGames) {
    // The window opens at the size the guide gives unless told otherwise, and takes the one it shows.
    static_assert(aster::WindowConfig{}.width == 853 && aster::WindowConfig{}.height == 480);
    static_assert(aster::HeadlessBackend::kDefaultWidth == aster::WindowConfig{}.width &&
                  aster::HeadlessBackend::kDefaultHeight == aster::WindowConfig{}.height);
    // Designated initializers leave the other fields at their defaults, so resizable stays true.
    constexpr aster::WindowConfig sized{.width = 1280, .height = 720};
    static_assert(sized.width == 1280 && sized.height == 720 && sized.resizable);

    struct Window {
        int width;
        int height;
        bool beside;  // mode "wide"
    };
    // A 1280 x 720 game in each window.
    const Window kCases[] = {{aster::WindowConfig{}.width, aster::WindowConfig{}.height, true}, {600, 338, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const auto state = std::make_shared<PreferencesSeeingTheStage>();
        {
            nameTheProgram();
            aster::HeadlessBackend backend(c.width, c.height);
            keepTheSavesHere();
            struct LetGo {
                ~LetGo() { nova::NxG::restoreProgramStart(); }
            } letGo;
            aster::Lib::current()->addChild(
                std::make_shared<nova::NxGame>(1280, 720, [state] { return state; }, 60, 60, true));
            for (int i = 0; i < 5; ++i) frame(backend);
            ASSERT_TRUE(state->_ui);
            // The game keeps its own width of 1280.
            EXPECT_EQ(nova::NxG::width, 1280);
            // create saw the window's width, not the game's 1280.
            EXPECT_EQ(state->seen, c.width);
            const auto save = state->_ui->getAsset("save");
            const auto back = state->_ui->getAsset("back");
            // Side by side exactly when both buttons have the same y.
            EXPECT_EQ(back->get_y() == save->get_y(), c.beside);
        }
    }
    EXPECT_TRUE(trace.lines.empty()) << "logged: " << trace.lines.front();
}

}  // namespace
