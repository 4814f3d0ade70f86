#pragma once
// Baked navigation meshes of the maps: every template under data/templates
// whose NavMeshSurface names a bakedFile is made in a world of its own, its
// sources are baked and the file written (`cordon levels`), or the file is
// read and compared with what the sources give now (`cordon check`). A mission
// then reads the file at its start instead of baking its map.

#include <filesystem>
#include <string>
#include <vector>

namespace cordon::game {

// Writes every baked file; false with errors ("templates/<name>.json: ...")
// when any map cannot be baked (the others are still written).
bool BakeNavMeshes(const std::filesystem::path& dataDir, std::vector<std::string>& errors);

// One error per baked file that is missing, unreadable or out of date.
std::vector<std::string> CheckNavMeshes(const std::filesystem::path& dataDir);

}  // namespace cordon::game
