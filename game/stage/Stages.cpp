/*
 * Gives the four concrete stages their shared behaviour. Each stage class passes its own statics
 * as Row. The constructor turns the row into the base's music id, chart path and end times. create
 * asks for a submission token without waiting for it before building the stage. onStageEnd applies
 * the plush rule, saves the progress and switches to the end screen. The template is defined here,
 * so it is instantiated explicitly for the four stages that the header declares as extern.
 */
#include "game/stage/Stages.hpp"

#include <memory>

#include "engine/core/NxG.hpp"
#include "game/AssetPaths.hpp"
#include "game/EndState.hpp"
#include "game/Main.hpp"
#include "game/score/ScoreClient.hpp"

namespace game {

template <class Row>
TrackStage<Row>::TrackStage()
    : AbstractScriptedStageState(AssetPaths::makePath(Row::LIBRARY, Row::MUSIC), Row::CHART, Row::END_TIME_FADE,
                                 Row::END_TIME_SWAP) {}

template <class Row>
void TrackStage<Row>::create() {
    // Weak: the answer may come after the stage has ended.
    const std::weak_ptr<TrackStage> self = std::static_pointer_cast<TrackStage>(shared_from_this());
    // Requested before the stage is built. If the answer has not come by the stage's end, the end
    // screen gets an empty token.
    ScoreClient::getToken(Row::SCORE_BOARD, [self](const std::optional<std::string>& value) {
        if (const auto stage = self.lock()) stage->token = value;
    });
    AbstractScriptedStageState::create();
}

template <class Row>
void TrackStage<Row>::onStageEnd() {
    AbstractScriptedStageState::onStageEnd();
    // The plush rule runs first. The score and perfect flag are saved as they stand when the music
    // passes endSwap.
    Main::updateStageData(Row::SCORE_BOARD, perfect, score);
    nova::NxG::switchState(std::make_shared<EndState>(Row::SCORE_BOARD, score, token));
}

// These match the extern declarations in the header; a stage class not listed here would have no
// definitions.
template class TrackStage<VuzerEvoriZov>;
template class TrackStage<VuzerEvoriZovHard>;
template class TrackStage<VuzerEvoriEdm>;
template class TrackStage<MabbetMabbetMetal>;

}  // namespace game
