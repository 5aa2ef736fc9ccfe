/*
 * Wraps decoded sound data for playback. fromBytes and fromFile decode at once and throw on
 * failure. load decodes a local file on the calling thread but hands the result to Mixer::post, so
 * its events arrive at the next deliverEvents. play turns a start time into source frames and
 * binds a new mixer voice to a new SoundChannel.
 */
#include "platform/sound/Sound.hpp"

#include <cmath>

#include "platform/Error.hpp"
#include "platform/app/FileSystem.hpp"
#include "platform/app/Trace.hpp"
#include "platform/events/Event.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/sound/SoundChannel.hpp"
#include "platform/sound/SoundDecoder.hpp"

namespace aster {

namespace {
std::string localPath(const std::string& url) {
    if (url.rfind("file://", 0) == 0) return url.substr(7);
    if (url.rfind("file:", 0) == 0) return url.substr(5);
    return url;
}

bool hasNetworkScheme(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}
}  // namespace

Sound::Sound(std::shared_ptr<const DecodedSound> decoded) : data(std::move(decoded)) {
    if (data) id3 = {data->title, data->artist};
}

std::shared_ptr<Sound> Sound::fromBytes(std::span<const uint8_t> bytes) {
    return std::make_shared<Sound>(SoundDecoder::decode(bytes));
}

std::shared_ptr<Sound> Sound::fromFile(const std::string& path) {
    const std::string text = FileSystem::readText(path);
    try {
        return fromBytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const Error& e) {
        throw Error("\"" + path + "\": " + e.what());
    }
}

void Sound::load(const std::string& url) {
    std::shared_ptr<const DecodedSound> decoded;
    // Network URLs are not fetched: decoded stays null, and the posted task dispatches ioError.
    if (!hasNetworkScheme(url)) {
        try {
            decoded = fromFile(localPath(url))->data;
        } catch (const Error& e) {
            Trace::trace(std::string("Sound.load: ") + e.what());
            decoded = nullptr;
        }
    }
    // The task holds only a weak pointer, so it does not keep the sound alive; if the sound is
    // gone by delivery, nothing is dispatched.
    std::weak_ptr<Sound> weak = weak_from_this();
    Mixer::shared().post([weak, decoded] {
        auto self = weak.lock();
        if (!self) return;
        if (!decoded) {
            Event failed(IO_ERROR);
            self->dispatchEvent(failed);
            return;
        }
        self->data = decoded;
        self->id3 = {decoded->title, decoded->artist};
        if (!decoded->title.empty() || !decoded->artist.empty()) {
            Event tags(ID3);
            self->dispatchEvent(tags);
        }
        Event done(Event::COMPLETE);
        self->dispatchEvent(done);
    });
}

double Sound::get_length() const { return data ? data->lengthMs() : 0; }

std::shared_ptr<SoundChannel> Sound::play(double startTime, int32_t loops, std::optional<SoundTransform> transform) {
    if (!data) return nullptr;
    // Milliseconds become source frames, so 1500 ms of a 44100 Hz sound starts at frame 66150;
    // NaN, infinite or negative start times begin at 0.
    const double start = std::isfinite(startTime) && startTime > 0 ? startTime * data->sampleRate / 1000.0 : 0;
    auto channel = std::make_shared<SoundChannel>();
    channel->voice = Mixer::shared().start(data, start, loops, transform.value_or(SoundTransform()), channel);
    // When the mixer refuses the voice, the new channel is discarded.
    if (!channel->voice) return nullptr;
    return channel;
}

}  // namespace aster
