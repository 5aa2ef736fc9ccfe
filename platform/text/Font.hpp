#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace aster {

/// A scalable font, with its glyphs rasterised by FreeType: one registered under a family name,
/// or one of the system's installed faces.
///
/// Text fields find fonts by family name through `resolve`: a registered font first; then, for
/// a field that does not embed its fonts, the system's installed fonts (`SystemFonts`); else the
/// default font, the earliest registered one still present, so text stays visible. Sizes are in
/// pixels per em. Bold and italic that the face itself lacks are drawn by thickening and slanting
/// its outlines, so one file serves every style. Main thread only.
class Font {
public:
    /// Ink of one glyph: 8-bit coverage, `width` x `rows`, row-major. `left` and `top` place its
    /// top-left pixel relative to the pen on the baseline (y grows upwards for `top`).
    struct Glyph {
        int width = 0;
        int rows = 0;
        int left = 0;
        int top = 0;
        std::vector<uint8_t> coverage;
    };

    /// Vertical measures at one size, in pixels; `underlineOffset` is below the baseline.
    struct Metrics {
        double ascent = 0;
        double descent = 0;
        double underlineOffset = 0;
        double underlineThickness = 0;
    };

    /// Sizes above this are drawn at this size: bigger glyphs would not fit a bitmap anyway.
    static constexpr double kMaxSize = 2048;
    /// Ink kept for reuse: at most this many bytes, and only of glyphs asked for within the last
    /// `kGlyphSweepEvery` to twice as many glyph requests.
    static constexpr std::size_t kGlyphCacheBytes = std::size_t{4} << 20;
    static constexpr uint64_t kGlyphSweepEvery = 8192;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Reads a TrueType or OpenType font (the bytes are copied) and registers it under
    /// `familyName`, or under the family name the file gives. A font already registered under
    /// that name is replaced. Throws aster::Error when the bytes are no scalable font.
    static std::shared_ptr<Font> registerFont(std::span<const uint8_t> bytes,
                                              const std::optional<std::string>& familyName = std::nullopt);
    /// The same for a font file; throws aster::Error when it cannot be read.
    static std::shared_ptr<Font> registerFontFile(const std::string& path,
                                                  const std::optional<std::string>& familyName = std::nullopt);
    /// The font of a "FONT" asset: the font registered under the family name its manifest gives,
    /// or else the asset's bytes registered on first use under that name (the file's own family
    /// name when the manifest gives none); nullptr when the asset registry has no font under the id.
    static std::shared_ptr<Font> fromAssetId(const std::string& id);
    /// nullptr when nothing is registered under the name.
    [[nodiscard]] static std::shared_ptr<Font> find(const std::string& familyName);
    /// `find`, or the earliest registered font when the name is unknown; nullptr when the
    /// registry is empty.
    [[nodiscard]] static std::shared_ptr<Font> findOrFallback(const std::string& familyName);
    /// The font a text field draws a family in. The font registered under the name serves every
    /// field. Otherwise an embedding field takes the earliest registered font; any other field
    /// takes the system's installed face of the family for the style, or else the earliest
    /// registered font (the system's default face when none is registered), and the first such
    /// miss of a family is traced. An empty name asks for the default font. nullptr when there
    /// is no font at all.
    [[nodiscard]] static std::shared_ptr<Font> resolve(const std::string& familyName, bool bold, bool italic,
                                                       bool embedded);
    /// A font file read without registering it (the system's installed fonts); `faceIndex`
    /// picks a face of a collection. Throws aster::Error when it is no scalable font.
    [[nodiscard]] static std::shared_ptr<Font> openFile(const std::string& path, int faceIndex = 0);
    /// Whether something was registered under the name.
    static bool unregisterFont(const std::string& familyName);
    /// Registered family names, sorted.
    [[nodiscard]] static std::vector<std::string> families();

    /// The name it is registered under.
    [[nodiscard]] const std::string& fontName() const { return fontName_; }
    /// The family name written in the file.
    [[nodiscard]] const std::string& fileFamilyName() const { return fileFamilyName_; }

    [[nodiscard]] Metrics metrics(double size) const;
    /// Pen advance of a character in pixels, unhinted so that widths add up exactly; bold
    /// glyphs are wider by their thickening.
    [[nodiscard]] double advance(char32_t character, double size, bool bold);
    /// The character's ink; empty for a size of 0 or below. The reference stays valid until
    /// the next call.
    [[nodiscard]] const Glyph& glyph(char32_t character, double size, bool bold, bool italic);
    /// The pair kerning the font gives between two characters, in pixels (negative brings them
    /// closer); 0 for a font without a kerning table.
    [[nodiscard]] double kerning(char32_t left, char32_t right, double size) const;
    /// Whether the font draws the character rather than its missing-glyph box.
    [[nodiscard]] bool hasGlyph(char32_t character) const;

private:
    struct Library;
    struct GlyphKey {
        char32_t character;
        int32_t size64;
        bool bold;
        bool italic;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        size_t operator()(const GlyphKey& key) const;
    };

    Font(std::shared_ptr<Library> library, std::vector<uint8_t> bytes, std::string fontName, int faceIndex = 0);
    static const std::shared_ptr<Library>& sharedLibrary();
    /// Sets the face to the size; false for sizes that draw nothing.
    bool useSize(int32_t size64);

    std::shared_ptr<Library> library_;
    std::vector<uint8_t> bytes_;
    void* face_ = nullptr;
    std::string fontName_;
    std::string fileFamilyName_;
    // The face's own style, which is not synthesised again.
    bool faceBold_ = false;
    bool faceItalic_ = false;
    int32_t currentSize64_ = -1;
    std::unordered_map<GlyphKey, double, GlyphKeyHash> advances_;
    struct CachedGlyph {
        Glyph glyph;
        /// `glyphClock_` when last asked for.
        uint64_t lastUse = 0;
    };
    std::unordered_map<GlyphKey, CachedGlyph, GlyphKeyHash> glyphs_;
    /// Coverage bytes of the cached glyphs.
    std::size_t glyphBytes_ = 0;
    /// Glyph requests so far, and at the last sweep of glyphs not asked for since the one before.
    uint64_t glyphClock_ = 0;
    uint64_t lastSweep_ = 0;
    Glyph empty_;
};

}  // namespace aster
