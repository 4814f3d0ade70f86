#pragma once
// The enumerations that the gameplay buttons, their action handler and the
// warning panel share. Their numbers are stored in scene data: never renumber.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace cordon::game {

class EnumTypes : public Component {
    CORDON_COMPONENT(EnumTypes)
public:
    enum class ButtonType : int32_t {
        BarricadeArmorUp = 0,
        BarricadeArmorDown = 1,
        WindowArmorUp = 2,
        WindowArmorDown = 3,
        FlashingLights = 4,
        DriveVehicle = 5,
        ExitVehicle = 6,
        VehicleCameraSwitcher = 7,
        Shot = 8,
        WaterFillingPanelClose = 9,
        WaterFillingRewardedAd = 10,
        Pause = 11,
        Settings = 12,
        ReturnToPausePanel = 13,
        AmmunitionLoadingPanelClose = 14,
        AmmunitionLoadingRewardedAd = 15,
        MissionStart = 16,
        MissionCompleted2xRewardedAd = 17,
    };

    // Click: act on a completed click. Trigger: act on press and release
    // separately (hold buttons).
    enum class ButtonMode : int32_t { Click = 0, Trigger = 1 };

    enum class WarningType : int32_t {
        None = 0,
        VehicleFireContact = 1,
        VehicleMolotovContact = 2,
        VehicleArmorValue0 = 3,
    };

    static const EnumNames& ButtonTypeNames();
    static const EnumNames& ButtonModeNames();
    static const EnumNames& WarningTypeNames();
};

}  // namespace cordon::game
