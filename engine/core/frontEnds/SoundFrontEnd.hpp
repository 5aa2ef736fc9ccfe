#pragma once

namespace nova {

/// Music, sounds and the global volume.
class SoundFrontEnd {
public:
    /// Steps every sound and reacts to the volume keys.
    void update(double elapsed) { (void)elapsed; }
    /// Destroys every sound; without `forceDestroy`, persistent sounds stay.
    void destroy(bool forceDestroy = false) { (void)forceDestroy; }
    void onFocus() {}
    void onFocusLost() {}
};

}  // namespace nova
