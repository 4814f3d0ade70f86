#include "platform/scene/DataValidator.h"

#include <algorithm>
#include <set>

#include "platform/core/Registry.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TemplateLibrary.h"

namespace cordon {

namespace {

std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::vector<std::string> ValidateDataFolder(const std::filesystem::path& dataDir) {
    std::vector<std::string> errors;
    const auto projectFile = dataDir / "project.json";
    ProjectSettings settings;
    const bool settingsOk = LoadProjectSettings(projectFile, settings, errors);
    if (settingsOk) {
        for (const auto& [type, order] : settings.executionOrder)
            if (!ComponentRegistry::Global().Has(type))
                errors.push_back(projectFile.string() + ": executionOrder." + type + ": unknown component type");
        for (const auto& name : settings.scenes) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(dataDir / "scenes" / (name + ".json"), ec))
                errors.push_back(projectFile.string() + ": scenes: '" + name + "' has no file scenes/" + name + ".json");
        }
    }

    TemplateLibrary templates(dataDir);
    templates.SetTags(settings.tags);
    SceneLoadOptions options;
    options.templates = &templates;
    options.tags = &settings.tags;
    const WorldConfig config = MakeWorldConfig(settings);

    for (const auto& file : JsonFiles(dataDir / "scenes")) {
        std::string text, error;
        std::optional<scenedata::Json> doc;
        if (scenedata::ReadTextFile(file, text, error)) doc = scenedata::ParseJson(text, file.string(), error);
        if (!doc) {
            errors.push_back(error);
            continue;
        }
        for (auto& e : scenedata::CheckScene(*doc, file.string(), options, config)) errors.push_back(std::move(e));
    }
    for (const auto& file : JsonFiles(dataDir / "templates")) {
        World scratch(config);
        scratch.BeginBatch();
        scenedata::SceneBuilder builder(scratch, &templates, &settings.tags);
        builder.Guarded(file.string(), [&] { builder.BuildTemplate(file.stem().string(), nullptr); });
        for (GameObject* r : builder.CreatedRoots()) scratch.DestroyImmediateSilently(r);
        scratch.EndBatch();
        for (const auto& e : builder.Errors()) errors.push_back(e);
    }

    // A broken template shows up once per scene that uses it; say it once.
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (auto& e : errors)
        if (seen.insert(e).second) unique.push_back(std::move(e));
    return unique;
}

}  // namespace cordon
