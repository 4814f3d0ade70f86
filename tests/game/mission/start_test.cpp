// Mission start-up: the spawned vehicle, the registry, the HUD at start,
// the money text and its format, pause and the debugging time key.

#include <climits>

#include "platform/audio/AudioSource.h"
#include "platform/vehicle/CarController.h"
#include "tests/game/mission/MissionFixture.h"

namespace cordon::game::test {
namespace {

class StartTest : public MissionFixture {};

// The list holds two vehicles, so index 7 gives the last one and -3 the first. A missing key
// counts as index 0.
TEST_F(StartTest, SpawnsTheSelectedVehicleClampedToTheList) {
    struct Case {
        const char* label;
        bool stored;
        int index;
        const char* expectedName;
    };
    for (const Case& c : {Case{"absent", false, 0, "TTRCV"}, Case{"second", true, 1, "TTZPT"},
                          Case{"past the end", true, 7, "TTZPT"}, Case{"negative", true, -3, "TTRCV"}}) {
        SCOPED_TRACE(c.label);
        // The absent case deletes the key explicitly, so it does not depend on running before the
        // cases that store one.
        if (c.stored)
            prefs().SetInt("SelectedVehicleIndex", c.index);
        else
            prefs().DeleteKey("SelectedVehicleIndex");
        ASSERT_TRUE(LoadMission());
        EXPECT_EQ(vehicle().VehicleName, c.expectedName);
        EXPECT_EQ(TextOf("Canvas/HUD/VehicleInfo"), c.expectedName);
        // The registry and the game manager must refer to the same spawned object, not to two
        // vehicles of the same kind.
        EXPECT_EQ(refs().PlayerVehicle.Get(), GameManager::Instance()->SpawnedVehicle());
    }
}

// Loads the mission once for each vehicle kind and expects mirrored HUD parts: the water bar and
// moving mechanics for the first, the gas ammunition for the second. Checking the hidden parts as
// well catches a group left on for the wrong vehicle.
TEST_F(StartTest, RegistryAndHudFollowTheVehicleKind) {
    prefs().SetInt("SelectedVehicleIndex", 0);  // water cannon, with armour
    ASSERT_TRUE(LoadMission());
    EXPECT_EQ(refs().PlayerCharacter.Get(), Obj("PlayerCharacter"));
    EXPECT_NE(refs().ThirdPersonUserControl.Get(), nullptr);
    EXPECT_EQ(refs().SirenSoundsManager.Get(), Obj("Siren"));
    EXPECT_NE(refs().VehicleCameraSwitcher.Get(), nullptr);
    // An object tagged "GasGrenadeControl" exists, but this is not the gas vehicle.
    EXPECT_EQ(refs().GasGrenadeControl.Get(), nullptr);
    EXPECT_TRUE(Active("Canvas/HUD/WaterBar"));
    EXPECT_TRUE(Active("Canvas/HUD/TTRCV"));
    EXPECT_FALSE(Active("Canvas/HUD/GasAmmoBar"));
    EXPECT_TRUE(Active("Canvas/HUD/MovingMechanics"));
    // Parked: the mission starts on foot, with the officer's listener live.
    EXPECT_FALSE(vehicle().CarController->canControl);
    EXPECT_FALSE(vehicle().VehicleCamera->enabled());
    EXPECT_FALSE(vehicle().DrivingCanvas->enabled());
    EXPECT_TRUE(refs().PlayerCharacterAudioListener->enabled());
    EXPECT_FALSE(refs().PlayerVehicleAudioListener->enabled());
    // The banner is held back while the mission is being played; the pause test shows it released
    // and then held back again.
    EXPECT_TRUE(BannerAdManager::Instance()->IsForceHidden());

    prefs().SetInt("SelectedVehicleIndex", 1);  // gas grenades, no armour
    ASSERT_TRUE(LoadMission());
    EXPECT_NE(refs().GasGrenadeControl.Get(), nullptr);
    EXPECT_TRUE(Active("Canvas/HUD/GasAmmoBar"));
    EXPECT_TRUE(Active("Canvas/HUD/CurrentAmmoText"));
    EXPECT_TRUE(Active("Canvas/HUD/TTZPT"));
    EXPECT_FALSE(Active("Canvas/HUD/WaterBar"));
    EXPECT_FALSE(Active("Canvas/HUD/MovingMechanics"));
}

// The unit is picked before rounding, so 999999 becomes 999.999 thousand and prints as 1000K, not
// 1M. Halves round up: 1250 is 1.25 thousand and prints as 1.3K. A whole result drops its decimal,
// and negative amounts never reach the first threshold, so -1500 is printed in full.
TEST(FormatMoney, ThousandsAndMillionsWithOneOptionalDecimal) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},          {999, "999"},    {1000, "1K"},      {1500, "1.5K"}, {1250, "1.3K"},   {1050, "1.1K"},
        {999999, "1000K"}, {1000000, "1M"}, {2500000, "2.5M"}, {-5, "-5"},     {-1500, "-1500"}, {INT_MAX, "2147.5M"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(GameManager::FormatMoney(value), expected) << value;
}

// The text is filled at the start of the mission and does not follow the wallet: after the penalty
// the wallet holds 1500 - 700 = 800, while the text still reads 1.5K a frame later.
TEST_F(StartTest, MoneyTextAndLogLineShowTheWalletAtStart) {
    prefs().SetInt("money", 1500);
    ASSERT_TRUE(LoadMission(With([&](MissionOptions& o) { o.characterPenalty = 700; })));
    EXPECT_TRUE(log().Contains("Money:1500$"));
    EXPECT_EQ(TextOf("Canvas/HUD/MoneyText"), "1.5K");

    // The death is only a flag; the penalty is taken inside CheckMissionFailConditions, so the
    // wallet can be read without running a frame.
    level().PlayerCharacterDied = true;
    level().CheckMissionFailConditions();
    EXPECT_EQ(Money(), 800);
    Step();
    EXPECT_EQ(TextOf("Canvas/HUD/MoneyText"), "1.5K");
}

// Walks through play, pause, settings, back to pause, settings again and straight to play. Time
// and sound stop on entering pause and start again only on leaving it; moving between the two
// panels changes neither.
TEST_F(StartTest, PauseSettingsAndResume) {
    ASSERT_TRUE(LoadMission());
    auto* pauseIcon = Get<ui::Image>("Canvas/Pause");
    GameManager& game = *GameManager::Instance();

    ClickButton(ButtonType::Pause);
    EXPECT_TRUE(game.Pause);
    EXPECT_EQ(world().time().timeScale(), 0);
    EXPECT_TRUE(AudioListener::pause(world()));
    EXPECT_TRUE(Active("Canvas/PausePanel"));
    EXPECT_TRUE(Active("Canvas/EndButtons"));
    EXPECT_FALSE(Active("Canvas/HUD"));
    EXPECT_FALSE(BannerAdManager::Instance()->IsForceHidden());
    EXPECT_EQ(pauseIcon->sprite.name, "on");

    // Settings replaces the pause panel together with its end buttons, and ReturnToPausePanel
    // brings both back.
    ClickButton(ButtonType::Settings);
    EXPECT_FALSE(Active("Canvas/PausePanel"));
    EXPECT_FALSE(Active("Canvas/EndButtons"));
    EXPECT_TRUE(Active("Canvas/SettingsPanel"));
    EXPECT_EQ(world().time().timeScale(), 0);

    ClickButton(ButtonType::ReturnToPausePanel);
    EXPECT_TRUE(Active("Canvas/PausePanel"));
    EXPECT_TRUE(Active("Canvas/EndButtons"));
    EXPECT_FALSE(Active("Canvas/SettingsPanel"));

    // Resuming from the settings state closes the settings panel too.
    ClickButton(ButtonType::Settings);
    // The same button pauses and resumes, depending on the current state, so this press has to
    // undo everything the first one did.
    ClickButton(ButtonType::Pause);
    EXPECT_FALSE(game.Pause);
    EXPECT_EQ(world().time().timeScale(), 1);
    EXPECT_FALSE(AudioListener::pause(world()));
    EXPECT_FALSE(Active("Canvas/SettingsPanel"));
    EXPECT_FALSE(Active("Canvas/PausePanel"));
    EXPECT_FALSE(Active("Canvas/EndButtons"));
    EXPECT_TRUE(Active("Canvas/HUD"));
    EXPECT_TRUE(BannerAdManager::Instance()->IsForceHidden());
    EXPECT_EQ(pauseIcon->sprite.name, "off");
}

// The debugging key changes the time scale but not the pause state, so after two presses the game
// runs while Pause is still true and the panel is still open.
TEST_F(StartTest, KeyOneRestartsTimeBehindThePausePanel) {
    ASSERT_TRUE(LoadMission());
    ClickButton(ButtonType::Pause);
    // The key keeps its own flag: the first press stops time (already stopped),
    // the second restarts it, behind the open pause panel.
    PressKey("1");
    EXPECT_EQ(world().time().timeScale(), 0);
    PressKey("1");
    EXPECT_EQ(world().time().timeScale(), 1);
    EXPECT_TRUE(GameManager::Instance()->Pause);
    EXPECT_TRUE(Active("Canvas/PausePanel"));
}

}  // namespace
}  // namespace cordon::game::test
