/*
 * Mirrors a world's audio model onto OpenAL: each Sync makes a source for a new voice, updates the
 * known ones and deletes those the model no longer reports. Open makes the device and its context,
 * which the other calls rely on being current. Buffers are cached by clip name and shared between
 * voices, while voices_ holds one entry per voice id. Sources have to go before buffers, since
 * OpenAL will not delete a buffer still attached to a source.
 */
#include "platform/audio/openal/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cordon {

struct OpenAlOutput::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    // A context should not be current when it is destroyed, and a device cannot close while it has
    // one, hence this order. Either pointer may be null if Open gave up half way.
    ~Device() {
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(const Options& options, std::string& error) {
    std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
    out->device_ = std::make_unique<Device>();
    Device& d = *out->device_;
    std::vector<ALCint> attributes;
    if (options.loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
            return nullptr;
        }
        auto open =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        d.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        d.device = open ? open(nullptr) : nullptr;
        out->rate_ = options.loopbackRate;
        attributes = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      options.loopbackRate,
                      ALC_HRTF_SOFT,
                      ALC_FALSE,
                      0};
    } else {
        d.device = alcOpenDevice(nullptr);
    }
    if (!d.device) {
        error = "no OpenAL output device";
        return nullptr;
    }
    d.context = alcCreateContext(d.device, attributes.empty() ? nullptr : attributes.data());
    if (!d.context || !alcMakeContextCurrent(d.context)) {
        error = "OpenAL could not make a context on its device";
        return nullptr;
    }
    const ALCchar* name = alcGetString(d.device, ALC_DEVICE_SPECIFIER);
    out->deviceName_ = options.loopback ? "loopback" : (name ? name : "default");
    // With OpenAL's default rolloff factor of 1, gain is reference distance / distance, the
    // distance being clamped between reference and maximum: a reference of 2 heard from 8 gives
    // 0.25.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return out;
}

OpenAlOutput::~OpenAlOutput() {
    if (!device_) return;
    // Members are destroyed after this body, so the context still exists for these deletions.
    StopAll();
    for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
}

void OpenAlOutput::StopAll() {
    for (auto& [id, v] : voices_) {
        if (!v.source) continue;
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    voices_.clear();
}

// Returns 0 when the clip has no samples or OpenAL refuses them. That 0 is cached too, so a failed
// clip is not tried again until Sync changes folder. Needs bank_, which Sync sets up first.
unsigned OpenAlOutput::BufferFor(const AudioClip& clip) {
    if (auto it = buffers_.find(clip.name); it != buffers_.end()) return it->second;
    ALuint buffer = 0;
    auto pcm = bank_->Get(clip.name, clip.length);
    if (pcm && !pcm->samples.empty()) {
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, pcm->samples.data(),
                     static_cast<ALsizei>(pcm->samples.size() * sizeof(int16_t)), pcm->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("audio clip '" + clip.name + "': OpenAL refused its samples");
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
    }
    buffers_[clip.name] = buffer;
    return buffer;
}

namespace {
// Left-handed world to OpenAL's right-handed space.
void ToAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}
}  // namespace

void OpenAlOutput::Sync(World& world) {
    AudioSystem* sys = world.FindSystem<AudioSystem>();
    if (sys != system_) {
        StopAll();
        system_ = sys;
    }
    if (!sys) return;
    // Buffers are keyed by name alone, so a new folder must drop them, or a clip of the same name
    // would play the old samples.
    if (!bank_ || bankDir_ != sys->Directory().string()) {
        StopAll();
        for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        buffers_.clear();
        bankDir_ = sys->Directory().string();
        bank_ = std::make_unique<ClipBank>(sys->Directory());
    }

    alListenerf(AL_GAIN, sys->volume);
    // The first enabled listener wins; with none, the device keeps its last position and
    // orientation.
    for (AudioListener* l : world.FindObjectsOfType<AudioListener>()) {
        if (!l->isActiveAndEnabled()) continue;
        const Transform& t = l->transform();
        ALfloat pos[3], orientation[6];
        ToAl(t.position(), pos);
        ToAl(t.forward(), orientation);
        ToAl(t.up(), orientation + 3);
        alListenerfv(AL_POSITION, pos);
        alListenerfv(AL_ORIENTATION, orientation);
        break;
    }

    std::map<uint64_t, VoiceSource> live;
    for (const auto& handle : sys->Sources()) {
        const AudioSource* s = handle.Get();
        if (!s) continue;
        s->ForEachVoice([&](const AudioSource::VoiceView& voice) {
            VoiceSource v;
            if (auto it = voices_.find(voice.id); it != voices_.end()) {
                v = it->second;
                voices_.erase(it);
            } else if (const ALuint buffer = BufferFor(*voice.clip)) {
                alGenSources(1, &v.source);
                alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
                // A voice may be under way when first seen: at 1.5 s of a 4 s clip it starts from
                // 1.5 s. Offsets past the end are left out, as OpenAL rejects them.
                if (voice.time > 0 && voice.time < voice.clip->length) alSourcef(v.source, AL_SEC_OFFSET, voice.time);
            }
            if (v.source) {
                const ALuint src = v.source;
                alSourcef(src, AL_GAIN,
                          s->mute ? 0.0f : std::max(s->volume * voice.volumeScale * s->mixerGain(), 0.0f));
                // OpenAL needs a pitch above 0, so zero and negative pitches play at 0.01.
                alSourcef(src, AL_PITCH, std::clamp(s->pitch, 0.01f, 4.0f));
                alSourcei(src, AL_LOOPING, voice.main && s->loop ? AL_TRUE : AL_FALSE);
                const bool spatial = s->spatialBlend >= 0.5f;
                // A non-spatial source sits at the listener itself, so it loses nothing to
                // distance.
                alSourcei(src, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
                ALfloat pos[3] = {0, 0, 0};
                if (spatial) ToAl(s->transform().position(), pos);
                alSourcefv(src, AL_POSITION, pos);
                alSourcef(src, AL_REFERENCE_DISTANCE, std::max(s->minDistance, 0.01f));
                alSourcef(src, AL_MAX_DISTANCE, std::max(s->maxDistance, s->minDistance));
                // ignoreListenerPause exempts a source from the global pause. A source's own pause
                // holds only its main voice, so its one-shots play on.
                const bool held = (sys->pause && !s->ignoreListenerPause) || (voice.main && s->isPaused());
                ALint state = AL_INITIAL;
                alGetSourcei(src, AL_SOURCE_STATE, &state);
                // A stopped source is not restarted: a finished one-shot stays silent until the
                // model drops its voice. A voice first seen while held stays in its initial state
                // and starts once released.
                if (held) {
                    if (state == AL_PLAYING) alSourcePause(src);
                } else if (state == AL_PAUSED || (state == AL_INITIAL && !v.started)) {
                    alSourcePlay(src);
                    v.started = true;
                }
            }
            // Kept even with source 0, so a clip without samples is not looked up again for this
            // voice.
            live[voice.id] = v;
        });
    }
    // What the model no longer plays is stopped.
    for (auto& [id, v] : voices_) {
        if (!v.source) continue;
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    voices_ = std::move(live);
}

std::vector<float> OpenAlOutput::Render(int frames) {
    // Two floats per frame, matching the stereo float format asked for in Open. Zeroed first, so a
    // device without loopback gives silence; a negative count gives an empty vector.
    std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * 2, 0.0f);
    if (device_->render && frames > 0) device_->render(device_->device, out.data(), frames);
    return out;
}

}  // namespace cordon
