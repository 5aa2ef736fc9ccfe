#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/NxBasic.hpp"
#include "engine/foundation/NxCallback.hpp"
#include "engine/motion/TweenOptions.hpp"
#include "engine/motion/TweenValues.hpp"

namespace nova {

class NumTween;
class NxTween;
class PropertyObject;
class VarTween;

/// Owns the running tweens and steps them once per step as a plugin; never drawn. Every state
/// switch stops and destroys all of them.
class NxTweenManager : public NxBasic {
public:
    NxTweenManager();

    /// A started property tween in this manager. Throws NxError (and keeps nothing) for a path
    /// that leads nowhere.
    std::shared_ptr<VarTween> tween(const std::shared_ptr<PropertyObject>& object, const TweenValues& values,
                                    double duration = 1, std::shared_ptr<TweenOptions> options = nullptr);
    /// A started number tween in this manager.
    std::shared_ptr<NumTween> num(double from, double to, double duration = 1,
                                  std::shared_ptr<TweenOptions> options = nullptr,
                                  std::function<void(double)> tweenFunction = nullptr);
    /// Appends the tween (an empty one is refused) and starts it when asked.
    template <class T>
        requires std::is_base_of_v<NxTween, T>
    std::shared_ptr<T> add(const std::shared_ptr<T>& tween, bool start = false) {
        if (!tween) return nullptr;
        append(tween, start);
        return tween;
    }
    /// Deactivates the tween, destroys it when asked and takes it out of the list (the last tween
    /// takes its slot). Also a tween that is not listed is deactivated and destroyed.
    std::shared_ptr<NxTween> remove(const std::shared_ptr<NxTween>& tween, bool destroy = true);
    /// Deactivates and destroys every tween and empties the list.
    void clear();

    void update(double elapsed) override;
    void destroy() override;

    std::vector<std::shared_ptr<NxTween>> _tweens;

private:
    void append(const std::shared_ptr<NxTween>& tween, bool start);
    [[nodiscard]] std::shared_ptr<NxTweenManager> self();

    NxCallback<> stateSwitchListener;
};

}  // namespace nova
