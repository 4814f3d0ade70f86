#pragma once
// `cordon check`: every file under data/ loaded the way the game loads it,
// then the links between them checked. The loading part reports what each
// loader reports (file, object path or line, field); the link checks each
// live in a file of their own in this folder and are listed in Checks.def.
//
// Adding a check: write `void CheckSomething(const DataSet& data, Report& report)`
// in app/check/CheckSomething.cpp and add one line to Checks.def:
//     CORDON_CHECK(CheckSomething, "what it checks, for the summary line")
// The helpers below walk every component, field and bound call of every
// scene and template; see docs/SCENES.md ("Checking data").

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioAssets.h"
#include "platform/core/PersistentEvent.h"
#include "platform/core/World.h"
#include "platform/l10n/StringTableCsv.h"
#include "platform/scene/DataValidator.h"
#include "platform/scene/ProjectSettings.h"

namespace cordon::check {

// Everything the link checks read, loaded once. A file that failed to load
// is reported by the loading part and left out here.
struct DataSet {
    std::filesystem::path dir;
    ProjectSettings settings;
    bool settingsOk = false;
    std::vector<BuiltFile> built;        // scenes first, then templates, as the validator built them
    std::map<std::string, float> clips;  // audio/clips.json
    bool clipsOk = false;
    std::map<std::string, AudioMixerDef> mixers;  // audio/mixers.json
    std::set<std::string> animators;              // animator controllers that loaded
    std::vector<l10n::StringTable> tables;        // string tables that loaded
};

class Report {
public:
    void Error(std::string message) { errors_.push_back(std::move(message)); }
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    std::vector<std::string> errors_;
};

// Where a field sits: "<file>: <object path>: <Type>.<field path>".
struct Site {
    const BuiltFile& file;
    const GameObject& object;
    Component& component;
    std::string field;  // "onClick[0]", "entries[2].label"; empty for the component itself
    std::string Where() const;
};

// The regular files of `dir` whose names end in `extension`, sorted.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir, std::string_view extension);

void ForEachComponent(const DataSet& data, const std::function<void(const Site&)>& fn);
// Every described field, arrays and nested structs walked into.
void ForEachField(const DataSet& data, const std::function<void(const Site&, const FieldRef&)>& fn);
// Every scene-bound call of every UI event field.
void ForEachCall(const DataSet& data, const std::function<void(const Site&, const PersistentCall&)>& fn);
// The string value of a described field of `c`, or null when it has none by that name.
const std::string* StringField(Component& c, std::string_view name);

struct Result {
    std::vector<std::string> errors;  // every problem, each once
    std::string checked;              // what was looked at, for the summary line
};

// Components must be registered beforehand.
Result RunDataCheck(const std::filesystem::path& dataDir);

}  // namespace cordon::check
