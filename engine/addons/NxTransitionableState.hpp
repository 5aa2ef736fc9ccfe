#pragma once

#include <functional>
#include <memory>

#include "engine/addons/Transition.hpp"
#include "engine/addons/TransitionData.hpp"
#include "engine/core/NxState.hpp"

namespace nova {

/// A state that plays an entry transition when created and an exit transition before the
/// engine leaves it. Without transition data (or with kind "none") it behaves as a plain state.
/// The data objects are shared, never owned.
class NxTransitionableState : public NxState {
public:
    /// An empty argument takes the class-wide default.
    explicit NxTransitionableState(std::shared_ptr<TransitionData> TransIn = nullptr,
                                   std::shared_ptr<TransitionData> TransOut = nullptr);
    ~NxTransitionableState() override = default;

    void destroy() override;
    /// Call this from an override to get the entry transition.
    void create() override;
    /// Runs `onOutroComplete` once the exit transition has finished, at once without one; a
    /// second request while the exit transition runs is ignored.
    void startOutro(const std::function<void()>& onOutroComplete) override;

    void transitionIn();
    void transitionOut(const std::function<void()>& OnExit = nullptr);
    void finishTransIn();
    void finishTransOut();
    /// A transition for kinds "fade" and "tiles"; none otherwise.
    [[nodiscard]] std::shared_ptr<Transition> createTransition(const std::shared_ptr<TransitionData>& data);
    [[nodiscard]] bool get_hasTransIn() const;
    [[nodiscard]] bool get_hasTransOut() const;

    inline static std::shared_ptr<TransitionData> defaultTransIn;
    inline static std::shared_ptr<TransitionData> defaultTransOut;
    inline static bool skipNextTransIn = false;
    inline static bool skipNextTransOut = false;

    std::shared_ptr<TransitionData> transIn;
    std::shared_ptr<TransitionData> transOut;
    bool transOutFinished = false;
    bool _exiting = false;
    std::function<void()> _onExit;

private:
    /// A callback into this state that does nothing once the state is gone.
    std::function<void()> callback(void (NxTransitionableState::*method)());
};

}  // namespace nova
