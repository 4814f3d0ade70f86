// Beacons: the blink sequence and its timing, the toggle acted on only when
// it changed between frames, switching off mid-phase, the show scenes.
// Frames of 0.05 s with phases of 0.1 s: every phase lasts two frames.

#include <nlohmann/json.hpp>

#include <string>

#include "game/mission/GamePlayButtonActionHandler.h"
#include "game/mission/MissionModule.h"
#include "game/vehicle/FlashingLights.h"
#include "game/vehicle/GameVehicleModule.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::game::test {
namespace {

using json = nlohmann::json;

// In this JSON library a braced list of pairs that start with a string becomes an object. The
// innermost braces are thus the type pair, the next the component object, and the outermost the
// list holding it. With one level fewer, components would be an object instead of a list.
json Beacon(const std::string& name) { return {{"name", name}, {"components", {{{"type", "MeshRenderer"}}}}}; }
json Lamp(const std::string& name) { return {{"name", name}, {"components", {{{"type", "Light"}}}}}; }

class LightsTest : public cordon::test::SceneFixture {
protected:
    LightsTest() {
        // The scenes name their components by type string, so both modules have to be registered
        // before a test loads anything. The fixture is built anew for each test, so these calls
        // repeat within one run.
        RegisterMissionComponents(ComponentRegistry::Global());
        RegisterGameVehicleComponents(ComponentRegistry::Global());
        SetFrameTime(0.05f);
    }

    void Load(const std::string& sceneName, json manager, json extra = json::array()) {
        json objects = {{{"name", "Buttons"}, {"components", {{{"type", "GamePlayButtonActionHandler"}}}}},
                        {{"name", "Beacons"}, {"components", {manager}}}};
        for (auto& o : extra) objects.push_back(o);
        ASSERT_TRUE(LoadSceneText(json{{"objects", objects}}.dump(), sceneName));
        Step();
    }
    void LoadPair(const std::string& sceneName = "Mission01", int blinks = 4) {
        json fields = {{"_blueObject", "Blue"},   {"_redObject", "Red"},        {"_blueLight", "BlueLight"},
                       {"_redLight", "RedLight"}, {"_blueColor", {0, 0, 1, 1}}, {"_redColor", {1, 0, 0, 0.5}},
                       {"_emissionValue", 2},     {"_waitTime", 0.1},           {"_yanipSonneSayisi", blinks}};
        Load(sceneName, {{"type", "FlashingLights02_Manager"}, {"fields", fields}},
             {Beacon("Blue"), Beacon("Red"), Lamp("BlueLight"), Lamp("RedLight")});
    }

    // Returns a reference, so a test presses the button by assigning to it. The instance is looked
    // up on each call because one test loads a second scene halfway through.
    bool& toggle() { return GamePlayButtonActionHandler::Instance()->bFlashingLightsControl; }
    Material& Mat(const char* path) { return Get<MeshRenderer>(path)->material(); }
    bool Lit(const char* path) { return Mat(path).IsKeywordEnabled("_EMISSION"); }
    bool On(const char* path) { return Get<Light>(path)->enabled(); }
    // 'B' blue lit, 'R' red lit, '-' dark, '?' anything else (mesh and light disagree, both lit).
    char PairState() {
        const bool b = Lit("Blue"), r = Lit("Red");
        // Each beacon mesh must agree with its lamp, and the two colours must not be lit together;
        // otherwise the '?' spoils the recorded string and shows at which frame it happened.
        if (b != On("BlueLight") || r != On("RedLight") || (b && r)) return '?';
        return b ? 'B' : r ? 'R' : '-';
    }
    // The pair's state after each of the next frames.
    std::string Record(int frames) {
        std::string s;
        for (int i = 0; i < frames; ++i) {
            // The step comes before the reading, so the first character is the state after one
            // more frame, not the present one.
            Step();
            s += PairState();
        }
        return s;
    }
};

TEST_F(LightsTest, AFullCycleIsFourBlueBlinksThenFourRedOnesOfATenthOnAndATenthOff) {
    LoadPair();
    EXPECT_EQ(PairState(), '-');  // lights off at start
    toggle() = true;
    const std::string cycle = "BB--BB--BB--BB--RR--RR--RR--RR--";  // 1.6 s
    // Two cycles back to back show that the last dark phase leads straight into the first blue
    // one, with no extra frame between them. The first 'B' also shows that the press takes effect
    // in the very next frame.
    EXPECT_EQ(Record(64), cycle + cycle);

    Step();  // a blue phase: colour times the intensity, alpha included
    EXPECT_EQ(Mat("Blue").GetColor("_EmissionColor"), (Color{0, 0, 2, 2}));
    EXPECT_EQ(Mat("Red").GetColor("_EmissionColor"), Color::Black());
    // Frame 65 opened the third cycle; 16 frames later the four blue blinks are over and the first
    // red phase begins.
    Step(16);
    EXPECT_EQ(Mat("Red").GetColor("_EmissionColor"), (Color{2, 0, 0, 1}));
}

TEST_F(LightsTest, SwitchingOffInARedPhaseDarkensAllAtOnceAndOnAgainStartsWithBlue) {
    LoadPair();
    toggle() = true;
    // 16 frames of blue blinks and one of red: the red phase still has a frame to run, so the
    // darkness after the next step cannot be its normal end.
    Step(17);
    ASSERT_EQ(PairState(), 'R');
    toggle() = false;
    Step();
    EXPECT_EQ(PairState(), '-');
    EXPECT_EQ(Mat("Red").GetColor("_EmissionColor"), Color::Black());
    EXPECT_FALSE(Get<FlashingLights02_Manager>("Beacons")->IsFlashing());
    // Ten frames cover more than two whole blinks, so a sequence still running would show up here.
    EXPECT_EQ(Record(10), "----------");

    toggle() = true;
    EXPECT_EQ(Record(4), "BB--");
}

// The toggle is compared from frame to frame, so a change undone before the next frame goes
// unseen, both while dark and while blinking.
TEST_F(LightsTest, TwoPressesInOneFrameChangeNothing) {
    LoadPair();
    toggle() = true;
    toggle() = false;
    EXPECT_EQ(Record(6), "------");
    toggle() = true;
    Step(3);
    toggle() = false;
    toggle() = true;
    // Three frames gave "BB-", so the sequence continues with the second dark frame and the next
    // blue blink. A restart would have given "BB-" again.
    EXPECT_EQ(Record(3), "-BB");  // the running sequence went on undisturbed
}

TEST_F(LightsTest, InTheShowScenesTheBeaconsBlinkFromTheStartWhateverTheToggle) {
    for (const char* scene : {"MainMenu", "Garage"}) {
        SCOPED_TRACE(scene);
        LoadPair(scene);
        EXPECT_EQ(PairState(), 'B');  // opened before the first frame
        // Turns the toggle on for one frame and off again, the change that stops the beacons in a
        // mission scene. The "BB" recorded afterwards shows that it is ignored here.
        toggle() = true;
        Step();
        toggle() = false;
        EXPECT_EQ(Record(6), "--BB--");
    }
}

TEST_F(LightsTest, ABlinkCountBelowOneIsReportedAndDoesNotHang) {
    // A show scene needs no press, so the sequence is asked for during loading itself. With no
    // blinks a cycle would hold no phase to wait for.
    LoadPair("MainMenu", 0);
    EXPECT_TRUE(log().Contains("Beacons: FlashingLights02_Manager._yanipSonneSayisi: must be at least 1"));
    EXPECT_EQ(Record(5), "-----");
}

TEST_F(LightsTest, TheEightBeaconRigBlinksItsTwoGroupsInTurn) {
    json fields = {{"_emissionValue", 1}, {"_waitTime", 0.1}, {"_yanipSonneSayisi", 2}};
    json beacons = json::array();
    for (const char* n : {"blueObject1", "blueObject2", "redObject1", "redObject2", "blueObject1R", "blueObject2R",
                          "redObject1R", "redObject2R"}) {
        fields[std::string("_") + n] = n;
        beacons.push_back(Beacon(n));
    }
    Load("Mission01", {{"type", "TTZPT_Old_FlashingLightsManager"}, {"fields", fields}}, beacons);
    auto group = [&](int g) {
        const std::string k = std::to_string(g);
        int lit = 0;
        for (const std::string n : {"blueObject", "redObject"})
            for (const std::string end : {"", "R"}) lit += Lit((n + k + end).c_str());
        return lit;
    };
    auto state = [&] {
        return group(1) == 4 && group(2) == 0   ? '1'
               : group(2) == 4 && group(1) == 0 ? '2'
               : group(1) + group(2) == 0       ? '-'
                                                : '?';
    };
    EXPECT_EQ(state(), '-');
    toggle() = true;
    std::string s;
    for (int i = 0; i < 16; ++i) {
        Step();
        s += state();
    }
    EXPECT_EQ(s, "11--11--22--22--");
    Step(13);  // a group 2 phase of the second cycle
    EXPECT_EQ(Mat("redObject2R").GetColor("_EmissionColor"), Color::Red());
    EXPECT_EQ(Mat("blueObject2").GetColor("_EmissionColor"), (Color{0, 0, 1, 1}));
    toggle() = false;
    Step();
    EXPECT_EQ(state(), '-');
}

// Unlike the blinking rigs, this one has no sequence: the toggle's value is written to the lights
// and animators in each frame, whether it changed or not.
TEST_F(LightsTest, TheOlderRigSwitchesItsLightsAndAnimatorsWithTheToggleEveryFrame) {
    Load("Mission01",
         {{"type", "TTRCV_Old_FlashingLightsManager"},
          {"fields", {{"FlashingLights", {"L1", "L2"}}, {"FlashingLightsAnimator", {"A1"}}}}},
         {Lamp("L1"), Lamp("L2"), {{"name", "A1"}, {"components", {{{"type", "Animator"}}}}}});
    EXPECT_FALSE(On("L1"));
    EXPECT_FALSE(Get<Animator>("A1")->enabled());
    toggle() = true;
    Step();
    EXPECT_TRUE(On("L1") && On("L2") && Get<Animator>("A1")->enabled());
    toggle() = false;
    Step();
    Get<Light>("L2")->SetEnabled(true);  // whoever turns one on, the next frame turns it off again
    Step();
    EXPECT_FALSE(On("L1") || On("L2") || Get<Animator>("A1")->enabled());
}

TEST_F(LightsTest, TheEmissionTestGlowsThirtyTimesItsColour) {
    ASSERT_TRUE(LoadSceneText(R"({"objects": [{"name": "Test", "components": [
        {"type": "MeshRenderer"}, {"type": "denemeEmis", "fields": {"color": [1, 0.5, 0, 1]}}]}]})"));
    Step();
    // The factor applies to alpha too: 0.5 becomes 15 and the alpha of 1 becomes 30.
    EXPECT_EQ(Mat("Test").GetColor("_EmissionColor"), (Color{30, 15, 0, 30}));
    EXPECT_TRUE(Lit("Test"));
}

}  // namespace
}  // namespace cordon::game::test
