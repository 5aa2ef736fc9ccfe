/*
 * Checks NxBasic, the engine's base object: identity numbers drawn from the shared static counter
 * idEnumerator, the alive and exists flags set by kill, revive and destroy, the camera list that
 * falls back to NxCamera::_defaultCameras, and toString.
 */
#include "engine/core/NxBasic.hpp"

#include <gtest/gtest.h>

#include "engine/core/NxCamera.hpp"

using namespace nova;

// The counter is shared by all subclasses: with a.ID = n, the Other in between gets n + 1, c gets
// n + 2, and idEnumerator then holds the next number, n + 3.
TEST(NxBasic, IdentityNumbersFollowCreationOrderAcrossClasses) {
    class Other : public NxBasic {};
    NxBasic a;
    Other b;
    NxBasic c;
    EXPECT_EQ(b.ID, a.ID + 1);
    EXPECT_EQ(c.ID, a.ID + 2);
    EXPECT_EQ(NxBasic::idEnumerator, c.ID + 1);
}

// kill clears both alive and exists, revive sets both again, and destroy clears only exists;
// active and visible stay true in every case.
TEST(NxBasic, KillReviveAndDestroyTouchOnlyTheirFlags) {
    struct Case {
        const char* name;
        void (*act)(NxBasic&);
        bool active, visible, alive, exists;
    };
    const Case cases[] = {
        {"kill", [](NxBasic& b) { b.kill(); }, true, true, false, false},
        {"kill twice", [](NxBasic& b) { b.kill(), b.kill(); }, true, true, false, false},
        {"kill then revive", [](NxBasic& b) { b.kill(), b.revive(); }, true, true, true, true},
        {"destroy", [](NxBasic& b) { b.destroy(); }, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NxBasic basic;
        c.act(basic);
        EXPECT_EQ(basic.active, c.active);
        EXPECT_EQ(basic.visible, c.visible);
        EXPECT_EQ(basic.alive, c.alive);
        EXPECT_EQ(basic.exists, c.exists);
    }
}

// The default list is a shared static, so it is swapped for a fresh one and put back at the end.
// After set_cameras(nullptr) or destroy, get_cameras returns that same default pointer again.
TEST(NxBasic, CamerasFallBackToTheDefaultListItself) {
    auto saved = NxCamera::_defaultCameras;
    NxCamera::_defaultCameras = std::make_shared<NxCameraList>();
    NxBasic basic;
    EXPECT_EQ(basic.get_cameras(), NxCamera::_defaultCameras);
    auto own = std::make_shared<NxCameraList>();
    EXPECT_EQ(basic.set_cameras(own), own);
    EXPECT_EQ(basic.get_cameras(), own);
    basic.set_cameras(nullptr);
    EXPECT_EQ(basic.get_cameras(), NxCamera::_defaultCameras);
    basic.set_cameras(own);
    basic.destroy();
    EXPECT_EQ(basic.get_cameras(), NxCamera::_defaultCameras);
    NxCamera::_defaultCameras = saved;
}

TEST(NxBasic, PrintsItsShortClassName) {
    EXPECT_EQ(NxBasic().toString(), "NxBasic");
}
