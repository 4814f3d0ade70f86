/*
 * Turns a data folder into a World with its first scene loaded. StartRun has StartProject read the
 * project, picks the scene, builds the world and installs the systems; then it sets the
 * preferences folder, starts the language tables, calls the caller's hook and loads the scene. The
 * order matters, as each stage uses what the ones before it set up. A failure returns an empty
 * pointer with `exitCode` set, and the half-built Run is freed on the way out.
 */
#include "app/Console.h"

#include <cstdio>
#include <random>
#include <string>

#include "game/localization/SavedLanguage.h"
#include "game/mission/PrefsKeys.h"
#include "platform/core/Log.h"
#include "platform/l10n/Localization.h"
#include "platform/prefs/PrefsService.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/SceneManager.h"

namespace cordon::app {

void LogToStdout(std::string_view indent) {
    // The sink outlives this call, so it keeps its own copy of the indent; the caller's view may
    // point at a temporary.
    Log::SetSink([pad = std::string(indent)](LogLevel level, std::string_view line) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::printf("%s%s%.*s\n", pad.c_str(), prefix, static_cast<int>(line.size()), line.data());
        std::fflush(stdout);
    });
}

std::optional<game::BootResult> StartProject(const std::filesystem::path& dataDir) {
    game::RegisterAllComponents();
    auto project = game::LoadProject(dataDir);
    if (!project.ok) {
        for (const auto& e : project.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return std::nullopt;
    }
    return project;
}

std::unique_ptr<Run> StartRun(const RunSetup& setup, int& exitCode) {
    // Set ahead of the steps it describes, so every early return below already carries the right
    // code.
    exitCode = 2;
    auto run = std::make_unique<Run>();
    run->dataDir = DataDirectory();
    auto project = StartProject(run->dataDir);
    if (!project) return nullptr;
    run->project = std::move(*project);
    const ProjectSettings& settings = run->project.settings;
    run->scene = setup.scene;
    if (run->scene.empty())
        run->scene = settings.HasScene("Splash") ? "Splash"
                     : settings.scenes.empty()   ? std::string()
                                                 : settings.scenes.front();
    if (run->scene.empty()) {
        std::fprintf(stderr, "%s: scenes: the list is empty, nothing to play\n",
                     (run->dataDir / "project.json").string().c_str());
        return nullptr;
    }

    run->world = std::make_unique<World>(MakeWorldConfig(settings));
    World& world = *run->world;
    game::InstallSystems(world, run->dataDir, settings);
    // Has to come before the tables start: the callback below reads the stored language through
    // these preferences.
    if (!setup.prefs.empty()) world.System<PrefsService>().UseFolder(setup.prefs);
    auto& l10n = world.System<l10n::Localization>();
    // Subscribed before the operation starts, so a completion during that call is not missed. The
    // captured references stay good when `run` is returned, because the World sits on the heap.
    l10n.InitializationCompleted.Add(
        [&world, &l10n] { game::ApplySavedLanguageCode(l10n, Prefs(world), game::keys::kSelectedLanguageCode); });
    // Only the scenes with the language classes start the tables otherwise;
    // a run started on another scene showed its scene data's English.
    l10n.InitializationOperation();
    if (setup.prepare) setup.prepare(world);
    exitCode = 1;
    if (!world.System<SceneManager>().LoadSceneNow(run->scene)) return nullptr;
    exitCode = 0;
    return run;
}

// Only makes up the path, with a random number after the prefix; the folder itself is not created
// here.
TempFolder::TempFolder(std::string_view prefix)
    : path_(std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(std::random_device{}()))) {}

TempFolder::~TempFolder() {
    // The error_code overload reports a failed removal without throwing from the destructor; a
    // folder that was never created is no error.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace cordon::app
