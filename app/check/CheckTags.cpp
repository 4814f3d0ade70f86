// Tags the game's code looks for (FindWithTag, CompareTag) must be tags the
// project lists: an object cannot carry any other, so a search or a trigger
// test for it can never succeed.
#include "app/check/DataCheck.h"

namespace cordon::check {

namespace {

constexpr const char* kTagsInCode[] = {
    "Activist", "DriveVehicle", "Fire", "Firework", "Gas", "GasGrenadeControl", "MainCamera", "Molotov", "Player",
    "PlayerVehicle", "RPMalePlayer", "SirenSoundsManager", "Stone", "VehicleCameraSwitcher", "activist_Barricade",
    "rcv_ActivistDeath", "rcv_GasGrenadeContact", "rcv_WaterContact", "rcv_WaterContactOutline",
};

}  // namespace

void CheckTags(const DataSet& data, Report& report) {
    for (const char* tag : kTagsInCode)
        if (!data.settings.HasTag(tag))
            report.Error((data.dir / "project.json").string() + ": tags: '" + tag +
                         "' is looked for by the game but not in the tag list");
}

}  // namespace cordon::check
