#pragma once

namespace nova {

/// SHELL: what an object asks of the path it carries. The path's nodes, speed and steering are
/// built with the motion subsystem; an object only reads `active` and calls `update` once per
/// step, before its own motion integration.
class NxPath {
public:
    virtual ~NxPath() = default;

    /// Steers the path's object for this step by setting its velocity; nothing without an object.
    virtual void update(double /*elapsed*/) {}

    /// True while the path runs.
    bool active = false;
};

}  // namespace nova
