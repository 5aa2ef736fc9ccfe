#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/events/EventDispatcher.hpp"
#include "platform/sound/DecodedSound.hpp"
#include "platform/sound/SoundTransform.hpp"

namespace aster {

class SoundChannel;

/// A sound's tags, where its file has them.
struct ID3Info {
    std::string songName;
    std::string artist;
};

/// A decoded sound that can be played any number of times at once.
class Sound : public EventDispatcher, public std::enable_shared_from_this<Sound> {
public:
    static constexpr const char* ID3 = "id3";
    static constexpr const char* IO_ERROR = "ioError";

    /// Nothing to play until `load` has finished.
    Sound() = default;
    explicit Sound(std::shared_ptr<const DecodedSound> data);

    /// Ogg Vorbis or WAV bytes. Throws aster::Error saying why they cannot be played.
    [[nodiscard]] static std::shared_ptr<Sound> fromBytes(std::span<const uint8_t> bytes);
    /// Throws aster::Error naming the file when it cannot be read or played.
    [[nodiscard]] static std::shared_ptr<Sound> fromFile(const std::string& path);

    /// Loads a local file (a path or a "file:" URL). At the next delivery of sound events: "id3"
    /// when the file has tags, then "complete"; or "ioError" when it cannot be read or played.
    void load(const std::string& url);

    /// Whole milliseconds; 0 before anything is loaded.
    [[nodiscard]] double get_length() const;
    [[nodiscard]] const ID3Info& get_id3() const { return id3; }
    [[nodiscard]] bool isLoaded() const { return data != nullptr; }

    /// Plays from `startTime` milliseconds, then `loops` more times from there. nullptr when
    /// nothing is loaded or the mixer is full.
    std::shared_ptr<SoundChannel> play(double startTime = 0, int32_t loops = 0,
                                       std::optional<SoundTransform> transform = std::nullopt);

private:
    std::shared_ptr<const DecodedSound> data;
    ID3Info id3;
};

}  // namespace aster
