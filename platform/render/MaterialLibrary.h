#pragma once
// Material assets from data: data/materials.json
//   { "materials": [ { "name": "Beacon",
//                      "colors": { "_Color": [1, 0, 0, 1], "_EmissionColor": [1, 0.2, 0.2, 1] },
//                      "floats": { "_Glossiness": 0.5 },
//                      "keywords": ["_EMISSION"] } ] }
// Colours are [r, g, b] or [r, g, b, a] in 0..1.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Material.h"

namespace cordon {

class RenderSystem;

// Parses the text into materials; every problem goes to `errors` as
// "file: materials[i].field: message" and that material is skipped.
std::vector<Material> ParseMaterials(std::string_view jsonText, const std::string& file,
                                     std::vector<std::string>& errors);

// Adds every valid material of the file to the render system. A missing file is
// not an error (a project may have no material assets).
bool LoadMaterialLibrary(RenderSystem& render, const std::filesystem::path& file, std::vector<std::string>& errors);

}  // namespace cordon
