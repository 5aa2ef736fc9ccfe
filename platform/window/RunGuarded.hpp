#pragma once

#include <functional>

namespace aster {

/// Runs the program. A failure that escapes it is written to standard error and shown in a
/// message box titled "Error", and the process exits with code -1. The box is skipped when no
/// display is available, and when `showMessageBox` is false (an unattended run, where a box would
/// wait for a click that never comes). Returns normally when the program does.
void runGuarded(const std::function<void()>& program, bool showMessageBox = true);

}  // namespace aster
