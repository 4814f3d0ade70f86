#pragma once
// Audio assets. Headless there is no sample data: a clip is its name and its
// length, which is what decides how long a source reports it is playing.
// A mixer holds its exposed float parameters (decibels, as the scene sets them).

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace cordon {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioMixer {
public:
    explicit AudioMixer(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    void Expose(std::string parameter, float value) { params_[std::move(parameter)] = value; }
    bool IsExposed(std::string_view parameter) const { return params_.find(parameter) != params_.end(); }
    // Both return false, and change nothing, for a parameter that is not exposed.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;

private:
    std::string name_;
    std::map<std::string, float, std::less<>> params_;
};

// Reads a clip list: {"Boom": 1.25, "Siren": 4.0} (name -> length in seconds).
// On failure returns false and sets `error` naming the file and the entry.
bool LoadClipList(const std::filesystem::path& path, std::map<std::string, float>& out, std::string* error);
// The same from text already read; `file` names the list in messages.
bool ParseClipList(std::string_view text, const std::string& file, std::map<std::string, float>& out,
                   std::string* error);
// Reads mixers: {"MainMixer": {"volume": 0}} (name -> exposed parameters).
bool LoadMixerList(const std::filesystem::path& path, std::map<std::string, std::map<std::string, float>>& out,
                   std::string* error);

}  // namespace cordon
