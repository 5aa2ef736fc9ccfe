#pragma once

#include <functional>
#include <memory>

#include "engine/addons/EffectStatus.hpp"
#include "engine/addons/TransitionData.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/NxTypedSpriteGroup.hpp"

namespace nova {

class NxTimer;

/// Base of the transition effects: a sprite group heading for one status, which reports its end
/// once, through `finishCallback`, after a short timer.
class TransitionEffect : public NxTypedSpriteGroup<NxSprite> {
public:
    ~TransitionEffect() override = default;

    /// Fixes the end status (FULL after IN, EMPTY after anything else); subclasses then begin
    /// their motion.
    virtual void start(EffectStatus status);
    /// Nothing here; the tile wipe hands the status to its tiles.
    virtual void setStatus(EffectStatus status);
    /// A timer of `_finalDelayTime` seconds whose end calls `onFinish`: never within the frame
    /// that ended the motion.
    void delayThenFinish();
    /// Marks the effect finished and calls the callback, cleared first so it runs at most once.
    void onFinish(NxTimer& timer);
    void destroy() override;

    std::function<void()> finishCallback;
    bool finished = false;
    bool _started = false;
    EffectStatus _endStatus = EffectStatus::IN;
    double _finalDelayTime = 0;
    std::shared_ptr<TransitionData> _data;

protected:
    TransitionEffect() = default;
    void initEffect(std::shared_ptr<TransitionData> data);
};

}  // namespace nova
