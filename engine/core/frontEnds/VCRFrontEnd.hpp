#pragma once

namespace nova {

/// The recorder's gate on the frame loop: while paused, a frame runs only when a step was
/// requested or a state switch is pending.
class VCRFrontEnd {
public:
    bool paused = false;
    bool stepRequested = false;
};

}  // namespace nova
