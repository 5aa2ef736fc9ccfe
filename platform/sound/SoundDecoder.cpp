/*
 * Turns Ogg Vorbis or WAV bytes into a DecodedSound, choosing the format by the leading tag. WAV
 * data is converted whole to interleaved 16-bit samples. Ogg bytes are first checked page by page,
 * then decoded once to the end. Samples are held while the decoded length stays within a bound;
 * past it they are dropped, and the file's bytes are kept so that each playback decodes them
 * again.
 */
#include "platform/sound/SoundDecoder.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "platform/Error.hpp"
#include "platform/sound/VorbisFile.hpp"

namespace aster {

double DecodedSound::lengthMs() const {
    if (sampleRate <= 0) return 0;
    // Rounded down: 1000 frames at 44100 Hz is 22.67 ms, reported as 22.
    return std::floor(static_cast<double>(frames()) * 1000.0 / sampleRate);
}

namespace {
constexpr int32_t kMaxRate = 384000;

[[noreturn]] void fail(const std::string& why) { throw Error("Cannot decode sound: " + why); }

// p[3] is widened before its shift so that its high bit does not land in an int's sign bit.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool startsWith(std::span<const uint8_t> bytes, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return bytes.size() >= n && std::memcmp(bytes.data(), tag, n) == 0;
}

constexpr int64_t kDecodeFrames = 4096;

void checkFormat(int64_t channels, int64_t rate) {
    if (channels < 1 || channels > 2) fail(std::to_string(channels) + " channels (one or two are read)");
    if (rate < 1 || rate > kMaxRate) fail("a sample rate of " + std::to_string(rate) + " Hz");
}

int16_t toShort(double v) {
    v = std::clamp(v, -1.0, 1.0);
    // Scaled by 32767, so 1.0 and -1.0 map to 32767 and -32767 and nothing wraps.
    return static_cast<int16_t>(std::lround(v * 32767));
}

// Every page must lie whole in the bytes and the last one must close the stream: a file cut short
// decodes without complaint otherwise, and would play as a shorter sound.
void checkOggPages(std::span<const uint8_t> bytes) {
    std::size_t at = 0;
    bool ended = false;
    while (at < bytes.size()) {
        if (ended) fail("bytes after the end of the Ogg stream");
        // An Ogg page header is 27 bytes starting with "OggS", with its flags at byte 5 and its
        // segment count at byte 26.
        if (bytes.size() - at < 27 || std::memcmp(bytes.data() + at, "OggS", 4) != 0) fail("a damaged Ogg page");
        const uint8_t* page = bytes.data() + at;
        const std::size_t segments = page[26];
        if (bytes.size() - at < 27 + segments) fail("the file is cut short");
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += page[27 + i];
        // The segment table follows the header, and its values sum to the body: segments of 255,
        // 255 and 10 make a page of 27 + 3 + 520 = 550 bytes.
        const std::size_t size = 27 + segments + body;
        if (bytes.size() - at < size) fail("the file is cut short");
        ended = (page[5] & 0x04) != 0;
        at += size;
    }
    if (!ended) fail("the file is cut short");
}
}  // namespace

std::shared_ptr<const DecodedSound> SoundDecoder::decode(std::span<const uint8_t> bytes) {
    if (startsWith(bytes, "OggS")) return decodeOgg(bytes);
    if (startsWith(bytes, "RIFF")) return decodeWav(bytes);
    fail("neither Ogg Vorbis nor WAV");
}

std::shared_ptr<const DecodedSound> SoundDecoder::decode(File file) {
    if (!file) fail("no file");
    const std::span<const uint8_t> bytes(*file);
    // Only an Ogg sound given as a file can be streamed, with its buffer shared instead of copied;
    // anything else decodes from the bytes.
    if (startsWith(bytes, "OggS")) return decodeOgg(bytes, kStreamAboveSeconds, std::move(file));
    return decode(bytes);
}

std::shared_ptr<const DecodedSound> SoundDecoder::decodeWav(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || !startsWith(bytes, "RIFF") || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        fail("not a WAV file");
    }
    const uint8_t* fmt = nullptr;
    std::span<const uint8_t> data;
    bool haveData = false;
    std::size_t at = 12;
    // Chunks are walked from just after the 12-byte RIFF header, and the walk stops at the first
    // data chunk. A format chunk placed after the data is never reached, so such a file fails as
    // having none.
    while (at + 8 <= bytes.size() && !haveData) {
        const uint8_t* chunk = bytes.data() + at;
        const std::size_t size = le32(chunk + 4);
        // Compared against what is left rather than added to at, so a huge declared size cannot
        // overflow.
        if (size > bytes.size() - at - 8) fail("the file is cut short");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) fail("a damaged format chunk");
            fmt = chunk + 8;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.subspan(at + 8, size);
            haveData = true;
        }
        // RIFF chunks are padded to even sizes, so an odd chunk is followed by one extra byte.
        at += 8 + size + (size & 1);
    }
    if (!fmt) fail("a WAV file without a format chunk");
    if (!haveData) fail("a WAV file without a data chunk");
    uint16_t tag = le16(fmt);
    const int64_t channels = le16(fmt + 2);
    const int64_t rate = le32(fmt + 4);
    const int bits = le16(fmt + 14);
    // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format.
    if (tag == 0xFFFE && le32(fmt - 4) >= 40) tag = le16(fmt + 24);
    checkFormat(channels, rate);
    const bool floating = tag == 3 && bits == 32;
    if (!(tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !floating) {
        fail("WAV format " + std::to_string(tag) + " with " + std::to_string(bits) + " bits (only PCM is read)");
    }
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    // A trailing partial sample is dropped here, and the resize below drops a partial frame: 7
    // stereo samples keep 6, which is 3 frames.
    const std::size_t count = data.size() / width;
    if (static_cast<int64_t>(count) > kMaxSamples) fail("the sound is longer than an hour");
    auto sound = std::make_shared<DecodedSound>();
    sound->sampleRate = static_cast<int32_t>(rate);
    sound->channels = static_cast<int32_t>(channels);
    sound->samples.resize(count - count % static_cast<std::size_t>(channels));
    sound->frameCount = static_cast<int64_t>(sound->samples.size()) / channels;
    for (std::size_t i = 0; i < sound->samples.size(); ++i) {
        const uint8_t* p = data.data() + i * width;
        int16_t s = 0;
        if (floating) {
            float f = 0;
            std::memcpy(&f, p, sizeof f);
            s = toShort(std::isfinite(f) ? f : 0.0f);
        } else if (bits == 8) {
            // 8-bit WAV is unsigned around 128, so 255 becomes 32512 and 0 becomes -32768.
            s = static_cast<int16_t>((p[0] - 128) * 256);
        } else {
            // The two highest bytes of a little-endian sample of any width.
            s = static_cast<int16_t>(le16(p + width - 2));
        }
        sound->samples[i] = s;
    }
    return sound;
}

std::shared_ptr<const DecodedSound> SoundDecoder::decodeOgg(std::span<const uint8_t> bytes,
                                                            double streamAboveSeconds, File file) {
    checkOggPages(bytes);
    VorbisFile vorbis(bytes);
    const int32_t channels = vorbis.channels();
    checkFormat(channels, vorbis.sampleRate());
    auto sound = std::make_shared<DecodedSound>();
    sound->sampleRate = vorbis.sampleRate();
    sound->channels = channels;
    sound->title = vorbis.comment("TITLE");
    sound->artist = vorbis.comment("ARTIST");
    // Held or streamed by what the stream decodes to, never by the length its pages claim: the
    // samples are kept up to the bound and let go past it. A streamed sound is still decoded to
    // its end once, to refuse damage now and to know its length.
    const double heldFrames = std::isnan(streamAboveSeconds) ? 0 : streamAboveSeconds * sound->sampleRate;
    const int64_t holdUpTo = static_cast<int64_t>(
        std::min(heldFrames, static_cast<double>(kMaxHeldSamples / channels)));
    bool stream = false;
    std::vector<int16_t> block(static_cast<std::size_t>(kDecodeFrames * channels));
    for (;;) {
        const int64_t frames = vorbis.read(block.data(), kDecodeFrames);
        if (frames < 0) fail("a damaged Ogg Vorbis stream");
        if (frames == 0) break;
        sound->frameCount += frames;
        if (sound->frameCount * channels > kMaxSamples) fail("the sound is longer than an hour");
        if (!stream && sound->frameCount > holdUpTo) {
            stream = true;
            // Swapping with an empty vector releases the held samples' memory, which clear would
            // keep.
            std::vector<int16_t>().swap(sound->samples);
        }
        if (!stream) sound->samples.insert(sound->samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(frames * channels));
    }
    // The file's own buffer is reused when there is one; otherwise the bytes are copied, since the
    // span need not outlive this call.
    if (stream) sound->ogg = file ? std::move(file) : std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    return sound;
}

}  // namespace aster
