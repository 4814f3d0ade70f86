// The gas-grenade launcher: one grenade per press with a 2 s lock, the
// reload after the last grenade with its panel, the rewarded reload, the HUD
// count and the end of the mission.

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/vehicle/a_VehicleFixture.h"

namespace cordon::game::test {
namespace {

using AmmoState = GasGrenadeControl::AmmunitionState;

// Fires the launcher through the shot button and follows one count of grenades through the
// launcher's state, the button lock and the HUD. The state goes from Idle to Filling when a shot
// uses up the magazine, and back to Idle when the reload ends. The lock and the reload run on
// separate timers that both start at a shot, so many waits are chosen to fall just before or after
// one of them. The count is a float because a reload adds to it in fractions.
class GrenadeTest : public VehicleFixture {
protected:
    bool LoadGas(json fields = json::object()) {
        VehicleSetup s;
        s.gas = true;
        s.grenades = std::move(fields);
        return LoadVehicleMission(s);
    }
    // Counts every sphere collider in the world, which works only while the mission holds no other
    // sphere.
    size_t GrenadesInFlight() { return world().FindObjectsOfType<SphereCollider>().size(); }
    std::vector<bool> Icons() {
        return {Active("Canvas/HUD/Ammo0"), Active("Canvas/HUD/Ammo1"), Active("Canvas/HUD/Ammo2")};
    }
    void Fire() { ClickButton(ButtonType::Shot); }
    // The death flag has to be set first, because the check that follows reads it to fail the
    // mission.
    void MissionFails() {
        level().PlayerVehicleDied = true;
        level().CheckMissionFailConditions();
    }
};

TEST_F(GrenadeTest, AMagazineOfThreeFiresThreeTimesThenReloads) {
    ASSERT_TRUE(LoadGas());  // 3 of 3, 6 s reload
    ASSERT_EQ(refs().GasGrenadeControl.Get(), &grenades());

    Fire();
    EXPECT_EQ(GrenadesInFlight(), 1u);
    EXPECT_EQ(grenades()._gasGrenadeCurrent, 2);
    EXPECT_EQ(grenades()._state, AmmoState::Idle);
    EXPECT_FALSE(shotButton().interactable);
    EXPECT_EQ(TextOf("Canvas/HUD/CurrentAmmoText"), "2");
    // The icons go out from the last one back.
    EXPECT_EQ(Icons(), (std::vector<bool>{true, true, false}));
    EXPECT_NEAR(Fill("Canvas/HUD/AmmoBarImage"), 2.0f / 3, 1e-5);
    EXPECT_TRUE(Get<AudioSource>("Vehicle/Grenades/ShotSound")->isPlaying());

    // The locked button sends no press.
    Fire();
    EXPECT_EQ(GrenadesInFlight(), 1u);
    // 1.8 s and then 2.05 s after the shot, on either side of the 2 s lock.
    StepSeconds(1.8f);
    EXPECT_FALSE(shotButton().interactable);
    StepSeconds(0.25f);
    EXPECT_TRUE(shotButton().interactable);

    Fire();
    // Waits out the lock; a press before that would be lost and the magazine would not run empty.
    StepSeconds(2.1f);
    Fire();  // the last one
    EXPECT_EQ(GrenadesInFlight(), 3u);
    EXPECT_EQ(grenades()._state, AmmoState::Filling);
    EXPECT_TRUE(Active("Canvas/HUD/AmmunitionLoadingPanel"));
    // 0.5 grenades a second: 5.9 s left after the first step, plus 0.75.
    EXPECT_EQ(TextOf("Canvas/HUD/AmmoDurationText"), "00:00:06");
    StepSeconds(2.1f);
    EXPECT_FALSE(shotButton().interactable);  // the 2 s unlock does nothing while reloading
    // 5.4 s into the reload about 0.5 s is left; with 0.75 added that is 1.25, shown as 1 because
    // the text drops the fraction.
    StepSeconds(3.3f);
    EXPECT_EQ(grenades()._state, AmmoState::Filling);
    EXPECT_EQ(TextOf("Canvas/HUD/AmmoDurationText"), "00:00:01");
    StepSeconds(0.8f);
    EXPECT_EQ(grenades()._state, AmmoState::Idle);
    EXPECT_EQ(grenades()._gasGrenadeCurrent, 3);
    EXPECT_TRUE(shotButton().interactable);
    EXPECT_FALSE(Active("Canvas/HUD/AmmunitionLoadingPanel"));
    EXPECT_EQ(TextOf("Canvas/HUD/CurrentAmmoText"), "3");
    EXPECT_EQ(Icons(), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(grenades().IsLoadingRoutineRunning());
}

TEST_F(GrenadeTest, IconsCountWholeGrenadesWhileTheNumberRounds) {
    ASSERT_TRUE(LoadGas());
    struct Case {
        float left;
        std::vector<bool> icons;
        const char* text;
    };
    // Icons round down while the text rounds halves to even: 2.6 lights two icons but reads 3, and
    // 2.5 reads 2, as does 1.5.
    for (const Case& c : {Case{2.6f, {true, true, false}, "3"}, Case{2.5f, {true, true, false}, "2"},
                          Case{1.5f, {true, false, false}, "2"}, Case{0.4f, {false, false, false}, "0"}}) {
        SCOPED_TRACE(c.left);
        grenades()._gasGrenadeCurrent = c.left;
        // Writing the field directly does not mark the HUD as changed, so this has to come before
        // applying.
        grenades().MarkAllDirty();
        grenades().ApplyUIChanges();
        EXPECT_EQ(Icons(), c.icons);
        EXPECT_EQ(TextOf("Canvas/HUD/CurrentAmmoText"), c.text);
    }
    // Without the dirty flag nothing is rewritten.
    grenades()._gasGrenadeCurrent = 3;
    grenades().ApplyUIChanges();
    // The text is still that of the last case, 0.4, although the count is now 3.
    EXPECT_EQ(TextOf("Canvas/HUD/CurrentAmmoText"), "0");
}

TEST_F(GrenadeTest, TheGrenadeLeavesAlongTheLaunchPointWithDamping) {
    ASSERT_TRUE(LoadGas());
    Fire();
    Rigidbody* body = world().FindObjectsOfType<SphereCollider>().at(0)->GetComponent<Rigidbody>();
    EXPECT_EQ(body->drag, 1);
    // The launch point faces +X; an impulse of 20 on 1 kg, already one physics step on its way.
    const Vector3 offset = body->transform().position() - Obj("Vehicle/Grenades/ShotPoint")->transform().position();
    EXPECT_GT(offset.x, 0.1f);
    EXPECT_NEAR(offset.y, 0, 1e-3);
    EXPECT_NEAR(offset.z, 0, 1e-3);
    // Two more frames under ordinary gravity would give a fall of about 0.3 m/s, more than the 0.1
    // allowed below, so the grenade must fly level.
    Step(2);
    const Vector3 v = body->velocity();
    EXPECT_GT(v.x, 15);
    EXPECT_NEAR(v.y, 0, 0.1);
    EXPECT_NEAR(v.z, 0, 0.1);
}

TEST_F(GrenadeTest, StartingCountsWithAFractionOrNone) {
    // Any fraction above zero is enough for a shot, and that shot empties the magazine and starts
    // the reload.
    ASSERT_TRUE(LoadGas({{"_gasGrenadeCurrent", 0.5}}));
    Fire();
    EXPECT_EQ(GrenadesInFlight(), 1u);
    EXPECT_EQ(grenades()._state, AmmoState::Filling);

    // A reload starts from a shot, so a launcher that begins with nothing stays at 0 and Idle
    // however long it waits.
    ASSERT_TRUE(LoadGas({{"_gasGrenadeCurrent", 0}}));
    Fire();
    StepSeconds(3.0f);
    EXPECT_EQ(GrenadesInFlight(), 0u);
    EXPECT_EQ(grenades()._state, AmmoState::Idle);
    EXPECT_EQ(grenades()._gasGrenadeCurrent, 0);
    EXPECT_TRUE(shotButton().interactable);
    EXPECT_FALSE(Active("Canvas/HUD/AmmunitionLoadingPanel"));
}

TEST_F(GrenadeTest, ThePanelClosesWithoutStoppingTheReloadAndARequestWhileReloadingIsRefused) {
    ASSERT_TRUE(LoadGas({{"_gasGrenadeCurrent", 1}}));
    Fire();
    ASSERT_EQ(grenades()._state, AmmoState::Filling);
    ClickButton(ButtonType::AmmunitionLoadingPanelClose);
    EXPECT_FALSE(Active("Canvas/HUD/AmmunitionLoadingPanel"));
    EXPECT_TRUE(actions().AmmunitionLoadingPanelClose);

    Get<ui::Image>("Canvas/Shot")->sprite.name = "on";
    // Calls the handler directly, since a click on the locked button would send nothing and the
    // refusal would go untested.
    actions().HandleButtonClicked(ButtonType::Shot);  // past the lock
    EXPECT_EQ(Get<ui::Image>("Canvas/Shot")->sprite.name, "off");
    EXPECT_EQ(GrenadesInFlight(), 1u);

    // Longer than the 6 s reload, which fills the magazine although its panel was closed.
    StepSeconds(6.5f);
    EXPECT_EQ(grenades()._state, AmmoState::Idle);
    EXPECT_EQ(grenades()._gasGrenadeCurrent, 3);
    EXPECT_FALSE(Active("Canvas/HUD/AmmunitionLoadingPanel"));
    EXPECT_TRUE(actions().AmmunitionLoadingPanelClose);  // never set back
}

TEST_F(GrenadeTest, TheRewardedReloadFinishesAtOnceEvenWhenItCameEarly) {
    // During a reload.
    ASSERT_TRUE(LoadGas({{"_gasGrenadeCurrent", 1}}));
    Fire();
    StepSeconds(1.0f);
    level().AmmunitionLoadingRewardedAdActive = true;
    // The flag is read by the reload step, which runs every 0.1 s: one step fills the magazine,
    // the next ends the reload and clears the flag.
    StepSeconds(0.1f);
    EXPECT_EQ(grenades()._gasGrenadeCurrent, 3);
    StepSeconds(0.1f);
    EXPECT_EQ(grenades()._state, AmmoState::Idle);
    EXPECT_FALSE(level().AmmunitionLoadingRewardedAdActive);
    EXPECT_TRUE(shotButton().interactable);

    // Before any reload: the next one fills at its first step; the unlock
    // pending from the last shot then finds the launcher idle.
    ASSERT_TRUE(LoadGas({{"_gasGrenadeCurrent", 1}}));
    level().AmmunitionLoadingRewardedAdActive = true;
    // With no reload running nothing uses up the flag, so it is still set when the shot comes.
    StepSeconds(1.0f);
    Fire();
    // The shot takes the count from 1 to 0 and the first reload step, in the same click, raises it
    // to 3. The button stays locked until the next step ends the reload.
    EXPECT_EQ(grenades()._gasGrenadeCurrent, 3);
    EXPECT_FALSE(shotButton().interactable);
    StepSeconds(0.1f);
    EXPECT_EQ(grenades()._state, AmmoState::Idle);
    EXPECT_TRUE(shotButton().interactable);
    // Passes the 2 s unlock of that shot, which must leave the button usable.
    StepSeconds(2.0f);
    EXPECT_TRUE(shotButton().interactable);
}

TEST_F(GrenadeTest, TheMissionEndStopsTheReloadWhereItIs) {
    ASSERT_TRUE(LoadGas({{"_gasGrenadeCurrent", 1}}));
    Fire();
    StepSeconds(1.0f);
    MissionFails();
    EXPECT_EQ(grenades()._state, AmmoState::Idle);
    EXPECT_FALSE(grenades().IsLoadingRoutineRunning());
    EXPECT_FALSE(Active("Canvas/HUD/AmmunitionLoadingPanel"));
    // One second at 0.5 grenades a second leaves about 0.5, and the end of the mission neither
    // completes nor discards it.
    const float left = grenades()._gasGrenadeCurrent;
    EXPECT_GT(left, 0.4f);
    EXPECT_LT(left, 0.6f);
    // Failing stops time; once it runs again the unlock pending from the
    // last shot finds the launcher idle.
    StepSeconds(2.0f);
    // The unlock waits in game time, so 2 s of stopped time do not bring it closer.
    EXPECT_FALSE(shotButton().interactable);
    world().time().SetTimeScale(1);
    // 1 s before the failure and 1.1 s now make 2.1 s of running time, just past the lock.
    StepSeconds(1.1f);
    EXPECT_EQ(grenades()._gasGrenadeCurrent, left);
    EXPECT_TRUE(shotButton().interactable);
}

}  // namespace
}  // namespace cordon::game::test
