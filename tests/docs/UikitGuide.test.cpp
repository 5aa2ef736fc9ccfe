// The layout guides as they stand: every ```xml block of docs/uikit.md and docs/first-game.md is
// loaded by a UI state on the headless back-end with every mode set, and logs nothing (no mistake,
// failed lookup or unread attribute); the worked example of docs/uikit.md, with the guide's own
// state class, answers the keyboard as the guide says.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/input/NxKey.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/app/Trace.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Assets.hpp"
#include "uikit/core/NxUIState.hpp"
#include "uikit/core/U.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "uikit/widgets/NxUICursor.hpp"
#include "uikit/widgets/NxUINumericStepper.hpp"
#include "uikit/widgets/NxUITypedButton.hpp"

// The C++ blocks of docs/uikit.md, in order.
#include "UikitGuide.inc"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

/// One ```xml block: the document id its first line names ("<!-- assets/xml/<id>.xml -->"), else
/// one made from where it stands.
struct Layout {
    std::string id;
    std::string where;
    std::string text;
};

std::vector<Layout> layoutsOf(const std::string& guide) {
    std::ifstream in(std::string(NOVA_DOCS_DIR) + "/" + guide, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    static const std::regex named(R"(^<!-- assets/xml/([a-z0-9_]+)\.xml -->)");
    std::vector<Layout> layouts;
    const std::string fence = "```xml\n";
    for (std::size_t at = text.find(fence); at != std::string::npos; at = text.find(fence, at)) {
        const auto start = at + fence.size();
        const auto end = text.find("\n```", start);
        if (end == std::string::npos) break;
        Layout layout;
        layout.text = text.substr(start, end + 1 - start);
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start), '\n');
        layout.where = guide + ":" + std::to_string(line);
        std::smatch match;
        layout.id = std::regex_search(layout.text, match, named) ? match[1].str()
                                                                 : "guide_layout_" + std::to_string(line);
        layouts.push_back(std::move(layout));
        at = end + 4;
    }
    return layouts;
}

/// A UI state for one layout that keeps the requests its layout makes and whether it finished.
class ProbeState : public nova::NxUIState {
public:
    explicit ProbeState(std::string id) {
        _xml_id = std::move(id);
        _makeCursor = true;
    }
    void getEvent(const std::string& name, const std::shared_ptr<nova::NxBasic>&, const nova::UIValue&,
                  const std::optional<nova::UIList>&) override {
        if (name == "finish_load") finished = true;
    }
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
    UikitGuide() {
        nova::NxG::restoreProgramStart();
        folder = std::filesystem::temp_directory_path() /
                 ("uikit_guide_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        library = std::make_shared<aster::AssetLibrary>();
        for (const auto* guide : {"uikit.md", "first-game.md"}) {
            for (auto& layout : layoutsOf(guide)) layouts.push_back(std::move(layout));
        }
        std::set<std::string> ids;
        for (const auto& layout : layouts) {
            EXPECT_TRUE(ids.insert(layout.id).second) << layout.where << ": a second layout named " << layout.id;
            const auto file = folder / (layout.id + ".xml");
            std::ofstream(file, std::ios::binary) << layout.text;
            library->add("assets/xml/" + layout.id + ".xml", {aster::AssetType::TEXT, file.string(), false});
        }
        aster::Assets::registerLibrary(aster::Assets::DEFAULT_LIBRARY, library);
        previousTrace = aster::Trace::current();
        aster::Trace::set([this](const std::string& line) { traced.push_back(line); });
    }
    ~UikitGuide() override {
        aster::Trace::set(previousTrace);
        nova::NxG::restoreProgramStart();
        aster::Assets::reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// Runs `state` as the game's first state for `frames` frames, then `during` while it runs.
    template <class State>
    void play(const std::shared_ptr<State>& state, const std::function<void(aster::HeadlessBackend&)>& during) {
        aster::HeadlessBackend backend(kWidth, kHeight);
        // The game goes before the back-end, also when the layout fails.
        struct LetGo {
            ~LetGo() { nova::NxG::restoreProgramStart(); }
        } letGo;
        aster::Lib::current()->addChild(
            std::make_shared<nova::NxGame>(kWidth, kHeight, [state] { return state; }, 60, 60, true));
        for (int i = 0; i < 5; ++i) frame(backend);
        during(backend);
    }

    static void frame(aster::HeadlessBackend& backend) {
        backend.advance(17);
        backend.frame();
    }

    /// One key struck: down in one frame, up in the next.
    static void strike(aster::HeadlessBackend& backend, int key) {
        backend.keyDown(key);
        frame(backend);
        backend.keyUp(key);
        frame(backend);
        frame(backend);
    }

    std::filesystem::path folder;
    std::shared_ptr<aster::AssetLibrary> library;
    std::vector<Layout> layouts;
    std::vector<std::string> traced;
    aster::Trace::Function previousTrace;
};

TEST_F(UikitGuide, EveryLayoutOfTheGuidesLoadsWithoutAnErrorOrAMessage) {
    ASSERT_GE(layouts.size(), 8u) << "the guides' layouts were not found";
    // Document-level elements that stay in the document after loading: the building pass offers
    // them to the state as custom widgets, and a state answers nothing.
    const std::set<std::string> kept{"ui_get:variable", "ui_get:cursor", "ui_get:point_size", "ui_get:screen_override"};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.where + " (" + layout.id + ")");
        traced.clear();
        aster::XmlNode document;
        try {
            document = nova::U::xml(layout.id);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "not well-formed: " << error.what();
            continue;
        }
        ASSERT_TRUE(document) << "no document under assets/xml/" << layout.id << ".xml";

        const auto state = std::make_shared<ProbeState>(layout.id);
        try {
            play(state, [&](aster::HeadlessBackend& backend) {
                strike(backend, nova::NxKey::TAB);
                strike(backend, nova::NxKey::ENTER);
                // A mode reads its children only when set: every one is set, so that none of
                // their expressions or lookups can fail unseen.
                if (state->_ui && state->_ui->_mode_index) {
                    std::vector<std::string> modes;
                    for (const auto& [name, mode] : *state->_ui->_mode_index) modes.push_back(name);
                    for (const auto& mode : modes) {
                        state->_ui->setMode(mode);
                        frame(backend);
                    }
                }
            });
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the load failed: " << error.what();
            continue;
        }
        EXPECT_TRUE(state->finished) << "no finish_load";
        for (const auto& request : state->requests) EXPECT_TRUE(kept.count(request)) << "unknown element: " << request;
        EXPECT_TRUE(traced.empty()) << "logged: " << traced.front();
    }
}

/// The current widget of the state's cursor, as the engine object it is.
const void* currentOf(const nova::NxUIState& state) {
    const auto widget = state.cursor ? state.cursor->currentWidget() : nullptr;
    return widget ? dynamic_cast<const void*>(widget.get()) : nullptr;
}

template <class T>
const void* identityOf(const std::shared_ptr<T>& object) {
    return object ? dynamic_cast<const void*>(object.get()) : nullptr;
}

TEST_F(UikitGuide, TheWorkedExampleIsDrivenByTheKeyboardAlone) {
    const auto state = std::make_shared<OptionsState>();
    play(state, [&](aster::HeadlessBackend& backend) {
        ASSERT_TRUE(state->_ui);
        const auto sound = std::dynamic_pointer_cast<nova::NxUICheckBox>(state->_ui->getAsset("sound"));
        const auto volume = std::dynamic_pointer_cast<nova::NxUINumericStepper>(state->_ui->getAsset("volume"));
        const auto back = state->_ui->getAsset("back");
        ASSERT_TRUE(sound && volume && back);
        ASSERT_TRUE(sound->checked);

        // The cursor starts on the first widget in reading order: the check box at the top left.
        EXPECT_EQ(currentOf(*state), identityOf(sound));
        strike(backend, nova::NxKey::ENTER);
        EXPECT_FALSE(state->sound);
        EXPECT_FALSE(sound->checked);

        // Tab walks on to the stepper's plus, Enter raises the volume by its step.
        const auto tabTo = [&](const void* wanted) {
            for (int i = 0; i < 20 && currentOf(*state) != wanted; ++i) strike(backend, nova::NxKey::TAB);
            return currentOf(*state) == wanted;
        };
        ASSERT_TRUE(tabTo(identityOf(volume->button_plus)));
        strike(backend, nova::NxKey::ENTER);
        EXPECT_EQ(state->volume, 9);
        EXPECT_EQ(volume->value, 9);

        ASSERT_TRUE(tabTo(identityOf(back)));
        EXPECT_FALSE(state->left);
        strike(backend, nova::NxKey::ENTER);
        EXPECT_TRUE(state->left);
        EXPECT_FALSE(state->saved);
    });
    EXPECT_TRUE(traced.empty()) << "logged: " << traced.front();
}

}  // namespace
