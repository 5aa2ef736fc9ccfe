#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/events/EventDispatcher.hpp"

namespace aster {

struct ApplicationMeta {
    std::string company;
    std::string file;
    std::string title;
    std::string version;
    std::string build;
};

/// Process-wide application services. Installing a back-end resets them (exit listeners, cursor,
/// storage base) but keeps the meta the program set before it; `reset` clears the meta too.
class Application {
public:
    using ExitListener = std::function<void(int exitCode)>;

    [[nodiscard]] static ApplicationMeta& meta();

    static ListenerId addExitListener(ExitListener listener);
    static bool removeExitListener(ListenerId id);
    /// Whether the listener is still registered (installing a back-end forgets every listener).
    [[nodiscard]] static bool hasExitListener(ListenerId id);
    /// Runs the exit listeners in the order they were added, once: later calls do nothing. A
    /// listener that throws ends the pass, and the exception leaves this call.
    static void dispatchExit(int exitCode);

    /// The per-user folder `<XDG_DATA_HOME or ~/.local/share>/<company>/<file>/`, created on first
    /// use; always ends with '/'. Without a company, "aster" takes its place. Names that would
    /// leave the folder throw aster::Error. The engine's save slots are not kept in it: a slot's
    /// file is `<data root>/<company>/<slot>.sol` (the company as a slot name may hold it, "nova"
    /// without one), so the game's own save, named after the file, is `<data root>/<company>/<file>.sol`.
    [[nodiscard]] static std::string storageDirectory();
    /// Replaces the per-user data root (tests); nullopt restores it.
    static void setStorageBase(std::optional<std::filesystem::path> base);

    [[nodiscard]] static std::optional<std::string> getEnv(const std::string& name);
    /// Hands the URL to the active back-end (the headless one records it).
    static void openURL(const std::string& url);
    static void showCursor(bool visible);
    [[nodiscard]] static bool isCursorVisible();

    /// A uniformly distributed fraction in [0, 1) from a nondeterministic source.
    [[nodiscard]] static double randomFraction();

    /// Forgets everything set since the last reset, the meta included (tests that need a clean one).
    static void reset();
};

}  // namespace aster
