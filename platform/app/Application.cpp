/*
 * Keeps process-wide application services in one lazily built State: the meta, the exit listeners
 * with their id counter, the one-shot exit flag, the cursor flag and an optional storage root
 * override. Every static method reads or writes that state, so `reset` replaces it wholesale,
 * keeping only the id counter. `storageDirectory` derives and creates the per-user folder from the
 * meta. The cursor and URL calls also reach the back-end through Lib.
 */
#include "platform/app/Application.hpp"

#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "platform/Error.hpp"
#include "platform/app/Backend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/app/Multitouch.hpp"

namespace aster {

namespace {
struct State {
    ApplicationMeta meta;
    // Kept in insertion order with their ids, which is the order `dispatchExit` runs them.
    std::vector<std::pair<ListenerId, Application::ExitListener>> exitListeners;
    // Set by the first `dispatchExit`; only `reset` clears it.
    bool exited = false;
    bool cursorVisible = true;
    std::optional<std::filesystem::path> storageBase;
    // The first listener gets 1, so 0 is never handed out.
    ListenerId lastExitId = 0;
};

State& state() {
    // Built on first call, so it exists whenever any static method runs, whatever the static
    // initialisation order.
    static State instance;
    return instance;
}

// Stands for a missing company, so that the folder always has its three levels (root, company,
// application): save files are placed by climbing a fixed three levels from it, and would
// otherwise land above the per-user data root.
constexpr const char* kNoCompanyFolder = "aster";

// A company or file name becomes one folder level; anything that could climb or split is refused.
void requireFolderName(const std::string& what, const std::string& name) {
    // "a/b" and ".." are refused while "my.game" passes; an empty company passes here and is
    // replaced by the fallback folder below.
    if (name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) {
        throw Error("Application.storageDirectory: invalid " + what + " name \"" + name + "\"");
    }
}
}  // namespace

ApplicationMeta& Application::meta() { return state().meta; }

ListenerId Application::addExitListener(ExitListener listener) {
    // Refusing empty functions means `dispatchExit` never calls one.
    if (!listener) throw Error("Application.addExitListener: the listener is empty");
    State& s = state();
    // Pre-increment, so ids run 1, 2, 3 and are never reused.
    s.exitListeners.emplace_back(++s.lastExitId, std::move(listener));
    return s.lastExitId;
}

bool Application::removeExitListener(ListenerId id) {
    auto& list = state().exitListeners;
    for (auto it = list.begin(); it != list.end(); ++it) {
        // Ids are unique, so at most one entry matches; an unknown or already removed id returns
        // false.
        if (it->first == id) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

bool Application::hasExitListener(ListenerId id) {
    for (const auto& entry : state().exitListeners)
        if (entry.first == id) return true;
    return false;
}

void Application::dispatchExit(int exitCode) {
    State& s = state();
    if (s.exited) return;
    s.exited = true;
    // The pass runs over a copy, so listeners that add or remove listeners do not disturb it; ones
    // added during the pass are not run.
    const auto listeners = s.exitListeners;
    for (const auto& [id, listener] : listeners) listener(exitCode);
}

std::string Application::storageDirectory() {
    State& s = state();
    // Checked before anything else: without a file name there is no application folder.
    if (s.meta.file.empty()) throw Error("Application.storageDirectory: the application meta has no file name");
    requireFolderName("company", s.meta.company);
    requireFolderName("file", s.meta.file);
    std::filesystem::path base;
    // Precedence: the override, then XDG_DATA_HOME, then HOME/.local/share; empty environment
    // values count as unset.
    if (s.storageBase) {
        base = *s.storageBase;
    } else if (const auto data = getEnv("XDG_DATA_HOME"); data && !data->empty()) {
        base = *data;
    } else if (const auto home = getEnv("HOME"); home && !home->empty()) {
        base = std::filesystem::path(*home) / ".local" / "share";
    } else {
        throw Error("Application.storageDirectory: neither XDG_DATA_HOME nor HOME is set");
    }
    std::filesystem::path folder = base;
    // Base "/home/u/.local/share", no company and file "game" give
    // "/home/u/.local/share/aster/game".
    folder /= s.meta.company.empty() ? std::string(kNoCompanyFolder) : s.meta.company;
    folder /= s.meta.file;
    std::error_code error;
    // The error_code form reports failure instead of throwing, and an existing folder is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw Error("Application.storageDirectory: cannot create " + folder.string() + ": " +
                    error.message());
    }
    std::string text = folder.string();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

void Application::setStorageBase(std::optional<std::filesystem::path> base) {
    state().storageBase = std::move(base);
}

std::optional<std::string> Application::getEnv(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    return std::nullopt;
}

void Application::openURL(const std::string& url) { Lib::backend().openURL(url); }

void Application::showCursor(bool visible) {
    // The flag is kept even with no back-end, so `isCursorVisible` reports what was asked for.
    state().cursorVisible = visible;
    if (Lib::hasBackend()) Lib::backend().setCursorVisible(visible);
}

bool Application::isCursorVisible() { return state().cursorVisible; }

void Application::reset() {
    // Ids stay unique across resets, so a stale id never removes a newer listener.
    const ListenerId lastId = state().lastExitId;
    state() = State();
    state().lastExitId = lastId;
    Multitouch::reset();
}

double Application::randomFraction() {
    // Seeded once on first call; the engine persists, so each call draws the next value.
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

}  // namespace aster
