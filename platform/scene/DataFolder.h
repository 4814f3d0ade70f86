#pragma once
// Where the game's data (scenes, templates, project.json, string tables) is
// read from, and the rule for names that become file names.

#include <filesystem>
#include <string_view>

#include "platform/core/DataName.h"  // IsPlainDataName, for scene and template names

namespace cordon {

// $CORDON_DATA_DIR when set and not empty, else the data/ folder of the source
// tree this build came from.
std::filesystem::path DataDirectory();

}  // namespace cordon
