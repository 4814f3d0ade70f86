#pragma once
// Puts a World together the way the game runs it: every component type
// registered, project settings applied, the engine systems that take part in
// each frame installed, the scene manager pointed at the data folder. The app,
// the end-to-end tests and the scene fixture all start here.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/ProjectSettings.h"

namespace cordon::game {

// Registers every platform and game component type; safe to call more than once.
void RegisterAllComponents();

struct BootResult {
    bool ok = false;
    std::vector<std::string> errors;  // "file: field: message"
    ProjectSettings settings;
};

// Reads data/project.json from `dataDir`.
BootResult LoadProject(const std::filesystem::path& dataDir);

// Asset files that scene validation does not cover (materials); every error.
std::vector<std::string> CheckAssets(const std::filesystem::path& dataDir);

// Installs the engine systems on a world made with MakeWorldConfig(settings).
void InstallSystems(World& world, const std::filesystem::path& dataDir, const ProjectSettings& settings);

}  // namespace cordon::game
