/*
 * Checks the fires, the barricade zone, the riot vehicle and the gas-grenade launcher by loading
 * small scenes built as JSON on top of the standard level. Contacts are mostly simulated: a test
 * passes a collider to a component's OnTrigger or OnCollision method, then steps frames so the
 * component acts on what it noted. Effects that reach beyond one component are read through the
 * shared level and health managers, such as the count of fires put out and the flag that drains
 * the vehicle's health. Object paths in the JSON fields must match the node names, because they
 * link the components together.
 */
#include "tests/game/v1gameplay/a_V1GameFixture.h"

#include "game/v1/gameplay/FireExtinguishingManager.h"
#include "game/v1/gameplay/GasGrenadeShotManager.h"
#include "game/v1/gameplay/VehicleMovementControl.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraRigs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleCamera.h"

namespace cordon::game::v1test {
namespace {

// Builds one fire with its progress bar as a child. The durations are seconds for the full 100
// health, so water takes 100 / 2 = 50 a second and regrowth gives back 100 / 10 = 10 a second. The
// "Fire" field names the node itself, so putting the fire out removes the component along with it.
json Fire(std::string name, float x) {
    json fields = {{"Fire", name},
                   {"FireExtinguishingBar", name + "/Bar"},
                   {"FireExtinguishingTrigger_Image", name + "/Bar/Aim"},
                   {"FireExtinguishingBarAmount_Image", name + "/Bar/Fill"},
                   {"FireExtinguishingPercentile_Text", name + "/Bar/Percent"},
                   {"WaterExtinguishingDuration", 2},
                   {"GasBombExtinguishingDuration", 20},
                   {"WaterExtinguishingIncreaseDuration", 10},
                   {"GasBombExtinguishingIncreaseDuration", 10}};
    // The node names here must stay in step with the paths in the fields above, for example
    // Fire1/Bar/Aim.
    json bar =
        Node("Bar", json::array(),
             json::array({Node("Aim", json::array({Comp("Image")})),
                          Node("Fill", json::array({Comp("Image", {{"type", "Filled"}})})), TextObj("Percent")}));
    return At(Node(name, json::array({Comp("FireExtinguishingManager", fields)}), json::array({bar})), x, 0, 300);
}

class FireTest : public V1Level {
protected:
    bool LoadFires() {
        LevelOptions o;
        // Two fires are required, so putting out one leaves the fire objective open.
        o.maxFire = 2;
        // The contact volumes stand hundreds of units from the fires, so contact comes from the
        // tests' direct calls. The barricade carries two colliders on purpose, to show whether the
        // zone counts objects or colliders.
        o.extra = json::array({Fire("Fire1", 0), Fire("Fire2", 50), At(Volume("Water", "rcv_WaterContact"), 500, 0, 0),
                               At(Volume("Gas", "rcv_GasGrenadeContact"), 600, 0, 0),
                               At(Volume("AimVolume", "rcv_WaterContactOutline"), 700, 0, 0),
                               At(Node("Zone", json::array({Comp("BoxCollider", {{"isTrigger", true}}),
                                                            Comp("activistBarricadeManager")})),
                                  800, 0, 0),
                               At(Tagged(Node("Barricade", json::array({Comp("BoxCollider"), Comp("SphereCollider")})),
                                         "activist_Barricade"),
                                  900, 0, 0)});
        return Load(o);
    }
    // The pointer is dereferenced unchecked, so call this only while the named fire is still in
    // the scene.
    FireExtinguishingManager& fire(std::string_view n) { return *Get<FireExtinguishingManager>(n); }
};

TEST_F(FireTest, WaterAndGasPutOutAFireAtTheSingleRateAndItCountsOnce) {
    ASSERT_TRUE(LoadFires());
    SetFrameTime(0.1f);
    Step();
    // Water, gas and water again in the same frame: neither the second source nor the repeated
    // contact may speed up the loss.
    fire("Fire1").OnTriggerStay(ColliderOf("Water"));
    fire("Fire1").OnTriggerStay(ColliderOf("Gas"));
    fire("Fire1").OnTriggerStay(ColliderOf("Water"));
    EXPECT_TRUE(log().Contains("Su teması başladı: Water"));
    EXPECT_TRUE(log().Contains("Gaz teması başladı: Gas"));
    // Five frames of 0.1 s at 50 a second take 25, leaving 75. A doubled water rate would leave
    // 50.
    Step(5);  // water rate: 50 a second
    EXPECT_NEAR(fire("Fire1").FireMaxHealth, 75, 1e-3);
    // Raised by hand to check that a fire going out also stops the vehicle's health drain.
    health().playerReduceHealth_bool = true;
    // The remaining 75 goes at 5 a frame, which takes these 15 frames.
    Step(15);
    EXPECT_EQ(world().Find("Fire1"), nullptr);
    EXPECT_EQ(lm().currentFire, 1);
    EXPECT_FALSE(health().playerReduceHealth_bool);
    EXPECT_NE(world().Find("Fire2"), nullptr);
}

// A fire whose flames are a child object: the component outlives them and
// still counts the fire only once.
TEST_F(FireTest, AFireWhoseFlamesAreAChildCountsOnce) {
    LevelOptions o;
    o.maxFire = 1;
    json burning = Fire("Fire1", 0);
    // Points the component at a child instead of its own node, so the component keeps running
    // after the flames are destroyed.
    burning["components"][0]["fields"]["Fire"] = "Fire1/Flames";
    burning["children"].push_back(Node("Flames"));
    o.extra = json::array({burning, At(Volume("Water", "rcv_WaterContact"), 500, 0, 0)});
    ASSERT_TRUE(Load(o));
    SetFrameTime(0.1f);
    Step();
    fire("Fire1").OnTriggerStay(ColliderOf("Water"));
    // Twenty frames at 5 each use up the 100 health. The other twenty give the surviving component
    // the chance to count the fire again.
    Step(40);
    // The search covers inactive objects too, so null means the flames were destroyed and not just
    // hidden.
    EXPECT_EQ(world().FindByPathIncludingInactive("Fire1/Flames"), nullptr);
    EXPECT_EQ(fire("Fire1").FireMaxHealth, 0);
    EXPECT_EQ(lm().currentFire, 1);
}

TEST_F(FireTest, FireRegrowsWithoutContactAndAimIconFollowsTheAimVolume) {
    ASSERT_TRUE(LoadFires());
    SetFrameTime(0.1f);
    Step();
    // The aim volume has its own tag and only switches the icon on and off. It is the water volume
    // below that lowers the health.
    fire("Fire2").OnTriggerStay(ColliderOf("AimVolume"));
    EXPECT_TRUE(Active("Fire2/Bar/Aim"));
    fire("Fire2").OnTriggerExit(ColliderOf("AimVolume"));
    EXPECT_FALSE(Active("Fire2/Bar/Aim"));

    fire("Fire2").OnTriggerStay(ColliderOf("Water"));
    Step(10);  // 100 -> 50
    fire("Fire2").OnTriggerExit(ColliderOf("Water"));
    EXPECT_TRUE(log().Contains("Su teması sona erdi: Water"));
    // Ten frames of 0.1 s at 10 a second add 10, bringing 50 back to 60.
    Step(10);  // regrows 10 a second
    EXPECT_NEAR(fire("Fire2").FireMaxHealth, 60, 1e-3);
    Step();  // the text shows the health before this frame's regrowth
    EXPECT_EQ(TextOf("Fire2/Bar/Percent"), "%60.00");
    EXPECT_NEAR(fire("Fire2").FireMaxHealth, 61, 1e-3);
}

TEST_F(FireTest, BarricadeCollidersCountEachAndAnEmptyZoneStaysAtZero) {
    ASSERT_TRUE(LoadFires());
    Step();
    auto* zone = Get<activistBarricadeManager>("Zone");
    // An exit without a matching enter must leave the count at 0, not take it to -1.
    zone->OnTriggerExit(*Obj("Barricade")->GetComponent<BoxCollider>());
    EXPECT_EQ(lm().currentActivistBarricade, 0);
    zone->OnTriggerEnter(*Obj("Barricade")->GetComponent<BoxCollider>());
    // The second collider of the same object counts as well, so one barricade adds 2 here and each
    // exit takes back 1.
    zone->OnTriggerEnter(*Obj("Barricade")->GetComponent<SphereCollider>());
    EXPECT_EQ(lm().currentActivistBarricade, 2);
    zone->OnTriggerExit(*Obj("Barricade")->GetComponent<BoxCollider>());
    EXPECT_EQ(lm().currentActivistBarricade, 1);
}

// The vehicle: boarding, leaving and the door trigger.
class VehicleTest : public V1Level {
protected:
    // Builds the vehicle with its door trigger, cameras, canvases and exit point, plus a free-look
    // rig and a fire volume far down the z axis. The door trigger is a child carrying
    // VehicleMovementControl, while the car controller sits on the root.
    bool LoadVehicle() {
        LevelOptions o;
        // The "Player" tag goes on the root only. The door trigger keeps its own tag, which the
        // fire volume test depends on.
        json vehicle = Tagged(
            Node("Vehicle", json::array({Comp("Rigidbody", {{"isKinematic", true}}), Comp("CarController")}),
                 json::array(
                     {Node("DriveVehicleCube", json::array({Comp("BoxCollider", {{"isTrigger", true}}),
                                                            Comp("VehicleMovementControl",
                                                                 {{"mainCam", "Vehicle/Cam"},
                                                                  {"CarController", "Vehicle"},
                                                                  {"VehicleCamera", "ChaseCam"},
                                                                  {"DrivingCanvas", "DrivingCanvas"},
                                                                  {"VehicleMechanicsControlCanvas", "MechanicsCanvas"},
                                                                  {"DriveVehicleCanvas", "BoardCanvas"},
                                                                  {"vehicleExitPoint", "Vehicle/ExitPoint"},
                                                                  {"Vehicle", "Vehicle"}})})),
                      Node("Cam", json::array({Comp("Camera")})), At(Node("ExitPoint"), 3, 0, 200)})),
            "Player");
        // Moves the root to z 200. The exit point's own offset of (3, 0, 200) is relative to it,
        // which puts the exit at (3, 0, 400) in the world.
        vehicle["transform"] = {{"position", {0, 0, 200}}};
        o.extra = json::array(
            {vehicle, Node("ChaseCam", json::array({Comp("VehicleCamera")})),
             Node("DrivingCanvas", json::array({Comp("DrivingCanvas")})),
             Node("MechanicsCanvas", json::array({Comp("Canvas")})), Node("BoardCanvas", json::array({Comp("Canvas")})),
             Node("Rig", json::array({Comp("FreeLookCamera")})),
             At(Node("FireDamage",
                     json::array({Comp("BoxCollider", {{"isTrigger", true}}), Comp("rcv_HealthManager")})),
                0, 0, 900)});
        return Load(o);
    }
    VehicleMovementControl& vmc() { return *Get<VehicleMovementControl>("Vehicle/DriveVehicleCube"); }
    // The boarding prompt is shown by enabling the Canvas component, so checking whether the
    // object is active would not tell.
    bool Board() { return Get<ui::Canvas>("BoardCanvas")->enabled(); }
};

TEST_F(VehicleTest, BoardButtonAppearsAtTheDoorOnlyWithoutADetainee) {
    ASSERT_TRUE(LoadVehicle());
    Step();
    EXPECT_FALSE(Get<CarController>("Vehicle")->canControl);
    EXPECT_FALSE(Get<VehicleCamera>("ChaseCam")->enabled());
    EXPECT_FALSE(Board());
    Collider& officer = ColliderOf("PlayerRiotPoliceMale");

    // The prompt is decided when the officer enters the trigger, so the flag has to be set before
    // the call.
    lm().bhasDetainedPerson = true;
    vmc().OnTriggerEnter(officer);
    EXPECT_FALSE(Board());
    lm().bhasDetainedPerson = false;  // handed in while still at the door: set only on entry
    Step();
    EXPECT_FALSE(Board());
    // Leaving and entering again makes the trigger decide afresh, now without a detainee.
    vmc().OnTriggerExit(officer);
    vmc().OnTriggerEnter(officer);
    EXPECT_TRUE(Board());

    // Completed or failed alone still sets it; both together skip it.
    vmc().OnTriggerExit(officer);
    lm().missionCompleted_bool = true;
    vmc().OnTriggerEnter(officer);
    EXPECT_TRUE(Board());
    vmc().OnTriggerExit(officer);
    // missionCompleted_bool is still true from above, so this entry has both flags set and the
    // prompt stays off.
    lm().missionFailed_bool = true;
    vmc().OnTriggerEnter(officer);
    EXPECT_FALSE(Board());
}

TEST_F(VehicleTest, LeavingPutsTheOfficerAtTheExitInGearZeroAndSwingsTheRig) {
    ASSERT_TRUE(LoadVehicle());
    Step();
    // Boarding hides the officer's object and hands control to the car. The method is called
    // directly, so the officer need not be at the door.
    vmc().DriveVehicleButtonClicked();
    EXPECT_TRUE(vmc().bVehicleControlActive);
    EXPECT_FALSE(Active("PlayerRiotPoliceMale"));
    EXPECT_TRUE(Get<CarController>("Vehicle")->canControl);
    EXPECT_TRUE(Get<ui::Canvas>("MechanicsCanvas")->enabled());
    // A gear other than 0 is needed here, or the reset on leaving could not be seen.
    Get<CarController>("Vehicle")->currentGear = 3;

    // The exit point's yaw is the angle the rig must swing to, so 90 against a start of 0 gives a
    // turn that can be measured.
    Obj("Vehicle/ExitPoint")->transform().SetEulerAngles({0, 90, 0});
    auto* rig = Get<FreeLookCamera>("Rig");
    rig->m_XAxis.Value = 0;
    vmc().ExitVehicleButtonClicked();
    EXPECT_TRUE(Active("PlayerRiotPoliceMale"));
    // The officer lands on the exit point in world space, 200 + 200 = 400 along z.
    EXPECT_NEAR(math::Distance(Obj("PlayerRiotPoliceMale")->transform().position(), Vector3{3, 0, 400}), 0, 1e-3);
    EXPECT_EQ(Get<CarController>("Vehicle")->currentGear, 0);
    EXPECT_FALSE(Get<CarController>("Vehicle")->canControl);
    EXPECT_EQ(Get<VehicleCamera>("ChaseCam")->Target(), &Obj("Vehicle")->transform());
    EXPECT_TRUE(vmc().hasExitedVehicle);
    Step();
    // After a single frame the axis must lie strictly between 0 and 90, which shows a gradual
    // swing and not a jump.
    EXPECT_GT(rig->m_XAxis.Value, 0);
    EXPECT_LT(rig->m_XAxis.Value, 90);
    StepSeconds(1.0f);
    // The rig is within a degree of its goal after about a second, yet the flag stays up a little
    // longer and is down by about 1.3 s.
    EXPECT_TRUE(vmc().hasExitedVehicle);
    EXPECT_NEAR(rig->m_XAxis.Value, 90, 1);
    StepSeconds(0.3f);
    EXPECT_FALSE(vmc().hasExitedVehicle);
}

TEST_F(VehicleTest, FireVolumeDrainsOnlyWhileHealthIsLeft) {
    ASSERT_TRUE(LoadVehicle());
    Step();
    auto* damage = Get<rcv_HealthManager>("FireDamage");
    Collider& vehicle = ColliderOf("Vehicle/DriveVehicleCube");
    damage->OnTriggerStay(vehicle);
    EXPECT_FALSE(health().playerReduceHealth_bool);  // the door trigger is not tagged "Player"
    // A child collider with its own "Player" tag stands in for the hull. The tag on the vehicle's
    // root alone did not count for the door trigger above.
    GameObject* hull = world().CreateObject("Hull", &Obj("Vehicle")->transform());
    hull->SetTag("Player");
    Collider* hullCollider = hull->AddComponent<BoxCollider>();
    damage->OnTriggerStay(*hullCollider);
    EXPECT_TRUE(health().playerReduceHealth_bool);
    damage->OnTriggerExit(*hullCollider);
    EXPECT_FALSE(health().playerReduceHealth_bool);
    // The exit above has already lowered the flag, so it staying down now shows that the contact
    // is ignored once health is 0.
    health().currentHealth = 0;
    damage->OnTriggerStay(*hullCollider);
    EXPECT_FALSE(health().playerReduceHealth_bool);
}

// The gas-grenade launcher.
class GasGrenadeTest : public V1Level {
protected:
    // Loads a launcher holding `current` of `max` grenades. The capsule and cloud are registered
    // as templates first, because the launcher refers to the capsule by name and the capsule
    // refers to the cloud.
    bool LoadLauncher(int current, int max = 3) {
        AddTemplateText("TCapsule", R"({"objects": [{"name": "Capsule", "components": [
            {"type": "Rigidbody", "fields": {"useGravity": false}},
            {"type": "GasGrenadeCapsuleCollision", "fields": {"GasGrenadeEffect": "TCloud"}}]}]})");
        AddTemplateText("TCloud", R"({"objects": [{"name": "Cloud", "tag": "rcv_GasGrenadeContact", "components": [
            {"type": "ParticleSystem"},
            {"type": "GasGrenadeComponents", "fields": {"ParticleSystem_Object": ".", "GasGrenadeParticleSystem": "."}}]}]})");
        LevelOptions o;
        json launcher =
            At(Node("Launcher",
                    json::array({Comp("AudioSource", {{"clip", "shot"}, {"playOnAwake", false}}),
                                 Comp("GasGrenadeShotManager", {{"GasGrenade", "TCapsule"},
                                                                {"ShotPoint", "Launcher/Muzzle"},
                                                                {"ShotButton", "Canvas/Shot"},
                                                                {"GasGrenadeMax", max},
                                                                {"GasGrenadeCurrent", current},
                                                                {"GasGrenadeAmountDivision", 4},
                                                                {"GasGrenadeBar_Amount_Image", "Canvas/GasBar"},
                                                                {"GasGrenadeCurrent_Text", "Canvas/GasText"},
                                                                {"GasGrenadeLoadNoStation_Panel", "ReloadPanel"},
                                                                {"ShotSpeed", 10}})}),
                    json::array({Node("Muzzle")})),
               0, 50, 0);
        // This node only carries the children. It is not added to the scene itself.
        json canvas =
            Node("Canvas", json::array(),
                 json::array({Node("Shot", json::array({Comp("RectTransform"), Comp("Image"), Comp("Button")})),
                              Node("GasBar", json::array({Comp("Image", {{"type", "Filled"}})})), TextObj("GasText")}));
        o.extra = json::array({launcher, Node("ReloadPanel")});
        // The launcher's HUD lives under its own root so the level's Canvas paths stay as they are.
        std::string text = LevelSceneJson(o);
        // Parses the finished level text and appends the launcher's button, bar and text to the
        // level's own Canvas object, so that paths such as Canvas/Shot resolve next to the level's
        // own. The edited text is then loaded in place of the options.
        json scene = json::parse(text);
        for (auto& obj : scene["objects"])
            if (obj["name"] == "Canvas")
                for (auto& child : canvas["children"]) obj["children"].push_back(child);
        return LoadSceneText(scene.dump());
    }
    // Dereferences the launcher's singleton, so a scene with a launcher must be loaded first.
    GasGrenadeShotManager& gun() { return *GasGrenadeShotManager::Instance(); }
    bool ShotUsable() { return Get<ui::Button>("Canvas/Shot")->interactable; }
};

TEST_F(GasGrenadeTest, OneGrenadePerPressAndTheButtonLocksForTwoSeconds) {
    ASSERT_TRUE(LoadLauncher(2));
    Step();
    EXPECT_FALSE(Active("ReloadPanel"));
    EXPECT_EQ(TextOf("Canvas/GasText"), "2/3");
    // The click only requests a shot. The following frame fires it, takes one grenade and lowers
    // Shot_bool again.
    gun().ShotButtonClick();
    Step();
    EXPECT_EQ(gun().GasGrenadeCurrent, 1);
    EXPECT_FALSE(gun().Shot_bool);
    EXPECT_NE(world().Find("Capsule"), nullptr);
    EXPECT_EQ(Get<Rigidbody>("Capsule")->drag, 1);
    EXPECT_EQ(TextOf("Canvas/GasText"), "1/3");
    // The bar divides by GasGrenadeAmountDivision and not by the maximum: 1 / 4 = 0.25, while the
    // text beside it reads 1/3.
    EXPECT_FLOAT_EQ(Get<ui::Image>("Canvas/GasBar")->fillAmount(), 0.25f);
    EXPECT_TRUE(log().Contains("At\xEF\xBF\xBD\xEF\xBF\xBD Yapabildim"));
    EXPECT_FALSE(ShotUsable());
    // The checks at 1.9 s and 2.1 s bracket the two-second lock.
    StepSeconds(1.9f);
    EXPECT_FALSE(ShotUsable());
    StepSeconds(0.2f);
    EXPECT_TRUE(ShotUsable());
}

TEST_F(GasGrenadeTest, EmptyMagazineOpensTheReloadPanelAndARefillDuringTheLockFreesTheButton) {
    ASSERT_TRUE(LoadLauncher(1));
    Step();
    gun().ShotButtonClick();
    // One frame fires the last grenade and the panel is open by the second. Both fall well inside
    // the two-second lock.
    Step(2);
    EXPECT_TRUE(Active("ReloadPanel"));
    EXPECT_TRUE(gun().LoadPanelActive_bool);
    EXPECT_TRUE(log().Contains("M\xEF\xBF\xBDhimmat Kalmad\xEF\xBF\xBD!"));
    // No frame is stepped after the refill, so the button, the panel and the text must all be
    // updated by the call itself.
    gun().GasGrenadeLoadShowAD();
    EXPECT_TRUE(ShotUsable());
    EXPECT_FALSE(Active("ReloadPanel"));
    EXPECT_FALSE(gun().LoadPanelActive_bool);
    EXPECT_EQ(TextOf("Canvas/GasText"), "3/3");
}

TEST_F(GasGrenadeTest, ReloadPanelStaysAwayOnlyWhenTheMissionIsBothCompletedAndFailed) {
    struct Case {
        bool completed, failed, panel;
    };
    for (const Case c :
         {Case{false, false, true}, Case{true, false, true}, Case{false, true, true}, Case{true, true, false}}) {
        // Every case reloads the scene with an empty magazine, so neither the flags nor the panel
        // state carry over.
        ASSERT_TRUE(LoadLauncher(0));
        lm().missionCompleted_bool = c.completed;
        lm().missionFailed_bool = c.failed;
        // Closes the panel and clears its flag by hand, so that only the next frame can open it.
        gun().LoadPanelActive_bool = false;
        Obj("ReloadPanel")->SetActive(false);
        Step();
        EXPECT_EQ(Active("ReloadPanel"), c.panel) << c.completed << c.failed;
        // With no grenades the shot button stays locked in all four cases, even where the panel is
        // kept away.
        EXPECT_FALSE(ShotUsable());
    }
}

TEST_F(GasGrenadeTest, CapsuleBurstsIntoACloudThatEmitsTenSecondsAndGoesAtTwelve) {
    ASSERT_TRUE(LoadLauncher(1));
    Step();
    gun().ShotButtonClick();
    Step();
    auto* capsule = Get<GasGrenadeCapsuleCollision>("Capsule");
    capsule->OnCollisionEnter(Collision{});
    // A second hit in the same frame must not burst the capsule again, which the count of exactly
    // one tagged cloud checks.
    capsule->OnCollisionEnter(Collision{});
    Step();
    EXPECT_EQ(world().Find("Capsule"), nullptr);
    ASSERT_EQ(world().FindGameObjectsWithTag("rcv_GasGrenadeContact").size(), 1u);
    Step();
    EXPECT_EQ(Get<ParticleSystem>("Cloud")->emission.rateOverTime, 40);
    // Emission stops at about ten seconds, but the cloud object stays for roughly two more, which
    // lets particles already in the air fade out.
    StepSeconds(10);
    EXPECT_EQ(Get<ParticleSystem>("Cloud")->emission.rateOverTime, 0);
    StepSeconds(2);
    EXPECT_EQ(world().Find("Cloud"), nullptr);
}

}  // namespace
}  // namespace cordon::game::v1test
