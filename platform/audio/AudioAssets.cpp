/*
 * Reads clip and mixer lists from JSON and computes the gain of a mixer's group tree. The loaders
 * read a file's text and hand it to the matching parser, which fills a local map and moves it to
 * the caller once the whole list is valid. Group definitions come out with parents first, the
 * order AudioMixer::AddGroup needs. At run time a group's gain is worked out on request from fixed
 * volumes and the current parameter values.
 */
#include "platform/audio/AudioAssets.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/StrictJson.h"

namespace cordon {

float DecibelsToGain(float decibels) {
    // The negated comparison is what catches NaN, for which a plain "less than" would be false.
    if (!(decibels >= kMixerMinDb)) decibels = kMixerMinDb;  // NaN too
    // 0 dB gives 1, -6 dB about 0.5 and 20 dB gives 10. The floor of -80 dB gives 0.0001, so the
    // result is small but not zero.
    return std::pow(10.0f, std::min(decibels, kMixerMaxDb) / 20.0f);
}

bool AudioMixerDef::HasGroup(std::string_view group) const {
    // The root counts as present even when the list has no entry for it.
    return group.empty() || group == AudioMixer::kMaster ||
           std::any_of(groups.begin(), groups.end(), [&](const AudioMixerGroupDef& g) { return g.name == group; });
}

// Cuts at the first slash: "V1Mixer/Music" gives "V1Mixer" and "Music", while "V1Mixer" gives an
// empty group, which FindGroup takes as the root. Both parts are views into `ref`, so its text
// must outlive them.
MixerGroupRef SplitMixerGroupRef(std::string_view ref) {
    const size_t slash = ref.find('/');
    if (slash == std::string_view::npos) return {ref, {}};
    return {ref.substr(0, slash), ref.substr(slash + 1)};
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    // Master has to stay at index 0, because FindGroup returns 0 for an empty name without
    // looking.
    groups_.push_back({std::string(kMaster), -1, 0, {}});
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = params_.find(parameter);
    if (it == params_.end()) return false;
    // Setting the same value again does not notify. NaN is unequal to itself, so storing it counts
    // as a change each time.
    const bool changed = !(it->second == value);
    it->second = value;
    // The new value is already stored here, so a listener that asks for GroupGain hears the
    // change.
    if (changed && onChanged) onChanged(*this);
    return true;
}

// Keeps each parent at a lower index than its children, which rules out loops. A new group is
// appended, so its parent is already below it; the parent of an existing group may only move to a
// lower index. With Master 0, Music 1 and Drums 2, Music cannot be put under Drums (2 >= 1). For
// Master itself the parent in `def` is ignored.
bool AudioMixer::AddGroup(const AudioMixerGroupDef& def) {
    const bool root = def.name == kMaster;
    const int parent = root ? -1 : FindGroup(def.parent);
    if (!root && parent < 0) return false;
    // An empty name finds the root here and is then refused by the next check, since the parent is
    // at least 0.
    int at = FindGroup(def.name);
    if (at >= 0 && parent >= at) return false;  // a parent stays above its children
    if (at < 0) {
        at = static_cast<int>(groups_.size());
        groups_.push_back({def.name, -1, 0, {}});
    }
    Group& g = groups_[static_cast<size_t>(at)];
    g.parent = parent;
    g.volume = def.volume;
    g.volumeParameter = def.volumeParameter;
    return true;
}

int AudioMixer::FindGroup(std::string_view group) const {
    if (group.empty()) return 0;
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == group) return static_cast<int>(i);
    return -1;
}

// Multiplies gains from the group up to the root, whose parent of -1 ends the walk. A group at -6
// dB under a Master at -6 dB gives about 0.5 * 0.5 = 0.25. Each level is clamped on its own before
// multiplying, so a deep group can fall below the gain of -80 dB.
float AudioMixer::GroupGain(int group) const {
    float gain = 1;
    // Parents come before their children, so the walk ends.
    for (int i = group; i >= 0 && i < static_cast<int>(groups_.size());) {
        const Group& g = groups_[static_cast<size_t>(i)];
        float db = g.volume;
        // GetFloat leaves `db` alone when the parameter is not exposed, so the fixed volume then
        // applies.
        if (!g.volumeParameter.empty()) GetFloat(g.volumeParameter, db);
        gain *= DecibelsToGain(db);
        if (g.parent >= i) break;
        i = g.parent;
    }
    return gain;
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

// Gives the parsers a root they can iterate as name and value pairs. `out` is assigned on success
// alone, and `error` may be null.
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

}  // namespace

bool ParseClipList(std::string_view text, const std::string& file, std::map<std::string, float>& out,
                   std::string* error) {
    strictjson::Json root;
    if (!ParseObject(text, file, root, error)) return false;
    std::map<std::string, float> clips;
    for (const auto& [name, value] : root.items()) {
        float length = 0;
        // A length of 0 is accepted.
        if (!strictjson::ToFloat(value, length) || length < 0) {
            if (error) *error = file + ": clip '" + name + "': length must be a number of seconds >= 0";
            return false;
        }
        clips[name] = length;
    }
    // Reached when all entries passed, so a failed parse leaves the caller's map as it was.
    out = std::move(clips);
    return true;
}

bool LoadClipList(const std::filesystem::path& path, std::map<std::string, float>& out, std::string* error) {
    std::string text;
    return ReadText(path, text, error) && ParseClipList(text, path.string(), out, error);
}

namespace {
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Writes straight into `def`, which may be left half filled on failure; ParseMixerList drops its
// local map in that case.
bool ParseParameters(const strictjson::Json& params, const std::string& where, AudioMixerDef& def, std::string* error) {
    if (!params.is_object()) return Fail(error, where + ": expected an object of exposed parameters");
    for (const auto& [param, value] : params.items()) {
        float f = 0;
        if (!strictjson::ToFloat(value, f))
            return Fail(error, where + "." + param + ": expected a number within float range");
        def.parameters[param] = f;
    }
    return true;
}

// Needs def.parameters filled beforehand, because a volume given as a string is checked against
// it. Groups are first collected in `pending`, since a JSON object may name a child before its
// parent, and then moved over in parent order.
bool ParseGroups(const strictjson::Json& groups, const std::string& where, AudioMixerDef& def, std::string* error) {
    if (!groups.is_object()) return Fail(error, where + ": expected an object of groups");
    std::vector<AudioMixerGroupDef> pending;
    for (const auto& [name, g] : groups.items()) {
        const std::string at = where + "." + name;
        // A slash separates mixer from group in a reference, so a name holding one could not be
        // addressed.
        if (name.empty() || name.find('/') != std::string::npos)
            return Fail(error, at + ": a group's name may not be empty or hold '/'");
        if (!g.is_object()) return Fail(error, at + ": expected an object with \"parent\" and \"volume\"");
        AudioMixerGroupDef d;
        d.name = name;
        for (const auto& [key, value] : g.items()) {
            if (key == "parent" && value.is_string()) {
                d.parent = value.get<std::string>();
            } else if (key == "volume" && value.is_string()) {
                d.volumeParameter = value.get<std::string>();
                if (!def.parameters.count(d.volumeParameter))
                    return Fail(error, at + ".volume: '" + d.volumeParameter + "' is not an exposed parameter");
            } else if (key == "volume") {
                if (!strictjson::ToFloat(value, d.volume))
                    return Fail(error, at + ".volume: expected decibels or an exposed parameter's name");
            } else {
                return Fail(error, at + "." + key + ": unknown field (a group has \"parent\" and \"volume\")");
            }
        }
        if (name == AudioMixer::kMaster && !d.parent.empty())
            return Fail(error, at + ".parent: Master is the top group");
        if (name != AudioMixer::kMaster && d.parent.empty()) d.parent = std::string(AudioMixer::kMaster);
        pending.push_back(std::move(d));
    }
    // Parents first; what is left over names a parent that is missing or
    // lies on a loop.
    def.groups.clear();
    // Each round moves one group or fails, so the loop ends. With A under B and B under Master, B
    // goes first and A follows in the next round. Children of Master are ready even if Master is
    // not listed, because AudioMixer creates it in its constructor.
    while (!pending.empty()) {
        auto ready = std::find_if(pending.begin(), pending.end(), [&](const AudioMixerGroupDef& d) {
            return d.name == AudioMixer::kMaster || d.parent == AudioMixer::kMaster ||
                   std::any_of(def.groups.begin(), def.groups.end(),
                               [&](const AudioMixerGroupDef& g) { return g.name == d.parent; });
        });
        if (ready == pending.end()) {
            const AudioMixerGroupDef& d = pending.front();
            const bool known = std::any_of(pending.begin(), pending.end(),
                                           [&](const AudioMixerGroupDef& g) { return g.name == d.parent; });
            return Fail(error, where + "." + d.name + ".parent: " +
                                   (known ? "the groups' parents go round in a loop" : "no group '" + d.parent + "'"));
        }
        def.groups.push_back(std::move(*ready));
        pending.erase(ready);
    }
    return true;
}
}  // namespace

bool ParseMixerList(std::string_view text, const std::string& file, std::map<std::string, AudioMixerDef>& out,
                    std::string* error) {
    strictjson::Json root;
    if (!ParseObject(text, file, root, error)) return false;
    std::map<std::string, AudioMixerDef> mixers;
    for (const auto& [name, entry] : root.items()) {
        const std::string where = file + ": mixer '" + name + "'";
        if (name.empty() || name.find('/') != std::string::npos)
            return Fail(error, where + ": a mixer's name may not be empty or hold '/'");
        AudioMixerDef& def = mixers[name];
        if (!entry.is_object()) return Fail(error, where + ": expected an object of exposed parameters");
        // Either key selects the long form, so a parameter of the short form cannot itself be
        // called "parameters" or "groups".
        if (!entry.contains("parameters") && !entry.contains("groups")) {
            if (!ParseParameters(entry, where, def, error)) return false;
            continue;
        }
        for (const auto& [key, value] : entry.items())
            if (!strictjson::IsOneOf(key, {"parameters", "groups"}))
                return Fail(error, where + "." + key + ": unknown field (a mixer has \"parameters\" and \"groups\")");
        // Parameters go before groups whatever their order in the file, so that group volumes can
        // refer to them.
        if (entry.contains("parameters") && !ParseParameters(entry.at("parameters"), where + ".parameters", def, error))
            return false;
        if (entry.contains("groups") && !ParseGroups(entry.at("groups"), where + ".groups", def, error)) return false;
    }
    out = std::move(mixers);
    return true;
}

bool LoadMixerList(const std::filesystem::path& path, std::map<std::string, AudioMixerDef>& out, std::string* error) {
    std::string text;
    return ReadText(path, text, error) && ParseMixerList(text, path.string(), out, error);
}

}  // namespace cordon
