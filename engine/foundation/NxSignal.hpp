#pragma once

#include <memory>
#include <vector>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxCallback.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"

namespace nova {

/// One registration of a listener in one signal.
template <class... Args>
class NxSignalHandler : public INxDestroyable {
public:
    NxSignalHandler(NxCallback<Args...> listener, bool dispatchOnce)
        : listener(std::move(listener)), dispatchOnce(dispatchOnce) {}

    void destroy() override { listener = nullptr; }

    NxCallback<Args...> listener;
    bool dispatchOnce;
};

/// Common interface of every signal; only `destroy` is reached through it.
class INxSignal : public INxDestroyable {};

/// An ordered listener list, dispatched with the values `Args`. Listeners run in registration
/// order; a removal made while listeners run takes effect when the pass ends.
template <class... Args>
class NxBaseSignal : public INxSignal, public std::enable_shared_from_this<NxBaseSignal<Args...>> {
public:
    using Listener = NxCallback<Args...>;
    using Handler = NxSignalHandler<Args...>;

    void add(const Listener& listener) {
        if (listener) registerListener(listener, false);
    }

    /// The registration of `listener`, new or existing.
    std::shared_ptr<Handler> registerListener(const Listener& listener, bool dispatchOnce) {
        if (auto handler = getHandler(listener)) {
            if (handler->dispatchOnce != dispatchOnce)
                throw NxError(
                    "You cannot addOnce() then add() the same listener without removing the "
                    "relationship first.");
            return handler;
        }
        auto handler = std::make_shared<Handler>(listener, dispatchOnce);
        handlers.push_back(handler);
        return handler;
    }

    [[nodiscard]] std::shared_ptr<Handler> getHandler(const Listener& listener) const {
        for (const auto& handler : handlers)
            if (handler->listener == listener) return handler;
        return nullptr;
    }

    void remove(const Listener& listener) {
        if (!listener) return;
        for (auto it = handlers.begin(); it != handlers.end(); ++it) {
            if (!((*it)->listener == listener)) continue;
            if (processingListeners) {
                pendingRemove.push_back(*it);
            } else {
                auto handler = *it;
                handlers.erase(it);
                handler->destroy();
            }
            return;
        }
    }

    void dispatch(Args... values) {
        // The owner may release this signal from inside a listener.
        auto self = this->weak_from_this().lock();
        processingListeners = true;
        std::shared_ptr<Handler> handler;
        try {
            // The length is read again each pass: listeners added now run in this pass too.
            for (std::size_t i = 0; i < handlers.size(); ++i) {
                handler = handlers[i];
                handler->listener(values...);
                if (handler->dispatchOnce) remove(handler->listener);
            }
        } catch (...) {
            // A failing listener must not leave removals queued forever: a removed listener
            // would otherwise be called again by later passes. A once-registration has had its
            // one call, even a failing one.
            if (handler && handler->dispatchOnce) remove(handler->listener);
            finishPass();
            throw;
        }
        finishPass();
    }

    void destroy() override {
        NxDestroyUtil::destroyArray(handlers);
        pendingRemove.clear();
    }

    [[nodiscard]] std::size_t numListeners() const { return handlers.size(); }

    std::vector<std::shared_ptr<Handler>> handlers;
    std::vector<std::shared_ptr<Handler>> pendingRemove;
    bool processingListeners = false;

private:
    void finishPass() {
        processingListeners = false;
        for (std::size_t j = 0; j < pendingRemove.size(); ++j) {
            // A registration queued twice is removed by the first entry; the second finds an
            // empty listener.
            Listener listener = pendingRemove[j]->listener;
            remove(listener);
        }
        if (!pendingRemove.empty()) pendingRemove = {};
    }
};

using NxSignal0 = NxBaseSignal<>;
template <class T>
using NxSignal1 = NxBaseSignal<T>;
template <class A, class B>
using NxSignal2 = NxBaseSignal<A, B>;

}  // namespace nova
