// Version-1 scenery: the sliding door, the marker's arrow and spin, and the
// decal text slots' singleton.

#include <nlohmann/json.hpp>

#include "game/v1/gameplay/V1Scenery.h"
#include "game/v1/gameplay/levelManager.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"
#include "tests/game/v1gameplay/b_V1PanelFixture.h"

namespace cordon::game::test {
namespace {

using json = nlohmann::json;

// Tests three unrelated scenery components, each in a scene of its own. The door test moves a
// tagged vehicle in and out of a trigger volume and reads the bool that the door's Animator
// receives. The marker tests count frames, because the arrow glides by scaled time while the spin
// advances by a fixed angle per frame. The last test loads two plate views to see which one
// becomes the singleton and when a short slot list is reported.
class SceneryTest : public V1PanelFixture {};

TEST_F(SceneryTest, DoorOpensForThePlayerOnlyOnceTheBriefingIsClosed) {
    // The vehicle starts 40 units out, well clear of the 6 unit volume, so loading makes no
    // contact.
    json scene = {{"objects",
                   {{{"name", "Level"}, {"components", {{{"type", "levelManager"}, {"enabled", false}}}}},
                    {{"name", "Door"}, {"components", {{{"type", "Animator"}}}}},
                    {{"name", "DoorVolume"},
                     {"components",
                      {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {6, 6, 6}}}}},
                       {{"type", "automaticSlidingDoorSystem"}, {"fields", {{"automaticSlidingDoor", "Door"}}}}}}},
                    {{"name", "Vehicle"},
                     {"tag", "Player"},
                     {"transform", {{"position", {40, 0, 0}}}},
                     {"components",
                      {{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
                       {{"type", "BoxCollider"}}}}}}}};
    ASSERT_TRUE(LoadSceneText(scene.dump()));
    Step();
    auto* door = Get<Animator>("Door");
    MoveTo("Vehicle", {0, 0, 0});
    Step(5);  // waiting inside during the briefing
    EXPECT_FALSE(door->GetBool("automaticSlidingDoorOpen_bool"));
    // The vehicle is already inside and does not enter again, so the door can open here only
    // because the condition is tested during the stay as well as on entry.
    levelManager::Instance()->missionBriefingControl_bool = true;
    Step();
    EXPECT_TRUE(door->GetBool("automaticSlidingDoorOpen_bool"));
    MoveTo("Vehicle", {40, 0, 0});
    Step();
    EXPECT_FALSE(door->GetBool("automaticSlidingDoorOpen_bool"));
}

class MarkerTest : public V1PanelFixture {
protected:
    // No frame is run here, since the first one behaves differently and the tests count it
    // themselves. The startpos1 of (9, 9, 9) is a decoy: the component replaces it with the
    // arrow's own start, and the arrow would fly off towards it otherwise.
    markerMovements* Load(Vector3 end, float speed) {
        json scene = {{"objects",
                       {{{"name", "Icon"}},
                        {{"name", "Arrow"}, {"transform", {{"position", {0, 1, 0}}}}},
                        {{"name", "Marker"},
                         {"components",
                          {{{"type", "markerMovements"},
                            {"fields",
                             {{"markerIcon", "Icon"},
                              {"markerArrow", "Arrow"},
                              {"startpos1", {9, 9, 9}},
                              {"startpos2", {end.x, end.y, end.z}},
                              {"speed", speed}}}}}}}}}};
        EXPECT_TRUE(LoadSceneText(scene.dump()));
        return Get<markerMovements>("Marker");
    }
    Vector3 Arrow() { return Obj("Arrow")->transform().position(); }
};

// Speed 5 times a 0.02 s frame is 0.1, and the path is 1 long, so a leg takes ten frames. Turning
// round costs no extra frame: the five steps after arrival already bring z back to 0.5.
TEST_F(MarkerTest, ArrowShuttlesBetweenItsStartAndStartpos2) {
    Load({0, 1, 1}, 5);  // 0.1 a frame
    Step();              // the first frame only swaps the goals
    EXPECT_EQ(Arrow().z, 0);
    Step(10);
    EXPECT_NEAR(Arrow().z, 1, 1e-4);
    Step(5);  // turned back
    EXPECT_NEAR(Arrow().z, 0.5f, 1e-4);
    Step(5);
    EXPECT_NEAR(Arrow().z, 0, 1e-4);
    Step(3);
    EXPECT_NEAR(Arrow().z, 0.3f, 1e-4);
}

// Icon and arrow turn 1 degree a frame in opposite senses, the icon about Z and the arrow about Y,
// so ten frames give 10 and 350.
TEST_F(MarkerTest, SpinIsPerFrameAndGoesOnWithoutGliding) {
    Load({0, 1, 0}, 5);  // startpos2 on the start: the arrow stays
    Step(10);
    EXPECT_NEAR(math::Distance(Arrow(), {0, 1, 0}), 0, 1e-5);
    EXPECT_NEAR(Obj("Icon")->transform().eulerAngles().z, 10, 1e-3);
    EXPECT_NEAR(Obj("Arrow")->transform().eulerAngles().y, 350, 1e-3);

    Load({0, 1, 1}, 5);
    // At time scale 0 the glide has no time to move by, yet the icon still turns its 10 degrees.
    world().time().SetTimeScale(0);
    Step(10);
    EXPECT_NEAR(Arrow().z, 0, 1e-5);
    EXPECT_NEAR(Obj("Icon")->transform().eulerAngles().z, 10, 1e-3);
}

TEST_F(SceneryTest, PlateViewIsASingletonNeedingEightSlots) {
    json slots = json::array();
    json objects = json::array();
    for (int i = 0; i < 8; ++i) {
        const std::string name = "Slot" + std::to_string(i);
        objects.push_back({{"name", name}, {"components", {{{"type", "Text"}}}}});
        slots.push_back(name);
    }
    objects.push_back(
        {{"name", "View"},
         {"components",
          {{{"type", "VehiclePersonalizedSettingsView"}, {"fields", {{"PersonalizedSettingsView_Text", slots}}}}}}});
    // Its list is too short on purpose, so the test can tell whether a duplicate gets as far as
    // the slot check.
    objects.push_back({{"name", "Second"},
                       {"components",
                        {{{"type", "VehiclePersonalizedSettingsView"},
                          {"fields", {{"PersonalizedSettingsView_Text", json::array({"Slot0"})}}}}}}});
    ASSERT_TRUE(LoadSceneText(json{{"objects", objects}}.dump()));
    Step();
    auto* view = VehiclePersonalizedSettingsView::Instance();
    ASSERT_NE(view, nullptr);
    // The view loaded first keeps the singleton.
    EXPECT_EQ(&view->gameObject(), Obj("View"));
    EXPECT_EQ(Obj("Second")->GetComponent<VehiclePersonalizedSettingsView>(), nullptr);  // destroyed its component only
    EXPECT_EQ(view->Slot(7), Get<ui::Text>("Slot7"));
    // Eight slots are numbered 0 to 7; an index past the end gives null.
    EXPECT_EQ(view->Slot(8), nullptr);
    // The duplicate is dropped before its slots are counted, so its single entry raises no
    // message.
    EXPECT_FALSE(log().Contains("needs 8"));

    // Of the ten objects this removes index 8, the full view, and leaves Second as the sole
    // candidate. With no duplicate to yield to, its short list is now reported, already during
    // loading.
    objects.erase(objects.size() - 2);
    ASSERT_TRUE(LoadSceneText(json{{"objects", objects}}.dump()));
    EXPECT_TRUE(log().Contains("PersonalizedSettingsView_Text has 1 entries, needs 8"));
}

}  // namespace
}  // namespace cordon::game::test
