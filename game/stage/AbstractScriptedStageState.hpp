#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NxTypedGroup.hpp"
#include "game/script/Cue.hpp"
#include "game/stage/AbstractStageState.hpp"
#include "game/stage/HitIndicator.hpp"
#include "game/stage/Target.hpp"

namespace nova {
class NxText;
}

namespace game {

/// The playable stage: six graves whose targets take the chart's cues while the music plays,
/// strikes scored with a combo bonus, a floating text per strike and miss, the score line, the
/// perfect flag, and the plush chance raised at the end of a stage that showed no plush.
class AbstractScriptedStageState : public AbstractStageState {
public:
    /// Per combo step, as a fraction of a title character's base points.
    static constexpr double COMBO_MULTIPLIER = 0.01;
    /// Every chart is read this many milliseconds early.
    static constexpr int32_t CHART_OFFSET = -300;
    static constexpr double SCORE_X = 636;
    static constexpr double SCORE_Y = 25;
    static constexpr double SCORE_WIDTH = 700;
    static constexpr int32_t SCORE_SIZE = 50;
    static constexpr nova::NxColor SCORE_COLOR = 0xFF000000;
    static constexpr double SCORE_ANGLE = -1.45;
    static constexpr const char* HIT_SOUND = "assets/sounds/hit.wav";
    static constexpr const char* MISS_SOUND = "assets/sounds/miss.wav";

    struct Grave {
        double targetX;
        double targetY;
        const char* front;
        double frontX;
        double frontY;
    };
    /// In `target` order; later graves are drawn over earlier ones.
    static constexpr std::array<Grave, 6> GRAVES = {{
        {274, 380, "assets/images/hm-1.png", 221, 313},
        {1394, 375, "assets/images/hm-2.png", 1334, 308},
        {830, 590, "assets/images/hm-3.png", 769, 528},
        {273, 825, "assets/images/hm-4.png", 214, 762},
        {1383, 825, "assets/images/hm-5.png", 1325, 719},
        {819, 1035, "assets/images/hm-6.png", 763, 977},
    }};

    /// track: the music's asset id; chart: the chart's path in the default library. A chart
    /// without cues counts down to 0 and never shows anything.
    AbstractScriptedStageState(std::string track, const std::string& chart, int32_t endFade, int32_t endSwap);

    /// At most one due cue per update, after the targets have tested their strikes.
    void update(double elapsed) override;
    /// The stage, then the score line and the pool of floating texts over everything.
    void create() override;
    /// The six graves, each target under its own grave front.
    void createBackground() override;
    /// The plush rule: a stage without a plush makes the next one four times likelier.
    void onStageEnd() override;

    /// One grave: its target, then its front picture over it.
    void loadTargetMaskPair(double targetX, double targetY, const std::string& front, double frontX, double frontY);
    void onTargetHit(bool isTibbo);
    void onTargetMiss(double X, double Y);
    void updateScoreboard();
    /// A dead indicator of the pool revived, else a new one added to it.
    std::shared_ptr<HitIndicator> createHitIndicator();

    std::vector<std::shared_ptr<Target>> target;
    std::shared_ptr<nova::NxTypedGroup<HitIndicator>> hitDisplay;
    std::shared_ptr<nova::NxText> scoreText;
    int32_t score = 0;
    int32_t combo = 0;
    std::vector<Cue> cues;
    std::optional<Cue> nextCue;
    int32_t nextCueIndex = 0;
    bool perfect = true;

private:
    struct Chart {
        std::vector<Cue> cues;
        int32_t countdownEnd;
    };
    AbstractScriptedStageState(Chart chart, std::string track, int32_t endFade, int32_t endSwap);
    static Chart readChart(const std::string& path);
};

}  // namespace game
