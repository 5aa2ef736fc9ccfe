/*
 * Checks that a Watch and a Tracker are windows built from their constructor arguments, and that
 * the debugger root starts with no children and nothing drawn. The Watch test binds the save
 * first, so the hidden first entry of the saved list decides that window's visibility.
 */
#include "engine/debug/watch/Watch.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "DebugFixture.hpp"
#include "engine/debug/NxDebugger.hpp"
#include "engine/debug/watch/Tracker.hpp"
#include "engine/foundation/NxSave.hpp"
#include "platform/text/TextField.hpp"

using namespace nova;

namespace {

class WatchTest : public nova::test::DebugFixture {};

TEST_F(WatchTest, AWatchWithATitleAloneIsAnUnlaidResizableWindowWithASavedVisibility) {
    bindSave();
    NxG::save->data->set("windowSettings", NxSaveValue::list(NxSaveValue::List{false}));
    const Watch watch("Watch");
    EXPECT_EQ(watch._title->get_text(), "Watch");
    EXPECT_EQ(watch._width, 0);
    EXPECT_EQ(watch._height, 0);
    EXPECT_TRUE(watch._resizable);
    EXPECT_TRUE(watch._handle);
    EXPECT_FALSE(watch._closable);
    EXPECT_FALSE(watch._closeButton);
    EXPECT_TRUE(watch._alwaysOnTop);
    // The first window without a close button takes id 0 and counts one in windowAmount.
    EXPECT_EQ(watch._id, 0);
    EXPECT_FALSE(watch.visible) << "its entry says hidden";
    EXPECT_EQ(Window::windowAmount, 1);
}

TEST_F(WatchTest, ATrackerPassesItsArgumentsThroughAndIsAWatchAndAWindow) {
    // Width 120 is capped by the 100-wide bounds and height -80 is taken without its sign as 80.
    // Not resizable means no grip; closable gives a close button and id -1.
    auto tracker = std::make_shared<Tracker>("Tracker", nullptr, 120, -80, false, aster::Rectangle(0, 0, 100, 500),
                                             true, false);
    EXPECT_NE(std::dynamic_pointer_cast<Watch>(tracker), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Window>(tracker), nullptr);
    EXPECT_EQ(tracker->_width, 100);
    EXPECT_EQ(tracker->_height, 80);
    EXPECT_FALSE(tracker->_handle);
    EXPECT_TRUE(tracker->_closeButton);
    EXPECT_FALSE(tracker->_alwaysOnTop);
    EXPECT_EQ(tracker->_id, -1);
}

TEST_F(WatchTest, TheDebuggerRootIsAnEmptySprite) {
    const NxDebugger debugger;
    EXPECT_EQ(debugger.get_numChildren(), 0);
    EXPECT_TRUE(debugger.graphics.commands().empty());
}

}  // namespace
