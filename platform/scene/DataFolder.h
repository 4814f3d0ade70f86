#pragma once
// Where the game's data (scenes, templates, project.json, string tables) is
// read from, and the rule for names that become file names.

#include <filesystem>
#include <string_view>

namespace cordon {

// $CORDON_DATA_DIR when set and not empty, else the data/ folder of the source
// tree this build came from.
std::filesystem::path DataDirectory();

// Scene and template names map to data/<kind>/<name>.json; a name that could
// step outside that folder ("..", "a/b", "") is refused before any file is touched.
bool IsPlainDataName(std::string_view name);

}  // namespace cordon
