#pragma once

#include <memory>

namespace aster {

class Backend;
class Sprite;
class Stage;

/// The active back-end and its display list. Every accessor throws aster::Error when no
/// back-end is installed.
class Lib {
public:
    /// The root sprite, the stage's first child, where the application adds its content.
    [[nodiscard]] static std::shared_ptr<Sprite> current();
    [[nodiscard]] static Stage& stage();
    /// Milliseconds from the active back-end's clock.
    [[nodiscard]] static int getTimer();
    [[nodiscard]] static Backend& backend();
    [[nodiscard]] static bool hasBackend();

    /// Back-end use: makes `backend` active with a fresh stage of this size and a fresh root, and
    /// resets the application services but their meta. Only one back-end can be active.
    static void install(Backend& backend, int width, int height);
    /// Back-end use: drops the stage and root; objects still held elsewhere are detached.
    static void uninstall(const Backend& backend);
};

}  // namespace aster
