#pragma once
// Audio assets. Headless there is no sample data: a clip is its name and its
// length, which is what decides how long a source reports it is playing.
//
// A mixer holds its exposed float parameters and a tree of groups under its
// "Master" group. Sources are routed to a group (AudioSource's
// outputAudioMixerGroup); what they play is scaled by the gain of that group
// and of every group above it. A group's volume is an attenuation in decibels,
// fixed or read from an exposed parameter, heard as the gain 10^(dB/20) over
// kMixerMinDb to kMixerMaxDb (values outside are held at the ends).

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cordon {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

inline constexpr float kMixerMinDb = -80, kMixerMaxDb = 20;
// The gain of an attenuation in decibels, clamped to the mixer's range (a
// value that is not a number counts as the bottom of it).
float DecibelsToGain(float decibels);

// A group as the mixer list gives it; `parent` empty means under Master.
struct AudioMixerGroupDef {
    std::string name, parent;
    float volume = 0;             // dB, used when `volumeParameter` is empty
    std::string volumeParameter;  // an exposed parameter that sets the volume
};
struct AudioMixerDef {
    std::map<std::string, float> parameters;      // exposed, with their starting values
    std::vector<AudioMixerGroupDef> groups;       // every parent before its children
    bool HasGroup(std::string_view group) const;  // empty and "Master" name the root
};

class AudioMixer {
public:
    static constexpr std::string_view kMaster = "Master";
    explicit AudioMixer(std::string name);  // with its Master group at 0 dB
    const std::string& name() const { return name_; }

    void Expose(std::string parameter, float value) { params_[std::move(parameter)] = value; }
    bool IsExposed(std::string_view parameter) const { return params_.find(parameter) != params_.end(); }
    // Both return false, and change nothing, for a parameter that is not exposed.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;

    // Adds a group, or sets one again (Master included), under its parent.
    // False, changing nothing, when the parent is not a group of this mixer.
    bool AddGroup(const AudioMixerGroupDef& group);
    // The group's index, or -1; empty and "Master" name the root (0).
    int FindGroup(std::string_view group) const;
    const std::string& GroupName(int group) const { return groups_.at(static_cast<size_t>(group)).name; }
    // The group's gain times those of the groups above it; 1 for -1.
    float GroupGain(int group) const;

    // Called after SetFloat changed a value (the audio system listens).
    std::function<void(const AudioMixer&)> onChanged;

private:
    struct Group {
        std::string name;
        int parent = -1;
        float volume = 0;
        std::string volumeParameter;
    };
    std::string name_;
    std::map<std::string, float, std::less<>> params_;
    std::vector<Group> groups_;
};

// A mixer group as sources name it: "Mixer" (its Master) or "Mixer/Group".
struct MixerGroupRef {
    std::string_view mixer, group;
};
MixerGroupRef SplitMixerGroupRef(std::string_view ref);

// Reads a clip list: {"Boom": 1.25, "Siren": 4.0} (name -> length in seconds).
// On failure returns false and sets `error` naming the file and the entry.
bool LoadClipList(const std::filesystem::path& path, std::map<std::string, float>& out, std::string* error);
// The same from text already read; `file` names the list in messages.
bool ParseClipList(std::string_view text, const std::string& file, std::map<std::string, float>& out,
                   std::string* error);
// Reads mixers. Each is either its exposed parameters alone,
//   {"MainMixer": {"volume": 0}}
// or its parameters and groups (a group's parent defaults to Master; its
// volume is decibels or the name of an exposed parameter, 0 dB when left out):
//   {"V1Mixer": {"parameters": {"volume": 0},
//                "groups": {"Master": {"volume": "volume"}, "Music": {"parent": "Master", "volume": -6}}}}
bool LoadMixerList(const std::filesystem::path& path, std::map<std::string, AudioMixerDef>& out, std::string* error);
bool ParseMixerList(std::string_view text, const std::string& file, std::map<std::string, AudioMixerDef>& out,
                    std::string* error);

}  // namespace cordon
