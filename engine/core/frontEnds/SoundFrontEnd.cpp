/*
 * Implements the sound manager. Sounds are taken from a recycled typed group, loaded from an
 * embedded source or a URL stream, and passed through loadHelper for volume, group (the default
 * one when none is given) and optional start. Music lives in a single object that is reused rather
 * than recycled. update steps the music and the list, then checks the volume keys, and focus
 * changes reach every sound through a copy of the member list. The constructor sets the defaults
 * first and then reads the saved preferences.
 */
#include "engine/core/frontEnds/SoundFrontEnd.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxTypedGroup.hpp"
#include "engine/foundation/NxMath.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/input/NxKey.hpp"
#include "engine/input/NxKeyboard.hpp"
#include "engine/motion/NxSoundGroup.hpp"
#include "engine/ui/NxSoundTray.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/sound/Sound.hpp"

namespace nova {

namespace {
// An unset key list becomes a null pointer, so a switched-off list reaches the keyboard check as
// no array at all.
const std::vector<int32_t>* keysOf(const std::optional<std::vector<int32_t>>& keys) { return keys ? &*keys : nullptr; }

// A source counts as empty when it holds nothing, a null sound pointer or an empty factory; any
// other alternative, such as a string id, counts as present.
bool isEmptySource(const NxSoundSource& source) {
    if (std::holds_alternative<std::monostate>(source)) return true;
    if (const auto* sound = std::get_if<std::shared_ptr<aster::Sound>>(&source)) return !*sound;
    if (const auto* factory = std::get_if<std::function<std::shared_ptr<aster::Sound>()>>(&source)) return !*factory;
    return false;
}
}  // namespace

SoundFrontEnd::SoundFrontEnd() {
    volume = 1;
    list = std::make_shared<NxTypedGroup<NxSound>>();
    defaultSoundGroup = std::make_shared<NxSoundGroup>();
    defaultMusicGroup = std::make_shared<NxSoundGroup>();
    soundTrayEnabled = true;
    muteKeys = std::vector<int32_t>{NxKey::ZERO, NxKey::NUMPADZERO};
    volumeDownKeys = std::vector<int32_t>{NxKey::MINUS, NxKey::NUMPADMINUS};
    volumeUpKeys = std::vector<int32_t>{NxKey::PLUS, NxKey::NUMPADPLUS};
    muted = false;
    // Runs last so that saved values override the defaults above; volumeHandler is still empty
    // here, so set_volume informs no one.
    loadSavedPrefs();
}

std::shared_ptr<NxSound> SoundFrontEnd::load(const NxSoundSource& embeddedSound, double soundVolume, bool looped,
                                             const std::shared_ptr<NxSoundGroup>& group, bool autoDestroy,
                                             bool autoPlay, const std::optional<std::string>& url,
                                             std::function<void()> onComplete, std::function<void()> onLoad) {
    // With neither an embedded source nor a URL, nothing is taken from the list.
    if (isEmptySource(embeddedSound) && !url) return nullptr;
    auto sound = list->recycle<NxSound>();
    if (!isEmptySource(embeddedSound)) {
        sound->loadEmbedded(embeddedSound, looped, autoDestroy, std::move(onComplete));
        loadHelper(sound, soundVolume, group, autoPlay);
        // For embedded sources onLoad runs at once, but only if loading produced an underlying
        // sound.
        if (onLoad && sound->_sound) onLoad();
        return sound;
    }
    std::function<void()> loaded = onLoad;
    // A stream cannot start before it has loaded, so playing moves into the load callback, and
    // loadHelper below is called without autoPlay.
    if (autoPlay) {
        // The weak reference keeps the callback from holding the sound alive; if the sound is gone
        // when loading ends, only onLoad runs.
        std::weak_ptr<NxSound> weak = sound;
        loaded = [weak, onLoad] {
            if (auto s = weak.lock()) s->play();
            if (onLoad) onLoad();
        };
    }
    sound->loadStream(*url, looped, autoDestroy, std::move(onComplete), std::move(loaded));
    loadHelper(sound, soundVolume, group);
    return sound;
}

std::shared_ptr<NxSound> SoundFrontEnd::play(NxSoundSource embeddedSound, double soundVolume, bool looped,
                                             const std::shared_ptr<NxSoundGroup>& group, bool autoDestroy,
                                             std::function<void()> onComplete) {
    // A string is looked up as an asset id of type sound or music; when neither exists, the source
    // becomes a null sound pointer, which is passed on to loadEmbedded as it is.
    if (const auto* id = std::get_if<std::string>(&embeddedSound)) {
        std::shared_ptr<aster::Sound> found;
        if (aster::Assets::exists(*id, aster::AssetType::SOUND) || aster::Assets::exists(*id, aster::AssetType::MUSIC))
            found = aster::Assets::getSound(*id, true);
        embeddedSound = found;
    }
    auto sound = list->recycle<NxSound>();
    sound->loadEmbedded(embeddedSound, looped, autoDestroy, std::move(onComplete));
    // Always starts the sound; autoDestroy defaults to true in the header.
    return loadHelper(sound, soundVolume, group, true);
}

void SoundFrontEnd::playMusic(const NxSoundSource& source, double musicVolume, bool looped,
                              const std::shared_ptr<NxSoundGroup>& group) {
    // The music object is made once and then reused; an active previous track is cleaned up before
    // the new source loads.
    if (!music) {
        music = std::make_shared<NxSound>();
    } else if (music->active) {
        music->cleanup(music->autoDestroy, true);
    }
    music->loadEmbedded(source, looped, false);
    music->set_volume(musicVolume);
    // persist keeps the music through a destroy that is not forced.
    music->persist = true;
    music->set_group(group ? group : defaultMusicGroup);
    music->play();
}

std::shared_ptr<NxSound> SoundFrontEnd::loadHelper(const std::shared_ptr<NxSound>& sound, double soundVolume,
                                                   const std::shared_ptr<NxSoundGroup>& group, bool autoPlay) {
    sound->set_volume(soundVolume);
    if (autoPlay) sound->play();
    // The group is set after play; without a group the default sound group is used.
    sound->set_group(group ? group : defaultSoundGroup);
    return sound;
}

void SoundFrontEnd::destroy(bool forceDestroy) {
    // The music is set to null only here, so the next playMusic builds a fresh object.
    if (music && (forceDestroy || !music->persist)) {
        destroySound(music);
        music = nullptr;
    }
    if (!list || !list->members) return;
    // Through a copy: destroying a sound runs no code that changes the list, but a callback may.
    const auto members = *list->members;
    for (const auto& sound : members) {
        if (sound && (forceDestroy || !sound->persist)) destroySound(sound);
    }
}

void SoundFrontEnd::destroySound(const std::shared_ptr<NxSound>& sound) {
    // A sound may sit in either default group, so it is removed from both before being destroyed.
    defaultMusicGroup->remove(sound);
    defaultSoundGroup->remove(sound);
    sound->destroy();
}

void SoundFrontEnd::update(double elapsed) {
    if (music && music->active) music->update(elapsed);
    if (list && list->exists && list->active) list->update(elapsed);
    // Without a keyboard only the sounds are stepped.
    if (!NxG::keys) return;
    // A key typed into a text field ("0" in a name) is text there, not a volume command.
    if (NxG::keys->checkCommandKeyArrayState(keysOf(muteKeys), NxInputState::JUST_RELEASED)) {
        // The checks stop at the first match, so a single release changes the volume at most once.
        toggleMuted();
    } else if (NxG::keys->checkCommandKeyArrayState(keysOf(volumeUpKeys), NxInputState::JUST_RELEASED)) {
        // Example: at volume 0.95 this asks for 1.05, which set_volume clamps to 1.
        changeVolume(0.1);
    } else if (NxG::keys->checkCommandKeyArrayState(keysOf(volumeDownKeys), NxInputState::JUST_RELEASED)) {
        changeVolume(-0.1);
    }
}

void SoundFrontEnd::onFocus() {
    if (music) music->onFocus();
    if (!list || !list->members) return;
    // The members are copied first, as in destroy, so a callback that changes the list does not
    // disturb the loop.
    const auto members = *list->members;
    for (const auto& sound : members)
        if (sound) sound->onFocus();
}

void SoundFrontEnd::onFocusLost() {
    if (music) music->onFocusLost();
    if (!list || !list->members) return;
    const auto members = *list->members;
    for (const auto& sound : members)
        if (sound) sound->onFocusLost();
}

double SoundFrontEnd::set_volume(double value) {
    // The handler is told before volume is stored and gets 0 while muted; for example,
    // set_volume(1.4) stores and returns 1.
    const double v = std::clamp(value, 0.0, 1.0);
    if (volumeHandler) volumeHandler(muted ? 0 : v);
    volume = v;
    return v;
}

void SoundFrontEnd::toggleMuted() {
    muted = !muted;
    if (volumeHandler) volumeHandler(muted ? 0 : volume);
    showSoundTray(true);
}

void SoundFrontEnd::changeVolume(double amount) {
    // Unmuting first lets set_volume pass the new level to the handler rather than 0.
    muted = false;
    set_volume(volume + amount);
    // The tray shows its up form only for a positive step.
    showSoundTray(amount > 0);
}

void SoundFrontEnd::showSoundTray(bool up) {
    if (NxG::game && NxG::game->soundTray && soundTrayEnabled) NxG::game->soundTray->show(up);
}

void SoundFrontEnd::loadSavedPrefs() {
    // Needs a bound save whose status check passes and which has data; otherwise the constructor's
    // defaults stand.
    if (!NxG::save || !NxG::save->checkStatus() || !NxG::save->data) return;
    const NxSaveValue savedVolume = NxG::save->data->get("volume");
    if (!savedVolume.isNull()) {
        // NaN means no usable value: a kind other than bool or number leaves it in place, and the
        // finite check then skips set_volume. A bool maps to full volume or to none.
        double value = std::nan("");
        if (savedVolume.kind() == NxSaveValue::Kind::Bool) value = savedVolume.asBool() ? 1 : 0;
        if (savedVolume.kind() == NxSaveValue::Kind::Int || savedVolume.kind() == NxSaveValue::Kind::Float)
            value = savedVolume.asFloat();
        // A damaged save must not give every sound a volume that is not a number.
        if (std::isfinite(value)) set_volume(value);
    }
    const NxSaveValue savedMute = NxG::save->data->get("mute");
    // Mute accepts a bool, or a number that mutes when NxMath::wholePart of it is non-zero; other
    // kinds leave muted as it was.
    if (savedMute.kind() == NxSaveValue::Kind::Bool) muted = savedMute.asBool();
    if (savedMute.kind() == NxSaveValue::Kind::Int || savedMute.kind() == NxSaveValue::Kind::Float)
        muted = NxMath::wholePart(savedMute.asFloat()) != 0;
}

}  // namespace nova
