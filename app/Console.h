#pragma once
// What the runners (sim, demo, the window) share on the way in: the game's
// log on stdout, one line per message, the project of the data folder, and
// the world that plays it, with its preferences folder and first scene.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/boot/GameBoot.h"
#include "platform/core/World.h"

namespace cordon::app {

// Errors and warnings carry their level in front; every line after `indent`.
void LogToStdout(std::string_view indent = {});

// Registers every component and reads the data folder's project; on failure
// its errors go to stderr and nothing comes back.
std::optional<game::BootResult> StartProject(const std::filesystem::path& dataDir);

struct RunSetup {
    std::string scene;  // empty: "Splash" when the project lists it, else its first scene
    std::string prefs;  // preferences folder; empty: the user's data folder
    // Runs once the systems are installed and before the first scene loads
    // (the window sizes the screen here).
    std::function<void(World&)> prepare;
};

// A started run: the project, and the world with its first scene loaded.
struct Run {
    std::filesystem::path dataDir;
    game::BootResult project;
    std::unique_ptr<World> world;
    std::string scene;
};

// The start-up every runner shares. The stored language is put back as soon
// as the tables load, so a run started on any scene (not only on the ones
// that carry the language classes) shows the player's language. On failure
// says why on stderr and sets `exitCode`: 2 for a broken project or an empty
// scene list, 1 when the scene does not load.
std::unique_ptr<Run> StartRun(const RunSetup& setup, int& exitCode);

// A folder removed with everything in it when this goes out of scope,
// whichever way the scope is left.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace cordon::app
