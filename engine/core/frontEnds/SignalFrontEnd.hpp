/*
 * Holds the engine's life-cycle signals, one shared signal object per event, all created together
 * with the front end.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/NxSignal.hpp"

namespace nova {

// A forward declaration is enough, because the signal only carries shared pointers to states.
class NxState;

/// The engine's life-cycle signals, dispatched by the game object at fixed points of the loop.
class SignalFrontEnd {
public:
    // The pointers are const, so listeners connect to these objects, which can never be swapped
    // for others; every holder of a pointer keeps the same dispatcher.
    const std::shared_ptr<NxSignal0> preStateSwitch = std::make_shared<NxSignal0>();
    const std::shared_ptr<NxSignal0> postStateSwitch = std::make_shared<NxSignal0>();
    // Each dispatch carries the state about to be created as its one argument.
    const std::shared_ptr<NxSignal1<std::shared_ptr<NxState>>> preStateCreate =
        std::make_shared<NxSignal1<std::shared_ptr<NxState>>>();
    // Each dispatch carries two int32_t values.
    const std::shared_ptr<NxSignal2<int32_t, int32_t>> gameResized =
        std::make_shared<NxSignal2<int32_t, int32_t>>();
    const std::shared_ptr<NxSignal0> preGameReset = std::make_shared<NxSignal0>();
    const std::shared_ptr<NxSignal0> postGameReset = std::make_shared<NxSignal0>();
    const std::shared_ptr<NxSignal0> preGameStart = std::make_shared<NxSignal0>();
    const std::shared_ptr<NxSignal0> postGameStart = std::make_shared<NxSignal0>();
    const std::shared_ptr<NxSignal0> preUpdate = std::make_shared<NxSignal0>();
    const std::shared_ptr<NxSignal0> postUpdate = std::make_shared<NxSignal0>();
    const std::shared_ptr<NxSignal0> preDraw = std::make_shared<NxSignal0>();
    const std::shared_ptr<NxSignal0> postDraw = std::make_shared<NxSignal0>();
    const std::shared_ptr<NxSignal0> focusGained = std::make_shared<NxSignal0>();
    const std::shared_ptr<NxSignal0> focusLost = std::make_shared<NxSignal0>();
};

}  // namespace nova
