// Gameplay buttons: from real clicks and pointer presses on the HUD's button
// objects, through ButtonManager's events, to their actions.

#include "game/vehicle/VehicleCameraSwitcher.h"
#include "platform/ui/EventTrigger.h"
#include "tests/game/mission/MissionFixture.h"

namespace cordon::game::test {
namespace {

using RewardType = RewardedAdManager::RewardType;

// Adds nothing to MissionFixture and exists to give these tests a suite of their own. Each test
// loads a mission before it touches buttons, the action handler or the level, and preferences or
// list options that should shape the scene are set before or with that load.
class ButtonsTest : public MissionFixture {};

// Hold buttons set a flag while the pointer is down. The four flags are reached through pointers
// to members, so one loop can pair each button type with its own flag and run the same press and
// release on it.
TEST_F(ButtonsTest, HoldButtonsFollowPressAndReleaseOnly) {
    ASSERT_TRUE(LoadMission());
    struct Case {
        ButtonType type;
        bool GamePlayButtonActionHandler::*flag;
    };
    for (const Case& c : {Case{ButtonType::BarricadeArmorUp, &GamePlayButtonActionHandler::bBarricadeArmorUp},
                          Case{ButtonType::BarricadeArmorDown, &GamePlayButtonActionHandler::bBarricadeArmorDown},
                          Case{ButtonType::WindowArmorUp, &GamePlayButtonActionHandler::bWindowArmorUp},
                          Case{ButtonType::WindowArmorDown, &GamePlayButtonActionHandler::bWindowArmorDown}}) {
        SCOPED_TRACE(TypeName(static_cast<int>(c.type)));
        const Vector2 at = ButtonCentre(c.type);
        PointerDown(0, at);
        EXPECT_TRUE(actions().*c.flag);
        PointerUp(0, at);
        EXPECT_FALSE(actions().*c.flag);
    }
    // A hold button's click runs no click action; a click button has no
    // pointer entries at all.
    int clicks = 0;
    // Counts clicks of whatever type, so the zero below shows that clicking a hold button raises
    // no click event at all, not just none of its own type.
    ButtonManager::Instance()->OnButtonClicked.Add([&](ButtonType) { ++clicks; });
    ClickButton(ButtonType::WindowArmorUp);
    EXPECT_EQ(clicks, 0);
    // A whole click ends with the pointer up, so the flag must not stay set after it.
    EXPECT_FALSE(actions().bWindowArmorUp);
    EXPECT_EQ(Obj("Canvas/Shot")->GetComponent<ui::EventTrigger>(), nullptr);
}

TEST_F(ButtonsTest, ClickButtonsReachTheirActions) {
    ASSERT_TRUE(LoadMission());
    GamePlayButtonActionHandler& a = actions();
    std::vector<std::string> events;
    // The listeners record the value passed with each event in one shared list. The comparison
    // further down therefore checks the order across all three events as well as their values.
    a.OnShotToggled.Add([&](bool v) { events.push_back(std::string("shot ") + (v ? "on" : "off")); });
    a.OnWaterFillingPanelToggled.Add([&](bool v) { events.push_back(std::string("water panel ") + (v ? "1" : "0")); });
    a.OnAmmunitionLoadingPanelToggled.Add(
        [&](bool v) { events.push_back(std::string("ammo panel ") + (v ? "1" : "0")); });

    ClickButton(ButtonType::FlashingLights);
    EXPECT_TRUE(a.bFlashingLightsControl);
    EXPECT_EQ(Get<ui::Image>("Canvas/FlashingLights")->sprite.name, "on");

    ClickButton(ButtonType::Shot);
    EXPECT_TRUE(a.bShot);
    EXPECT_EQ(Get<ui::Image>("Canvas/Shot")->sprite.name, "on");
    // The water cannon clears the spray when it cannot spray: the icon follows.
    auto token = a.OnShotToggled.Add([&](bool) { a.bShot = false; });
    // The extra listener also runs on this click, where it changes nothing because the shot is
    // being switched off anyway. On the next click the event still carries true, then the listener
    // clears bShot, so the icon has to be taken from the flag after the listeners ran and not from
    // the event's value.
    ClickButton(ButtonType::Shot);  // off
    ClickButton(ButtonType::Shot);  // on, refused
    a.OnShotToggled.Remove(token);
    EXPECT_FALSE(a.bShot);
    EXPECT_EQ(Get<ui::Image>("Canvas/Shot")->sprite.name, "off");

    ClickButton(ButtonType::WaterFillingPanelClose);
    EXPECT_TRUE(a.bWaterFillingPanelClose);
    ClickButton(ButtonType::AmmunitionLoadingPanelClose);
    EXPECT_TRUE(a.AmmunitionLoadingPanelClose);
    // Three shot entries come from three clicks: on, off, and the refused one, which is still
    // announced as on. The recorder was added before the refusing listener and logs its argument,
    // so the refusal doesn't show here.
    EXPECT_EQ(events, (std::vector<std::string>{"shot on", "shot off", "shot on", "water panel 0", "ammo panel 0"}));

    RewardedAdManager& ads = *RewardedAdManager::Instance();
    for (auto [button, reward] :
         {std::pair{ButtonType::WaterFillingRewardedAd, RewardType::WaterFilling},
          std::pair{ButtonType::AmmunitionLoadingRewardedAd, RewardType::AmmunitionLoading},
          std::pair{ButtonType::MissionCompleted2xRewardedAd, RewardType::MissionCompleted2xReward}}) {
        // Each click replaces the pending reward of the one before, so it is checked inside the
        // loop. The count of 3 afterwards shows that each click made exactly one request.
        ClickButton(button);
        EXPECT_EQ(ads.PendingReward(), reward);
    }
    EXPECT_EQ(ads.RequestCount(), 3);

    ClickButton(ButtonType::MissionStart);
    EXPECT_FALSE(Active("Canvas/Briefing"));
}

TEST_F(ButtonsTest, BoardingLeavingAndCameras) {
    ASSERT_TRUE(LoadMission());
    VehicleCameraSwitcher& cams = *refs().VehicleCameraSwitcher;
    // The drive button is shown through contact with the vehicle's door, so this has to come
    // before the click that boards.
    level().SetVehicleDoorContact(true);
    EXPECT_TRUE(Active("Canvas/HUD/DriveButton"));

    ClickButton(ButtonType::DriveVehicle);
    EXPECT_TRUE(level().EnterVehicle());
    // Boarding uses up the door contact. That hides the drive button again, although nothing here
    // reports the officer leaving the door.
    EXPECT_FALSE(level().VehicleDoorContact());
    EXPECT_FALSE(Active("Canvas/HUD/DriveButton"));
    EXPECT_FALSE(Obj("PlayerCharacter")->activeSelf());
    EXPECT_TRUE(vehicle().bVehicleControlActive);
    EXPECT_TRUE(vehicle().CarController->canControl);
    EXPECT_TRUE(vehicle().DrivingCanvas->enabled());
    // The two audio listeners trade places on boarding and again on leaving, so the one in use
    // belongs to whichever of officer and vehicle the player controls.
    EXPECT_TRUE(refs().PlayerVehicleAudioListener->enabled());
    EXPECT_FALSE(refs().PlayerCharacterAudioListener->enabled());
    EXPECT_TRUE(Active("Canvas/HUD/UIPlayerVehicle"));
    EXPECT_FALSE(Active("Canvas/HUD/UIPlayerCharacter"));
    EXPECT_EQ(cams.cameras[0]->gameObject().tag(), "MainCamera");

    ClickButton(ButtonType::VehicleCameraSwitcher);
    EXPECT_EQ(cams.currentIndex, 1);
    EXPECT_TRUE(cams.cameras[1]->enabled());
    EXPECT_FALSE(cams.cameras[0]->enabled());
    // The MainCamera tag moves together with the enabled camera. The old camera must lose it, or
    // two cameras would carry the tag and a lookup by tag could find the wrong one.
    EXPECT_EQ(cams.cameras[1]->gameObject().tag(), "MainCamera");
    EXPECT_EQ(cams.cameras[0]->gameObject().tag(), "Untagged");

    // Leaves while the second camera is active, so the check below shows that the tag is taken
    // from the current camera and not simply from the first.
    ClickButton(ButtonType::ExitVehicle);
    EXPECT_FALSE(level().EnterVehicle());
    EXPECT_TRUE(Obj("PlayerCharacter")->activeSelf());
    EXPECT_EQ(Obj("PlayerCharacter")->transform().position(), vehicle().VehicleExitPoint->transform().position());
    EXPECT_FALSE(vehicle().bVehicleControlActive);
    EXPECT_FALSE(vehicle().CarController->canControl);
    EXPECT_TRUE(refs().PlayerCharacterAudioListener->enabled());
    EXPECT_EQ(cams.cameras[1]->gameObject().tag(), "Untagged");
    EXPECT_TRUE(Active("Canvas/HUD/UIPlayerCharacter"));
}

TEST_F(ButtonsTest, GrenadeVehicleShotFiresAndNeverSprays) {
    // The vehicle choice is stored before the load, so that the mission starts with the vehicle
    // that fires grenades.
    prefs().SetInt("SelectedVehicleIndex", 1);
    ASSERT_TRUE(LoadMission());
    std::vector<bool> fired, sprayed;
    actions().OnAmmoShotToggled.Add([&](bool v) { fired.push_back(v); });
    actions().OnShotToggled.Add([&](bool v) { sprayed.push_back(v); });
    ClickButton(ButtonType::Shot);
    ClickButton(ButtonType::Shot);
    // Both clicks report true. A spraying vehicle would alternate on and off, while here each
    // click is a shot of its own and bShot stays false.
    EXPECT_EQ(fired, (std::vector<bool>{true, true}));
    EXPECT_TRUE(sprayed.empty());
    EXPECT_FALSE(actions().bShot);
    EXPECT_EQ(Get<ui::Image>("Canvas/Shot")->sprite.name, "");
}

TEST_F(ButtonsTest, IconsChangeOnlyTheFirstEntryWithAnImage) {
    // Type 4 stands in the list twice, which gives two flashing light buttons, the second named
    // with a trailing 1. Type 11 at index 2 is the Pause button, whose image is dropped below.
    ASSERT_TRUE(LoadMission(With([&](MissionOptions& o) { o.buttonTypes = {4, 4, 11, 0, 1, 2, 3, 5, 8}; })));
    ButtonManager& buttons = *ButtonManager::Instance();
    int clicks = 0;
    buttons.OnButtonClicked.Add([&](ButtonType t) { clicks += t == ButtonType::FlashingLights; });
    // A duplicate entry is still a working button: clicking the second one raises the event with
    // its type, once.
    Click("Canvas/FlashingLights1");
    EXPECT_EQ(clicks, 1);
    buttons.SetButtonIcon(ButtonType::FlashingLights, true);
    EXPECT_EQ(Get<ui::Image>("Canvas/FlashingLights")->sprite.name, "on");
    EXPECT_EQ(Get<ui::Image>("Canvas/FlashingLights1")->sprite.name, "");
    buttons.Buttons[2].iconImage.Reset();
    buttons.SetButtonIcon(ButtonType::Pause, true);     // entry without an image
    buttons.SetButtonIcon(ButtonType::Settings, true);  // no entry: ignored
    EXPECT_EQ(Get<ui::Image>("Canvas/Pause")->sprite.name, "");
}

TEST_F(ButtonsTest, NinthEntryMustBeTheShotButton) {
    struct Case {
        const char* label;
        std::vector<int> types;
        const char* error;  // nullptr: none
    };
    // An empty list leaves the Shot button in its place. The second case has Pause at index 8 and
    // Shot behind it at index 9; the third has Shot at index 4 and no index 8 at all.
    const Case cases[] = {
        {"in place", {}, nullptr},
        {"wrong type",
         {0, 1, 2, 3, 4, 5, 6, 7, 11, 8},
         "Systems: ButtonManager.Buttons[8]: is 'Pause' but must be the Shot"},
        {"too short", {0, 1, 2, 3, 8}, "Systems: ButtonManager.Buttons[8]: missing: the list has 5 entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Errors logged by an earlier case would otherwise satisfy or break this case's checks.
        log().Clear();
        ASSERT_TRUE(LoadMission(With([&](MissionOptions& o) { o.buttonTypes = c.types; })));
        ButtonManager& buttons = *ButtonManager::Instance();
        if (c.error) {
            EXPECT_TRUE(log().Contains(c.error));
            EXPECT_EQ(buttons.ShotButton(), nullptr);
        } else {
            EXPECT_FALSE(log().Contains("ButtonManager.Buttons[8]"));
            EXPECT_EQ(buttons.ShotButton(), buttons.Buttons[8].button.Get());
        }
        // The rest of the list works either way.
        ClickButton(ButtonType::Shot);
        // Shot still reacts from index 9 or 4, so clicks are matched by type, and only ShotButton
        // depends on the fixed index.
        EXPECT_TRUE(actions().bShot);
    }
}

}  // namespace
}  // namespace cordon::game::test
