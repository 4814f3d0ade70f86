#pragma once
// What the runners (sim, demo, the window) share on the way in: the game's
// log on stdout, one line per message, and the project of the data folder.

#include <filesystem>
#include <optional>
#include <string_view>

#include "game/boot/GameBoot.h"

namespace cordon::app {

// Errors and warnings carry their level in front; every line after `indent`.
void LogToStdout(std::string_view indent = {});

// Registers every component and reads the data folder's project; on failure
// its errors go to stderr and nothing comes back.
std::optional<game::BootResult> StartProject(const std::filesystem::path& dataDir);

}  // namespace cordon::app
