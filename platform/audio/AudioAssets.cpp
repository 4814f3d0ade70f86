#include "platform/audio/AudioAssets.h"

#include <fstream>

#include <sstream>

#include "platform/core/StrictJson.h"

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
bool ReadText(const std::filesystem::path& path, std::string& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path.string() + ": cannot open";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool ParseObject(std::string_view text, const std::string& file, strictjson::Json& out, std::string* error) {
    std::string problem;
    auto doc = strictjson::Parse(text, file, problem);
    if (!doc) {
        if (error) *error = problem;
        return false;
    }
    if (!doc->is_object()) {
        if (error) *error = file + ": expected an object at the top level";
        return false;
    }
    out = std::move(*doc);
    return true;
}

bool ReadJson(const std::filesystem::path& path, strictjson::Json& out, std::string* error) {
    std::string text;
    return ReadText(path, text, error) && ParseObject(text, path.string(), out, error);
}
}  // namespace

bool ParseClipList(std::string_view text, const std::string& file, std::map<std::string, float>& out,
                   std::string* error) {
    strictjson::Json root;
    if (!ParseObject(text, file, root, error)) return false;
    std::map<std::string, float> clips;
    for (const auto& [name, value] : root.items()) {
        float length = 0;
        if (!strictjson::ToFloat(value, length) || length < 0) {
            if (error) *error = file + ": clip '" + name + "': length must be a number of seconds >= 0";
            return false;
        }
        clips[name] = length;
    }
    out = std::move(clips);
    return true;
}

bool LoadClipList(const std::filesystem::path& path, std::map<std::string, float>& out, std::string* error) {
    std::string text;
    return ReadText(path, text, error) && ParseClipList(text, path.string(), out, error);
}

bool LoadMixerList(const std::filesystem::path& path, std::map<std::string, std::map<std::string, float>>& out,
                   std::string* error) {
    strictjson::Json root;
    if (!ReadJson(path, root, error)) return false;
    std::map<std::string, std::map<std::string, float>> mixers;
    for (const auto& [name, params] : root.items()) {
        if (!params.is_object()) {
            if (error) *error = path.string() + ": mixer '" + name + "': expected an object of exposed parameters";
            return false;
        }
        for (const auto& [param, value] : params.items()) {
            float f = 0;
            if (!strictjson::ToFloat(value, f)) {
                if (error) *error = path.string() + ": mixer '" + name + "'." + param + ": expected a number within float range";
                return false;
            }
            mixers[name][param] = f;
        }
    }
    out = std::move(mixers);
    return true;
}

}  // namespace cordon
