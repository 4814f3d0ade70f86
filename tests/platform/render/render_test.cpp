// Materials, quality levels, the main-camera lookup and camera rigs.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace cordon {
namespace {

constexpr float kTol = 1e-4f;

// Compares each component on its own with an absolute tolerance, so a failure shows which axis is
// off.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, kTol);
    EXPECT_NEAR(a.y, b.y, kTol);
    EXPECT_NEAR(a.z, b.z, kTol);
}

TEST(Materials, EmissionOnARenderersInstanceLeavesTheSharedAssetAlone) {
    World world;
    MaterialPtr beacon = world.System<RenderSystem>().AddMaterial("Beacon");
    auto* a = world.CreateObject("Blue")->AddComponent<MeshRenderer>();
    auto* b = world.CreateObject("Red")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(beacon);
    b->SetSharedMaterial(beacon);

    // The first material() call gives this renderer its own copy. From then on drawnMaterial()
    // returns that copy, while sharedMaterial() still returns the asset.
    Material& own = a->material();
    own.SetColor("_EmissionColor", Color{0, 0, 4, 1});
    own.EnableKeyword("_EMISSION");
    EXPECT_EQ(&a->material(), &own);  // made once
    EXPECT_EQ(own.name(), "Beacon (Instance)");
    EXPECT_TRUE(a->drawnMaterial()->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(a->sharedMaterial(), beacon);
    EXPECT_FALSE(beacon->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(beacon->HasColor("_EmissionColor"));
    EXPECT_EQ(b->drawnMaterial(), beacon.get());

    own.DisableKeyword("_EMISSION");
    EXPECT_FALSE(own.IsKeywordEnabled("_EMISSION"));

    // Changing the asset itself reaches every renderer still drawing it.
    beacon->SetColor(Color::Red());
    EXPECT_EQ(b->drawnMaterial()->color(), Color::Red());
    // The copy was made before the asset turned red, so it keeps its own white.
    EXPECT_EQ(own.color(), Color::White());
}

TEST(Materials, AMissingSharedMaterialIsReportedWithTheObject) {
    World world;
    LogCapture log;
    // The batch lets the asset name be set after AddComponent and still be in place when the
    // renderer looks it up.
    world.BeginBatch();
    auto* r = world.CreateObject("Marker")->AddComponent<MeshRenderer>();
    r->materialAsset.name = "marker";
    world.EndBatch();
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    EXPECT_TRUE(log.Contains("MeshRenderer on 'Marker': sharedMaterial 'marker' not found"));
}

TEST(Quality, LevelsAndShadows) {
    World world;
    auto& q = world.System<QualitySettings>();
    // Level 4 is selected below, so levels 0 to 4 must exist.
    ASSERT_GE(q.levels().size(), 5u);
    q.SetQualityLevel(0);
    EXPECT_FALSE(q.shadowsEnabled());
    q.SetQualityLevel(4);
    EXPECT_TRUE(q.shadowsEnabled());
    LogCapture log;
    // A level out of range is refused: the current level stays 4 and the log names the rejected
    // one.
    q.SetQualityLevel(9);
    EXPECT_EQ(q.GetQualityLevel(), 4);
    EXPECT_TRUE(log.Contains("level 9 does not exist"));
}

TEST(Cameras, MainIsTheFirstEnabledTaggedCameraOnAnActiveObjectInSceneOrder) {
    World world;
    // These are all root objects, so the order of the calls below is the scene order the test
    // relies on.
    auto make = [&](const char* name, const char* tag) {
        GameObject* o = world.CreateObject(name);
        o->SetTag(tag);
        return o->AddComponent<Camera>();
    };
    Camera* untagged = make("Overview", "Untagged");
    Camera* hidden = make("Hidden", "MainCamera");
    Camera* disabled = make("Disabled", "MainCamera");
    Camera* officer = make("Officer", "MainCamera");
    Camera* vehicle = make("Vehicle", "MainCamera");
    hidden->gameObject().SetActive(false);
    disabled->SetEnabled(false);

    // Hidden and Disabled carry the tag and come earlier, but are passed over. Officer then beats
    // Vehicle by order alone.
    EXPECT_EQ(Camera::Main(world), officer);
    // The full list ignores tags, so the untagged camera is in it, but the inactive and disabled
    // ones are left out.
    EXPECT_EQ(Camera::AllCameras(world), (std::vector<Camera*>{untagged, officer, vehicle}));
    officer->gameObject().SetTag("Untagged");  // a switcher retags at run time
    EXPECT_EQ(Camera::Main(world), vehicle);
    vehicle->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST(Cameras, ACameraWokenLateKeepsItsSceneOrderAndADestroyedOneGoes) {
    World world;
    GameObject* first = world.CreateObject("First");
    // Deactivated before the camera is added, so the camera is not awake when Later's is.
    first->SetActive(false);
    Camera* early = first->AddComponent<Camera>();
    Camera* later = world.CreateObject("Later")->AddComponent<Camera>();
    EXPECT_EQ(Camera::AllCameras(world), (std::vector<Camera*>{later}));
    first->SetActive(true);  // wakes only now
    EXPECT_EQ(Camera::AllCameras(world), (std::vector<Camera*>{early, later}));
    world.Destroy(first);
    // The camera has to be gone after a step; the test does not ask for it straight after Destroy.
    world.Step(0.02f);
    EXPECT_EQ(Camera::AllCameras(world), (std::vector<Camera*>{later}));
}

TEST(Cameras, WorldToScreenPointCentreAndEdge) {
    World world;
    auto* cam = world.CreateObject("Cam")->AddComponent<Camera>();
    cam->fieldOfView = 90;  // tan(45) = 1: a point at height z is at the top edge
    // (960, 540) is the centre of a 1920 by 1080 screen, y grows upwards and z is the depth in
    // front of the camera. In the next check height 10 at depth 10 gives y = 540 + 540 * 10 / 10 =
    // 1080.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {960, 540, 10});
    ExpectNear(cam->WorldToScreenPoint({0, 10, 10}), {960, 1080, 10});
    // A point behind the camera is told apart by its negative z.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0);
}

class RigTest : public ::testing::Test {
protected:
    // The target stands at x = 10 rather than at the origin, so a rig that forgot to add the
    // target's position would fail. Camera and brain share one object, which is why the brain's
    // moves can be read through `cam`.
    RigTest() {
        target = world.CreateObject("Vehicle");
        target->transform().SetPosition({10, 0, 0});
        GameObject* camObj = world.CreateObject("MainCamera");
        cam = camObj->AddComponent<Camera>();
        brain = camObj->AddComponent<CameraBrain>();
    }
    // Priority, target and offset are set after AddComponent, so a Step is needed before they show
    // on the camera.
    VirtualCamera* MakeVcam(const char* name, int priority, Vector3 offset) {
        auto* v = world.CreateObject(name)->AddComponent<VirtualCamera>();
        v->Priority = priority;
        v->Follow = target;
        v->m_FollowOffset = offset;
        return v;
    }

    World world;
    // These pointers refer to things created through `world` and do not own them.
    GameObject* target;
    Camera* cam;
    CameraBrain* brain;
};

TEST_F(RigTest, BrainTakesTheHighestPriorityRigAndTheLatestEnabledOnATie) {
    VirtualCamera* low = MakeVcam("Low", 5, {0, 1, -1});
    VirtualCamera* high = MakeVcam("High", 20, {0, 2, -2});
    high->fieldOfView = 40;
    world.Step(0.02f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    // Target (10, 0, 0) plus offset (0, 2, -2). The field of view comes from the chosen rig too.
    ExpectNear(cam->transform().position(), {10, 2, -2});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    // Aimed at the follow target.
    ExpectNear(cam->transform().forward(), math::Normalize(Vector3(0, -2, 2)));

    low->Priority = 20;  // a tie: the one enabled last wins
    world.Step(0.02f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    // Turning the rig off and on makes it the latest one enabled, so it wins the tie with both
    // priorities still at 20.
    low->SetEnabled(false);
    low->SetEnabled(true);
    world.Step(0.02f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);

    // One rig drops out through its inactive object, the other through its disabled component.
    // Either is enough to stop the brain from choosing it.
    low->gameObject().SetActive(false);
    high->SetEnabled(false);
    world.Step(0.02f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    ExpectNear(cam->transform().position(), {10, 1, -1});  // stays where `low` left it
}

TEST_F(RigTest, OrbitalHeadingIsUnwrappedAndInputDriven) {
    VirtualCamera* garage = MakeVcam("Garage", 10, {});
    auto* body = garage->gameObject().AddComponent<OrbitalFollow>();
    body->m_FollowOffset = {0, 0, -5};
    body->m_XAxis.Value = 450;  // 90 past a full turn: on the target's -X side
    world.Step(0.02f);
    // 450 - 360 = 90, and turning the offset (0, 0, -5) by 90 degrees about Y gives (-5, 0, 0), so
    // the rig stands at x = 10 - 5 = 5.
    ExpectNear(garage->transform().position(), {10 - 5, 0, 0});
    ExpectNear(cam->transform().position(), {5, 0, 0});

    body->m_XAxis.m_InputAxisValue = 1;
    body->m_XAxis.m_MaxSpeed = 100;
    world.time().SetTimeScale(0);  // scaled: no turn
    world.Step(0.1f);
    // The value stays 450 and is not wrapped to 90.
    EXPECT_FLOAT_EQ(body->m_XAxis.Value, 450);
    world.time().SetTimeScale(1);
    // Full input for a quarter of a second at 100 degrees per second adds 1 * 100 * 0.25 = 25,
    // which makes 475.
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(body->m_XAxis.Value, 475);
}

TEST_F(RigTest, FreeLookBlendsOrbitsByTheVerticalAxis) {
    auto* rig = world.CreateObject("FreeLook")->AddComponent<FreeLookCamera>();
    rig->Follow = target;
    // Each orbit is a height and a radius, listed from the top one to the bottom one.
    rig->m_Orbits = {{6, 2}, {3, 4}, {1, 1}};
    struct Case {
        float y;
        float height, radius;
    };
    // The axis is 1 on the first orbit, 0.5 on the second and 0 on the third, with linear blending
    // between neighbours. At 0.25, halfway between {1, 1} and {3, 4}, height is 2 and radius 2.5;
    // at 0.75 they are 4.5 and 3.
    for (const Case& c : {Case{1, 6, 2}, Case{0.5f, 3, 4}, Case{0, 1, 1}, Case{0.25f, 2, 2.5f}, Case{0.75f, 4.5f, 3}}) {
        rig->m_YAxis.Value = c.y;
        // Half a turn moves the camera from the target's -Z side to +Z, so the expected z is the
        // radius itself.
        rig->m_XAxis.Value = 180;  // in front of the target: +Z
        world.Step(0.02f);
        ExpectNear(cam->transform().position(), {10, c.height, c.radius});
    }
}

}  // namespace
}  // namespace cordon
