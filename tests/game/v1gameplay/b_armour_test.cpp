// The version-1 armour rigs: hinged parts blend toward their up or down
// angles while a hold button is pressed, and the follower is put on the pivot.

#include <nlohmann/json.hpp>

#include "game/v1/gameplay/rcvTomaArmorMovement.h"
#include "tests/game/v1gameplay/b_V1PanelFixture.h"

namespace cordon::game::test {
namespace {

using json = nlohmann::json;

// Loads one armour rig with two hinges and a follower plate, calls its hold-button handlers
// directly, steps frames and reads the transforms back. Each test calls Load first, since Rot and
// Obj look up objects that only exist once the scene is built. Handlers run before Step and
// results are read after it.
class ArmourTest : public V1PanelFixture {
protected:
    // Hinge1 starts turned 30 degrees about Y so the tests can see that axis blended away, while
    // Hinge2 starts unrotated. The first Step runs before any button is held, so later frame
    // counts begin from a settled rig.
    rcvTomaArmorWindscreenMovement* Load() {
        json scene = {{"objects",
                       {{{"name", "Hinge1"}, {"transform", {{"rotation", {0, 30, 0}}}}},
                        {{"name", "Hinge2"}},
                        {{"name", "Plate"}},
                        {{"name", "Pivot"}, {"transform", {{"position", {1, 2, 3}}}}},
                        {{"name", "Rig"},
                         {"components",
                          {{{"type", "rcvTomaArmorWindscreenMovement"},
                            {"fields",
                             {{"rcvTomaArmorWindscreen", "Hinge1"},
                              {"rcvTomaArmorWindscreenUp", -40},
                              {"rcvTomaArmorWindscreenDown", 0},
                              {"rcvTomaArmorWindscreen2", "Hinge2"},
                              {"rcvTomaArmorWindscreen2Up", 20},
                              {"rcvTomaArmorWindscreen2Down", 0},
                              {"rcvTomaArmorWindscreen3", "Plate"},
                              {"rcvTomaArmorWindscreenPositionMovement_Pivot", "Pivot"}}}}}}}}}};
        EXPECT_TRUE(LoadSceneText(scene.dump()));
        Step();
        return Get<rcvTomaArmorWindscreenMovement>("Rig");
    }
    Quaternion Rot(std::string_view path) { return Obj(path)->transform().localRotation(); }
};

TEST_F(ArmourTest, HoldingMovesTowardTheAnglesAndReleaseStops) {
    auto* rig = Load();
    rig->rcvTomaArmorWindscreenUpClicked();
    rig->rcvTomaArmorWindscreenDownClicked();  // up wins
    Step();
    // One frame closes a frame-time fraction of the gap.
    const Quaternion expected = math::Lerp(math::Euler(0, 30, 0), math::Euler(-40, 0, 0), 0.02f);
    EXPECT_LT(math::Angle(Rot("Hinge1"), expected), 0.2f);
    EXPECT_EQ(Obj("Plate")->transform().position(), (Vector3{1, 2, 3}));

    StepSeconds(20);
    // 20 seconds is 1000 frames of 0.02 s, and each leaves 0.98 of the gap, so almost nothing
    // remains.
    EXPECT_LT(math::Angle(Rot("Hinge1"), math::Euler(-40, 0, 0)), 1.0f);  // the Y turn is gone too
    EXPECT_LT(math::Angle(Rot("Hinge2"), math::Euler(20, 0, 0)), 1.0f);

    rig->rcvTomaArmorWindscreenUpNoClicked();  // down still held
    Step(10);
    // Ten frames toward 0 keep about 0.98^10 = 0.82 of the angle, so Hinge2 is near 16 degrees,
    // well clear of the 1 degree margin.
    EXPECT_GT(math::Angle(Rot("Hinge2"), math::Euler(20, 0, 0)), 1.0f);
    rig->rcvTomaArmorWindscreenDownNoClicked();
    const Quaternion held = Rot("Hinge2");
    Obj("Pivot")->transform().SetPosition({5, 5, 5});
    Step(10);
    EXPECT_EQ(Rot("Hinge2"), held);
    EXPECT_EQ(Obj("Plate")->transform().position(), (Vector3{1, 2, 3}));  // left behind until the next hold
}

TEST_F(ArmourTest, NothingMovesAtTimeScaleZero) {
    auto* rig = Load();
    world().time().SetTimeScale(0);
    rig->rcvTomaArmorWindscreenUpClicked();
    // Hinge2 has a 20 degree gap to close, so any leftover blend fraction would break the exact
    // comparison below.
    const Quaternion start = Rot("Hinge2");
    Step(10);
    EXPECT_EQ(Rot("Hinge2"), start);
}

}  // namespace
}  // namespace cordon::game::test
