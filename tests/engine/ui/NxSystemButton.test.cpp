#include "engine/ui/NxSystemButton.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Sprite.hpp"

using namespace nova;

namespace {

/// A button with a 10 x 10 icon at (20, 20) on a headless stage; the pointer starts away from it.
class SystemButtonTest : public ::testing::Test {
protected:
    void make(bool toggleMode) {
        if (button) aster::Lib::current()->removeChild(button);
        button = std::make_shared<NxSystemButton>(std::make_shared<aster::BitmapData>(10, 10, true, 0xFFFFFFFF),
                                                  [this] { calls.push_back(button->toggled ? "up toggled" : "up"); },
                                                  toggleMode);
        button->x = 20;
        button->y = 20;
        aster::Lib::current()->addChild(button);
        x = y = 100;
        backend.mouseMove(x, y);
        calls.clear();
    }

    /// Pointer actions: 'o' moves onto the button, 'a' away from it, 'd' presses and 'u'
    /// releases where the pointer is.
    void run(const std::string& script) {
        for (char c : script) {
            switch (c) {
                case 'o': x = y = 25; backend.mouseMove(x, y); break;
                case 'a': x = y = 100; backend.mouseMove(x, y); break;
                case 'd': backend.mouseDown(x, y); break;
                case 'u': backend.mouseUp(x, y); break;
                default: FAIL() << "no action " << c;
            }
        }
    }

    aster::HeadlessBackend backend{200, 200};
    std::shared_ptr<NxSystemButton> button;
    std::vector<std::string> calls;
    double x = 100, y = 100;
};

TEST_F(SystemButtonTest, APressAndAReleaseOnItFlipTheStateBeforeTheHandlerRuns) {
    struct Case {
        const char* script;
        bool toggleMode;
        std::vector<std::string> calls;
        bool toggled;
        double alpha;
    };
    const Case cases[] = {
        {"ou", true, {}, false, 0.8},                       // a release without a press on it
        {"oda", true, {}, false, 1},                        // pressed, then left without a release
        {"odu", true, {"up toggled"}, true, 0.3},           // toggled shows faded
        {"odudu", true, {"up toggled", "up"}, false, 1},    // and back
        {"odu", false, {"up toggled"}, true, 0.8},          // outside toggle mode only the hover fades
        {"adoudu", true, {"up toggled"}, true, 0.3},        // a press away from it does not count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + (c.toggleMode ? " in toggle mode" : ""));
        make(c.toggleMode);
        run(c.script);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(button->toggled, c.toggled);
        EXPECT_DOUBLE_EQ(button->alpha, c.alpha);
    }
}

TEST_F(SystemButtonTest, HoveringFadesItAndLeavingRestoresItOnlyWhileEnabled) {
    make(false);
    run("o");
    EXPECT_DOUBLE_EQ(button->alpha, 0.8);
    run("a");
    EXPECT_DOUBLE_EQ(button->alpha, 1.0);

    button->enabled = false;
    run("o");
    EXPECT_DOUBLE_EQ(button->alpha, 1.0);
    run("du");
    EXPECT_TRUE(calls.empty()) << "a disabled button is not clicked";
    EXPECT_FALSE(button->toggled);
    run("a");
    EXPECT_DOUBLE_EQ(button->alpha, 1.0);
}

TEST_F(SystemButtonTest, AfterDestroyItIgnoresTheMouseAndHoldsNoHandler) {
    make(true);
    button->destroy();
    run("odu");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(button->toggled);
    EXPECT_DOUBLE_EQ(button->alpha, 1.0);
    EXPECT_FALSE(button->upHandler);
    EXPECT_FALSE(button->_icon);
}

TEST_F(SystemButtonTest, AHandlerMayDestroyItsOwnButton) {
    make(false);
    int runs = 0;
    // Like a window's close button: the handler's captures must outlive its own destruction.
    auto witness = std::make_shared<int>(7);
    button->upHandler = [this, &runs, witness] {
        button->destroy();
        runs += *witness;
    };
    witness.reset();
    run("odu");
    EXPECT_EQ(runs, 7);
    EXPECT_FALSE(button->upHandler);
}

TEST_F(SystemButtonTest, ChangingTheIconReplacesTheShownBitmap) {
    make(false);
    ASSERT_EQ(button->get_numChildren(), 1);
    auto wide = std::make_shared<aster::BitmapData>(30, 4);
    button->changeIcon(wide);
    ASSERT_EQ(button->get_numChildren(), 1);
    EXPECT_EQ(button->_icon->bitmapData, wide);
    EXPECT_EQ(button->getChildAt(0), button->_icon);
    EXPECT_EQ(button->get_width(), 30);
}

}  // namespace
