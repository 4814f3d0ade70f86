/*
 * Keeps the playback state of one source: a main voice that can be paused, looped and moved in
 * time, and a list of one-shots that run beside it. Awake turns the names held in the described
 * fields into a clip and a mixer group. The playback calls change the state and record an event
 * with the world's AudioSystem, and Advance moves the voices on by clip length, as there are no
 * samples to play.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cordon {

void AudioSource::Describe(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("volume", volume);
    v.Field("pitch", pitch);
    v.Field("mute", mute);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("ignoreListenerPause", ignoreListenerPause);
    v.Field("spatialBlend", spatialBlend);
    v.Field("minDistance", minDistance);
    v.Field("maxDistance", maxDistance);
    v.Field("outputAudioMixerGroup", outputAudioMixerGroup);
    v.Method("Play", this, &AudioSource::Play);
    v.Method("Stop", this, &AudioSource::Stop);
    v.Method("Pause", this, &AudioSource::Pause);
    v.Method("UnPause", this, &AudioSource::UnPause);
}

void AudioSource::Awake() {
    AudioSystem& sys = world().System<AudioSystem>();
    sys.Add(*this);
    // A clip already set from code wins over the described name; the same goes for the mixer
    // below.
    if (!clip_ && !clip.Empty()) clip_ = sys.FindClip(clip.name);
    if (!mixer_ && !outputAudioMixerGroup.Empty()) {
        AudioMixer* m = nullptr;
        int g = -1;
        if (sys.FindMixerGroup(outputAudioMixerGroup.name, m, g))
            SetOutput(m, g);
        else
            Log::Error("AudioSource on '" + gameObject().Path() + "': outputAudioMixerGroup '" +
                       outputAudioMixerGroup.name + "' is not a mixer group; it plays straight out");
    }
}

void AudioSource::OnEnable() {
    // Runs on each enable, not just the first, so a source switched off and on starts its clip
    // again.
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    // Clears the same state as Stop but records no event.
    playing_ = paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::OnDestroy() {
    if (auto* sys = world().FindSystem<AudioSystem>()) sys->Remove(*this);
}

void AudioSource::SetClip(AudioClipPtr c) {
    clip_ = std::move(c);
    clip.name = clip_ ? clip_->name : std::string();
}

void AudioSource::SetOutput(AudioMixer* mixer, int group) {
    mixer_ = mixer;
    group_ = mixer ? group : -1;
    outputAudioMixerGroup.name.clear();
    // The root is written as the mixer's name alone and other groups as "Mixer/Group", the form
    // SplitMixerGroupRef takes apart.
    if (mixer) outputAudioMixerGroup.name = mixer->name() + (group > 0 ? "/" + mixer->GroupName(group) : "");
}

bool AudioSource::CanPlay(const char* op) const {
    if (!isActiveAndEnabled()) {
        Log::Warning(std::string("AudioSource on '") + gameObject().Path() + "': " + op +
                     " on a disabled source does nothing");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip_) {
        Log::Warning("AudioSource on '" + gameObject().Path() + "': Play without a clip");
        return;
    }
    playing_ = true;
    paused_ = false;
    // Playing again restarts the main voice from 0 under a new voice id; one-shots carry on.
    time_ = 0;
    AudioSystem& sys = world().System<AudioSystem>();
    mainId_ = sys.NextVoiceId();
    sys.NoteSounding(*this);
    sys.Record(AudioEventKind::Play, *this, clip_.get(), volume);
}

void AudioSource::Stop() {
    // A paused source or one with just one-shots left still counts as something to stop, so it
    // records an event.
    if (!playing_ && !paused_ && oneShots_.empty()) return;
    playing_ = paused_ = false;
    time_ = 0;
    oneShots_.clear();
    world().System<AudioSystem>().Record(AudioEventKind::Stop, *this, clip_.get(), volume);
}

// Holds the main voice alone. time_ is kept for UnPause, and one-shots go on sounding.
void AudioSource::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    world().System<AudioSystem>().Record(AudioEventKind::Pause, *this, clip_.get(), volume);
}

// Resumes at the kept time with the voice id Play gave. No enabled check is made here, because
// OnDisable has already cleared paused_.
void AudioSource::UnPause() {
    if (!paused_) return;
    playing_ = true;
    paused_ = false;
    AudioSystem& sys = world().System<AudioSystem>();
    sys.NoteSounding(*this);
    sys.Record(AudioEventKind::UnPause, *this, clip_.get(), volume);
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) {
        Log::Error("AudioSource on '" + gameObject().Path() + "': PlayOneShot was called with no clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    AudioSystem& sys = world().System<AudioSystem>();
    // Each call adds its own voice, so the same clip can overlap itself. The scale stays with the
    // voice, and the event reports it multiplied by the source's volume.
    oneShots_.push_back({c, 0, volumeScale, sys.NextVoiceId()});
    sys.NoteSounding(*this);
    sys.Record(AudioEventKind::OneShot, *this, c.get(), volume * volumeScale);
}

void AudioSource::PlayOneShot(const AssetRef& c, float volumeScale) {
    // An empty reference is passed on as null, so the other overload reports it.
    PlayOneShot(c.Empty() ? nullptr : world().System<AudioSystem>().FindClip(c.name), volumeScale);
}

void AudioSource::SetTime(float seconds) {
    const float length = clip_ ? clip_->length : 0;
    // Held within the clip: 3 on a clip of 1.25 seconds gives 1.25, and without a clip the time is
    // 0.
    time_ = seconds < 0 ? 0 : (seconds > length ? length : seconds);
}

void AudioSource::Advance(float dt, bool listenerPaused) {
    if (listenerPaused && !ignoreListenerPause) return;
    // A pitch of 0 or below gives a step of 0, which holds the voices in place and does not play
    // backwards.
    const float step = dt * (pitch > 0 ? pitch : 0);
    if (playing_ && clip_) {
        time_ += step;
        if (time_ >= clip_->length) {
            if (loop && clip_->length > 0) {
                // Keeps the overshoot so that loops do not drift: at 1.0 of a 1.25 second clip, a
                // step of 1.0 gives 2.0 and wraps to 0.75. A clip of length 0 takes the other
                // branch, as fmod by 0 gives NaN.
                time_ = std::fmod(time_, clip_->length);
            } else {
                // Reaching the end records no Stop event.
                playing_ = false;
                time_ = 0;
            }
        }
    }
    std::erase_if(oneShots_, [step](Voice& v) {
        v.time += step;
        return v.time >= v.clip->length;
    });
}

// These settings live in the world's AudioSystem, so they are shared by its sources. Volume is
// held at 0 or above, with no upper limit.
void AudioListener::SetPause(World& world, bool paused) { world.System<AudioSystem>().pause = paused; }
bool AudioListener::pause(World& world) { return world.System<AudioSystem>().pause; }
void AudioListener::SetVolume(World& world, float v) { world.System<AudioSystem>().volume = v < 0 ? 0 : v; }
float AudioListener::volume(World& world) { return world.System<AudioSystem>().volume; }

}  // namespace cordon
