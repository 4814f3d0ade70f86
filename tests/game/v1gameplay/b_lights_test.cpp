// Version-1 vehicle lamps: the beacons' two-group flash sequence, and the
// lamp sets that mirror their flag every frame.

#include <nlohmann/json.hpp>

#include <vector>

#include "game/v1/gameplay/ShortlandFlashingLightsManager.h"
#include "game/v1/gameplay/V1VehicleLamps.h"
#include "platform/anim/Animator.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"
#include "tests/game/v1gameplay/b_V1PanelFixture.h"

namespace cordon::game::test {
namespace {

using json = nlohmann::json;

// The order matters: the first four lamps are group 1 and the last four group 2, and each group
// starts with a blue lamp. GroupLit relies on both.
const char* const kLamps[8] = {"BlueObject_1", "RedObject_1", "BlueObject_1_R", "RedObject_1_R",
                               "BlueObject_2", "RedObject_2", "BlueObject_2_R", "RedObject_2_R"};

// The Image sits on the same object as the Button because the managers show their state by
// swapping its sprite.
json Button(const char* name) { return {{"name", name}, {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}}; }

class BeaconTest : public V1PanelFixture {
protected:
    // Builds a scene with eight lamps and one beacon manager, loads it under the given scene name
    // and runs one frame, so an enabled beacon is already lit on return. At 0.02 s a frame, the
    // wait of 0.1 s lasts 5 frames.
    ShortlandFlashingLightsManager* Load(std::string sceneName, bool on, int blinks = 4, int series = 4) {
        json objects = json::array({Button("Button")});
        json fields = {{"Shortland_FlashingLightsControl_Button", "Button"},
                       {"Shortland_FlashingLightsControl_Button_Icons", {"on", "off"}},
                       {"Shortland_FlashingLightsControl_bool", on},
                       {"BlueColor", {0, 0, 1, 1}},
                       {"RedColor", {1, 0, 0, 1}},
                       {"emissionValue", 2},
                       {"waitTime", 0.1},
                       {"yanipSonneSayisi", blinks},
                       {"grupDegisimSayisi", series}};
        for (const char* l : kLamps) {
            objects.push_back({{"name", l}, {"components", {{{"type", "MeshRenderer"}}}}});
            // Each lamp's field has the same name as its object, so one list serves for both.
            fields[l] = l;
        }
        objects.push_back(
            {{"name", "Beacons"}, {"components", {{{"type", "ShortlandFlashingLightsManager"}, {"fields", fields}}}}});
        EXPECT_TRUE(LoadSceneText(json{{"objects", objects}}.dump(), std::move(sceneName)));
        Step();
        return Get<ShortlandFlashingLightsManager>("Beacons");
    }
    Material& Mat(const char* lamp) { return Get<MeshRenderer>(lamp)->material(); }
    // Group 1 is lit: its keyword on and its blue lamps at the blue emission.
    bool GroupLit(int group) {
        // Index 0 or 4 is the group's first lamp, a blue one, which is why the colour below can be
        // compared with blue.
        const int base = group == 1 ? 0 : 4;
        for (int i = base; i < base + 4; ++i)
            if (!Mat(kLamps[i]).IsKeywordEnabled("_EMISSION")) return false;
        // Blue (0, 0, 1, 1) times the emission value 2 gives (0, 0, 2, 2), so alpha is scaled as
        // well. The colour check also tells a lit group from one in its black phase, where the
        // keyword stays on.
        return Mat(kLamps[base]).GetColor("_EmissionColor") == (Color{0, 0, 2, 2});
    }
    // Looks at the keyword alone, so a group that is black between flashes does not count as dark
    // here.
    bool AllDark() {
        for (const char* l : kLamps)
            if (Mat(l).IsKeywordEnabled("_EMISSION")) return false;
        return true;
    }
    std::string Icon() { return Get<ui::Image>("Button")->sprite.name; }

    // Frames between the moments group 1 lights up, counted from the frame
    // that started the routine.
    std::vector<int> Group1Gaps(int frames) {
        std::vector<int> gaps;
        // Load has already stepped onto the frame where group 1 lights up, so it counts as lit at
        // frame 0 and the first gap is measured from there.
        bool was = true;
        int last = 0;
        for (int f = 1; f <= frames; ++f) {
            Step();
            const bool now = GroupLit(1);
            // Only a change from unlit to lit is recorded. With more than one blink per group
            // every blink would add a gap, so callers use a single blink to measure whole cycles.
            if (now && !was) {
                gaps.push_back(f - last);
                last = f;
            }
            was = now;
        }
        return gaps;
    }
};

TEST_F(BeaconTest, MenuAndGarageScenesFlashOnTheirOwn) {
    for (const char* scene : {"MainMenu", "Garage"}) {
        auto* b = Load(scene, false);
        SCOPED_TRACE(scene);
        // The flag was loaded as false, so the scene name alone has switched it on.
        EXPECT_TRUE(b->Shortland_FlashingLightsControl_bool);
        Step();
        EXPECT_TRUE(GroupLit(1));
        EXPECT_EQ(Icon(), "on");
        b->ShortlandFlashingLightsControlFunction();  // a press switches them off
        Step();
        EXPECT_TRUE(AllDark());
        EXPECT_EQ(Icon(), "off");
    }
    // Under any other name, the false flag is left as it was loaded and no routine starts.
    auto* b = Load("Mission", false);
    Step(5);
    EXPECT_FALSE(b->IsFlashing());
    EXPECT_TRUE(AllDark());
}

TEST_F(BeaconTest, GroupsAlternateAndSwitchingOffDarkensAllAtOnce) {
    // One blink per group gives phases of 5 frames: group 1 lit, group 1 black, then the same for
    // group 2. The steps below land on frames 1, 6 and 11, each one frame into a phase.
    auto* b = Load("Mission", true, 1, 4);
    Step();
    EXPECT_TRUE(GroupLit(1));
    EXPECT_FALSE(GroupLit(2));
    Step(5);  // T lit, then black with the keywords left on
    EXPECT_EQ(Mat("BlueObject_1").GetColor("_EmissionColor"), Color::Black());
    EXPECT_TRUE(Mat("BlueObject_1").IsKeywordEnabled("_EMISSION"));
    Step(5);
    EXPECT_TRUE(GroupLit(2));
    // The keywords go off only when the other group takes over, not during the black phase before
    // it.
    EXPECT_FALSE(Mat("BlueObject_1").IsKeywordEnabled("_EMISSION"));

    b->ShortlandFlashingLightsControlFunction();  // off while group 2 is lit
    Step();
    EXPECT_TRUE(AllDark());
    EXPECT_FALSE(b->IsFlashing());
    // Switching on again must begin a fresh cycle. Resuming the old one would light group 2.
    b->ShortlandFlashingLightsControlFunction();  // on again: restarts at group 1
    Step();
    EXPECT_TRUE(GroupLit(1));
}

TEST_F(BeaconTest, SeriesPauseFollowsGrupDegisimSayisi) {
    struct Case {
        int series;
        std::vector<int> gaps;
    };
    // A plain cycle is 20 frames and a pause adds 5. With 2, the first and third cycles have the
    // pause and the second does not, giving 25, 20, 25. With 1, every cycle skips it, and 0
    // behaves the same.
    for (const Case& c : {Case{2, {25, 20, 25}}, Case{1, {20, 20, 20}}, Case{0, {20, 20, 20}}}) {
        // A cycle is 4 waits of 0.1 s (5 frames each), plus a pause in all
        // but every grupDegisimSayisi-th cycle.
        Load("Mission", true, 1, c.series);
        // 70 frames is just enough for the longest case, since 25 + 20 + 25 = 70. A shorter run
        // would lose the third gap.
        auto gaps = Group1Gaps(70);
        // Taking the smaller size keeps resize from padding a short list with zeros, so a missing
        // gap shows up as a shorter list.
        gaps.resize(std::min<size_t>(gaps.size(), 3));
        EXPECT_EQ(gaps, c.gaps) << "grupDegisimSayisi " << c.series;
    }
}

TEST_F(BeaconTest, NoBlinksDoesNotHangTheFrame) {
    // No blinks means no blink waits, and a series of 1 means no pause, so nothing in the
    // timetable would end the frame. A routine that looped without yielding would never return
    // from Step.
    auto* b = Load("Mission", true, 0, 1);
    Step(3);
    EXPECT_TRUE(b->IsFlashing());
}

class LampTest : public V1PanelFixture {};

TEST_F(LampTest, LampSetsMirrorTheirFlags) {
    // Puts four lamp managers on one object, each with its own lamps and buttons, so a single
    // frame updates them all. Only the dragon siren starts switched on, which gives the first
    // checks one lit set among dark ones.
    json scene = {{"objects",
                   {Button("NozzleButton"),
                    {{"name", "Spot"}, {"components", {{{"type", "Light"}}}}},
                    {{"name", "DragonSpot"}, {"components", {{{"type", "Light"}}}}},
                    {{"name", "Anim"}, {"components", {{{"type", "Animator"}}}}},
                    Button("DragonButton"),
                    Button("ProjButton"),
                    {{"name", "Front"}, {"components", {{{"type", "MeshRenderer"}}}}},
                    {{"name", "Rear"}, {"components", {{{"type", "MeshRenderer"}}}}},
                    Button("FogOpen"),
                    Button("FogClose"),
                    Button("SirenOpen"),
                    Button("SirenClose"),
                    {{"name", "Fog"}},
                    {{"name", "SirenLamp"}},
                    {{"name", "Lamps"},
                     {"components",
                      {{{"type", "NozzleLightManager"},
                        {"fields",
                         {{"NozzleLightsControl_Button", "NozzleButton"},
                          {"NozzleLightsControl_Button_Icons", {"on", "off"}},
                          {"NozzleSpotLight", "Spot"}}}},
                       {{"type", "DragonSirenLightsManager"},
                        {"fields",
                         {{"Dragon_SirenLightsControl_bool", true},
                          {"Dragon_SirenLightsControl_Button", "DragonButton"},
                          {"Dragon_SirenLightsControl_Button_Icons", {"on", "off"}},
                          {"Dragon_SirenLightsControl_Animators", {"Anim"}},
                          {"Dragon_SirenSpotLights", {"DragonSpot"}}}}},
                       {{"type", "ShortlandProjectorLightsManager"},
                        {"fields",
                         {{"Shortland_ProjectorLights_Button", "ProjButton"},
                          {"Shortland_ProjectorLightsControl_Button_Icons", {"on", "off"}},
                          {"ProjectorObject_Front", "Front"},
                          {"ProjectorObject_Rear", "Rear"},
                          {"EmissiveColor", {1, 1, 0.5, 1}},
                          {"EmissionValue", 2}}}},
                       {{"type", "rcvTomaLightsControls"},
                        {"fields",
                         {{"rcv_Nozzle_FogLamp_Object", "Fog"},
                          {"rcv_Nozzle_FogLamp_Open_Button", "FogOpen"},
                          {"rcv_Nozzle_FogLamp_Close_Button", "FogClose"},
                          {"rcv_SirenLamp_Object", "SirenLamp"},
                          {"rcv_SirenLamp_Open_Button", "SirenOpen"},
                          {"rcv_SirenLamp_Close_Button", "SirenClose"}}}}}}}}}};
    ASSERT_TRUE(LoadSceneText(scene.dump()));
    // The icons, lights and buttons are expected to match the flags after one frame, without any
    // press.
    Step();
    EXPECT_EQ(Get<ui::Image>("NozzleButton")->sprite.name, "off");
    EXPECT_EQ(Get<ui::Image>("DragonButton")->sprite.name, "on");
    EXPECT_TRUE(Get<Animator>("Anim")->enabled());
    EXPECT_FALSE(Get<Light>("Spot")->enabled());
    EXPECT_FALSE(Active("Fog"));
    EXPECT_FALSE(Active("FogClose"));
    EXPECT_TRUE(Active("FogOpen"));
    EXPECT_FALSE(Get<MeshRenderer>("Front")->material().IsKeywordEnabled("_EMISSION"));

    // Four presses go in before a single step. This one turns its set off while the other three
    // turn theirs on, so both directions are covered in the same frame.
    Get<DragonSirenLightsManager>("Lamps")->DragonSirenLightsControlFunction();
    Get<NozzleLightManager>("Lamps")->NozzleLightControlFunction();
    Get<ShortlandProjectorLightsManager>("Lamps")->ShortlandProjectorLightsControlButtonClick();
    Get<rcvTomaLightsControls>("Lamps")->rcvNozzlekFogLampOpenClick();
    Step();
    EXPECT_FALSE(Get<Animator>("Anim")->enabled());
    EXPECT_FALSE(Get<Light>("DragonSpot")->enabled());
    EXPECT_TRUE(Get<Light>("Spot")->enabled());
    EXPECT_EQ(Get<ui::Image>("NozzleButton")->sprite.name, "on");
    EXPECT_EQ(Get<ui::Image>("DragonButton")->sprite.name, "off");
    Material& front = Get<MeshRenderer>("Front")->material();
    EXPECT_TRUE(front.IsKeywordEnabled("_EMISSION"));
    // The colour (1, 1, 0.5, 1) times 2 gives (2, 2, 1, 2), with alpha scaled like the other
    // channels.
    EXPECT_EQ(front.GetColor("_EmissionColor"), (Color{2, 2, 1, 2}));
    EXPECT_TRUE(Active("Fog"));
    // The fog lamp's two buttons swap places: only the one that would change the current state is
    // shown.
    EXPECT_TRUE(Active("FogClose"));
    EXPECT_FALSE(Active("FogOpen"));
    // The siren lamp belongs to the same manager but has its own flag, so opening the fog lamp
    // must leave it off.
    EXPECT_FALSE(Active("SirenLamp"));

    Get<rcvTomaLightsControls>("Lamps")->rcvNozzleFogLampCloseClick();
    Step();
    EXPECT_FALSE(Active("Fog"));
    EXPECT_TRUE(Active("FogOpen"));
}

}  // namespace
}  // namespace cordon::game::test
