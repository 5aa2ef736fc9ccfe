#pragma once

namespace nova {

/// A widget that the keyboard and gamepad cursor can point at; a marker only.
class ICursorPointable {
public:
    virtual ~ICursorPointable() = default;
};

}  // namespace nova
