#pragma once
// The rule for names that become file names under the data folder (scenes,
// templates, animator controllers): data/<kind>/<name>.json. A name that could
// step outside that folder ("..", "a/b", "") is refused before any file is
// touched.

#include <string_view>

namespace cordon {

bool IsPlainDataName(std::string_view name);

}  // namespace cordon
