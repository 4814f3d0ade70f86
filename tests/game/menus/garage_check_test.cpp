/*
 * Lays out a small data folder with one garage scene and three vehicle templates, runs
 * CheckGarageData over it and compares the complete list of messages, order included.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/menus/GarageDataCheck.h"
#include "tests/support/TempDir.h"

namespace cordon::test {
namespace {

TEST(GarageDataCheck, ReportsAMissingVehicleDataANegativeCostAndAnEmptyList) {
    TempDir dir;
    const auto& d = dir.Path();
    // The garage names two vehicles by plain string and one through a template object, so both
    // forms have to be followed. The second manager has no list at all, which counts as empty.
    WriteFile(d / "scenes/Garage.json", R"({"objects": [{"name": "Garage", "components": [
        {"type": "VehicleSelectionManager", "fields": {"_listOfVehicles": ["Good", "Bare", {"template": "Cheap"}]}}]},
        {"name": "Second", "children": [{"name": "Empty", "components": [{"type": "VehicleSelectionManager"}]}]}]})");
    WriteFile(
        d / "templates/Good.json",
        R"({"objects": [{"name": "Good", "components": [{"type": "VehicleData", "fields": {"_tokenCost": 2}}]}]})");
    // VehicleData sits on a child here, and only the root counts.
    WriteFile(d / "templates/Bare.json", R"({"objects": [{"name": "Bare", "children": [
        {"name": "Body", "components": [{"type": "VehicleData"}]}]}]})");
    WriteFile(
        d / "templates/Cheap.json",
        R"({"objects": [{"name": "Cheap", "components": [{"type": "VehicleData", "fields": {"_tokenCost": -1}}]}]})");

    // The exact match also shows that Good, with a cost of 2, adds no message.
    const std::vector<std::string> expected = {
        "templates/Bare.json: Bare: no VehicleData on the root; the garage (scenes/Garage.json: Garage) cannot start "
        "it",
        "templates/Cheap.json: Cheap: VehicleData._tokenCost: -1 is negative (listed by scenes/Garage.json: Garage)",
        "scenes/Garage.json: Second/Empty: VehicleSelectionManager._listOfVehicles: no vehicles to choose from",
    };
    EXPECT_EQ(game::CheckGarageData(d), expected);
}

}  // namespace
}  // namespace cordon::test
