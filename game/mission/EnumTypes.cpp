/*
 * Holds the name tables that pair enumerator numbers with text, for example when a button entry is
 * described or named in a log line. Each table is a function-local static, built on the first call
 * and then shared by reference.
 */
#include "game/mission/EnumTypes.h"

namespace cordon::game {

const EnumNames& EnumTypes::ButtonTypeNames() {
    // The names carry no numbers, so their order must follow the enumerators from 0: "Shot" is
    // ninth and stands for 8. A name inserted in the middle would shift all those after it.
    static const EnumNames kNames{"BarricadeArmorUp",
                                  "BarricadeArmorDown",
                                  "WindowArmorUp",
                                  "WindowArmorDown",
                                  "FlashingLights",
                                  "DriveVehicle",
                                  "ExitVehicle",
                                  "VehicleCameraSwitcher",
                                  "Shot",
                                  "WaterFillingPanelClose",
                                  "WaterFillingRewardedAd",
                                  "Pause",
                                  "Settings",
                                  "ReturnToPausePanel",
                                  "AmmunitionLoadingPanelClose",
                                  "AmmunitionLoadingRewardedAd",
                                  "MissionStart",
                                  "MissionCompleted2xRewardedAd"};
    return kNames;
}

const EnumNames& EnumTypes::ButtonModeNames() {
    static const EnumNames kNames{"Click", "Trigger"};
    return kNames;
}

const EnumNames& EnumTypes::WarningTypeNames() {
    static const EnumNames kNames{"None", "VehicleFireContact", "VehicleMolotovContact", "VehicleArmorValue0"};
    return kNames;
}

}  // namespace cordon::game
