#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/stage/AbstractScriptedStageState.hpp"

namespace game {

/// What the four stage classes share: the token fetched at `create` and the hand-over to the
/// end screen. `Row` is the stage class, which names its row of the stage table in its statics.
template <class Row>
class TrackStage : public AbstractScriptedStageState {
public:
    /// Fetches the submission token without waiting for it, then builds the stage.
    void create() override;
    /// The plush rule, the progress saved, then the end screen with the score and the token.
    void onStageEnd() override;

    /// None until the service answers with a token, and when it fails.
    std::optional<std::string> token;

protected:
    TrackStage();
};

class VuzerEvoriZov : public TrackStage<VuzerEvoriZov> {
public:
    static constexpr const char* CHART = "assets/data/vuzer_evori_zov_normal.txt";
    static constexpr const char* MUSIC = "assets/music/vuzer_evori.ogg";
    static constexpr const char* LIBRARY = "music_ss";
    static constexpr const char* SCORE_BOARD = "tibbo";
    static constexpr int32_t END_TIME_FADE = 138315;
    static constexpr int32_t END_TIME_SWAP = 141315;
};

class VuzerEvoriZovHard : public TrackStage<VuzerEvoriZovHard> {
public:
    static constexpr const char* CHART = "assets/data/vuzer_evori_zov_hard.txt";
    static constexpr const char* MUSIC = "assets/music/vuzer_evori.ogg";
    static constexpr const char* LIBRARY = "music_ss";
    static constexpr const char* SCORE_BOARD = "tibbo_hard";
    static constexpr int32_t END_TIME_FADE = 138315;
    static constexpr int32_t END_TIME_SWAP = 141315;
};

class VuzerEvoriEdm : public TrackStage<VuzerEvoriEdm> {
public:
    static constexpr const char* CHART = "assets/data/vuzer_evori_edm.txt";
    static constexpr const char* MUSIC = "assets/music/vuzer_evori_edm.ogg";
    static constexpr const char* LIBRARY = "music_edm";
    static constexpr const char* SCORE_BOARD = "tibbo_edm";
    static constexpr int32_t END_TIME_FADE = 173170;
    static constexpr int32_t END_TIME_SWAP = 174170;
};

class MabbetMabbetMetal : public TrackStage<MabbetMabbetMetal> {
public:
    static constexpr const char* CHART = "assets/data/mabbet_mabbet_metal.txt";
    static constexpr const char* MUSIC = "assets/music/mabbet_mabbet_metal.ogg";
    static constexpr const char* LIBRARY = "music_metal";
    static constexpr const char* SCORE_BOARD = "tibbo_metal";
    static constexpr int32_t END_TIME_FADE = 161065;
    static constexpr int32_t END_TIME_SWAP = 162065;
};

extern template class TrackStage<VuzerEvoriZov>;
extern template class TrackStage<VuzerEvoriZovHard>;
extern template class TrackStage<VuzerEvoriEdm>;
extern template class TrackStage<MabbetMabbetMetal>;

}  // namespace game
