#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxState.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "tests/uikit/core/UIFixture.hpp"
#include "uikit/core/IEventGetter.hpp"
#include "uikit/core/INxUIState.hpp"

namespace nova::test {

/// One widget event as the leaf UI state hears it.
struct HeardEvent {
    std::string name;
    std::shared_ptr<NxBasic> sender;
    UIValue data;
    std::optional<UIList> params;
};

/// A UI state that records the widget events it hears, in order.
class RecordingUIState : public NxState, public INxUIState {
public:
    explicit RecordingUIState(std::vector<HeardEvent>* heard) : heard(heard) {}
    void getEvent(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                  const std::optional<UIList>& params) override {
        heard->push_back({name, sender, data, params});
    }
    UIValue getRequest(const std::string&, const std::shared_ptr<NxBasic>&, const UIValue&,
                       const std::optional<UIList>&) override {
        return std::monostate{};
    }
    void forceFocus(bool, const std::shared_ptr<INxUIWidget>&) override {}
    std::vector<HeardEvent>* heard;
};

/// The toolkit fixture with a running game (headless platform, stage as large as the game)
/// whose state records widget events, and a pointer that the test moves and clicks.
class WidgetFixture : public UIFixture {
protected:
    WidgetFixture() {
        game = std::make_shared<NxGame>(aster::HeadlessBackend::kDefaultWidth, aster::HeadlessBackend::kDefaultHeight,
                                        [this] { return std::make_shared<RecordingUIState>(&heard); }, 60, 60, true);
        aster::Lib::current()->addChild(game);
        frame();
    }
    ~WidgetFixture() override {
        // Buttons listen on the stage: let them and the game go while the platform is there.
        for (const auto& object : owned) object->destroy();
        owned.clear();
        NxG::restoreProgramStart();
    }

    /// One 17 ms frame: one update step at the default rates.
    void frame() {
        backend.advance(17);
        backend.frame();
    }

    /// Pointer actions, each followed by nothing: 'm' moves to (px, py), 'a' away to (1, 1),
    /// 'd' presses, 'u' releases the left button; 's' runs one frame.
    void run(const std::string& script) {
        for (const char c : script) {
            switch (c) {
                case 'm': backend.mouseMove(px, py); mx = px; my = py; break;
                case 'a': backend.mouseMove(1, 1); mx = my = 1; break;
                case 'd': backend.mouseDown(mx, my); break;
                case 'u': backend.mouseUp(mx, my); break;
                case 's': frame(); break;
                default: FAIL() << "no action " << c;
            }
        }
    }

    [[nodiscard]] std::vector<std::string> heardNames() const {
        std::vector<std::string> names;
        for (const auto& event : heard) names.push_back(event.name);
        return names;
    }

    /// A bitmap put into the graphics cache under `key`, where path keys are looked up first.
    static std::shared_ptr<aster::BitmapData> cacheImage(const std::string& key, int w, int h,
                                                         const std::vector<uint32_t>& frameColours) {
        auto bitmap = std::make_shared<aster::BitmapData>(w, h * static_cast<int>(frameColours.size()), true, 0);
        for (std::size_t f = 0; f < frameColours.size(); ++f) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) bitmap->setPixel32(x, static_cast<int>(f) * h + y, frameColours[f]);
            }
        }
        NxG::bitmap->add(bitmap, false, key);
        return bitmap;
    }

    aster::HeadlessBackend backend;
    std::shared_ptr<NxGame> game;
    std::vector<HeardEvent> heard;
    double px = 110, py = 110, mx = 1, my = 1;
};

}  // namespace nova::test
