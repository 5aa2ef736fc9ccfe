#pragma once

#include "engine/debug/Window.hpp"

namespace nova {

/// The watch window: a `Window` built with the same arguments, adding nothing.
class Watch : public Window {
public:
    using Window::Window;
};

}  // namespace nova
