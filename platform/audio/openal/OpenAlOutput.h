#pragma once
// Plays a world's audio through OpenAL Soft. The null back end (AudioSystem,
// AudioSource) stays the model of what sounds: after every frame, Sync makes
// the device match it. Each voice of a source (its main clip, each one-shot)
// is an OpenAL source with the clip's synthesised samples (ClipSynth.h);
// volume, mute, pitch, looping, the source's pause and the listener's global
// pause and volume follow the model, and sources with a spatialBlend of 0.5
// or more sit at their object's place, heard from the enabled AudioListener.
// The world is left-handed and OpenAL right-handed: z is mirrored.
//
// A loopback device renders into memory instead of a sound card, for tests
// and for machines without one.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioAssets.h"
#include "platform/audio/ClipSynth.h"

namespace cordon {

class World;
class AudioSystem;

class OpenAlOutput {
public:
    struct Options {
        bool loopback = false;
        int loopbackRate = 22050;  // stereo float frames per second
    };
    // nullptr, with `error` saying why, when no device opens.
    static std::unique_ptr<OpenAlOutput> Open(const Options& options, std::string& error);
    ~OpenAlOutput();
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    void Sync(World& world);
    // Stops and forgets every voice (a world about to end).
    void StopAll();

    // Loopback devices only: the next `frames` stereo frames, interleaved L R.
    std::vector<float> Render(int frames);
    int LoopbackRate() const { return rate_; }
    // Voices being played now (paused ones included).
    size_t VoiceCount() const { return voices_.size(); }
    const std::string& DeviceName() const { return deviceName_; }

private:
    struct Device;
    struct VoiceSource {
        unsigned source = 0;  // 0: the clip has no samples; nothing is played
        bool started = false;
    };
    OpenAlOutput() = default;
    unsigned BufferFor(const AudioClip& clip);

    std::unique_ptr<Device> device_;
    int rate_ = 0;
    std::string deviceName_;
    const AudioSystem* system_ = nullptr;
    std::unique_ptr<ClipBank> bank_;
    std::string bankDir_;
    std::map<std::string, unsigned> buffers_;
    std::map<uint64_t, VoiceSource> voices_;
};

}  // namespace cordon
