#pragma once

#include <functional>
#include <memory>

#include "engine/addons/EffectStatus.hpp"
#include "engine/addons/TransitionData.hpp"
#include "engine/addons/TransitionEffect.hpp"
#include "engine/core/NxSubState.hpp"

namespace nova {

/// The sub-state a transitionable state opens over itself to play one transition: it holds the
/// effect built from the data as its only member and passes the state's requests on to it.
/// Data of a kind other than "fade" or "tiles" gives no effect: nothing shows and nothing ends.
class Transition : public NxSubState {
public:
    explicit Transition(const std::shared_ptr<TransitionData>& data);
    ~Transition() override = default;

    /// A fade for "fade", a tile wipe for "tiles", none otherwise.
    [[nodiscard]] static std::shared_ptr<TransitionEffect> createEffect(const std::shared_ptr<TransitionData>& data);
    void start(EffectStatus status);
    void setStatus(EffectStatus status);
    /// Kept in the effect; empty without one.
    [[nodiscard]] std::function<void()> get_finishCallback() const;
    /// Stores nothing and returns empty when there is no effect.
    std::function<void()> set_finishCallback(std::function<void()> callback);
    /// Destroys the effect with the members and cuts its callback: a destroyed transition never
    /// reports.
    void destroy() override;

    std::shared_ptr<TransitionEffect> _effect;
};

}  // namespace nova
