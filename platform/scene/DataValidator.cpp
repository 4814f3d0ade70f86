/*
 * Checks a data folder by really building it: project settings first, then every scene and
 * template, each in a world of its own. Errors from all steps gather in one list, which is
 * returned without repeats, so one bad file does not hide problems in the next. Files that built
 * without errors can be handed to the caller with their worlds still alive.
 */
#include "platform/scene/DataValidator.h"

#include <algorithm>
#include <set>

#include "platform/core/Registry.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/JsonValues.h"
#include "platform/scene/TemplateLibrary.h"

namespace cordon {

namespace {

std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    // With the error code a missing folder is no exception, just an empty list.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    // Directory iteration has no fixed order; sorting keeps the order of errors and built files
    // the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

BuiltFile::~BuiltFile() {
    // World is null once the object has been moved from, so only the final owner tears down.
    if (!world) return;
    // The roots go while the batch is still open, so none of them is left in the world when it
    // closes.
    for (GameObject* r : roots) world->DestroyImmediateSilently(r);
    world->EndBatch();
}

std::vector<std::string> ValidateDataFolder(const std::filesystem::path& dataDir, std::vector<BuiltFile>* built) {
    std::vector<std::string> errors;
    const auto projectFile = dataDir / "project.json";
    ProjectSettings settings;
    const bool settingsOk = LoadProjectSettings(projectFile, settings, errors);
    // Settings that fail to load skip only these cross-checks; the scenes and templates below are
    // still built.
    if (settingsOk) {
        for (const auto& [type, order] : settings.executionOrder)
            if (!ComponentRegistry::Global().Has(type))
                errors.push_back(projectFile.string() + ": executionOrder." + type + ": unknown component type");
        for (const auto& name : settings.scenes) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(dataDir / "scenes" / (name + ".json"), ec))
                errors.push_back(projectFile.string() + ": scenes: '" + name + "' has no file scenes/" + name +
                                 ".json");
        }
    }

    TemplateLibrary templates(dataDir);
    // All builds share this library and the tag list, so the tags are set before the first one.
    templates.SetTags(settings.tags);
    const WorldConfig config = MakeWorldConfig(settings);

    // Each file is built into a world of its own whose batch stays open; a
    // file that built is kept when the caller asked for it, else removed.
    auto build = [&](const std::filesystem::path& file, bool isTemplate, const auto& run) {
        BuiltFile b;
        b.file = file.string();
        b.name = file.stem().string();
        b.isTemplate = isTemplate;
        b.world = std::make_unique<World>(config);
        b.world->BeginBatch();
        scenedata::SceneBuilder builder(*b.world, &templates, &settings.tags);
        builder.Guarded(b.file, [&] { run(builder, b); });
        // Taken even when the build had errors, so that BuiltFile's destructor also removes what a
        // failed build left behind.
        b.roots = builder.CreatedRoots();
        for (const auto& e : builder.Errors()) errors.push_back(e);
        // Only a build without errors is handed over; otherwise b is torn down on leaving this
        // lambda.
        if (built && builder.Errors().empty()) built->push_back(std::move(b));
    };
    for (const auto& file : JsonFiles(dataDir / "scenes")) {
        std::string text, error;
        std::optional<scenedata::Json> doc;
        if (scenedata::ReadTextFile(file, text, error)) doc = scenedata::ParseJson(text, file.string(), error);
        // Doc stays empty when either reading or parsing fails, and error then holds the message
        // of the step that failed.
        if (!doc) {
            errors.push_back(error);
            continue;
        }
        build(file, false,
              [&](scenedata::SceneBuilder& builder, const BuiltFile& b) { builder.BuildScene(*doc, b.file); });
    }
    // No parsing here: the template is built by name, the file's stem, so templates/Door.json is
    // built as "Door".
    for (const auto& file : JsonFiles(dataDir / "templates"))
        build(file, true,
              [&](scenedata::SceneBuilder& builder, const BuiltFile& b) { builder.BuildTemplate(b.name, nullptr); });

    // A broken template shows up once per scene that uses it; say it once.
    std::vector<std::string> unique;
    std::set<std::string> seen;
    // The set takes a copy before the string is moved out, and first occurrences keep their order:
    // A, B, A becomes A, B.
    for (auto& e : errors)
        if (seen.insert(e).second) unique.push_back(std::move(e));
    return unique;
}

}  // namespace cordon
