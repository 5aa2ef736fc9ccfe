#include "platform/text/SystemFonts.hpp"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/Error.hpp"
#include "platform/text/Font.hpp"

namespace aster {

namespace {

struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

const FcChar8* fc(const std::string& text) { return reinterpret_cast<const FcChar8*>(text.c_str()); }

/// Family names compare as fontconfig compares them: blanks and ASCII case do not count.
bool sameFamily(const FcChar8* a, const FcChar8* b) {
    const auto fold = [](FcChar8 c) { return c >= 'A' && c <= 'Z' ? static_cast<FcChar8>(c - 'A' + 'a') : c; };
    while (true) {
        while (*a == ' ') ++a;
        while (*b == ' ') ++b;
        if (fold(*a) != fold(*b)) return false;
        if (*a == 0) return true;
        ++a;
        ++b;
    }
}

struct System {
    // A configuration of our own rather than fontconfig's process-wide one, so that it can be
    // given back at exit: the shared one keeps allocations that leak checkers report.
    System() : config(FcInitLoadConfigAndFonts()) {}
    ~System() {
        if (config) FcConfigDestroy(config);
    }
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    FcConfig* config;
    // Answers by request, misses included, so that a missing family is asked about only once.
    // Keyed by (family or none for the default face, bold, italic).
    std::map<std::tuple<std::optional<std::string>, bool, bool>, std::shared_ptr<Font>> byRequest;
    std::map<std::pair<std::string, int>, std::shared_ptr<Font>> byFace;
};

System& installed() {
    static System instance;
    return instance;
}

/// The request as fontconfig completes it (aliases and defaults added), and its best match.
struct Match {
    Pattern request;
    Pattern font;
};

std::optional<Match> match(const std::string& familyName, bool bold, bool italic) {
    FcConfig* config = installed().config;
    Pattern request(FcPatternCreate());
    if (!config || !request) return std::nullopt;
    if (!familyName.empty()) FcPatternAddString(request.get(), FC_FAMILY, fc(familyName));
    FcPatternAddInteger(request.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
    if (!FcConfigSubstitute(config, request.get(), FcMatchPattern)) return std::nullopt;
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    Pattern font(FcFontMatch(config, request.get(), &result));
    if (!font || result != FcResultMatch) return std::nullopt;
    return Match{std::move(request), std::move(font)};
}

/// Whether the match answers to the name rather than being fontconfig's last resort. The
/// completed request lists the name and what the configuration binds strongly to it (metric
/// aliases), or, for a generic family, the families it prefers ahead of the name; the fallbacks
/// every request gets come after all of these.
bool answersToName(const Match& m) {
    int lastStrong = -1;
    int firstMatched = -1;
    for (int i = 0;; ++i) {
        FcValue value;
        FcValueBinding binding = FcValueBindingWeak;
        if (FcPatternGetWithBinding(m.request.get(), FC_FAMILY, i, &value, &binding) != FcResultMatch) break;
        if (value.type != FcTypeString) continue;
        if (binding == FcValueBindingStrong) lastStrong = i;
        if (firstMatched >= 0) continue;
        FcChar8* family = nullptr;
        for (int k = 0; FcPatternGetString(m.font.get(), FC_FAMILY, k, &family) == FcResultMatch; ++k) {
            if (sameFamily(family, value.u.s)) {
                firstMatched = i;
                break;
            }
        }
    }
    return firstMatched >= 0 && firstMatched <= lastStrong;
}

std::shared_ptr<Font> open(const Match& m) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(m.font.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return nullptr;
    int index = 0;
    FcPatternGetInteger(m.font.get(), FC_INDEX, 0, &index);
    const std::pair<std::string, int> key{reinterpret_cast<const char*>(file), index};
    auto& faces = installed().byFace;
    if (const auto known = faces.find(key); known != faces.end()) return known->second;
    std::shared_ptr<Font> font;
    try {
        font = Font::openFile(key.first, key.second);
    } catch (const Error&) {
        // A bitmap-only or unreadable face draws nothing here; the caller falls back.
    }
    faces.emplace(key, font);
    return font;
}

/// The face for a family, or the default face when none is given.
std::shared_ptr<Font> lookUp(const std::optional<std::string>& familyName, bool bold, bool italic) {
    auto& requests = installed().byRequest;
    const auto key = std::make_tuple(familyName, bold, italic);
    if (const auto known = requests.find(key); known != requests.end()) return known->second;
    std::shared_ptr<Font> font;
    if (const auto m = match(familyName.value_or(""), bold, italic); m && (!familyName || answersToName(*m))) {
        font = open(*m);
    }
    requests.emplace(key, font);
    return font;
}

}  // namespace

std::shared_ptr<Font> SystemFonts::find(const std::string& familyName, bool bold, bool italic) {
    if (familyName.empty()) return nullptr;
    return lookUp(familyName, bold, italic);
}

std::shared_ptr<Font> SystemFonts::fallback(bool bold, bool italic) { return lookUp(std::nullopt, bold, italic); }

}  // namespace aster
