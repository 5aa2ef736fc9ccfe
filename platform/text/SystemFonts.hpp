#pragma once

#include <memory>
#include <string>

namespace aster {

class Font;

/// The fonts installed on the system, found by family name through fontconfig. Internal to
/// platform/text: `Font::resolve` asks it for fields that do not embed their fonts.
///
/// A name matches the way fontconfig compares families (case and blanks do not count); a generic
/// family ("sans-serif", "serif", "monospace") or an alias that the system's configuration binds
/// to the name stands for the family it prefers. Faces are read once and kept. Main thread only.
class SystemFonts {
public:
    /// The family's installed face closest to the style (its bold, italic or bold italic face
    /// when it has one); nullptr when no installed family answers to the name.
    [[nodiscard]] static std::shared_ptr<Font> find(const std::string& familyName, bool bold, bool italic);
    /// The system's default face for the style; nullptr when no scalable font is installed.
    [[nodiscard]] static std::shared_ptr<Font> fallback(bool bold, bool italic);
};

}  // namespace aster
