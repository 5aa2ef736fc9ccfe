/*
 * Implements Font on FreeType with one library handle shared by every font and a process-wide
 * registry of fonts by name. The registry also keeps registration order, which decides the
 * fallback. Registration copies a font's bytes into it, as the face reads them from memory for its
 * whole life. Lookups go through find, then findOrFallback or resolve, which may turn to
 * SystemFonts; fromAssetId remembers which name each asset produced. advance, kerning and metrics
 * scale from font units. glyph sets the face size, synthesises bold and italic on the outline,
 * renders it, and caches the coverage under a clock-based sweep and a byte cap.
 */
#include "platform/text/Font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "platform/Error.hpp"
#include "platform/app/FileSystem.hpp"
#include "platform/app/Trace.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/text/SystemFonts.hpp"

namespace aster {

// Owns the FreeType library handle and throws when it cannot start. Fonts hold it by shared_ptr,
// so it outlives every face made from it.
struct Font::Library {
    Library() {
        if (FT_Init_FreeType(&handle) != 0) throw Error("Font: the glyph rasteriser could not start");
    }
    ~Library() { FT_Done_FreeType(handle); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    FT_Library handle = nullptr;
};

namespace {

// `fonts` is a sorted map, so families() comes out sorted. `familyOfAsset` records the registered
// name each asset id resolved to.
struct Registry {
    std::map<std::string, std::shared_ptr<Font>> fonts;
    // Registration order, so that the fallback does not change when later fonts arrive.
    std::vector<std::string> order;
    std::map<std::string, std::string> familyOfAsset;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// A thickening of a twentieth of the size reads as bold without closing small counters.
int32_t boldStrength64(int32_t size64) { return std::max<int32_t>(1, size64 / 20); }

// Converts pixels to 64ths (26.6 fixed point), clamped to kMaxSize. 12.5 gives 800 and 5000 gives
// 131072. Zero, negative and NaN sizes give 0, which callers treat as drawing nothing.
int32_t toSize64(double size) {
    if (!(size > 0)) return 0;
    return static_cast<int32_t>(std::lround(std::min(size, Font::kMaxSize) * 64));
}

FT_Face asFace(void* face) { return static_cast<FT_Face>(face); }

}  // namespace

// Mixes the character with the size, then packs the two style flags into the two low bits by
// multiplying by 4.
size_t Font::GlyphKeyHash::operator()(const GlyphKey& key) const {
    size_t h = std::hash<char32_t>()(key.character);
    h = h * 1000003u ^ std::hash<int32_t>()(key.size64);
    return h * 4u + (key.bold ? 2u : 0u) + (key.italic ? 1u : 0u);
}

// The face reads bytes_, which this Font owns, so its memory lasts until the destructor frees the
// face. Each refusal after the face exists frees it first.
Font::Font(std::shared_ptr<Library> library, std::vector<uint8_t> bytes, std::string fontName, int faceIndex)
    : library_(std::move(library)), bytes_(std::move(bytes)), fontName_(std::move(fontName)) {
    FT_Face face = nullptr;
    if (bytes_.empty()) throw Error("Font: the data is empty");
    if (FT_New_Memory_Face(library_->handle, bytes_.data(), static_cast<FT_Long>(bytes_.size()), faceIndex, &face) !=
        0) {
        throw Error("Font: the data is not a font this platform reads");
    }
    face_ = face;
    // Every scaling in this file divides by units_per_EM, so a zero em is refused along with faces
    // that have no outlines.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        face_ = nullptr;
        throw Error("Font: the font has no outlines to scale");
    }
    fileFamilyName_ = face->family_name ? face->family_name : "";
    faceBold_ = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    faceItalic_ = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // An empty given name takes the file's family name. registerFont passes "" for nullopt, and
    // openFile always passes "".
    if (fontName_.empty()) fontName_ = fileFamilyName_;
    if (fontName_.empty()) {
        FT_Done_Face(face);
        face_ = nullptr;
        throw Error("Font: the font names no family and none was given");
    }
}

Font::~Font() {
    if (face_) FT_Done_Face(asFace(face_));
}

const std::shared_ptr<Font::Library>& Font::sharedLibrary() {
    static const auto library = std::make_shared<Library>();
    return library;
}

// make_shared cannot reach the private constructor, hence `new`. The Font is built before the
// registry is touched, so a throw leaves the registry unchanged.
std::shared_ptr<Font> Font::registerFont(std::span<const uint8_t> bytes, const std::optional<std::string>& familyName) {
    std::shared_ptr<Font> font(
        new Font(sharedLibrary(), std::vector<uint8_t>(bytes.begin(), bytes.end()), familyName.value_or("")));
    auto& reg = registry();
    const std::string& name = font->fontName();
    // A replaced font keeps its place in `order`, so replacing the default font leaves its
    // successor the default.
    if (!reg.fonts.count(name)) reg.order.push_back(name);
    reg.fonts[name] = font;
    return font;
}

// readBytes runs outside the try, so only errors from registerFont get the path appended.
std::shared_ptr<Font> Font::registerFontFile(const std::string& path, const std::optional<std::string>& familyName) {
    const std::vector<uint8_t> bytes = FileSystem::readBytes(path);
    try {
        return registerFont(bytes, familyName);
    } catch (const Error& e) {
        throw Error(std::string(e.what()) + " (" + path + ")");
    }
}

// Tries three things in turn. First, the name this id mapped to before, if it is still registered.
// Next, a font already registered under the manifest's name. Last, the asset's bytes registered
// under that name or the file's own family. A memo left by an unregistered font falls through to
// registering again.
std::shared_ptr<Font> Font::fromAssetId(const std::string& id) {
    auto& reg = registry();
    if (const auto known = reg.familyOfAsset.find(id); known != reg.familyOfAsset.end()) {
        if (auto font = find(known->second)) return font;
    }
    // An id that is not a font asset, or an asset without bytes, gives nullptr rather than
    // throwing.
    if (!Assets::exists(id, AssetType::FONT)) return nullptr;
    // A font the manifest names is the one registered under that name, when there is one.
    const auto fontName = Assets::getFontName(id);
    if (fontName) {
        if (auto font = find(*fontName)) {
            reg.familyOfAsset[id] = *fontName;
            return font;
        }
    }
    const auto bytes = Assets::getBytes(id);
    if (!bytes) return nullptr;
    std::shared_ptr<Font> font;
    try {
        font = registerFont(*bytes, fontName);
    } catch (const Error& e) {
        throw Error(std::string(e.what()) + " (" + id + ")");
    }
    reg.familyOfAsset[id] = font->fontName();
    return font;
}

std::shared_ptr<Font> Font::find(const std::string& familyName) {
    auto& fonts = registry().fonts;
    const auto found = fonts.find(familyName);
    return found == fonts.end() ? nullptr : found->second;
}

std::shared_ptr<Font> Font::findOrFallback(const std::string& familyName) {
    if (auto font = find(familyName)) return font;
    const auto& reg = registry();
    // The front of `order` is the earliest registration still present.
    return reg.order.empty() ? nullptr : reg.fonts.at(reg.order.front());
}

// A registered name always wins, and an embedding field never reaches the system fonts.
std::shared_ptr<Font> Font::resolve(const std::string& familyName, bool bold, bool italic, bool embedded) {
    if (auto font = find(familyName)) return font;
    if (embedded) return findOrFallback(familyName);
    if (!familyName.empty()) {
        if (auto font = SystemFonts::find(familyName, bold, italic)) return font;
    }
    const auto& reg = registry();
    // With nothing registered, the system fallback for the style stands in; it may still be
    // nullptr.
    auto font = reg.order.empty() ? SystemFonts::fallback(bold, italic) : reg.fonts.at(reg.order.front());
    // Layout runs again on every change of a field, so a family is reported once, not per layout.
    static std::set<std::string> reported;
    // `reported` only ever grows, so a family is traced on its first miss in the process and never
    // again.
    if (!familyName.empty() && reported.insert(familyName).second) {
        Trace::trace("Font: no registered or installed font of the family \"" + familyName + "\"; " +
                     (font ? "\"" + font->fontName() + "\" stands in" : "there is no font to stand in"));
    }
    return font;
}

std::shared_ptr<Font> Font::openFile(const std::string& path, int faceIndex) {
    try {
        // Unregistered, so the caller holds the only reference, and the name is the file's family
        // name.
        return std::shared_ptr<Font>(new Font(sharedLibrary(), FileSystem::readBytes(path), "", faceIndex));
    } catch (const Error& e) {
        throw Error(std::string(e.what()) + " (" + path + ")");
    }
}

bool Font::unregisterFont(const std::string& familyName) {
    auto& reg = registry();
    if (reg.fonts.erase(familyName) == 0) return false;
    // `order` holds each name in `fonts` once, so this find succeeds whenever the erase removed
    // something.
    reg.order.erase(std::find(reg.order.begin(), reg.order.end(), familyName));
    return true;
}

std::vector<std::string> Font::families() {
    std::vector<std::string> names;
    for (const auto& [name, font] : registry().fonts) names.push_back(name);
    return names;
}

// Converts font units to pixels at the clamped size: an ascender of 800 in a 1000-unit em at 20 px
// gives 16. FreeType gives the descender and underline position as negative below the baseline, so
// they are negated into downward distances.
Font::Metrics Font::metrics(double size) const {
    const FT_Face face = asFace(face_);
    const double scale = toSize64(size) / 64.0 / face->units_per_EM;
    Metrics m;
    m.ascent = face->ascender * scale;
    m.descent = -face->descender * scale;
    m.underlineOffset = -face->underline_position * scale;
    m.underlineThickness = face->underline_thickness * scale;
    return m;
}

// At 72 dpi a point is a pixel, so size64 is pixels in 64ths. currentSize64_ changes only on
// success, so a failed size is tried again on the next call.
bool Font::useSize(int32_t size64) {
    if (size64 <= 0) return false;
    if (size64 == currentSize64_) return true;
    if (FT_Set_Char_Size(asFace(face_), 0, size64, 72, 72) != 0) return false;
    currentSize64_ = size64;
    return true;
}

double Font::advance(char32_t character, double size, bool bold) {
    const int32_t size64 = toSize64(size);
    // Italic is always false in this key, as the advance is measured without any slant.
    const GlyphKey key{character, size64, bold, false};
    if (const auto cached = advances_.find(key); cached != advances_.end()) return cached->second;
    double result = 0;
    if (size64 > 0) {
        // Scaled from font units here rather than by the rasteriser's fixed point, so that a
        // 500-unit advance in a 1000-unit em is exactly half the size.
        const FT_Face face = asFace(face_);
        const FT_UInt index = FT_Get_Char_Index(face, character);
        // FT_LOAD_NO_SCALE leaves horiAdvance in font units. A failed load caches 0.
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0) {
            result = static_cast<double>(face->glyph->metrics.horiAdvance) * (size64 / 64.0) / face->units_per_EM;
            // Widens by the same thickening glyph applies. At 20 px (1280) that is 64, one pixel.
            if (bold && !faceBold_) result += boldStrength64(size64) / 64.0;
        }
    }
    // Once past 8192 entries, the advance cache is emptied whole rather than trimmed.
    if (advances_.size() > 8192) advances_.clear();
    advances_.emplace(key, result);
    return result;
}

// Each call ticks glyphClock_, and a hit stamps the entry with it. On a miss the outline is loaded
// unhinted, thickened horizontally only (y strength 0), sheared where the face lacks the style,
// and rendered to gray. A glyph that fails any step is cached as empty ink.
const Font::Glyph& Font::glyph(char32_t character, double size, bool bold, bool italic) {
    const int32_t size64 = toSize64(size);
    const GlyphKey key{character, size64, bold, italic};
    ++glyphClock_;
    if (const auto cached = glyphs_.find(key); cached != glyphs_.end()) {
        cached->second.lastUse = glyphClock_;
        return cached->second.glyph;
    }
    // A size that draws nothing returns the shared empty glyph and caches nothing.
    if (!useSize(size64)) return empty_;

    Glyph result;
    const FT_Face face = asFace(face_);
    const FT_UInt index = FT_Get_Char_Index(face, character);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_GlyphSlot slot = face->glyph;
        if (bold && !faceBold_) FT_Outline_EmboldenXY(&slot->outline, boldStrength64(size64), 0);
        if (italic && !faceItalic_) {
            // About twelve degrees of slant, the usual oblique.
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        // Only 8-bit gray bitmaps are copied; any other pixel mode leaves the glyph empty.
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const FT_Bitmap& bitmap = slot->bitmap;
            result.width = static_cast<int>(bitmap.width);
            result.rows = static_cast<int>(bitmap.rows);
            result.left = slot->bitmap_left;
            result.top = slot->bitmap_top;
            result.coverage.resize(static_cast<size_t>(result.width) * static_cast<size_t>(result.rows));
            for (int y = 0; y < result.rows; ++y) {
                // Rows are read by pitch, since the bitmap's row stride can exceed its width.
                const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
                std::copy(row, row + result.width, result.coverage.begin() + static_cast<std::ptrdiff_t>(y) * result.width);
            }
        }
    }
    // Only the ink texts drew lately is kept: the glyphs of every character a player ever typed,
    // at every size, would otherwise pile up, a few thousand large ones tens of MB. References
    // handed out before are not kept.
    if (glyphClock_ - lastSweep_ >= kGlyphSweepEvery) {
        // A sweep runs every kGlyphSweepEvery requests. At clock 16384, an entry last used at 8000
        // is dropped (8384 ≥ 8192), while one used at 8200 stays (8184).
        lastSweep_ = glyphClock_;
        for (auto it = glyphs_.begin(); it != glyphs_.end();) {
            if (glyphClock_ - it->second.lastUse < kGlyphSweepEvery) {
                ++it;
                continue;
            }
            glyphBytes_ -= it->second.glyph.coverage.size();
            it = glyphs_.erase(it);
        }
    }
    // As a hard cap, the whole cache is emptied before inserting when it is past 4096 entries or
    // the new coverage would exceed kGlyphCacheBytes.
    if (glyphs_.size() > 4096 || glyphBytes_ + result.coverage.size() > kGlyphCacheBytes) {
        glyphs_.clear();
        glyphBytes_ = 0;
    }
    glyphBytes_ += result.coverage.size();
    // The lookup above missed and nothing since added the key, so emplace always inserts.
    return glyphs_.emplace(key, CachedGlyph{std::move(result), glyphClock_}).first->second.glyph;
}

// Kerning is read unscaled and scaled like the advances: -50 units in a 1000-unit em at 20 px
// gives -1 px. A size that draws nothing, or a font without kerning, gives 0.
double Font::kerning(char32_t left, char32_t right, double size) const {
    const FT_Face face = asFace(face_);
    const int32_t size64 = toSize64(size);
    if (size64 <= 0 || !FT_HAS_KERNING(face)) return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_UNSCALED,
                       &delta) != 0) {
        return 0;
    }
    // In font units, scaled as the advances are, so that kerned widths add up exactly too.
    return static_cast<double>(delta.x) * (size64 / 64.0) / face->units_per_EM;
}

// Glyph index 0 is the font's missing-glyph glyph, so any nonzero index means the character is
// drawn.
bool Font::hasGlyph(char32_t character) const { return FT_Get_Char_Index(asFace(face_), character) != 0; }

}  // namespace aster
