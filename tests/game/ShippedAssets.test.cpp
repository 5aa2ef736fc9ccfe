// The files the game ships, checked against what the game asks of them: every manifest entry is
// there and is what its kind says, the pictures have the sizes and places the screens rely on,
// the music outlasts its stages, music and effects leave room for each other, and every chart is
// well formed for its stage.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <span>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "game/AssetPaths.hpp"
#include "game/script/Script.hpp"
#include "platform/Error.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/sound/DecodedSound.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/sound/SoundDecoder.hpp"
#include "platform/sound/VorbisFile.hpp"
#include "platform/text/Font.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;

// The sources, and the program's folder where the build copies them as the program finds them.
const fs::path kAssets = (fs::path(NOVA_TEST_DATA) / "../../assets").lexically_normal();
const fs::path kGame = TIBBO_GAME_DIR;

struct Stage {
    const char* chart;
    const char* library;
    const char* music;
    int32_t fade;
    int32_t swap;
};
// The four stages: their chart, their music and its library, and the music positions at which
// each stage fades and ends.
const Stage kStages[] = {
    {"assets/data/vuzer_evori_zov_normal.txt", "music_ss", "assets/music/vuzer_evori.ogg", 138315, 141315},
    {"assets/data/vuzer_evori_zov_hard.txt", "music_ss", "assets/music/vuzer_evori.ogg", 138315, 141315},
    {"assets/data/vuzer_evori_edm.txt", "music_edm", "assets/music/vuzer_evori_edm.ogg", 173170, 174170},
    {"assets/data/mabbet_mabbet_metal.txt", "music_metal", "assets/music/mabbet_mabbet_metal.ogg", 161065, 162065},
};

std::vector<uint8_t> bytesOf(const std::string& id) {
    const auto bytes = aster::Assets::getBytes(id);
    if (!bytes) throw aster::Error("no asset " + id);
    return *bytes;
}

std::shared_ptr<aster::BitmapData> picture(const std::string& id) {
    auto bitmap = aster::BitmapData::fromBytes(bytesOf(id));
    if (!bitmap) throw aster::Error("not a picture: " + id);
    return bitmap;
}

std::shared_ptr<aster::BitmapData> loadingArt() {
    std::ifstream in(kAssets / "embedded" / "__ASSET__" / "bitmap__Preloader_BG.jpg", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return aster::BitmapData::fromBytes(bytes);
}

/// Milliseconds of an Ogg Vorbis stream as the platform decodes it, or -1 when it refuses it.
double oggMilliseconds(const std::vector<uint8_t>& bytes) {
    try {
        return aster::SoundDecoder::decodeOgg(bytes)->lengthMs();
    } catch (const aster::Error&) {
        return -1;
    }
}

/// Milliseconds of a 16-bit PCM RIFF WAVE file, or -1 when it is not one.
double wavMilliseconds(const std::vector<uint8_t>& b) {
    auto u32 = [&](std::size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; };
    auto u16 = [&](std::size_t at) { return uint32_t(b[at] | b[at + 1] << 8); };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return -1;
    uint32_t rate = 0, blockAlign = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(at + 4);
        if (at + 8 + size > b.size()) return -1;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (u16(at + 8) != 1) return -1;  // PCM
            rate = u32(at + 12);
            blockAlign = u16(at + 20);
            bits = u16(at + 22);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (!rate || !blockAlign || bits != 16 || size == 0) return -1;
            return 1000.0 * (size / blockAlign) / rate;
        }
        at += 8 + size + (size & 1);
    }
    return -1;
}

// The largest sample magnitude the game's decoder gives. Music is streamed rather than held, so
// an Ogg file is read through the decoder from start to end.
int32_t largestSample(const std::vector<uint8_t>& bytes, bool ogg) {
    int32_t largest = 0;
    const auto take = [&](std::span<const int16_t> samples) {
        for (const int16_t sample : samples) largest = std::max(largest, std::abs(static_cast<int32_t>(sample)));
    };
    if (!ogg) {
        take(aster::SoundDecoder::decodeWav(bytes)->samples);
        return largest;
    }
    aster::VorbisFile file(bytes);
    std::vector<int16_t> block(4096 * 2);
    int64_t frames = 0;
    while ((frames = file.read(block.data(), 4096)) > 0) take({block.data(), static_cast<std::size_t>(frames * file.channels())});
    if (frames < 0) throw std::runtime_error("damaged Ogg data");
    return largest;
}

class ShippedAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        aster::Assets::reset();
        for (const char* name : {"default", "music_ss", "music_edm", "music_metal"}) {
            aster::Assets::registerLibrary(name, (kGame / "manifest" / (std::string(name) + ".json")).string());
        }
    }
    static void TearDownTestSuite() { aster::Assets::reset(); }
};

TEST_F(ShippedAssets, EveryManifestEntryIsAFileOfItsKind) {
    std::set<fs::path> listed;
    for (const char* name : {"default", "music_ss", "music_edm", "music_metal"}) {
        const auto library = aster::Assets::getLibrary(name);
        ASSERT_NE(library, nullptr) << name;
        ASSERT_FALSE(library->list().empty()) << name;
        for (const auto& path : library->list()) {
            const std::string id = std::string(name) == "default" ? path : AssetPaths::makePath(name, path);
            SCOPED_TRACE(id);
            listed.insert(fs::relative(kGame / path, kGame / "assets"));
            const auto bytes = bytesOf(id);
            ASSERT_FALSE(bytes.empty());
            switch (*library->getType(path)) {
                case aster::AssetType::IMAGE:
                    EXPECT_NE(picture(id), nullptr);
                    break;
                case aster::AssetType::SOUND:
                case aster::AssetType::MUSIC: {
                    const bool ogg = path.ends_with(".ogg");
                    ASSERT_TRUE(ogg || path.ends_with(".wav"));
                    EXPECT_GT(ogg ? oggMilliseconds(bytes) : wavMilliseconds(bytes), 100) << "a playable sound";
                    break;
                }
                case aster::AssetType::FONT: {
                    const auto font = aster::Font::registerFont(bytes, std::string("Shipped Font Check"));
                    EXPECT_GT(font->advance(U'A', 30, false), 0);
                    aster::Font::unregisterFont("Shipped Font Check");
                    EXPECT_EQ(library->getFontName(path), "Permanent Marker");
                    break;
                }
                case aster::AssetType::TEXT:
                    for (uint8_t byte : bytes) ASSERT_TRUE(byte == '\n' || (byte >= 32 && byte < 127));
                    break;
                case aster::AssetType::BINARY:
                    ADD_FAILURE() << "the game has no binary assets";
                    break;
            }
        }
    }
    // And nothing ships that no manifest lists.
    for (const char* folder : {"images", "sounds", "music", "data"}) {
        for (const auto& file : fs::directory_iterator(kAssets / folder)) {
            EXPECT_TRUE(listed.contains(fs::relative(file.path(), kAssets))) << file.path() << " is in no manifest";
        }
    }
}

TEST_F(ShippedAssets, EveryAssetTheGameNamesIsThereWithItsKind) {
    std::vector<std::pair<std::string, aster::AssetType>> named;
    for (const char* image :
         {"bg.jpg", "bg_menu.jpg", "vol-on.png", "vol-off.png", "stars.png", "disk_normal.png", "disk_hard.png",
          "disk_edm.png", "disk_metal.png", "btn_credits.png", "yt_icon.png", "tw_icon.png", "kofi_icon.png",
          "pixiv_icon.png", "hm-1.png", "hm-2.png", "hm-3.png", "hm-4.png", "hm-5.png", "hm-6.png", "zidi.png",
          "spr_tib_1.png", "spr_tib_2.png", "spr_tib_3.png", "spr_tib_4.png", "spr_tib_5.png", "spr_tib_6.png",
          "spr_tib_h.png", "spr_tib_h2.png", "hammer.png", "cut-in.png"}) {
        named.emplace_back(std::string("assets/images/") + image, aster::AssetType::IMAGE);
    }
    named.emplace_back("assets/sounds/hit.wav", aster::AssetType::SOUND);
    named.emplace_back("assets/sounds/miss.wav", aster::AssetType::SOUND);
    named.emplace_back("assets/fonts/PermanentMarker.ttf", aster::AssetType::FONT);
    for (const auto& stage : kStages) {
        named.emplace_back(stage.chart, aster::AssetType::TEXT);
        named.emplace_back(AssetPaths::makePath(stage.library, stage.music), aster::AssetType::MUSIC);
    }
    for (const auto& [id, kind] : named) EXPECT_TRUE(aster::Assets::exists(id, kind)) << id;
    EXPECT_TRUE(fs::is_regular_file(kAssets / "embedded" / "__ASSET__" / "bitmap__Preloader_BG.jpg"));
}

TEST_F(ShippedAssets, PicturesHaveTheSizesTheScreensRelyOn) {
    struct Size {
        const char* id;
        int width;
        int height;
    };
    const Size sizes[] = {
        {"assets/images/bg.jpg", 1920, 1080},
        {"assets/images/hammer.png", 466 * 3, 428},  // three frames: up, and the two of the swing
        {"assets/images/stars.png", 127 * 3, 48},    // none, completed, perfect
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.id);
        const auto bitmap = picture(s.id);
        EXPECT_EQ(bitmap->width(), s.width);
        EXPECT_EQ(bitmap->height(), s.height);
    }
    EXPECT_EQ(picture("assets/images/cut-in.png")->height(), 1) << "the strip is stretched 1080 times";
    // The pointer sits on (81, 341) of each hammer frame: the head lands there at the end of the
    // swing, and is lifted clear of it when raised.
    const auto hammer = picture("assets/images/hammer.png");
    EXPECT_EQ(hammer->getPixel32(2 * 466 + 81, 341) >> 24, 255u) << "the striking face";
    EXPECT_EQ(hammer->getPixel32(2 * 466 + 81, 300) >> 24, 255u) << "the head above it";
    EXPECT_EQ(hammer->getPixel32(81, 341) >> 24, 0u) << "raised";
    const auto art = loadingArt();
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->width(), 1920);
    EXPECT_EQ(art->height(), 1080);

    // A target is as large as its largest picture, and rises by its height: one size for all.
    const auto first = picture("assets/images/zidi.png");
    for (const char* id : {"assets/images/spr_tib_1.png", "assets/images/spr_tib_2.png", "assets/images/spr_tib_3.png",
                           "assets/images/spr_tib_4.png", "assets/images/spr_tib_5.png", "assets/images/spr_tib_6.png",
                           "assets/images/spr_tib_h.png", "assets/images/spr_tib_h2.png"}) {
        SCOPED_TRACE(id);
        const auto bitmap = picture(id);
        EXPECT_EQ(bitmap->width(), first->width());
        EXPECT_EQ(bitmap->height(), first->height());
    }
}

TEST_F(ShippedAssets, EachGraveFrontHidesItsTargetAtRest) {
    struct Grave {
        int targetX, targetY, frontX, frontY;
    };
    const Grave graves[] = {{274, 380, 221, 313}, {1394, 375, 1334, 308}, {830, 590, 769, 528},
                            {273, 825, 214, 762}, {1383, 825, 1325, 719}, {819, 1035, 763, 977}};
    const auto target = picture("assets/images/spr_tib_1.png");
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        const Grave& g = graves[i];
        const auto front = picture("assets/images/hm-" + std::to_string(i + 1) + ".png");
        int uncovered = 0;
        // Every pixel of the resting target that lies on the screen is behind an opaque pixel.
        for (int y = g.targetY; y < std::min(g.targetY + target->height(), 1080); ++y) {
            for (int x = g.targetX; x < g.targetX + target->width(); ++x) {
                const int fx = x - g.frontX, fy = y - g.frontY;
                const bool inside = fx >= 0 && fy >= 0 && fx < front->width() && fy < front->height();
                if (!inside || (front->getPixel32(fx, fy) >> 24) < 250) ++uncovered;
            }
        }
        EXPECT_EQ(uncovered, 0);
    }
}

TEST_F(ShippedAssets, TheSignOfTheBackgroundAndTheLoadingArtHoldsTheBarFrame) {
    // The bar is 714 x 46 from (639, 99), turned -1.45 degrees about its left end; its frame is
    // dark and its inside light.
    const double angle = -1.45 * M_PI / 180;
    auto at = [&](double along, double across) {
        return std::pair<int, int>{static_cast<int>(std::lround(639 + along * std::cos(angle) - across * std::sin(angle))),
                                   static_cast<int>(std::lround(122 + along * std::sin(angle) + across * std::cos(angle)))};
    };
    auto brightness = [](uint32_t argb) { return ((argb >> 16 & 255) + (argb >> 8 & 255) + (argb & 255)) / 3; };
    const std::pair<const char*, std::shared_ptr<aster::BitmapData>> pictures[] = {
        {"background", picture("assets/images/bg.jpg")}, {"loading art", loadingArt()}};
    for (const auto& [name, bitmap] : pictures) {
        SCOPED_TRACE(name);
        for (double along = 20; along <= 694; along += 48) {
            SCOPED_TRACE(along);
            for (double across : {-15.0, 0.0, 15.0}) {
                const auto [x, y] = at(along, across);
                EXPECT_GT(brightness(bitmap->getPixel32(x, y)), 170u) << "inside the frame";
            }
            for (double across : {-27.0, 27.0}) {
                const auto [x, y] = at(along, across);
                EXPECT_LT(brightness(bitmap->getPixel32(x, y)), 120u) << "on the frame";
            }
        }
    }
}

TEST_F(ShippedAssets, MusicPlaysOnPastTheEndOfEachStage) {
    for (const auto& stage : kStages) {
        SCOPED_TRACE(stage.music);
        EXPECT_GT(oggMilliseconds(bytesOf(AssetPaths::makePath(stage.library, stage.music))), stage.swap + 1000.0);
    }
}

TEST_F(ShippedAssets, MusicAndEffectsLeaveHeadroomForEachOther) {
    struct Case {
        const char* id;
        double limitDb;
    };
    // The stages play the hits over the music: the music, decoded as the game decodes it (lossy
    // coding overshoots the level it was given), keeps 3 dB of room, the effects 6 dB.
    const Case cases[] = {
        {"music_ss:assets/music/vuzer_evori.ogg", -3},
        {"music_edm:assets/music/vuzer_evori_edm.ogg", -3},
        {"music_metal:assets/music/mabbet_mabbet_metal.ogg", -3},
        {"assets/sounds/hit.wav", -6},
        {"assets/sounds/miss.wav", -6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string id = c.id;
        const double peak = largestSample(bytesOf(id), id.ends_with(".ogg")) / 32768.0;
        EXPECT_LE(20 * std::log10(peak), c.limitDb) << "peak " << peak;
        EXPECT_GT(20 * std::log10(peak), c.limitDb - 3) << "not so quiet it would be lost, peak " << peak;
        if (id.ends_with(".ogg")) {
            EXPECT_LT(peak, aster::Mixer::kLimiterThreshold) << "the music alone is never limited";
        }
    }
}

TEST_F(ShippedAssets, ChartsAreWellFormedForTheirStages) {
    for (const auto& stage : kStages) {
        SCOPED_TRACE(stage.chart);
        const auto bytes = bytesOf(stage.chart);
        const std::string text(bytes.begin(), bytes.end());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        std::size_t lines = 0;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end - start);
            EXPECT_TRUE(Script::SCRIPT_REGEX.test(line)) << "[" << line << "]";
            ++lines;
            start = end + 1;
        }

        const auto cues = Script::load(stage.chart, 0);
        ASSERT_EQ(cues.size(), lines) << "every line is a cue";
        EXPECT_GE(cues.front().time, 3300) << "room for the countdown";
        EXPECT_LT(cues.back().time, stage.fade);
        for (std::size_t i = 0; i < cues.size(); ++i) {
            SCOPED_TRACE(cues[i].time);
            if (i > 0) {
                EXPECT_GT(cues[i].time, cues[i - 1].time);
            }
            EXPECT_TRUE(std::isfinite(cues[i].hold));
            EXPECT_GE(cues[i].hold, 0.1);
            EXPECT_GE(cues[i].tibbo + cues[i].zidi, 1) << "every cue shows someone";
            EXPECT_LE(cues[i].tibbo + cues[i].zidi, 6) << "no more characters than graves";
        }
    }
    // The hard board is the busier one on the same music.
    EXPECT_GT(Script::load(kStages[1].chart, 0).size(), Script::load(kStages[0].chart, 0).size());
}

}  // namespace
}  // namespace game
