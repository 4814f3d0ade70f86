#pragma once
// Mission scenes made from a base mission and a level file.
//
// Every level after the first is the first mission's scene with its own
// placement and tuning: data/levels/<Scene>.json names the base scene, the
// base's root objects that are that mission's own placement (by name, a
// trailing '*' matching any ending), the fields of the base's components
// that the level sets (targets, reward, penalties), and the level's own
// root objects, which take the place of the first replaced object.
//
//   { "base": "Mission01",
//     "replace": ["ActivistEscapePoints", "Activist_*"],
//     "fields": { "LevelManager": { "LevelManager": { "MaxFire": 3 } } },   // object path -> type -> fields
//     "objects": [ ... ] }
//
// `cordon levels` writes data/scenes/<Scene>.json from them; `cordon check`
// reports a written scene that differs from what its files make now, so a
// change to the base mission is never left out of the later levels.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cordon::game {

// The scene text a level file makes, or nothing with the reasons in `errors`
// (each "levels/<file>: ...").
std::optional<std::string> MakeLevelScene(const std::filesystem::path& dataDir, const std::string& levelName,
                                          std::vector<std::string>& errors);

// The level files under dataDir/levels, by name without ".json", sorted.
std::vector<std::string> LevelFiles(const std::filesystem::path& dataDir);

// Writes every level's scene; false with errors when any level is broken
// (the scenes of the sound ones are still written).
bool WriteLevelScenes(const std::filesystem::path& dataDir, std::vector<std::string>& errors);

// One error per level whose scene is missing, broken or out of date.
std::vector<std::string> CheckLevelScenes(const std::filesystem::path& dataDir);

}  // namespace cordon::game
