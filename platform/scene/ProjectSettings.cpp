/*
 * Builds ProjectSettings from JSON text, gathering problems from the whole document before
 * deciding whether it is usable. LoadProjectSettings reads the file and passes its text to
 * ParseProjectSettings, which runs the section readers over a local settings object. They report
 * through one shared Reader and do not return a result; success is judged at the end by whether
 * the error list has grown. The caller's settings are replaced only on success, and
 * MakeWorldConfig then takes from them what a World needs.
 */
#include "platform/scene/ProjectSettings.h"

#include <algorithm>
#include <set>

#include "platform/core/StrictJson.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/JsonValues.h"

namespace cordon {

using scenedata::Json;
using scenedata::JsonTypeName;

bool ProjectSettings::HasScene(std::string_view name) const {
    return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
}

// "Untagged" is accepted even when the project's list does not hold it.
bool ProjectSettings::HasTag(std::string_view tag) const {
    return tag == "Untagged" || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

namespace {

// Adds the file name to messages and holds the checks the sections share. It keeps references to
// the name and the error list, so both must outlive it.
class Reader {
public:
    Reader(const std::string& file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}
    void Error(const std::string& field, const std::string& msg) {
        errors_.push_back(file_ + ": " + field + ": " + msg);
    }

    // Writes `out` only on success. An empty string is refused like a wrong type, and the message
    // shows it as "".
    bool String(const Json& v, const std::string& field, std::string& out) {
        if (!v.is_string() || v.get<std::string>().empty()) {
            Error(field, "expected a non-empty string, got " + (v.is_string() ? "\"\"" : JsonTypeName(v)));
            return false;
        }
        out = v.get<std::string>();
        return true;
    }
    // Each bad entry is reported and skipped while the rest are still read. In ["A", "B", "A"] the
    // error names index 2; the repeat is still added, but the error already makes the whole parse
    // fail.
    void StringList(const Json& v, const std::string& field, std::vector<std::string>& out) {
        if (!v.is_array()) return Error(field, "expected an array of strings, got " + JsonTypeName(v));
        std::set<std::string> seen;
        for (size_t i = 0; i < v.size(); ++i) {
            std::string s;
            const std::string label = field + "[" + std::to_string(i) + "]";
            if (!String(v[i], label, s)) continue;
            if (!seen.insert(s).second) Error(label, "'" + s + "' is listed twice");
            out.push_back(s);
        }
    }
    // The prefix places the key in the document: "" at the top level, or for example "locales[0]."
    // inside an entry.
    void Keys(const Json& o, const std::string& prefix, std::initializer_list<const char*> allowed) {
        for (const auto& [k, v] : o.items())
            if (!strictjson::IsOneOf(k, allowed)) Error(prefix + k, "unknown field");
    }

private:
    const std::string& file_;
    std::vector<std::string>& errors_;
};

// The section is optional. A bad entry is reported under its type name and the others are still
// read; negative numbers are accepted.
void ReadExecutionOrder(Reader& r, const Json& d, ProjectSettings& s) {
    if (auto it = d.find("executionOrder"); it != d.end()) {
        if (!it->is_object()) {
            r.Error("executionOrder", "expected an object of type name -> int, got " + JsonTypeName(*it));
        } else {
            for (const auto& [type, v] : it->items()) {
                int order = 0;
                if (auto e = scenedata::ToInt(v, order); !e.empty())
                    r.Error("executionOrder." + type, e);
                else
                    s.executionOrder[type] = order;
            }
        }
    }
}

// Unlike the execution order, this section must be present and must hold at least
// kMinQualityLevels entries.
void ReadQualityLevels(Reader& r, const Json& d, ProjectSettings& s) {
    if (auto it = d.find("qualityLevels"); it == d.end()) {
        r.Error("qualityLevels", "required");
    } else if (!it->is_array()) {
        r.Error("qualityLevels", "expected an array, got " + JsonTypeName(*it));
    } else {
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& q = (*it)[i];
            const std::string label = "qualityLevels[" + std::to_string(i) + "]";
            if (!q.is_object()) {
                r.Error(label, "expected {\"name\": ..., \"shadows\": true|false}");
                // The skipped entry still counts towards the minimum below, which looks at the
                // size of the JSON array. One malformed entry thus does not also bring a complaint
                // about too few levels.
                continue;
            }
            r.Keys(q, label + ".", {"name", "shadows"});
            // When "shadows" is left out, the level keeps the default from QualityLevel.
            QualityLevel level;
            if (!q.contains("name"))
                r.Error(label + ".name", "required");
            else
                r.String(q["name"], label + ".name", level.name);
            if (auto sh = q.find("shadows"); sh != q.end()) {
                if (!sh->is_boolean())
                    r.Error(label + ".shadows", "expected a boolean, got " + JsonTypeName(*sh));
                else
                    level.shadows = sh->get<bool>();
            }
            // Added even if a field was wrong; the reported error already keeps these settings
            // from reaching the caller.
            s.qualityLevels.push_back(std::move(level));
        }
        // The settings panels address levels 0..4 and default to level 4.
        if (it->size() < ProjectSettings::kMinQualityLevels)
            r.Error("qualityLevels", "at least " + std::to_string(ProjectSettings::kMinQualityLevels) +
                                         " levels are needed, got " + std::to_string(it->size()));
    }
}

// The section may be left out, but each entry in it needs both "code" and "name", and both are
// checked so that one run reports both.
void ReadLocales(Reader& r, const Json& d, ProjectSettings& s) {
    if (auto it = d.find("locales"); it != d.end()) {
        if (!it->is_array()) {
            r.Error("locales", "expected an array, got " + JsonTypeName(*it));
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& l = (*it)[i];
                const std::string label = "locales[" + std::to_string(i) + "]";
                if (!l.is_object()) {
                    r.Error(label, "expected {\"code\": ..., \"name\": ...}");
                    continue;
                }
                r.Keys(l, label + ".", {"code", "name"});
                LocaleInfo info;
                if (!l.contains("code"))
                    r.Error(label + ".code", "required");
                else
                    r.String(l["code"], label + ".code", info.code);
                if (!l.contains("name"))
                    r.Error(label + ".name", "required");
                else
                    r.String(l["name"], label + ".name", info.name);
                s.locales.push_back(std::move(info));
            }
        }
    }
}

void ReadIgnoredLayerPairs(Reader& r, const Json& d, ProjectSettings& s) {
    if (auto it = d.find("ignoreLayerCollisions"); it != d.end()) {
        if (!it->is_array()) {
            r.Error("ignoreLayerCollisions", "expected an array of [layer, layer] pairs, got " + JsonTypeName(*it));
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& pair = (*it)[i];
                const std::string label = "ignoreLayerCollisions[" + std::to_string(i) + "]";
                // Exactly two entries are required, which also makes the indexing of pair[0] and
                // pair[1] below valid.
                if (!pair.is_array() || pair.size() != 2) {
                    r.Error(label, "expected [layer, layer], got " + pair.dump());
                    continue;
                }
                int layers[2] = {0, 0};
                // Covers both halves, so [40, -1] gives one error for index 0 and another for
                // index 1, and the pair is not stored.
                bool ok = true;
                for (int k = 0; k < 2; ++k) {
                    const std::string field = label + "[" + std::to_string(k) + "]";
                    if (auto e = scenedata::ToInt(pair[k], layers[k]); !e.empty()) {
                        r.Error(field, e);
                        ok = false;
                    } else if (layers[k] < 0 || layers[k] > 31) {
                        r.Error(field, "must be 0..31, got " + std::to_string(layers[k]));
                        ok = false;
                    }
                }
                // The pair is kept in the order written: [8, 3] is stored as 8, 3 and is not
                // sorted.
                if (ok) s.ignoreLayerCollisions.emplace_back(layers[0], layers[1]);
            }
        }
    }
}

}  // namespace

// Returns true and replaces `out` only if this call added no error. On failure `out` is untouched
// and `errors` has gained at least one message.
bool ParseProjectSettings(std::string_view jsonText, const std::string& file, ProjectSettings& out,
                          std::vector<std::string>& errors) {
    std::string parseError;
    auto doc = scenedata::ParseJson(jsonText, file, parseError);
    if (!doc) {
        // Pushed as it is, without the Reader, because the parser's message already names the
        // file.
        errors.push_back(parseError);
        return false;
    }
    // The list may hold messages from earlier work, so success is judged by growth and not by
    // emptiness: 3 before and 3 after is a success.
    const size_t before = errors.size();
    Reader r(file, errors);
    if (!doc->is_object()) {
        r.Error("(file)", "expected an object, got " + JsonTypeName(*doc));
        return false;
    }
    const Json& d = *doc;
    // A new top-level section must be added to this list as well as read below, or its key will be
    // reported as unknown.
    r.Keys(d, "",
           {"executionOrder", "tags", "fixedStep", "stepCap", "qualityLevels", "scenes", "locales",
            "ignoreLayerCollisions", "ads", "links"});
    // Filled in place of `out`, so a document that fails halfway cannot leave the caller with a
    // mix of old and new settings. Keys the document omits keep the defaults set here.
    ProjectSettings s;

    ReadExecutionOrder(r, d, s);
    if (auto it = d.find("tags"); it != d.end()) r.StringList(*it, "tags", s.tags);
    // The range is written as a negated test so that a NaN would fail it too. A step of exactly 1
    // is allowed and 0 is not.
    if (auto it = d.find("fixedStep"); it != d.end()) {
        if (auto e = scenedata::ToFloat(*it, s.fixedStep); !e.empty())
            r.Error("fixedStep", e);
        else if (!(s.fixedStep > 0 && s.fixedStep <= 1))
            r.Error("fixedStep", "must be above 0 and at most 1 second");
    }
    // The cap is a whole number of at least 1, so 0 and negative values are errors.
    if (auto it = d.find("stepCap"); it != d.end()) {
        if (auto e = scenedata::ToInt(*it, s.stepCap); !e.empty())
            r.Error("stepCap", e);
        else if (s.stepCap < 1)
            r.Error("stepCap", "must be at least 1");
    }
    ReadQualityLevels(r, d, s);
    // The key is required, but an empty array passes. Names that StringList accepts must also
    // satisfy IsPlainDataName.
    if (auto it = d.find("scenes"); it == d.end()) {
        r.Error("scenes", "required");
    } else {
        r.StringList(*it, "scenes", s.scenes);
        for (size_t i = 0; i < s.scenes.size(); ++i)
            if (!IsPlainDataName(s.scenes[i]))
                r.Error("scenes[" + std::to_string(i) + "]", "'" + s.scenes[i] + "' is not a plain scene name");
    }
    ReadLocales(r, d, s);
    ReadIgnoredLayerPairs(r, d, s);
    // Both sections are optional and copied as raw JSON; only their being objects is checked, not
    // what they contain. The key is wrapped in a string_view because comparing two char pointers
    // would compare addresses, not text.
    for (const char* key : {"ads", "links"}) {
        auto it = d.find(key);
        if (it == d.end()) continue;
        if (!it->is_object())
            r.Error(key, "expected an object, got " + JsonTypeName(*it));
        else
            (std::string_view(key) == "ads" ? s.ads : s.links) = *it;
    }
    // One error anywhere rejects the whole document, even if the other sections were read without
    // trouble.
    if (errors.size() != before) return false;
    out = std::move(s);
    return true;
}

// A read failure already names the file, so it is passed on unchanged. The path also serves as the
// file name in the parser's messages.
bool LoadProjectSettings(const std::filesystem::path& file, ProjectSettings& out, std::vector<std::string>& errors) {
    std::string text, error;
    if (!scenedata::ReadTextFile(file, text, error)) {
        errors.push_back(error);
        return false;
    }
    return ParseProjectSettings(text, file.string(), out, errors);
}

// Copies just the timing values and the execution order; the other settings do not go into the
// world's configuration.
WorldConfig MakeWorldConfig(const ProjectSettings& settings) {
    WorldConfig c;
    c.fixedDeltaTime = settings.fixedStep;
    c.maxFixedSteps = settings.stepCap;
    c.executionOrder = settings.executionOrder;
    return c;
}

}  // namespace cordon
