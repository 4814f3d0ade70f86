#pragma once
// Checks a whole data folder the way the game would load it, for `cordon
// check` and CI: project.json, every scenes/*.json and every templates/*.json,
// each built into a throw-away world (component constructors run; no
// lifecycle step does). Components must be registered beforehand.

#include <filesystem>
#include <string>
#include <vector>

namespace cordon {

// Every problem found, not just the first, each "file: object path: field:
// message" ("file: field: message" for project.json); empty when all is well.
std::vector<std::string> ValidateDataFolder(const std::filesystem::path& dataDir);

}  // namespace cordon
