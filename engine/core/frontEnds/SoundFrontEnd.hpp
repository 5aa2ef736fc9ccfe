#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/motion/NxSound.hpp"

namespace nova {

class NxSoundGroup;
template <class T>
class NxTypedGroup;

/// The engine's sound manager (`NxG.sound`): the global volume and mute that every sound
/// multiplies in, the one music object, the recycled list of other sounds, two default groups,
/// the volume keys and the link to the volume tray. Restores the saved volume and mute at start.
class SoundFrontEnd {
public:
    SoundFrontEnd();

    /// A sound from the list loaded from a source or streamed from a URL; none without either.
    std::shared_ptr<NxSound> load(const NxSoundSource& embeddedSound = {}, double volume = 1, bool looped = false,
                                  const std::shared_ptr<NxSoundGroup>& group = nullptr, bool autoDestroy = false,
                                  bool autoPlay = false, const std::optional<std::string>& url = std::nullopt,
                                  std::function<void()> onComplete = nullptr, std::function<void()> onLoad = nullptr);
    /// Loads and starts a sound, destroyed when it ends unless told otherwise. An id the assets
    /// lack gives a silent sound.
    std::shared_ptr<NxSound> play(NxSoundSource embeddedSound, double volume = 1, bool looped = false,
                                  const std::shared_ptr<NxSoundGroup>& group = nullptr, bool autoDestroy = true,
                                  std::function<void()> onComplete = nullptr);
    /// Plays background music in the one music object, stopping what it played.
    void playMusic(const NxSoundSource& music, double volume = 1, bool looped = true,
                   const std::shared_ptr<NxSoundGroup>& group = nullptr);
    std::shared_ptr<NxSound> loadHelper(const std::shared_ptr<NxSound>& sound, double volume,
                                        const std::shared_ptr<NxSoundGroup>& group, bool autoPlay = false);
    /// Destroys the music and the sounds that do not persist (all of them when forced); the
    /// destroyed sounds stay in the list for reuse.
    void destroy(bool forceDestroy = false);
    void destroySound(const std::shared_ptr<NxSound>& sound);
    /// Steps the music and the sounds, then reacts to at most one volume key.
    void update(double elapsed);
    void onFocus();
    void onFocusLost();
    /// Clamped to 0..1; tells the volume handler.
    double set_volume(double value);
    void toggleMuted();
    /// Unmutes and adds `amount` to the volume.
    void changeVolume(double amount);
    void showSoundTray(bool up = false);
    /// "volume" and "mute" from the engine's default save, when it is bound.
    void loadSavedPrefs();

    /// Empty until the first `playMusic`, and after a forced `destroy`.
    std::shared_ptr<NxSound> music;
    bool muted = false;
    /// Called with the effective volume (0 while muted) when the volume or mute changes.
    std::function<void(double)> volumeHandler;
    /// None switches the function off.
    std::optional<std::vector<int32_t>> volumeUpKeys;
    std::optional<std::vector<int32_t>> volumeDownKeys;
    std::optional<std::vector<int32_t>> muteKeys;
    bool soundTrayEnabled = true;
    std::shared_ptr<NxSoundGroup> defaultMusicGroup;
    std::shared_ptr<NxSoundGroup> defaultSoundGroup;
    std::shared_ptr<NxTypedGroup<NxSound>> list;
    /// Written through `set_volume`.
    double volume = 1;
};

}  // namespace nova
