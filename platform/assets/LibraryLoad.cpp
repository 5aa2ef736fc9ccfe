/*
 * Holds the handler lists of one load until the loader delivers an outcome; the first outcome sets
 * library or failed, which ended() reads, and later deliveries are ignored. After the end, the
 * lists are emptied and late handlers run at once or are dropped.
 */
#include "platform/assets/LibraryLoad.hpp"

#include "platform/assets/AssetLibrary.hpp"

namespace aster {

LibraryLoad& LibraryLoad::onProgress(ProgressHandler handler) {
    // Progress handlers attached after the end are dropped, since no more progress comes.
    if (handler && !ended()) progressHandlers.push_back(std::move(handler));
    return *this;
}

LibraryLoad& LibraryLoad::onComplete(CompleteHandler handler) {
    if (!handler) return *this;
    // Complete: the handler runs now with the library; failed: it is dropped, since it could never
    // run.
    if (library) {
        handler(library);
    } else if (!failed) {
        completeHandlers.push_back(std::move(handler));
    }
    return *this;
}

LibraryLoad& LibraryLoad::onError(ErrorHandler handler) {
    if (!handler) return *this;
    if (failed) {
        handler(message);
    } else if (!library) {
        errorHandlers.push_back(std::move(handler));
    }
    return *this;
}

void LibraryLoad::deliverProgress(int64_t loaded, int64_t total) {
    if (ended()) return;
    // A copy: a handler may attach further handlers.
    const auto handlers = progressHandlers;
    for (const auto& handler : handlers) handler(loaded, total);
}

void LibraryLoad::deliverComplete(std::shared_ptr<AssetLibrary> loaded) {
    // A null library is ignored and the load stays pending.
    if (ended() || !loaded) return;
    library = std::move(loaded);
    // Moved out before running, so a handler attaching another sees ended() true and runs it at
    // once; clear() then makes each moved-from vector surely empty.
    const auto handlers = std::move(completeHandlers);
    progressHandlers.clear();
    completeHandlers.clear();
    errorHandlers.clear();
    for (const auto& handler : handlers) handler(library);
}

void LibraryLoad::deliverError(std::string error) {
    if (ended()) return;
    failed = true;
    message = std::move(error);
    const auto handlers = std::move(errorHandlers);
    progressHandlers.clear();
    completeHandlers.clear();
    errorHandlers.clear();
    for (const auto& handler : handlers) handler(message);
}

}  // namespace aster
