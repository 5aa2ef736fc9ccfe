#pragma once

#include <functional>
#include <memory>

#include "engine/addons/EffectStatus.hpp"
#include "engine/addons/TransitionData.hpp"
#include "engine/core/NxSubState.hpp"

namespace nova {

/// The sub-state a transitionable state opens over itself to play one transition.
///
/// Least form until the fade and tile effects exist: it keeps the status it was given and its
/// completion callback, shows nothing and never finishes on its own.
class Transition : public NxSubState {
public:
    explicit Transition(std::shared_ptr<TransitionData> data);
    ~Transition() override = default;

    void setStatus(EffectStatus status);
    void start(EffectStatus newStatus);
    [[nodiscard]] std::function<void()> get_finishCallback() const { return _finishCallback; }
    std::function<void()> set_finishCallback(std::function<void()> callback);
    void destroy() override;

    std::shared_ptr<TransitionData> data;
    EffectStatus status = EffectStatus::UNSET;
    /// The status `start` was given; UNSET until started.
    EffectStatus started = EffectStatus::UNSET;

private:
    std::function<void()> _finishCallback;
};

}  // namespace nova
