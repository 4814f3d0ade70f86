/*
 * Loads a data folder kind by kind into one DataSet, then runs a table of link checks over it and
 * returns the messages plus a summary line. Loading goes on after a failure, so one run gathers
 * the problems of several files, but the link checks need project.json and are skipped without it.
 * The walkers build on one another: ForEachCall filters ForEachField, which in turn walks the
 * fields of what ForEachComponent visits, and each passes on a Site that says where it stands.
 */
#include "app/check/DataCheck.h"

#include <algorithm>

#include "game/boot/GameBoot.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioAssets.h"
#include "platform/core/RequiredFields.h"

namespace cordon::check {

// Checks.def is read twice with this macro defined differently: here each line declares a
// function, below it becomes a row of kChecks. The order of its lines is therefore the order in
// which the checks run and are named in the summary.
#define CORDON_CHECK(fn, what) void fn(const DataSet&, Report&);
#include "app/check/Checks.def"
#undef CORDON_CHECK

namespace {

struct CheckEntry {
    void (*fn)(const DataSet&, Report&);
    const char* what;
};

const CheckEntry kChecks[] = {
#define CORDON_CHECK(fn, what) {&fn, what},
#include "app/check/Checks.def"
#undef CORDON_CHECK
};

}  // namespace

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir, std::string_view extension) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // With the error code passed in, a missing folder gives an empty list instead of an exception.
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file(ec) && e.path().extension() == extension) out.push_back(e.path());
    // Directory iteration has no set order; sorting keeps the messages in the same order from run
    // to run.
    std::sort(out.begin(), out.end());
    return out;
}

std::string Site::Where() const {
    std::string s = file.file + ": " + object.Path() + ": " + std::string(component.TypeName());
    if (!field.empty()) s += "." + field;
    return s;
}

void ForEachComponent(const DataSet& data, const std::function<void(const Site&)>& fn) {
    for (const BuiltFile& b : data.built)
        for (GameObject* root : b.roots)
            root->VisitHierarchy(true, [&](const GameObject& o) {
                // The Site is a temporary made of references, so a callback that wants to keep the
                // place must copy the text of Where().
                for (const auto& c : o.Components()) fn(Site{b, o, *c, {}});
                return true;
            });
}

void ForEachField(const DataSet& data, const std::function<void(const Site&, const FieldRef&)>& fn) {
    ForEachComponent(data, [&](const Site& site) {
        ForEachDescribedField(site.component, [&](const std::string& path, const FieldRef& f) {
            fn(Site{site.file, site.object, site.component, path}, f);
        });
    });
}

void ForEachCall(const DataSet& data, const std::function<void(const Site&, const PersistentCall&)>& fn) {
    ForEachField(data, [&](const Site& site, const FieldRef& f) {
        // The kind must be tested before the cast below, which takes the pointer's type on trust.
        if (f.kind != FieldKind::Calls) return;
        const auto& calls = *static_cast<const std::vector<PersistentCall>*>(f.ptr);
        for (size_t i = 0; i < calls.size(); ++i)
            fn(Site{site.file, site.object, site.component, site.field + "[" + std::to_string(i) + "]"}, calls[i]);
    });
}

// Hands back the field's own pointer, not a copy. A field of that name but of another kind counts
// as not found.
const std::string* StringField(Component& c, std::string_view name) {
    struct Finder : FieldVisitor {
        std::string_view name;
        const std::string* found = nullptr;
        void Visit(std::string_view n, const FieldRef& f) override {
            if (n == name && f.kind == FieldKind::String) found = static_cast<const std::string*>(f.ptr);
        }
    } finder;
    finder.name = name;
    c.Describe(finder);
    return finder.found;
}

Result RunDataCheck(const std::filesystem::path& dataDir) {
    Result result;
    std::vector<std::string>& errors = result.errors;
    DataSet data;
    data.dir = dataDir;

    // Each file kind through its own loader.
    errors = ValidateDataFolder(dataDir, &data.built);  // project.json, scenes, templates, each built once
    // The validator's result above is assigned, so it has to come first; from here on messages are
    // appended.
    for (auto& e : game::CheckAssets(dataDir)) errors.push_back(std::move(e));  // materials.json
    std::vector<std::string> ignored;
    // The validator has already gone through project.json, so this second load only keeps the
    // settings and drops its messages.
    data.settingsOk = LoadProjectSettings(dataDir / "project.json", data.settings, ignored);

    const auto audioDir = dataDir / "audio";
    std::error_code ec;
    // An absent file is skipped without a message. If even its existence cannot be told, ec is set
    // and the loader runs, so that its failure is reported.
    if (std::filesystem::exists(audioDir / "clips.json", ec) || ec) {
        std::string error;
        data.clipsOk = LoadClipList(audioDir / "clips.json", data.clips, &error);
        if (!data.clipsOk) errors.push_back(error);
    }
    if (std::filesystem::exists(audioDir / "mixers.json", ec) || ec) {
        std::string error;
        if (!LoadMixerList(audioDir / "mixers.json", data.mixers, &error)) errors.push_back(error);
    }
    const auto animatorFiles = FilesIn(dataDir / "animators", ".json");
    for (const auto& file : animatorFiles) {
        std::string error;
        if (AnimatorController::LoadFile(file, &error))
            data.animators.insert(file.stem().string());
        else
            errors.push_back(error);
    }
    const auto tableFiles = FilesIn(dataDir / "l10n", ".csv");
    for (const auto& file : tableFiles) {
        l10n::StringTable table;
        if (l10n::LoadStringTable(file, table, errors)) data.tables.push_back(std::move(table));
    }

    // The links between them, on what loaded.
    const auto sceneFiles = FilesIn(dataDir / "scenes", ".json");
    const auto templateFiles = FilesIn(dataDir / "templates", ".json");
    if (data.settingsOk) {
        Report report;
        for (const CheckEntry& c : kChecks) c.fn(data, report);
        for (const auto& e : report.Errors()) errors.push_back(e);
    }

    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (auto& e : errors)
        if (seen.insert(e).second) unique.push_back(std::move(e));
    errors = std::move(unique);

    // These are counts of files found, including the ones that failed to load.
    result.checked = "project.json, " + std::to_string(sceneFiles.size()) + " scenes, " +
                     std::to_string(templateFiles.size()) + " templates, " + std::to_string(tableFiles.size()) +
                     " string tables, " + std::to_string(animatorFiles.size()) +
                     " animator controllers, audio/clips.json, audio/mixers.json, materials.json";
    if (data.settingsOk) {
        result.checked += "; links: ";
        for (size_t i = 0; i < std::size(kChecks); ++i)
            result.checked += (i ? ", " : "") + std::string(kChecks[i].what);
    } else {
        result.checked += "; links not checked: project.json did not load";
    }
    return result;
}

}  // namespace cordon::check
