#pragma once
// The data check for the garage: every VehicleSelectionManager of the
// current game's scenes lists at least one vehicle, and each listed template
// carries VehicleData on its root with a token cost of 0 or more.

#include <filesystem>
#include <string>
#include <vector>

namespace cordon::game {

// Each problem as "<file>: <object path>: <field>: <message>".
std::vector<std::string> CheckGarageData(const std::filesystem::path& dataDir);

}  // namespace cordon::game
