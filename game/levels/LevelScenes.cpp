/*
 * Builds a mission scene by patching a base scene with a level file and renders it as text.
 * MakeLevelScene parses both, takes out the replaced root objects, sets field values on what
 * remains, inserts the level's own objects and checks the outcome before Write formats it.
 * WriteLevelScenes stores that text; CheckLevelScenes makes it again and compares it with the
 * stored file, so the same input has to give the same bytes. Errors gather in one list, and its
 * growth since entry is the sign of failure.
 */
#include "game/levels/LevelScenes.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "game/levels/LevelValues.h"
#include "platform/core/DataName.h"
#include "platform/core/StrictJson.h"

namespace cordon::game {

namespace {

// Key order is kept: the written scenes list fields in the order the base
// scene and the level file give them.
using Json = strictjson::OrderedJson;
namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk, which the exact comparison in
// CheckLevelScenes relies on. An empty file counts as read.
bool ReadText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// `label` is the name used in messages, not a path. After a failure `out` is not to be used: it
// may hold a document that is not an object.
bool ParseFile(const fs::path& path, const std::string& label, Json& out, std::vector<std::string>& errors) {
    std::string text;
    if (!ReadText(path, text)) {
        errors.push_back(label + ": cannot be read");
        return false;
    }
    std::string error;
    auto doc = strictjson::ParseOrdered(text, label, error);
    if (!doc) {
        errors.push_back(error);
        return false;
    }
    out = std::move(*doc);
    if (!out.is_object()) {
        errors.push_back(label + ": not a JSON object");
        return false;
    }
    return true;
}

// An explicit name wins over the template's: an instance of Fire01 named Blaze is found as Blaze,
// an unnamed one as Fire01.
std::string ObjectName(const Json& o) {
    if (o.contains("name") && o["name"].is_string()) return o["name"].get<std::string>();
    if (o.contains("template") && o["template"].is_string()) return o["template"].get<std::string>();
    return {};
}

// Just a final '*' is special. "Activist_*" compares the first 9 characters, so Activist_1 fits
// and Activist does not; a lone "*" fits any name, even an empty one.
bool Matches(const std::string& pattern, const std::string& name) {
    if (!pattern.empty() && pattern.back() == '*')
        return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return name == pattern;
}

// The object at a slash path of plain objects (template instances are not
// entered), or null.
Json* FindObject(Json& objects, const std::string& path) {
    // `list` holds the siblings to search next and is null below an object without children, so a
    // path that runs past a leaf fails. For "A/B" the roots are searched for A, then A's children
    // for B; the first of equal names is taken.
    Json* list = &objects;
    Json* found = nullptr;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        // Doubled or leading slashes are ignored; a path with no parts leaves `found` null.
        if (part.empty()) continue;
        if (!list || !list->is_array()) return nullptr;
        found = nullptr;
        for (auto& o : *list)
            if (o.is_object() && !o.contains("template") && ObjectName(o) == part) {
                found = &o;
                break;
            }
        if (!found) return nullptr;
        list = found->contains("children") ? &(*found)["children"] : nullptr;
    }
    return found;
}

// Compact where a value fits on one line, indented otherwise: the written
// scenes stay readable and diff well.
void Write(const Json& v, int indent, std::string& out) {
    constexpr size_t kLine = 110;
    const std::string flat = v.dump();
    // The test counts the value and its indent, not the key before it. A list of 100 characters
    // stays flat at indent 8 (108) and is split at indent 12 (112).
    if (!v.is_structured() || v.empty() || flat.size() + static_cast<size_t>(indent) <= kLine) {
        out += flat;
        return;
    }
    const std::string pad(static_cast<size_t>(indent) + 2, ' ');
    const bool isObject = v.is_object();
    out += isObject ? "{\n" : "[\n";
    size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        out += pad;
        // Dumping the key as a JSON string adds its quotes and escapes.
        if (isObject) out += Json(it.key()).dump() + ": ";
        Write(*it, indent + 2, out);
        if (i + 1 < v.size()) out += ",";
        out += "\n";
    }
    out += std::string(static_cast<size_t>(indent), ' ');
    out += isObject ? "}" : "]";
}

fs::path LevelPath(const fs::path& dataDir, const std::string& name) { return dataDir / "levels" / (name + ".json"); }
fs::path ScenePath(const fs::path& dataDir, const std::string& name) { return dataDir / "scenes" / (name + ".json"); }

// The level's field values set on the base's components, each of the kind
// the base gives it.
void ApplyFields(const Json& fields, Json& objects, const std::string& label, const std::string& baseLabel,
                 std::vector<std::string>& errors) {
    if (!fields.is_object()) {
        errors.push_back(label + ": fields: object path -> component type -> fields expected");
        return;
    }
    // A bad entry is reported and passed over, so one run can list several mistakes. Values
    // already set do no harm, because MakeLevelScene drops the scene once an error has been added.
    for (const auto& [path, byType] : fields.items()) {
        Json* target = FindObject(objects, path);
        if (!target) {
            errors.push_back(label + ": fields: " + path + ": no such object in " + baseLabel);
            continue;
        }
        if (!byType.is_object()) {
            errors.push_back(label + ": fields: " + path + ": component type -> fields expected");
            continue;
        }
        for (const auto& [type, values] : byType.items()) {
            Json* component = nullptr;
            if (target->contains("components"))
                for (auto& c : (*target)["components"])
                    if (c.is_object() && c.value("type", "") == type) {
                        component = &c;
                        break;
                    }
            if (!component) {
                errors.push_back(label + ": fields: " + path + ": no " + type + " on it in " + baseLabel);
                continue;
            }
            if (!values.is_object()) {
                errors.push_back(label + ": fields: " + path + ": " + type + ": field values expected");
                continue;
            }
            for (const auto& [field, value] : values.items()) {
                // Indexing creates the entry when the base does not set this field; it is then
                // null, and ExpectedKind accepts any value for it.
                Json& into = (*component)["fields"][field];
                if (const std::string kind = ExpectedKind(into, value); !kind.empty())
                    errors.push_back(label + ": fields: " + path + ": " + type + "." + field + ": expected " + kind +
                                     " as in " + baseLabel + ", not " + value.dump());
                // Lists and objects are replaced whole, not merged with the base's.
                into = value;
            }
        }
    }
}

}  // namespace

std::vector<std::string> LevelFiles(const fs::path& dataDir) {
    std::vector<std::string> names;
    // With an error code, a missing levels folder gives an empty list instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataDir / "levels", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> MakeLevelScene(const fs::path& dataDir, const std::string& levelName,
                                          std::vector<std::string>& errors) {
    const std::string label = "levels/" + levelName + ".json";
    // The list may already hold errors of other levels, so success is judged by growth from this
    // count, not by emptiness.
    const size_t before = errors.size();
    Json level;
    if (!ParseFile(LevelPath(dataDir, levelName), label, level, errors)) return std::nullopt;
    for (const auto& [key, value] : level.items())
        if (key != "base" && key != "replace" && key != "fields" && key != "objects")
            errors.push_back(label + ": " + key + ": unknown key");
    if (!level.contains("base") || !level["base"].is_string()) {
        errors.push_back(label + ": base: a scene name is required");
        return std::nullopt;
    }
    const std::string baseName = level["base"].get<std::string>();
    // The name becomes part of a file path, so it is checked before ScenePath uses it.
    if (!IsPlainDataName(baseName)) {
        errors.push_back(label + ": base: '" + baseName + "' is not a plain scene name");
        return std::nullopt;
    }
    // Base and result would be the same scene file, with the output fed back in as input.
    if (baseName == levelName) {
        errors.push_back(label + ": base: a level cannot be made from itself");
        return std::nullopt;
    }
    const std::string baseLabel = "scenes/" + baseName + ".json";
    Json scene;
    if (!ParseFile(ScenePath(dataDir, baseName), label + ": base " + baseLabel, scene, errors)) return std::nullopt;
    if (!scene.contains("objects") || !scene["objects"].is_array()) {
        errors.push_back(label + ": base " + baseLabel + ": no objects list");
        return std::nullopt;
    }
    Json& objects = scene["objects"];

    // The base mission's own placement goes; the level's takes its place.
    std::vector<std::string> patterns;
    if (level.contains("replace")) {
        if (!level["replace"].is_array())
            errors.push_back(label + ": replace: a list of object names is required");
        else
            for (const auto& p : level["replace"]) {
                if (p.is_string() && !p.get<std::string>().empty())
                    patterns.push_back(p.get<std::string>());
                else
                    errors.push_back(label + ": replace: " + p.dump() + ": not an object name");
            }
    }
    std::vector<bool> used(patterns.size(), false);
    Json kept = Json::array();
    // Where in `kept` the level's objects go. With roots A, Activist_1, B, Activist_2 and the
    // pattern "Activist_*", `kept` ends as A, B and `insertAt` is 1, giving A, the new objects, B.
    std::optional<size_t> insertAt;
    for (auto& o : objects) {
        const std::string name = ObjectName(o);
        bool replaced = false;
        // No early exit: when patterns overlap, each one that matches must be marked used, or it
        // would be reported below.
        for (size_t i = 0; i < patterns.size(); ++i)
            if (Matches(patterns[i], name)) used[i] = replaced = true;
        if (replaced) {
            if (!insertAt) insertAt = kept.size();
        } else {
            kept.push_back(std::move(o));
        }
    }
    for (size_t i = 0; i < patterns.size(); ++i)
        if (!used[i]) errors.push_back(label + ": replace: '" + patterns[i] + "' names no root object of " + baseLabel);
    objects = std::move(kept);

    // Runs between removal and insertion, so paths reach just the base objects that stay. A path
    // to a replaced object is an error, and the level's own objects must carry their values
    // themselves.
    if (level.contains("fields")) ApplyFields(level["fields"], objects, label, baseLabel, errors);

    if (level.contains("objects")) {
        if (!level["objects"].is_array()) {
            errors.push_back(label + ": objects: a list of scene objects is required");
        } else {
            const size_t at = insertAt.value_or(objects.size());
            objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(at), level["objects"].begin(),
                           level["objects"].end());
        }
    }
    // This counts placed objects, so it needs the finished scene; after earlier errors the counts
    // could mislead.
    if (errors.size() == before) CheckMissionValues(scene, label, errors);
    if (errors.size() != before) return std::nullopt;

    // This heading is part of the text that CheckLevelScenes compares, so rewording it puts
    // written scenes out of date until `cordon levels` runs again.
    std::string text = "// Made by `cordon levels` from " + baseLabel + " and " + label +
                       ": edit those and run it again, not this file.\n";
    Write(scene, 0, text);
    text += "\n";
    return text;
}

bool WriteLevelScenes(const fs::path& dataDir, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    for (const auto& name : LevelFiles(dataDir)) {
        auto text = MakeLevelScene(dataDir, name, errors);
        // A broken level leaves any scene file from an earlier run untouched.
        if (!text) continue;
        std::ofstream out(ScenePath(dataDir, name), std::ios::binary | std::ios::trunc);
        out << *text;
        if (!out) errors.push_back("scenes/" + name + ".json: cannot be written");
    }
    return errors.size() == before;
}

std::vector<std::string> CheckLevelScenes(const fs::path& dataDir) {
    std::vector<std::string> errors;
    for (const auto& name : LevelFiles(dataDir)) {
        // Made afresh in memory, with nothing written. When this fails, the reasons are already in
        // `errors` and the stored scene is not compared.
        auto made = MakeLevelScene(dataDir, name, errors);
        if (!made) continue;
        std::string written;
        if (!ReadText(ScenePath(dataDir, name), written))
            errors.push_back("scenes/" + name + ".json: missing; `cordon levels` makes it from levels/" + name +
                             ".json");
        else if (written != *made)
            errors.push_back("scenes/" + name + ".json: out of date with levels/" + name +
                             ".json and its base scene; run `cordon levels`");
    }
    return errors;
}

}  // namespace cordon::game
