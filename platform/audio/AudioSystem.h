#pragma once
// AudioSystem: the null audio back end of a world. It keeps the clip and mixer
// assets, the listener's global pause and volume, advances every source by the
// unscaled frame time at the start of each frame (BeginFrame), and keeps a log
// of what was played for tests.
//
// Assets come from code (AddClip, AddMixer) or, on the first lookup that misses,
// from <data>/audio/clips.json and <data>/audio/mixers.json (see AudioAssets.h),
// where <data> is $CORDON_DATA_DIR or ./data.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioAssets.h"
#include "platform/core/World.h"

namespace cordon {

class AudioSource;

// Gain: a mixer change made a sounding source louder or quieter.
enum class AudioEventKind { Play, OneShot, Stop, Pause, UnPause, Gain };

struct AudioPlayRecord {
    AudioEventKind kind = AudioEventKind::Play;
    uint64_t frame = 0;
    std::string source;  // object path
    std::string clip;
    float volume = 1;  // source volume times one-shot scale
    float gain = 1;    // that volume times the source's mixer group gain
    bool mute = false;
};

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world);

    void SetDirectory(std::filesystem::path dir);
    const std::filesystem::path& Directory() const { return dir_; }
    AudioClipPtr AddClip(std::string name, float length);
    // nullptr, with an error naming the clip and the list file, when unknown.
    AudioClipPtr FindClip(std::string_view name);
    AudioMixer& AddMixer(std::string name);
    AudioMixer* FindMixer(std::string_view name);
    // A group as a source names it ("Mixer" or "Mixer/Group"); false, with an
    // error naming the list file, when the mixer or the group is unknown.
    bool FindMixerGroup(std::string_view ref, AudioMixer*& mixer, int& group);

    bool pause = false;  // AudioListener's global pause
    float volume = 1;    // AudioListener's global volume

    const std::vector<AudioPlayRecord>& PlayLog() const { return log_; }
    size_t CountPlays(std::string_view clipName) const;  // Play and OneShot records
    void ClearLog() { log_.clear(); }
    void Record(AudioEventKind kind, const AudioSource& source, const AudioClip* clip, float volume);

    void BeginFrame(World& world) override;

    void Add(AudioSource& s);
    void Remove(AudioSource& s);
    // A source began to sound (a clip, an unpause, a one-shot): it advances
    // each frame until it falls silent. Silent sources cost a frame nothing.
    void NoteSounding(AudioSource& s);
    // Every live source, in scene order, for a back end that plays them.
    const std::vector<Handle<AudioSource>>& Sources() const { return sources_; }
    uint64_t NextVoiceId() { return ++voiceIds_; }

private:
    void LoadLists();
    void MixerChanged(const AudioMixer& mixer);

    World& world_;
    std::filesystem::path dir_;
    bool listsLoaded_ = false;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::map<std::string, std::unique_ptr<AudioMixer>, std::less<>> mixers_;
    std::vector<AudioPlayRecord> log_;
    std::vector<Handle<AudioSource>> sources_;  // scene order
    std::vector<Handle<AudioSource>> sounding_;
    uint64_t destroysSeen_ = ~uint64_t{0};  // the world's destroy count at the last sweep
    uint64_t voiceIds_ = 0;
};

}  // namespace cordon
