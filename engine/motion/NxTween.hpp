#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/motion/TweenOptions.hpp"
#include "engine/motion/TweenValues.hpp"

namespace nova {

class NumTween;
class NxTweenManager;
class PropertyObject;
class VarTween;

/// Turns elapsed time into a progress `scale` from 0 to 1 over `duration`, after a delay, shaped
/// by an ease; the type decides what happens at the end of a pass. The concrete kinds (VarTween,
/// NumTween) turn `scale` into values. Made through `NxTween::tween` and `NxTween::num`, which
/// start the tween in the global manager.
class NxTween : public INxDestroyable, public std::enable_shared_from_this<NxTween> {
public:
    static constexpr int32_t PERSIST = 1;
    static constexpr int32_t LOOPING = 2;
    static constexpr int32_t PINGPONG = 4;
    static constexpr int32_t ONESHOT = 8;
    static constexpr int32_t BACKWARD = 16;

    using Chain = std::vector<std::shared_ptr<NxTween>>;

    /// Not started and in no list; the manager is the global one when none is given.
    explicit NxTween(std::shared_ptr<TweenOptions> options, const std::shared_ptr<NxTweenManager>& manager = nullptr);
    ~NxTween() override = default;
    NxTween(const NxTween&) = delete;
    NxTween& operator=(const NxTween&) = delete;

    /// A started tween of the object's named properties (dotted paths reach nested objects) to
    /// the given values, in the global manager. Throws NxError for a path that leads nowhere.
    static std::shared_ptr<VarTween> tween(const std::shared_ptr<PropertyObject>& object, const TweenValues& values,
                                           double duration = 1, std::shared_ptr<TweenOptions> options = nullptr);
    /// A started tween of one number handed to `tweenFunction` on every update, in the global
    /// manager.
    static std::shared_ptr<NumTween> num(double from, double to, double duration = 1,
                                         std::shared_ptr<TweenOptions> options = nullptr,
                                         std::function<void(double)> tweenFunction = nullptr);
    /// A record holding only ONESHOT for none; a record without a type gets ONESHOT written in.
    static std::shared_ptr<TweenOptions> resolveTweenOptions(std::shared_ptr<TweenOptions> options);

    void destroy() override;
    virtual void update(double elapsed);
    /// The end of a pass; the manager calls it after its walk for each tween that finished.
    void finish();
    /// Begins a pass from its start; a tween without duration stays inactive.
    std::shared_ptr<NxTween> start();
    /// Starts now when active, else as soon as it is made active.
    void restart();
    bool set_active(bool value);
    /// Ends the tween without completing it: it leaves its manager and is destroyed.
    void cancel();
    void setVarsOnEnd();
    void onEnd();
    std::shared_ptr<NxTween> setDelays(std::optional<double> startDelay = std::nullopt,
                                       std::optional<double> loopDelay = std::nullopt);
    double set_startDelay(double value);
    /// During a later pass a longer delay adds its increase to the time already run.
    double set_loopDelay(double value);
    /// 0 becomes ONESHOT and BACKWARD alone PERSIST | BACKWARD; sets `backward`.
    int32_t set_type(int32_t value);
    /// Appends the given chain to the tween's own, or takes it as its own.
    void setChain(const std::shared_ptr<Chain>& previousChain);
    /// Starts the first chained tween and hands it the rest of the chain.
    void processTweenChain();
    void doNextTween(const std::shared_ptr<NxTween>& tween);

    /// The engine's manager, made by the plugin front-end.
    inline static std::shared_ptr<NxTweenManager> globalManager;

    std::weak_ptr<NxTweenManager> manager;
    /// Written through `set_active`.
    bool active = false;
    double duration = 0;
    NxEaseFunction ease;
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onComplete;
    /// Written through `set_type`.
    int32_t type = ONESHOT;
    bool finished = false;
    double scale = 0;
    bool backward = false;
    int32_t executions = 0;
    /// Written through `set_startDelay` and `set_loopDelay`.
    double startDelay = 0;
    double loopDelay = 0;
    double _secondsSinceStart = 0;
    double _delayToUse = 0;
    bool _running = false;
    bool _waitingForRestart = false;
    std::shared_ptr<Chain> _chainedTweens;
    std::shared_ptr<NxTween> _nextTweenInChain;

protected:
    /// Calls a callback through a copy: a callback may destroy the tween, which drops its own.
    static void call(const TweenCallback& callback, NxTween& tween) {
        if (!callback) return;
        const TweenCallback keep = callback;
        keep(tween);
    }
};

}  // namespace nova
