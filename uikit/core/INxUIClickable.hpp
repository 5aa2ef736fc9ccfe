#pragma once

namespace nova {

/// A widget with button input that its layout can suspend (while a drop-down menu is open).
class INxUIClickable {
public:
    virtual ~INxUIClickable() = default;

    virtual bool set_skipButtonUpdate(bool value) = 0;

    /// While true the widget's button input is skipped in its update. Written through
    /// `set_skipButtonUpdate`.
    bool skipButtonUpdate = false;
};

}  // namespace nova
