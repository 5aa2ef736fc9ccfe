#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace aster {

class AssetLibrary;

/// The pending result of `Assets::loadLibrary`: progress in bytes, then either the loaded library
/// or an error message. Handlers run on the main thread, between frames. A handler attached after
/// the load has ended runs at once with the outcome; progress already reported is not repeated.
/// Main thread only.
class LibraryLoad {
public:
    using ProgressHandler = std::function<void(int64_t loaded, int64_t total)>;
    using CompleteHandler = std::function<void(const std::shared_ptr<AssetLibrary>& library)>;
    using ErrorHandler = std::function<void(const std::string& message)>;

    explicit LibraryLoad(std::string name) : name(std::move(name)) {}

    LibraryLoad& onProgress(ProgressHandler handler);
    LibraryLoad& onComplete(CompleteHandler handler);
    LibraryLoad& onError(ErrorHandler handler);

    [[nodiscard]] bool isComplete() const { return library != nullptr; }
    [[nodiscard]] bool isError() const { return failed; }
    /// The loaded library once complete, else nullptr.
    [[nodiscard]] const std::shared_ptr<AssetLibrary>& value() const { return library; }
    /// The message once failed, else empty.
    [[nodiscard]] const std::string& error() const { return message; }

    /// Loader use: each delivers to the handlers attached so far. After the outcome, nothing more
    /// is delivered.
    void deliverProgress(int64_t loaded, int64_t total);
    void deliverComplete(std::shared_ptr<AssetLibrary> loaded);
    void deliverError(std::string error);

    const std::string name;

private:
    [[nodiscard]] bool ended() const { return library || failed; }

    std::vector<ProgressHandler> progressHandlers;
    std::vector<CompleteHandler> completeHandlers;
    std::vector<ErrorHandler> errorHandlers;
    std::shared_ptr<AssetLibrary> library;
    bool failed = false;
    std::string message;
};

}  // namespace aster
