#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/NxBasic.hpp"
#include "engine/motion/TweenOptions.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "platform/sound/SoundTransform.hpp"

namespace aster {
class Sound;
class SoundChannel;
}  // namespace aster

namespace nova {

class NxObject;
class NxSoundGroup;
class NxTween;

/// What a sound object can load: a platform sound, a sound class (a factory of platform
/// sounds), or an asset id looked up as a "SOUND", else a "MUSIC" asset. The first alternative
/// is "nothing".
using NxSoundSource = std::variant<std::monostate, std::shared_ptr<aster::Sound>,
                                   std::function<std::shared_ptr<aster::Sound>()>, std::string>;

/// One playable sound: looping from a position, an end position, a completion callback, pause
/// and resume by position, a volume made of global, group, own and proximity factors, pitch and
/// fades. One object is reused for many playbacks (`loadEmbedded` resets it). Positions and
/// lengths are milliseconds of playback.
class NxSound : public NxBasic {
public:
    /// Does not exist until something is loaded.
    NxSound();
    ~NxSound() override;

    void reset();
    /// An empty source changes nothing (what plays goes on).
    std::shared_ptr<NxSound> loadEmbedded(const NxSoundSource& sound, bool looped = false, bool autoDestroy = false,
                                          std::function<void()> onComplete = nullptr);
    /// Loads a local file or "file:" URL; `onLoad` runs when it has loaded, between frames.
    std::shared_ptr<NxSound> loadStream(const std::string& url, bool looped = false, bool autoDestroy = false,
                                        std::function<void()> onComplete = nullptr,
                                        std::function<void()> onLoad = nullptr);
    std::shared_ptr<NxSound> init(bool looped = false, bool autoDestroy = false,
                                  std::function<void()> onComplete = nullptr);
    /// A playing sound goes on unless forced; a paused one resumes where it was.
    std::shared_ptr<NxSound> play(bool forceRestart = false, double startTime = 0,
                                  std::optional<double> endTime = std::nullopt);
    std::shared_ptr<NxSound> pause();
    std::shared_ptr<NxSound> resume();
    void stop();
    void cleanup(bool destroySound, bool resetPosition = true);
    void startSound(double startTime);
    /// The end of a playback: the platform's completion, or the update reaching `endTime`.
    void stopped();
    void updateTransform();
    /// Clamped to 0..1 (NaN counts as 0); returns the value it was given.
    double set_volume(double value);
    double set_pitch(double value);
    std::shared_ptr<NxSoundGroup> set_group(const std::shared_ptr<NxSoundGroup>& newGroup);
    /// `set_volume`, as a function value for number tweens.
    void volumeTween(double value);
    /// Cancels a running fade, then fades from the current volume to `to` over `duration`
    /// seconds of game time.
    void fadeOut(double duration, double to = 0, TweenCallback onComplete = nullptr);
    void onFocusLost();
    void onFocus();

    [[nodiscard]] double get_volume() const { return _volume; }
    [[nodiscard]] double get_pitch() const { return _pitch; }
    [[nodiscard]] bool get_playing() const { return _channel != nullptr; }
    [[nodiscard]] double get_time() const { return _time; }
    [[nodiscard]] double get_length() const { return _length; }
    [[nodiscard]] std::shared_ptr<NxSoundGroup> get_group() const { return group.lock(); }

    void kill() override;
    void destroy() override;
    void update(double elapsed) override;

    static const PropertyTable& properties();
    [[nodiscard]] const PropertyTable& propertyTable() const override { return properties(); }

    double x = 0;
    double y = 0;
    bool persist = false;
    std::string name;
    std::string artist;
    double amplitude = 0;
    double amplitudeLeft = 0;
    double amplitudeRight = 0;
    bool autoDestroy = false;
    std::function<void()> onComplete;
    /// Written through `set_group`; the group owns its members.
    std::weak_ptr<NxSoundGroup> group;
    bool looped = false;
    double loopTime = 0;
    std::optional<double> endTime = 0.0;
    std::shared_ptr<NxTween> fadeTween;
    std::shared_ptr<aster::Sound> _sound;
    std::shared_ptr<aster::SoundChannel> _channel;
    std::optional<aster::SoundTransform> _transform;
    bool _paused = false;
    double _volume = 1;
    double _time = 0;
    double _length = 0;
    double _pitch = 1;
    double _volumeAdjust = 1;
    std::weak_ptr<NxObject> _target;
    double _radius = 0;
    bool _proximityPan = false;
    bool _alreadyPaused = false;

private:
    void gotID3();
    void dropChannel();
    [[nodiscard]] std::shared_ptr<NxSound> self();

    aster::ListenerId _completeListener = 0;
    aster::ListenerId _id3Listener = 0;
    aster::ListenerId _loadListener = 0;
};

}  // namespace nova
