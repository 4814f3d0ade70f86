// The version-1 water tank: spraying, the paint tank, and the filling-station
// rules with their mission-point penalties, driven through real trigger
// contacts between the vehicle and a station volume.

#include <nlohmann/json.hpp>

#include "game/v1/gameplay/rcvTomaItemsControls.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "tests/game/v1gameplay/b_V1PanelFixture.h"

namespace cordon::game::test {
namespace {

using json = nlohmann::json;

// Runs the water tank component in a generated scene holding one canvas, one vehicle and one
// station volume. TankScene turns a set of tank numbers into scene text, Load seeds the mission
// points and loads that text, and Arrive and Leave carry the vehicle across the trigger boundary.
// The tests press buttons by calling the component's click handlers directly, then step the world
// and read the outcome from its fields, the UI, the marker material and the stored points. Load
// has to come first in a test, because it registers the assets that the scene refers to by name. A
// step lasts 0.02 s, so a rate per second divided by 50 gives the change per step.
constexpr Vector3 kStation{100, 0, 0};
// The station box is 4 units wide around x = 100, so it spans 98 to 102 and a vehicle at the
// origin is far out of contact.
constexpr Vector3 kOutside{0, 0, 0};

// Starting values for one scene. A test changes just the numbers it is about and leaves the rest
// at these defaults.
struct Tank {
    // Goes into rcv_MaxWaterTank, which despite its name is the running content: spraying lowers
    // it and filling raises it.
    float level = 250.4f;
    float capacity = 500;
    // The level at which filling stops. It is a separate field from capacity, so a test can
    // shorten a fill by setting this to 10 while capacity stays at 500.
    float full = 500;
    // Litres per second while spraying: 10 * 0.02 s = 0.2 litres per step.
    float useRate = 10;
    float fillRate = 100;
    float paint = 60;
    // Divisor for the paint bar: 30.4 litres of 100 fill 0.304 of it.
    float paintCapacity = 100;
    float paintRate = 5;
};

// Defaults and callers spell out json::array() for empty lists, because nlohmann::json reads a
// bare {} as null rather than as an empty array.
json Ui(const char* name, json components, json children = json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}
// fields defaults to an empty object, so a component without settings still carries a "fields"
// entry of the right kind.
json Comp(const char* type, json fields = json::object()) { return {{"type", type}, {"fields", std::move(fields)}}; }

std::string TankScene(const Tank& t) {
    const json button = json::array({Comp("Image"), Comp("Button")});
    // The nesting makes the paths used below: "Speed" inside "Load" is reached as
    // "Canvas/Load/Speed". Renaming or moving an entry here means changing the matching path in
    // the component's fields and in the tests.
    json canvas = Ui("Canvas", json::array(),
                     {Ui("Open", button), Ui("Close", button), Ui("WaterBar", {Comp("Image")}),
                      Ui("WaterText", {Comp("Text")}), Ui("NoStation", json::array()),
                      Ui("Load", json::array(),
                         {Ui("Active", json::array()), Ui("Punish", json::array()), Ui("Speed", button),
                          Ui("Load2", button), Ui("Warning", {Comp("Text")}), Ui("FastNote", {Comp("Text")})}),
                      Ui("Paint", button), Ui("PaintBar", {Comp("Image")}), Ui("PaintText", {Comp("Text")})});
    // Wires the component to the scene. Object and UI fields take scene paths, the number fields
    // take the values from Tank, and "marker" names the material that Load registers.
    json tank = Comp("rcvTomaItemsControls", {{"rcv_WaterSound_Object", "Vehicle/Sound"},
                                              {"rcv_Water_PS", "Vehicle/Stream"},
                                              {"rcv_Water_Open_Button", "Canvas/Open"},
                                              {"rcv_Water_Close_Button", "Canvas/Close"},
                                              {"rcv_MaxWaterTank", t.level},
                                              {"rcv_WaterTankBar_Amount_Divisionfunction", t.capacity},
                                              {"rcv_Water_TimeMultiplicationFunction", t.useRate},
                                              {"rcv_WaterTankBar_Amount_Image", "Canvas/WaterBar"},
                                              {"rcv_MaxWaterTankLoad", t.full},
                                              {"rcv_Water_TimeMultiplicationLoadFunction", t.fillRate},
                                              {"rcv_WaterTankLoadedLiter_Text", "Canvas/WaterText"},
                                              {"rcv_WaterLoadNoStation_Panel", "Canvas/NoStation"},
                                              {"rcv_WaterLoad_Panel", "Canvas/Load"},
                                              {"rcv_WaterLoadActive_Object", "Canvas/Load/Active"},
                                              {"rcv_WaterLoadPunishmentActive_Object", "Canvas/Load/Punish"},
                                              {"rcv_WaterLoadSpeed_Button", "Canvas/Load/Speed"},
                                              {"rcv_WaterLoad2_Button", "Canvas/Load/Load2"},
                                              {"rcv_WaterLoadWarningInformation_Text", "Canvas/Load/Warning"},
                                              {"rcv_WaterFastLoadInformation_Text", "Canvas/Load/FastNote"},
                                              {"rcv_PaintTank_Open_Button_Icons", {"paintOff", "paintOn"}},
                                              {"rcv_PaintTank_Open_Button", "Canvas/Paint"},
                                              {"rcv_MaxWaterPaintTank", t.paint},
                                              {"rcv_WaterPaintTankBar_Amount_Divisionfunction", t.paintCapacity},
                                              {"rcv_WaterPaint_TimeMultiplicationFunction", t.paintRate},
                                              {"rcv_WaterPaintTankBar_Amount_Image", "Canvas/PaintBar"},
                                              {"rcv_WaterPaintTankLoadedLiter_Text", "Canvas/PaintText"},
                                              {"marker", "marker"},
                                              {"waterContactControl_Object", "Vehicle/Contact"}});
    // The body is kinematic and has no gravity, so the vehicle stays where MoveTo puts it. The
    // audio source does not play on awake, so a playing source later on is the result of a fill
    // click.
    json vehicle = {
        {"name", "Vehicle"},
        {"components",
         {tank, Comp("AudioSource", {{"clip", "fill"}, {"playOnAwake", false}}),
          Comp("Rigidbody", {{"isKinematic", true}, {"useGravity", false}}), Comp("BoxCollider")}},
        {"children",
         {Ui("Sound", json::array()), Ui("Stream", {Comp("ParticleSystem")}), Ui("Contact", json::array())}}};
    // The station is a trigger, so the vehicle can stand inside it instead of colliding with it.
    // It carries the station tag and is the one trigger volume in the scene.
    json station = {{"name", "Station"},
                    {"tag", "rcv_WaterTankLoad"},
                    {"transform", {{"position", {kStation.x, kStation.y, kStation.z}}}},
                    {"components", {Comp("BoxCollider", {{"isTrigger", true}, {"size", {4, 4, 4}}})}}};
    return json{{"objects", {canvas, vehicle, station}}}.dump();
}

class WaterTankTest : public V1PanelFixture {
protected:
    // Builds a new scene and returns the component in it. Tests that call Load several times take
    // the new pointer each time, since the earlier one belongs to the scene before. Points are
    // written again on every call, so a penalty from one case does not carry over into the next.
    rcvTomaItemsControls* Load(const Tank& t, int points = 1000) {
        // The material and the clip are registered before the scene text is loaded, because the
        // scene names both of them.
        marker_ = world().System<RenderSystem>().AddMaterial("marker");
        world().System<AudioSystem>().AddClip("fill", 30);
        prefs().SetInt("missionPoints", points);
        EXPECT_TRUE(LoadSceneText(TankScene(t)));
        Step();
        return Get<rcvTomaItemsControls>("Vehicle");
    }
    // The move alone reports nothing; the step after it is what lets the trigger contact reach the
    // component, so the arrival rules have run by the time this returns.
    void Arrive() {
        MoveTo("Vehicle", kStation);
        Step();
    }
    // As with Arrive, the exit is handled during the step, including any penalty for an unfinished
    // fill.
    void Leave() {
        MoveTo("Vehicle", kOutside);
        Step();
    }
    int Points() { return prefs().GetInt("missionPoints"); }
    std::string Warning() { return Get<ui::Text>("Canvas/Load/Warning")->text; }
    std::string WaterText() { return Get<ui::Text>("Canvas/WaterText")->text; }
    bool OpenInteractable() { return Get<ui::Button>("Canvas/Open")->interactable; }
    Color Marker() { return marker_->color(); }

    // The same material the component colours, kept here so that tests can read the station
    // marker's state: blue for ready or filling, red for refused, green once the visit is over.
    MaterialPtr marker_;
};

// The expected texts include the colour tags, and tests compare them whole, so a changed colour
// fails a test just as a changed word does.
const std::string kReady = "<color=#1BFF00>● Water Tank Ready to Fill!</color>";
const std::string kNotEmpty = "<color=#FF0000>● You Can't Fill Before The Water Tank Is Completely Empty!</color>";
// Shown when the vehicle drives in with a full tank, which is penalised. A fill that completes at
// the station ends with kFullCarryOn instead.
const std::string kFullOnArrival = "<color=#FF0000>● Water Tank Fully Filled! Are you kidding me!</color>";
const std::string kFilling = "<color=#FFC800>● The Water Tank Is Being Filled...</color>";
const std::string kFullCarryOn = "<color=#1BFF00>● Water Tank Fully Full! Let's Continue Mission!</color>";
const std::string kUndisciplined = "<color=#FF0000>● Be Disciplined While Filling the Water Tank!</color>";

TEST_F(WaterTankTest, WaterTextRoundsHalfToEvenAndShowsTheCapacity) {
    struct Case {
        float level;
        const char* text;
    };
    // 3.5 and 2.5 are exact in binary, so both are true ties: they go to the even neighbours 4 and
    // 2, where rounding half up would give 4 and 3.
    for (const Case& c : {Case{250.4f, "250/500LT"}, Case{3.5f, "4/500LT"}, Case{2.5f, "2/500LT"}}) {
        Tank t;
        t.level = c.level;
        Load(t);
        EXPECT_EQ(WaterText(), c.text) << c.level;
    }
}

// From 0.5 litres the level goes 0.3, 0.1, -0.1. The negative value stands for one step, and the
// step after it resets the level to 0 and switches spraying off.
TEST_F(WaterTankTest, SprayingDrainsUntilEmptyThenLocksTheOpenButton) {
    Tank t;
    t.level = 0.5f;
    t.useRate = 10;  // 0.2 litres per step
    auto* tank = Load(t);
    tank->rcvWaterOpenClick();
    Step();
    EXPECT_TRUE(tank->waterContactControlObjectActive_bool);
    EXPECT_TRUE(Active("Vehicle/Contact"));
    EXPECT_TRUE(Active("Vehicle/Sound"));
    EXPECT_FLOAT_EQ(Get<ParticleSystem>("Vehicle/Stream")->emission.rateOverTime, 3000);
    EXPECT_FALSE(Active("Canvas/Open"));
    EXPECT_TRUE(Active("Canvas/Close"));

    Step(2);  // 0.1, then -0.1 on the last use
    EXPECT_LT(tank->rcv_MaxWaterTank, 0);
    // This step finds the tank empty, so the reset, the end of spraying and the tank-empty panel
    // arrive together.
    Step();
    EXPECT_EQ(tank->rcv_MaxWaterTank, 0);
    EXPECT_FALSE(tank->rcv_WaterTankControls_bool);
    EXPECT_FALSE(tank->waterContactControlObjectActive_bool);
    EXPECT_FALSE(Active("Vehicle/Contact"));
    EXPECT_TRUE(Active("Canvas/NoStation"));
    EXPECT_TRUE(Active("Canvas/Open"));
    // The Open button is back on screen but cannot be pressed, so an empty tank cannot start
    // spraying again.
    EXPECT_FALSE(OpenInteractable());
    EXPECT_FLOAT_EQ(Get<ParticleSystem>("Vehicle/Stream")->emission.rateOverTime, 0);
}

// A tank counts as empty at 0.0005 litres but not at 0.002, and as full at 500 but not at 499.99.
// Anything in between is refused as not empty and costs 100 points.
TEST_F(WaterTankTest, ArrivalRulesByLevel) {
    struct Case {
        float level;
        const std::string* message;
        int penalty;
        Color marker;
        bool offersFilling;
    };
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    for (const Case& c : {Case{0.0005f, &kReady, 0, blue, true}, Case{0.002f, &kNotEmpty, 100, red, false},
                          Case{500, &kFullOnArrival, 100, red, false}, Case{499.99f, &kNotEmpty, 100, red, false}}) {
        Tank t;
        t.level = c.level;
        auto* tank = Load(t);
        Arrive();
        // Names the starting level in the failure output of the checks below, which would
        // otherwise not tell the cases apart.
        SCOPED_TRACE(c.level);
        EXPECT_EQ(Warning(), *c.message);
        EXPECT_EQ(Points(), 1000 - c.penalty);
        EXPECT_EQ(Marker(), c.marker);
        // The marker's emission colour has to follow its base colour.
        EXPECT_EQ(marker_->GetColor("_EmissionColor"), c.marker);
        EXPECT_TRUE(Active("Canvas/Load"));
        EXPECT_EQ(Active("Canvas/Load/Active"), c.offersFilling);
        // These hold for refused arrivals too: being at the station switches loading mode on and
        // locks spraying whether or not filling is offered.
        EXPECT_TRUE(tank->rcv_WaterTankLoad_bool);
        EXPECT_TRUE(tank->waterTriggerContactControl_bool);
        EXPECT_FALSE(OpenInteractable());
    }
}

// The fast fill needs 5000 points and spends 5000, so 4999 leaves the button off and 5000 ends at
// exactly 0.
TEST_F(WaterTankTest, FastFillIsOfferedFrom5000PointsAndFillsInOneStep) {
    Tank t;
    t.level = 0;
    Load(t, 4999);
    Arrive();
    EXPECT_FALSE(Get<ui::Button>("Canvas/Load/Speed")->interactable);
    EXPECT_EQ(Get<ui::Text>("Canvas/Load/FastNote")->color, (Color{1, 0, 0, 1}));

    auto* tank = Load(t, 5000);
    Arrive();
    EXPECT_TRUE(Get<ui::Button>("Canvas/Load/Speed")->interactable);
    EXPECT_EQ(Get<ui::Text>("Canvas/Load/FastNote")->color, (Color{0, 1, 0, 1}));
    // The click only places the request; the next step takes the points and fills the tank from 0
    // to 500.
    tank->rcvWaterFastFillClick();
    Step();
    EXPECT_EQ(tank->rcv_MaxWaterTank, 500);
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(WaterText(), "500/500LT");
    Step(3);  // full: the request stays set but costs nothing more
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(Warning(), kFullCarryOn);
    EXPECT_TRUE(tank->WaterTankLoadButton());
}

TEST_F(WaterTankTest, LeavingWhileFillingIsPenalisedAndKeepsSprayingLocked) {
    Tank t;
    t.level = 0;
    t.fillRate = 100;  // 2 litres per step
    auto* tank = Load(t);
    Arrive();
    tank->rcvWaterFillClick();
    EXPECT_TRUE(Get<AudioSource>("Vehicle")->isPlaying());
    Step(5);
    EXPECT_EQ(Warning(), kFilling);
    EXPECT_EQ(Marker(), (Color{0, 0, 1, 1}));
    // Recorded rather than computed, so the later checks compare against the level really reached
    // and not against a rounded 5 * 2 litres.
    const float reached = tank->rcv_MaxWaterTank;
    EXPECT_GT(reached, 0);

    // Leaving costs 100 of the 1000 points. The step in which the vehicle leaves adds no water,
    // which is why the level can still equal reached further down.
    Leave();
    EXPECT_EQ(Points(), 900);
    EXPECT_EQ(Warning(), kUndisciplined);
    EXPECT_TRUE(Active("Canvas/Load/Load2"));
    EXPECT_TRUE(Active("Canvas/Load/Punish"));
    EXPECT_FALSE(Get<AudioSource>("Vehicle")->isPlaying());
    // Loading mode outlives the contact: the visit stays open outside the station until the tank
    // is filled or the player gives up.
    EXPECT_TRUE(tank->rcv_WaterTankLoad_bool);
    EXPECT_TRUE(tank->WaterFillLevel());
    tank->rcvWaterOpenClick();
    Step(3);
    EXPECT_EQ(tank->rcv_MaxWaterTank, reached);  // locked: nothing sprays

    // The tank is now partly filled, which on a first arrival would count as not empty and cost
    // 100. An open visit skips that rule.
    Arrive();  // a return costs nothing and only hides the give-up button
    EXPECT_EQ(Points(), 900);
    EXPECT_FALSE(Active("Canvas/Load/Load2"));
    Step(2);
    EXPECT_EQ(tank->rcv_MaxWaterTank, reached);  // no request yet
    tank->rcvWaterFillClick();
    Step();
    EXPECT_FLOAT_EQ(tank->rcv_MaxWaterTank, reached + 2);
    // The penalty applies again for a second unfinished exit, taking 900 to 800.
    Leave();
    EXPECT_EQ(Points(), 800);

    // No step follows, so the click itself has to close the visit. The water loaded so far is
    // kept.
    tank->rcvWaterFillLevelClick();  // give up
    EXPECT_FALSE(tank->rcv_WaterTankLoad_bool);
    EXPECT_FALSE(tank->rcv_WaterTankControls_bool);
    EXPECT_FALSE(Active("Canvas/Load"));
    EXPECT_TRUE(OpenInteractable());
    EXPECT_EQ(Marker(), (Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(tank->rcv_MaxWaterTank, reached + 2);
}

TEST_F(WaterTankTest, NormalFillAndExitLeavesSprayingOffUntilOpenIsPressed) {
    Tank t;
    t.level = 0;
    t.full = 10;
    t.fillRate = 300;  // 6 litres per step: the last step overshoots and is clamped
    auto* tank = Load(t);
    Arrive();
    tank->rcvWaterFillClick();
    // The level goes 6, then 12 clamped to 10, and the third step leaves it there.
    Step(3);
    EXPECT_EQ(tank->rcv_MaxWaterTank, 10);
    EXPECT_EQ(Warning(), kFullCarryOn);
    Leave();
    // A completed fill makes leaving free, and the exit itself closes the visit without a further
    // click.
    EXPECT_EQ(Points(), 1000);
    EXPECT_FALSE(tank->rcv_WaterTankLoad_bool);
    EXPECT_FALSE(tank->rcv_WaterTankControls_bool);
    EXPECT_FALSE(Active("Canvas/Load"));
    EXPECT_TRUE(OpenInteractable());
    EXPECT_EQ(Marker(), (Color{0, 1, 0, 1}));
    Step(2);
    EXPECT_EQ(tank->rcv_MaxWaterTank, 10);
    tank->rcvWaterOpenClick();
    Step();
    EXPECT_LT(tank->rcv_MaxWaterTank, 10);
}

TEST_F(WaterTankTest, AdvertRefill) {
    Tank t;
    t.level = 0.1f;
    auto* tank = Load(t);
    tank->rcvWaterOpenClick();
    // The first step takes 0.1 to -0.1, the second resets it to 0 and raises the panel.
    Step(2);  // runs dry: the tank-empty panel comes up
    ASSERT_TRUE(Active("Canvas/NoStation"));
    // Called before the reward so that the refill is applied on the spot. The second part leaves
    // this call out, and there the refill has to wait for a station.
    tank->rcv_WaterTankLoadNoStationTrue();
    tank->rcvWaterLoadShowAD();
    Step();
    EXPECT_EQ(tank->rcv_MaxWaterTank, 500);
    EXPECT_EQ(WaterText(), "500/500LT");
    EXPECT_FALSE(Active("Canvas/NoStation"));
    EXPECT_TRUE(OpenInteractable());
    // The request is used up by the refill, so it cannot fill the tank a second time.
    EXPECT_FALSE(tank->WaterTankLoadShowAD());

    // Paid while outside without the panel: it waits for the next visit,
    // whose arrival rules run first.
    t.level = 100;
    tank = Load(t);
    tank->rcvWaterLoadShowAD();
    Step(3);
    EXPECT_EQ(tank->rcv_MaxWaterTank, 100);
    Arrive();
    // The waiting refill does not spare the player the penalty: 100 litres is not empty, so 1000
    // becomes 900 before any water is added.
    EXPECT_EQ(Points(), 900);
    EXPECT_EQ(Warning(), kNotEmpty);
    Step();
    EXPECT_EQ(tank->rcv_MaxWaterTank, 500);  // the first fill step inside filled it at once

    // A tank full on arrival clears the request instead.
    t.level = 500;
    tank = Load(t);
    tank->rcvWaterLoadShowAD();
    Arrive();
    EXPECT_FALSE(tank->WaterTankLoadButton());
    EXPECT_EQ(Warning(), kFullOnArrival);
}

TEST_F(WaterTankTest, PaintTank) {
    Tank t;
    t.paint = 30.5f;
    t.paintCapacity = 100;  // the text still reads "/60LT"
    t.paintRate = 5;        // 0.1 litres per step
    auto* tank = Load(t);
    // 30.5 is a tie and goes to the even 30.
    EXPECT_EQ(Get<ui::Text>("Canvas/PaintText")->text, "30/60LT");
    EXPECT_FALSE(Get<ui::Button>("Canvas/Paint")->interactable);  // not spraying
    auto* ps = Get<ParticleSystem>("Vehicle/Stream");
    auto* icon = Get<ui::Image>("Canvas/Paint");

    tank->rcv_WaterPaintTankOpenClick();  // paint on while not spraying: nothing changes
    const Color before = ps->colorOverLifetime.color;
    Step(5);
    // Paint drains only while water is spraying, so five steps with the paint switch on leave the
    // level alone, although the icon already shows it as on.
    EXPECT_EQ(tank->rcv_MaxWaterPaintTank, 30.5f);
    EXPECT_EQ(ps->colorOverLifetime.color, before);
    EXPECT_EQ(icon->sprite.name, "paintOn");

    tank->rcvWaterOpenClick();
    tank->rcv_WaterPaintTankOpenClick();  // off and on again: the counter restarts
    tank->rcv_WaterPaintTankOpenClick();
    Step();
    EXPECT_TRUE(Get<ui::Button>("Canvas/Paint")->interactable);
    EXPECT_FLOAT_EQ(tank->rcv_MaxWaterPaintTank, 30.4f);
    EXPECT_FLOAT_EQ(Get<ui::Image>("Canvas/PaintBar")->fillAmount(), 0.304f);
    // One step's share of the 3 s fade, about 0.0067, so green drops from 1 to about 0.9933 in the
    // first step.
    const float k = 0.02f / 3;
    EXPECT_FLOAT_EQ(ps->colorOverLifetime.color.g, 1 - k);  // white toward red
    // 200 steps are 4 s and use 20 litres, leaving about 10.4, so the paint does not run out
    // during the fade. Green ends near 0 rather than exactly on it, hence the tolerance below.
    Step(200);                                              // past 3 s the colour is no longer written
    const Color red = ps->colorOverLifetime.color;
    EXPECT_NEAR(red.g, 0, 1e-4);

    tank->rcv_WaterPaintTankOpenClick();  // off: the fade back starts from full red
    Step();
    EXPECT_EQ(icon->sprite.name, "paintOff");
    // Counted from a clean 0, not from the slightly higher green left by the fade, so one step
    // gives exactly k.
    EXPECT_FLOAT_EQ(ps->colorOverLifetime.color.g, k);
}

TEST_F(WaterTankTest, PaintRunsOutAndSwitchesItselfOff) {
    Tank t;
    t.paint = 0.15f;
    t.paintRate = 5;
    auto* tank = Load(t);
    tank->rcvWaterOpenClick();
    tank->rcv_WaterPaintTankOpenClick();
    Step(2);  // 0.05, then -0.05
    // As with water, the level may be negative for one step while the switch is still on; the next
    // step resets it and turns the paint off.
    EXPECT_TRUE(tank->rcv_WaterPaintTankControl_bool);
    Step();
    EXPECT_EQ(tank->rcv_MaxWaterPaintTank, 0);
    EXPECT_FALSE(tank->rcv_WaterPaintTankControl_bool);
    EXPECT_FALSE(Get<ui::Button>("Canvas/Paint")->interactable);
}

TEST_F(WaterTankTest, MessagesFollowTheVersion1LanguageKey) {
    Tank t;
    t.level = 0;
    // Set before Load so that the component finds the language whenever it reads it. The other
    // tests leave the key unset and expect English.
    prefs().SetInt("selectedLanguage", 1);
    Load(t);
    Arrive();
    EXPECT_EQ(Warning(), "<color=#1BFF00>● Su Tankı Doluma Hazır!</color>");
}

}  // namespace
}  // namespace cordon::game::test
