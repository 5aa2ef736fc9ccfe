/*
 * Playback of one platform sound through a replaceable channel. Loading (`loadEmbedded` or
 * `loadStream`) resets the object, then `init` marks it as existing. `play` and `resume` open a
 * channel through `startSound`, while `pause`, `stop` and `cleanup` drop it through `dropChannel`.
 * Each `update` polls the position, applies proximity volume and pan, derives amplitudes and ends
 * playback at `endTime`. `stopped` runs the callback, then loops or cleans up. `updateTransform`
 * multiplies global, group, own and proximity volume into the channel's transform.
 */
#include "engine/motion/NxSound.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/NxG.hpp"
#include "engine/core/NxObject.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/foundation/PropertyTable.hpp"
#include "engine/motion/NumTween.hpp"
#include "engine/motion/NxSoundGroup.hpp"
#include "engine/motion/NxTween.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/events/Event.hpp"
#include "platform/sound/Sound.hpp"
#include "platform/sound/SoundChannel.hpp"

namespace nova {

// `reset` runs `destroy` first, so a new object starts with no transform until `reset` rebuilds
// one, and it does not exist.
NxSound::NxSound() { reset(); }

NxSound::~NxSound() {
    // A sound object that goes away silences what it played.
    if (_channel) _channel->stop();
}

// `destroy` runs first, so any channel is stopped and the sound and its listeners are dropped
// before the defaults are set. `endTime` goes back to 0.0, not to empty.
void NxSound::reset() {
    destroy();
    x = 0;
    y = 0;
    _time = 0;
    _paused = false;
    _volume = 1;
    _volumeAdjust = 1;
    looped = false;
    loopTime = 0;
    endTime = 0.0;
    _target.reset();
    _radius = 0;
    _proximityPan = false;
    set_visible(false);
    amplitude = 0;
    amplitudeLeft = 0;
    amplitudeRight = 0;
    autoDestroy = false;
    _transform = aster::SoundTransform(1, 0);
    _transform->pan = 0;
}

// Only an empty source counts as not given. An asset id found as neither "SOUND" nor "MUSIC" still
// resets the object and initialises it with no sound, so it exists while `startSound` plays
// nothing.
std::shared_ptr<NxSound> NxSound::loadEmbedded(const NxSoundSource& sound, bool isLooped, bool isAutoDestroy,
                                               std::function<void()> completion) {
    std::shared_ptr<aster::Sound> platformSound;
    bool given = false;
    if (const auto* direct = std::get_if<std::shared_ptr<aster::Sound>>(&sound)) {
        given = *direct != nullptr;
        platformSound = *direct;
    } else if (const auto* factory = std::get_if<std::function<std::shared_ptr<aster::Sound>()>>(&sound)) {
        given = static_cast<bool>(*factory);
        if (given) platformSound = (*factory)();
    } else if (const auto* id = std::get_if<std::string>(&sound)) {
        given = true;
        if (aster::Assets::exists(*id, aster::AssetType::SOUND) || aster::Assets::exists(*id, aster::AssetType::MUSIC))
            platformSound = aster::Assets::getSound(*id);
    }
    if (!given) return self();
    reset();
    _sound = std::move(platformSound);
    return init(isLooped, isAutoDestroy, std::move(completion));
}

std::shared_ptr<NxSound> NxSound::loadStream(const std::string& url, bool isLooped, bool isAutoDestroy,
                                             std::function<void()> completion, std::function<void()> onLoad) {
    reset();
    _sound = std::make_shared<aster::Sound>();
    // Both listeners capture the raw object; `destroy` removes them from the sound.
    _id3Listener = _sound->addEventListener(aster::Sound::ID3, [this](aster::Event&) { gotID3(); });
    std::weak_ptr<aster::Sound> loading = _sound;
    // The listener removes itself on the first completion. If another load has replaced `_sound`
    // in the meantime, it leaves the length and `onLoad` alone.
    _loadListener = _sound->addEventListener(aster::Event::COMPLETE, [this, loading, onLoad](aster::Event&) {
        auto target = loading.lock();
        if (target) target->removeEventListener(aster::Event::COMPLETE, _loadListener);
        if (!target || target != _sound) return;
        _length = _sound->get_length();
        if (onLoad) onLoad();
    });
    _sound->load(url);
    return init(isLooped, isAutoDestroy, std::move(completion));
}

// `endTime` starts at the full length, but any later `play` replaces it with its own end time,
// which is empty by default.
std::shared_ptr<NxSound> NxSound::init(bool isLooped, bool isAutoDestroy, std::function<void()> completion) {
    looped = isLooped;
    autoDestroy = isAutoDestroy;
    updateTransform();
    set_exists(true);
    onComplete = std::move(completion);
    set_pitch(1);
    _length = _sound ? _sound->get_length() : 0;
    endTime = _length;
    return self();
}

// An object that does not exist ignores the call. A forced restart drops the channel and rewinds
// first.
std::shared_ptr<NxSound> NxSound::play(bool forceRestart, double startTime, std::optional<double> newEndTime) {
    if (!exists) return self();
    if (forceRestart) {
        cleanup(false, true);
    } else if (get_playing()) {
        return self();
    }
    // A paused sound resumes at the saved `_time` and ignores `startTime`.
    startSound(_paused ? _time : startTime);
    endTime = newEndTime;
    return self();
}

// The position is read before the channel is dropped, and `cleanup` keeps both `_time` and
// `_paused`.
std::shared_ptr<NxSound> NxSound::pause() {
    if (!get_playing()) return self();
    _time = _channel->get_position();
    _paused = true;
    cleanup(false, false);
    return self();
}

std::shared_ptr<NxSound> NxSound::resume() {
    if (_paused) startSound(_time);
    return self();
}

// With `autoDestroy`, stopping resets the whole object, sound included.
void NxSound::stop() { cleanup(autoDestroy, true); }

void NxSound::cleanup(bool destroySound, bool resetPosition) {
    if (destroySound) {
        reset();
        return;
    }
    dropChannel();
    set_active(false);
    if (resetPosition) {
        _time = 0;
        _paused = false;
    }
}

// If the platform returns no channel, the object stops existing and stays inactive.
void NxSound::startSound(double startTime) {
    if (!_sound) return;
    _time = startTime;
    _paused = false;
    if (!_transform) _transform = aster::SoundTransform(1, 0);
    _channel = _sound->play(_time, 0, *_transform);
    if (!_channel) {
        set_exists(false);
        set_active(false);
        return;
    }
    // The stored pitch is applied again because `set_pitch` reaches only a channel that already
    // exists.
    set_pitch(_pitch);
    // `dropChannel` removes this listener before it lets the channel go, so the raw capture is not
    // used afterwards.
    _completeListener = _channel->addEventListener(aster::SoundChannel::SOUND_COMPLETE, [this](aster::Event&) { stopped(); });
    set_active(true);
}

void NxSound::stopped() {
    // Held: the callback may let go of this sound.
    const auto keep = weak_from_this().lock();
    if (onComplete) {
        const auto callback = onComplete;
        callback();
    }
    // A loop rewinds, which clears `_paused`, so `play` starts at `loopTime` and keeps the same
    // `endTime`.
    if (looped) {
        cleanup(false, true);
        play(false, loopTime, endTime);
    } else {
        cleanup(autoDestroy);
    }
}

void NxSound::update(double) {
    if (!_channel) return;
    _time = _channel->get_position();
    double factor = 1;
    // Proximity volume: radius 200 and distance 50 give 1 - 0.25 = 0.75, and anything at or beyond
    // the radius is silent. The pan is the horizontal offset over the radius: the sound at x 300
    // with the target at x 200 pans 0.5.
    if (auto target = _target.lock()) {
        auto position = target->getPosition();
        const double distance = position->distanceTo(NxPoint::weak(x, y)) / _radius;
        position->put();
        factor = 1 - std::min(std::max(distance, 0.0), 1.0);
        if (_proximityPan && _transform) _transform->pan = std::clamp((x - target->x) / _radius, -1.0, 1.0);
    }
    _volumeAdjust = factor;
    updateTransform();
    // Peaks are divided by the applied volume so the amplitudes describe the sound before
    // attenuation; at zero volume they are set to 0 instead.
    const double applied = _transform ? _transform->volume : 0;
    if (applied > 0) {
        amplitudeLeft = _channel->get_leftPeak() / applied;
        amplitudeRight = _channel->get_rightPeak() / applied;
        amplitude = (amplitudeRight + amplitudeLeft) * 0.5;
    } else {
        amplitudeLeft = 0;
        amplitudeRight = 0;
        amplitude = 0;
    }
    // Reaching `endTime` ends playback the same way the platform's completion event does.
    if (endTime && _time >= *endTime) stopped();
}

void NxSound::updateTransform() {
    // A destroyed sound has no transform; one that is set again gets a fresh one.
    if (!_transform) _transform = aster::SoundTransform(1, 0);
    const bool muted = NxG::sound && NxG::sound->muted;
    const double global = NxG::sound ? NxG::sound->volume : 1;
    const auto owner = group.lock();
    // For example, global 0.8, group 0.5, own 1 and proximity 0.75 give 0.3; mute makes it 0.
    _transform->volume = (muted ? 0 : 1) * global * (owner ? owner->volume : 1) * _volume * _volumeAdjust;
    if (_channel) _channel->set_soundTransform(*_transform);
}

// The value stored is clamped, but the return is the raw argument.
double NxSound::set_volume(double value) {
    _volume = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
    updateTransform();
    return value;
}

double NxSound::set_pitch(double value) {
    if (_channel) _channel->set_pitch(value);
    _pitch = value;
    return value;
}

// The group is written before `remove` and `add` run, and the same group returns at once. `self`
// requires this object to be owned by a shared pointer.
std::shared_ptr<NxSoundGroup> NxSound::set_group(const std::shared_ptr<NxSoundGroup>& newGroup) {
    const auto old = group.lock();
    if (newGroup == old) return newGroup;
    group = newGroup;
    const auto me = self();
    if (old) old->remove(me);
    if (newGroup) newGroup->add(me);
    updateTransform();
    return newGroup;
}

void NxSound::volumeTween(double value) { set_volume(value); }

// The new tween is kept in `fadeTween` so that a later fade can cancel it; each step of the tween
// goes through `volumeTween`.
void NxSound::fadeOut(double duration, double to, TweenCallback completion) {
    if (fadeTween) fadeTween->cancel();
    auto options = std::make_shared<TweenOptions>();
    options->onComplete = std::move(completion);
    // Weak: the sound holds its fade, so the fade must not hold the sound.
    std::weak_ptr<NxSound> weak = self();
    fadeTween = NxTween::num(get_volume(), to, duration, options, [weak](double value) {
        if (auto sound = weak.lock()) sound->volumeTween(value);
    });
}

// The tag is read once, then the listener is removed.
void NxSound::gotID3() {
    if (!_sound) return;
    name = _sound->get_id3().songName;
    artist = _sound->get_id3().artist;
    _sound->removeEventListener(aster::Sound::ID3, _id3Listener);
}

// `_alreadyPaused` lets `onFocus` resume only a sound that losing focus paused.
void NxSound::onFocusLost() {
    _alreadyPaused = _paused;
    pause();
}

void NxSound::onFocus() {
    if (!_alreadyPaused) resume();
}

// The loaded sound stays; only the channel goes and the position rewinds.
void NxSound::kill() {
    NxBasic::kill();
    cleanup(false, true);
}

// Listeners are removed before the sound is released, so a late event does not reach this object.
void NxSound::destroy() {
    _transform.reset();
    set_exists(false);
    set_active(false);
    _target.reset();
    name.clear();
    artist.clear();
    dropChannel();
    if (_sound) {
        _sound->removeEventListener(aster::Sound::ID3, _id3Listener);
        _sound->removeEventListener(aster::Event::COMPLETE, _loadListener);
        _sound = nullptr;
    }
    onComplete = nullptr;
    NxBasic::destroy();
}

// The table is built once and extends `NxBasic`'s. "playing", "time" and "length" have getters
// only.
const PropertyTable& NxSound::properties() {
    static const auto table = PropertyTable::derive<NxBasic>()
        .add("x", &NxSound::x, &NxSound::x)
        .add("y", &NxSound::y, &NxSound::y)
        .add("volume", &NxSound::get_volume, &NxSound::set_volume)
        .add("pitch", &NxSound::get_pitch, &NxSound::set_pitch)
        .add("looped", &NxSound::looped, &NxSound::looped)
        .add("loopTime", &NxSound::loopTime, &NxSound::loopTime)
        .add("persist", &NxSound::persist, &NxSound::persist)
        .add("playing", &NxSound::get_playing)
        .add("time", &NxSound::get_time)
        .add("length", &NxSound::get_length);
    return table;
}

// The completion listener is removed before `stop`, so stopping this channel does not call
// `stopped`.
void NxSound::dropChannel() {
    if (!_channel) return;
    _channel->removeEventListener(aster::SoundChannel::SOUND_COMPLETE, _completeListener);
    _channel->stop();
    _channel = nullptr;
}

// `shared_from_this` throws `std::bad_weak_ptr` if no shared pointer owns this object.
std::shared_ptr<NxSound> NxSound::self() { return std::static_pointer_cast<NxSound>(shared_from_this()); }

}  // namespace nova
