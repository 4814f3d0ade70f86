#include "platform/audio/AudioAssets.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace cordon {

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = params_.find(parameter);
    if (it == params_.end()) return false;
    it->second = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto it = params_.find(parameter);
    if (it == params_.end()) return false;
    value = it->second;
    return true;
}

namespace {
bool ReadJson(const std::filesystem::path& path, nlohmann::json& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path.string() + ": cannot open";
        return false;
    }
    try {
        out = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = path.string() + ": not valid JSON: " + e.what();
        return false;
    }
    if (!out.is_object()) {
        if (error) *error = path.string() + ": expected an object at the top level";
        return false;
    }
    return true;
}
}  // namespace

bool LoadClipList(const std::filesystem::path& path, std::map<std::string, float>& out, std::string* error) {
    nlohmann::json root;
    if (!ReadJson(path, root, error)) return false;
    std::map<std::string, float> clips;
    for (const auto& [name, value] : root.items()) {
        if (!value.is_number() || value.get<double>() < 0) {
            if (error) *error = path.string() + ": clip '" + name + "': length must be a number of seconds >= 0";
            return false;
        }
        clips[name] = value.get<float>();
    }
    out = std::move(clips);
    return true;
}

bool LoadMixerList(const std::filesystem::path& path, std::map<std::string, std::map<std::string, float>>& out,
                   std::string* error) {
    nlohmann::json root;
    if (!ReadJson(path, root, error)) return false;
    std::map<std::string, std::map<std::string, float>> mixers;
    for (const auto& [name, params] : root.items()) {
        if (!params.is_object()) {
            if (error) *error = path.string() + ": mixer '" + name + "': expected an object of exposed parameters";
            return false;
        }
        for (const auto& [param, value] : params.items()) {
            if (!value.is_number()) {
                if (error) *error = path.string() + ": mixer '" + name + "'." + param + ": expected a number";
                return false;
            }
            mixers[name][param] = value.get<float>();
        }
    }
    out = std::move(mixers);
    return true;
}

}  // namespace cordon
