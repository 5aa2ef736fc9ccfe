/*
 * Decodes Ogg Vorbis from a byte span in memory through vorbisfile. The constructor installs read,
 * seek and tell callbacks that move a cursor over the span, opens the stream, and records its rate
 * and channel counts. The destructor clears the decoder only when that open succeeded. read pulls
 * float blocks and checks that each block's logical stream keeps the opening format. It writes
 * interleaved 16-bit frames, passing one or two channels through and mixing more channels down to
 * stereo by the side table.
 */
#include "platform/sound/VorbisFile.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "platform/Error.hpp"

namespace aster {

namespace {

// Errors thrown here carry the prefix the header names, followed by the reason.
[[noreturn]] void fail(const std::string& why) { throw Error("Cannot decode sound: " + why); }

// Maps ov_open_callbacks return codes to that reason; an unknown code keeps its number in the
// message.
std::string openError(int code) {
    switch (code) {
        case OV_ENOTVORBIS: return "not an Ogg Vorbis stream";
        case OV_EVERSION: return "not an Ogg Vorbis stream (another Vorbis version)";
        case OV_EBADHEADER: return "a damaged Ogg Vorbis header";
        case OV_EREAD: return "the file is cut short";
        default: return "not an Ogg Vorbis stream (decoder error " + std::to_string(code) + ")";
    }
}

// Which side each channel of a stream plays on, in Vorbis channel order: left, right, or both
// for a centre; the low-frequency channel is dropped. Streams of more than six channels have no
// order of their own and alternate.
enum Side : uint8_t { kNone = 0, kLeft = 1, kRight = 2, kBoth = 3 };
// read calls this only for three or more channels. With six channels, channels 0, 1 and 3 go left,
// channels 1, 2 and 4 go right, and channel 5 is dropped. From seven channels up, even channels go
// left and odd ones go right.
Side sideOf(int channel, int channels) {
    static const Side kOrder[7][6] = {
        {}, {kBoth}, {kLeft, kRight}, {kLeft, kBoth, kRight}, {kLeft, kRight, kLeft, kRight},
        {kLeft, kBoth, kRight, kLeft, kRight}, {kLeft, kBoth, kRight, kLeft, kRight, kNone},
    };
    if (channels <= 6) return kOrder[channels][channel];
    return channel % 2 == 0 ? kLeft : kRight;
}

// A sample of 1.0 scales to 32768 and is clamped to 32767, while -1.0 gives -32768. Summed
// mix-downs above full scale clip here. NaN gives silence rather than whatever lrint would make of
// it.
int16_t toSample(float value) {
    const float scaled = value * 32768.0f;
    if (std::isnan(scaled)) return 0;
    return static_cast<int16_t>(std::lrint(std::clamp(scaled, -32768.0f, 32767.0f)));
}

}  // namespace

VorbisFile::VorbisFile(std::span<const uint8_t> data) : bytes(data), file(std::make_unique<OggVorbis_File>()) {
    // close_func stays null, so the decoder never closes the span. The decoder keeps `this` as its
    // source, so the object must stay at one address while it is open.
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* out, size_t size, size_t count, void* source) -> size_t {
        auto* self = static_cast<VorbisFile*>(source);
        if (size == 0) return 0;
        // Only whole items that remain are copied. With 10 bytes left and size 4, two items (8
        // bytes) are copied and the cursor moves by 8.
        const std::size_t items = std::min(count, (self->bytes.size() - self->at) / size);
        std::memcpy(out, self->bytes.data() + self->at, items * size);
        self->at += items * size;
        return items;
    };
    callbacks.seek_func = [](void* source, ogg_int64_t offset, int whence) -> int {
        auto* self = static_cast<VorbisFile*>(source);
        const auto size = static_cast<ogg_int64_t>(self->bytes.size());
        // The offset is taken from the start, the cursor or the end. A target before 0 or past the
        // end returns -1 and leaves the cursor alone. With 100 bytes, SEEK_END and -10 lands on
        // 90.
        const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(self->at) : size;
        if (offset < -base || offset > size - base) return -1;
        self->at = static_cast<std::size_t>(base + offset);
        return 0;
    };
    callbacks.tell_func = [](void* source) -> long { return static_cast<long>(static_cast<VorbisFile*>(source)->at); };
    // No bytes are pre-read (nullptr, 0), so everything comes through read_func from position 0.
    const int opening = ov_open_callbacks(this, file.get(), nullptr, 0, callbacks);
    // A failed open has cleared what it made; only an open one is cleared here.
    if (opening != 0) fail(openError(opening));
    // From here on the destructor owes an ov_clear.
    opened = true;
    // A link of -1 asks for the current logical stream.
    const vorbis_info* info = ov_info(file.get(), -1);
    if (!info) fail("not an Ogg Vorbis stream");
    if (info->rate < 1 || info->rate > 384000) fail("a sample rate of " + std::to_string(info->rate) + " Hz");
    rate = static_cast<int32_t>(info->rate);
    sourceChannels = info->channels;
    if (sourceChannels < 1) fail(std::to_string(sourceChannels) + " channels (one or two are read)");
    // Streams with more channels are mixed down to two.
    outputChannels = std::min(sourceChannels, 2);
}

VorbisFile::~VorbisFile() {
    if (opened) ov_clear(file.get());
}

std::string VorbisFile::comment(const std::string& key) const {
    const vorbis_comment* comments = ov_comment(file.get(), -1);
    if (!comments) return "";
    for (int i = 0; i < comments->comments; ++i) {
        // Entries with no text or a negative length are skipped.
        if (!comments->user_comments[i] || comments->comment_lengths[i] < 0) continue;
        const std::string entry(comments->user_comments[i], static_cast<std::size_t>(comments->comment_lengths[i]));
        const auto equals = entry.find('=');
        // The first '=' must sit exactly at key.size(); an entry with no '=' (npos) never matches.
        // The prefix is then compared case-insensitively, so "title" matches "TITLE=x" and returns
        // "x".
        if (equals != key.size()) continue;
        if (std::equal(key.begin(), key.end(), entry.begin(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
            }))
            return entry.substr(equals + 1);
    }
    return "";
}

int64_t VorbisFile::read(int16_t* out, int64_t frames) {
    int64_t done = 0;
    while (done < frames) {
        float** pcm = nullptr;
        int link = 0;
        // At most 4096 frames are requested per call, and fewer may come back. `link` names the
        // logical stream of a chained file they came from.
        const long got = ov_read_float(file.get(), &pcm, static_cast<int>(std::min<int64_t>(frames - done, 4096)), &link);
        if (got == 0) break;
        // A negative result makes the whole call report -1, even when frames were already written
        // to `out`.
        if (got < 0) return -1;
        // A stream that changes its format on the way is damaged for a sound of one format.
        const vorbis_info* info = ov_info(file.get(), link);
        if (!info || info->channels != sourceChannels || info->rate != rate) return -1;
        // Each pass continues after the frames of earlier passes, so `out` needs room for frames
        // times channels() samples.
        int16_t* o = out + done * outputChannels;
        for (long i = 0; i < got; ++i, o += outputChannels) {
            if (sourceChannels <= 2) {
                for (int c = 0; c < outputChannels; ++c) o[c] = toSample(pcm[c][i]);
                continue;
            }
            // Channel sums are not scaled down, so a loud multichannel mix clips in toSample.
            float left = 0;
            float right = 0;
            for (int c = 0; c < sourceChannels; ++c) {
                const Side side = sideOf(c, sourceChannels);
                if (side & kLeft) left += pcm[c][i];
                if (side & kRight) right += pcm[c][i];
            }
            o[0] = toSample(left);
            o[1] = toSample(right);
        }
        done += got;
    }
    return done;
}

// Any nonzero return from ov_pcm_seek counts as failure.
bool VorbisFile::seek(int64_t frame) { return ov_pcm_seek(file.get(), frame) == 0; }

// Seeks by byte offset 0 rather than by frame position.
bool VorbisFile::rewind() { return ov_raw_seek(file.get(), 0) == 0; }

}  // namespace aster
