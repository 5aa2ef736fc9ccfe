#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/NxG.hpp"
#include "engine/motion/NxSound.hpp"
#include "engine/motion/NxSoundGroup.hpp"
#include "engine/motion/NxTween.hpp"
#include "engine/motion/NxTweenManager.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/sound/Sound.hpp"

namespace nova::test {

/// A headless platform whose mixer moves with the test clock, fresh engine statics, a sound
/// front-end and a global tween manager, without a game.
class SoundFixture : public ::testing::Test {
protected:
    SoundFixture() {
        NxG::restoreProgramStart();
        NxG::sound = std::make_shared<SoundFrontEnd>();
        manager = std::make_shared<NxTweenManager>();
        NxTween::globalManager = manager;
    }
    ~SoundFixture() override {
        manager->clear();
        NxG::restoreProgramStart();
    }

    static std::shared_ptr<aster::Sound> fixture(const std::string& name) {
        return aster::Sound::fromFile(std::string(NOVA_TEST_DATA) + "/sounds/" + name);
    }
    /// A sound object holding the ten-second fixture.
    static std::shared_ptr<NxSound> tenSeconds() {
        auto sound = std::make_shared<NxSound>();
        sound->loadEmbedded(fixture("ten-seconds.ogg"));
        return sound;
    }
    /// `ms` of clock (the mixer follows), one platform frame (events), then the sound's update.
    void wait(const std::shared_ptr<NxSound>& sound, int ms) {
        backend.advance(ms);
        backend.frame();
        sound->update(ms / 1000.0);
    }

    aster::HeadlessBackend backend;
    std::shared_ptr<NxTweenManager> manager;
};

}  // namespace nova::test
