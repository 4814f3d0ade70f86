#pragma once
// AudioSource and AudioListener over the null back end (AudioSystem).
//
// Playback runs on unscaled time: a source keeps playing, and `isPlaying`
// stays true for the clip's length, at time scale 0. Muting or a volume of 0
// only silences it; the play position moves on. The listener's global pause
// freezes every source that does not ignore it: `isPlaying` stays true and
// `time` stands still until the pause is lifted. Pause() on one source
// freezes it too, but then `isPlaying` reads false (until UnPause or Play).
// Disabling the source or its object stops all of its voices; with
// `playOnAwake` it starts its clip again on every enable.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioAssets.h"
#include "platform/core/Component.h"

namespace cordon {

class World;

class AudioSource : public Component {
    CORDON_COMPONENT(AudioSource)
public:
    AssetRef clip;  // by name, resolved through AudioSystem at creation
    float volume = 1;
    float pitch = 1;  // playback rate
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;
    bool ignoreListenerPause = false;
    // 0 plays the source flat (as heard everywhere), 1 from its object's place
    // for the listener, fading by inverse distance from minDistance on.
    float spatialBlend = 0;
    float minDistance = 1, maxDistance = 500;
    // The mixer group it plays through, "Mixer" or "Mixer/Group" (see
    // AudioAssets.h), resolved at creation; empty plays it straight out.
    AssetRef outputAudioMixerGroup;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetClip(AudioClipPtr c);
    const AudioClipPtr& clipAsset() const { return clip_; }
    // Routes the source through `group` of `mixer` (null: none).
    void SetOutput(AudioMixer* mixer, int group = 0);
    const AudioMixer* outputMixer() const { return mixer_; }
    // What its mixer group does to it now (1 without one): the heard gain of
    // a voice is volume x one-shot scale x this, unless muted.
    float mixerGain() const { return mixer_ ? mixer_->GroupGain(group_) : 1.0f; }

    // Starts the clip from the beginning (restarting it if it plays). Logs a
    // warning and does nothing on a disabled source or without a clip.
    void Play();
    void Stop();  // the main clip and every one-shot
    void Pause();
    void UnPause();
    // A voice of its own: calls overlap each other and the main clip.
    void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1);
    void PlayOneShot(const AssetRef& c, float volumeScale = 1);

    // The main clip or any one-shot is sounding (or frozen by the global pause).
    bool isPlaying() const { return playing_ || !oneShots_.empty(); }
    // Position of the main clip in seconds.
    float time() const { return time_; }
    void SetTime(float seconds);
    size_t OneShotCount() const { return oneShots_.size(); }
    bool isPaused() const { return paused_; }

    // What is sounding, for a back end that plays it: the main clip (while
    // playing or paused) and every one-shot. `id` names a voice for as long
    // as it sounds; a restart of the main clip gets a new one.
    struct VoiceView {
        uint64_t id;
        const AudioClipPtr& clip;
        float time;
        float volumeScale;
        bool main;
    };
    template <class F>
    void ForEachVoice(F&& f) const {
        if ((playing_ || paused_) && clip_) f(VoiceView{mainId_, clip_, time_, 1.0f, true});
        for (const Voice& v : oneShots_) f(VoiceView{v.id, v.clip, v.time, v.volumeScale, false});
    }

    // The back end's step; `listenerPaused` is the global pause.
    void Advance(float unscaledDt, bool listenerPaused);

private:
    struct Voice {
        AudioClipPtr clip;
        float time = 0;
        float volumeScale = 1;
        uint64_t id = 0;
    };
    bool CanPlay(const char* op) const;

    AudioClipPtr clip_;
    AudioMixer* mixer_ = nullptr;  // owned by the AudioSystem, which outlives sources
    int group_ = -1;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    uint64_t mainId_ = 0;
    std::vector<Voice> oneShots_;
    bool listedSounding_ = false;  // in the AudioSystem's list of sounding sources
    friend class AudioSystem;
};

// Marks the point that hears the scene. Only its enabled flag matters headless;
// the global pause and volume are per world, kept by AudioSystem.
class AudioListener : public Component {
    CORDON_COMPONENT(AudioListener)
public:
    static void SetPause(World& world, bool paused);
    static bool pause(World& world);
    static void SetVolume(World& world, float volume);
    static float volume(World& world);
};

}  // namespace cordon
