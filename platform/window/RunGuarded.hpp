#pragma once

#include <functional>

namespace aster {

/// Runs the program. A failure that escapes it is written to standard error as one line
/// "Error: <message>" and shown in a message box titled "Error" with the same message, and the
/// process exits with code -1 once the box is closed. The box is skipped when `showMessageBox` is
/// false (an unattended run, where a box would wait for a click that never comes); a box that
/// cannot be shown (no display) is reported on standard error with SDL's reason. Returns normally
/// when the program does.
void runGuarded(const std::function<void()>& program, bool showMessageBox = true);

}  // namespace aster
