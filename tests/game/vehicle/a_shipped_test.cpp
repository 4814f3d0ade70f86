// The shipped vehicle templates in the shipped mission: the data binds, the
// water cannon sprays, the launcher fires, and fires reach the damage
// receiver through the physics triggers.

#include "platform/physics/Collider.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/DataValidator.h"
#include "tests/game/vehicle/a_VehicleFixture.h"

namespace cordon::game::test {
namespace {

// Works on the shipped scene, not on the templates built by the fixture. Components are found
// through the scene references or below the vehicle, since the fixture's accessors use the paths
// of its own templates.
class ShippedVehicleTest : public VehicleFixture {
protected:
    // Index 0 selects the water cannon and 1 the grenade launcher. On success the officer is
    // already driving; on false nothing has been boarded, so callers assert the result.
    bool LoadShipped(int vehicleIndex) {
        prefs().SetInt("SelectedVehicleIndex", vehicleIndex);
        if (!LoadSceneByName("Mission01")) return false;
        Step(2);
        level().SetVehicleDoorContact(true);
        actions().HandleButtonClicked(ButtonType::DriveVehicle);
        return true;
    }
    GameObject& Vehicle() { return *refs().PlayerVehicle; }
};

TEST_F(ShippedVehicleTest, TheVehicleTemplatesBindWithoutErrors) {
    // The whole data folder is validated, but only messages that name one of these three templates
    // fail the test; errors elsewhere in the data are left to other tests.
    for (const auto& e : ValidateDataFolder(DataDirectory()))
        for (const char* mine : {"WaterCannonVehicle.json", "GasGrenadeVehicle.json", "GasGrenade.json"})
            EXPECT_EQ(e.find(std::string("templates/") + mine), std::string::npos) << e;
}

TEST_F(ShippedVehicleTest, TheWaterCannonSpraysAndTakesFireDamage) {
    ASSERT_TRUE(LoadShipped(0));
    WaterControl* water = Vehicle().GetComponentInChildren<WaterControl>();
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(TextOf("Canvas/HUD/UIPlayerVehicle/WaterBar/WaterBarText"), "500/500LT");
    ASSERT_NE(ButtonManager::Instance()->ShotButton(), nullptr);
    actions().HandleButtonClicked(ButtonType::Shot);
    StepSeconds(1.0f);
    EXPECT_EQ(water->_state, WaterControl::WaterState::Shooting);
    EXPECT_LT(water->_waterCapacity, 500);
    auto* jet = water->_waterPS.Get();
    EXPECT_GT(jet->particleCount(), 100);
    EXPECT_LE(jet->particleCount(), jet->maxParticles);
    EXPECT_TRUE(water->_waterTrigger->activeInHierarchy());
    EXPECT_TRUE(water->_waterTrigger->CompareTag("rcv_WaterContact"));

    // A fire volume where the vehicle stands reaches the damage receiver.
    auto* damage = Vehicle().GetComponentInChildren<PlayerVehicleDamageReceiverManager>();
    ASSERT_NE(damage, nullptr);
    // Built in code and placed on the receiver, so the contact has to come from the physics step,
    // whereas the damage tests call the trigger handlers themselves.
    GameObject* fire = world().CreateObject("TestFire");
    fire->SetTag("Fire");
    fire->transform().SetPosition(damage->transform().position() + Vector3{0, 1, 0});
    fire->AddComponent<BoxCollider>()->isTrigger = true;
    // Long enough for several damage steps of 0.1 s.
    StepSeconds(0.5f);
    EXPECT_EQ(damage->ActiveFireCount(), 1u);
    EXPECT_LT(damage->_armor, 100);
    EXPECT_EQ(WarningManager::Instance()->CurrentWarning, EnumTypes::WarningType::VehicleFireContact);
    // rfind from position 0 tests for a prefix: any log line that does not begin with "Money:"
    // fails the test, while an empty log passes.
    for (const std::string& line : log().Lines()) EXPECT_EQ(line.rfind("Money:", 0), 0u) << line;
}

TEST_F(ShippedVehicleTest, TheLauncherFiresAGrenadeWithItsGasCloud) {
    ASSERT_TRUE(LoadShipped(1));
    GasGrenadeControl* launcher = refs().GasGrenadeControl.Get();
    ASSERT_NE(launcher, nullptr);
    actions().HandleButtonClicked(ButtonType::Shot);
    Step();
    // One shot leaves 4, so the shipped launcher starts with 5 grenades, not with the 3 of the
    // fixture.
    EXPECT_EQ(launcher->_gasGrenadeCurrent, 4);
    EXPECT_EQ(TextOf("Canvas/HUD/UIPlayerVehicle/GasAmmoBar/CurrentAmmoText"), "4");
    GameObject* grenade = world().Find("GasGrenade");
    ASSERT_NE(grenade, nullptr);
    // The cloud is looked up by its tag, separately from the grenade, which is found by name.
    EXPECT_NE(world().FindWithTag("Gas"), nullptr);
    for (const std::string& line : log().Lines()) EXPECT_EQ(line.rfind("Money:", 0), 0u) << line;
}

}  // namespace
}  // namespace cordon::game::test
