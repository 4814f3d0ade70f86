#pragma once
// The mission HUD's registry: every HUD object that other scripts show, hide
// or write is reached here. UIManager itself switches the HUD groups when the
// officer boards or leaves, reaches or leaves the vehicle's door, carries a
// detainee, and when the mission ends, from LevelManager's events: it
// subscribes when enabled, so LevelManager must be registered first.
//
// The HUD starts as the scene data leaves it; the mission begins on foot
// without any event, so the scene must show the on-foot groups and hide the
// vehicle groups, the drive button and the water and grenade displays.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Singleton.h"

#include "game/vehicle/FixedButton.h"
#include "game/vehicle/FixedTouchField.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cordon::game {

class UIManager : public Component, public Singleton<UIManager> {
    CORDON_COMPONENT(UIManager)
public:
    using Object = Handle<GameObject>;
    using TextRef = Handle<ui::Text>;
    using ImageRef = Handle<ui::Image>;

    // Officer
    ImageRef HealthBarImage, ArmorBarImage, GasMaskBarImage;
    TextRef HealthBarText, ArmorBarText, GasMaskBarText;
    Handle<ui::Joystick> LeftJoystick;
    Handle<FixedButton> JumpButton;
    Handle<FixedTouchField> TouchField;
    Object UIPlayerCharacterObject;
    Object PlayerCharacterControlObject;

    // Vehicle
    TextRef VehicleInformationText;
    ImageRef VehicleHealthBarImage, VehicleArmorBarImage;
    TextRef VehicleHealthBarText, VehicleArmorBarText;
    Object WaterBar;
    ImageRef WaterBarImage;
    TextRef WaterBarText;
    Object WaterFillingPanel;
    ImageRef WaterFillingBarImage;
    TextRef WaterFillingDurationText;
    Object GasAmmoBar;
    std::vector<ImageRef> GasAmmoImages;
    TextRef CurrentAmmoText;
    Object AmmunitionLoadingPanel;
    ImageRef AmmunitionLoadingBarImage;
    TextRef AmmunitionLoadingDurationText;
    Handle<ui::Slider> MainNozzleXMovementSlider;
    Object UIPlayerVehicleObject;
    Object VehicleDriveButtonObject;
    Object VehicleMechanicsControlObject;
    Object MovingMechanicsControlObject;
    Object SirenAndAnonsControlObject;

    // Warnings
    Object WarningPanel;
    TextRef WarningVehicleFire1Text, WarningVehicleFire2Text, WarningVehicleFire3Text;

    // Mission
    Object HudObject;
    Object MissionBriefingPanel;
    TextRef TTRCVInformationText, TTZPTInformationText;
    TextRef FireInformationText, ActivistBarricadeInformationText, ActivistInformationText,
        ActivistDetentionInformationText;
    Object UIMissionInformationObject;
    Object Mission1Object, Mission2Object;

    // Failure
    Object MissionFailedPanel;
    TextRef PlayerCharacterHealthIsOverText, PlayerVehicleHealthIsOverText, EnemyHealthIsOverText, TimesUPText,
        PunishmentPointsTitleText, HealthIsOverPunishmentPointsText, KilledPunishmentPointsText;

    // Result
    Object MissionCompletedPanel;
    Object MissionCompletedVignettePanel;
    TextRef EarnedPointsInformationText;
    ImageRef MissionCompletedVignetteImage;
    Object MissionEndButtonsObject;
    Object MissionCompletedRewardedAdButtonObject;

    // Pause
    Object PausePanel, SettingsPanel;
    Object PauseButton;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override { ClearInstance(this); }

    void HandleEnterVehicle(bool inVehicle);
    void HandleVehicleDoorContact(bool contact);
    void HandleHasDetainedPerson(bool detained);
    void HandleMissionCompleted(bool completed);
    void HandleMissionFailed(bool failed);

private:
    void CloseAllGameplayUI();

    bool _hasDetained = false;
    bool _subscribed = false;
};

}  // namespace cordon::game
