#pragma once

#include <memory>
#include <string>

namespace aster {
class Graphics;
class Sound;
}  // namespace aster

namespace nova {

/// The engine's default font names and sound format, engine sound ids, and the engine logo as
/// vector shapes. The default images and sounds themselves are compiled into the program and
/// served under their paths ("nova/images/ui/button.png", "nova/sounds/beep.ogg" ...).
class NxAssets {
public:
    NxAssets() = delete;

    /// The asset id an engine sound id stands for: ids ending in ".mp3", ".ogg" or ".wav"
    /// (case matters) as they are, any other with "." and `defaultSoundExtension` appended.
    [[nodiscard]] static std::string resolveSoundId(const std::string& id);
    /// The platform sound of `resolveSoundId(id)`, or nullptr when there is none.
    [[nodiscard]] static std::shared_ptr<aster::Sound> getSound(const std::string& id);
    /// Five filled polygons in the square (0, 0)-(100, 100); the graphics is not cleared first.
    static void drawLogo(aster::Graphics& graphics);
    /// Hands the engine's compiled-in assets to the platform's embedded resources. Repeating it
    /// changes nothing.
    static void registerEmbeddedAssets();

    inline static std::string defaultSoundExtension = "ogg";
    inline static std::string FONT_DEFAULT = "Pocket Pixel Small";
    inline static std::string FONT_DEBUGGER = "Debug Sans";
};

}  // namespace nova
