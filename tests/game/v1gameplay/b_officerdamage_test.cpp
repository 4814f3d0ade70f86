// The version-1 officer's damage receiver: hits on entry, fire and gas drains
// through real trigger contacts, the meter texts, and the death report.

#include <nlohmann/json.hpp>

#include "game/v1/gameplay/PlayerDamageReceiverManager.h"
#include "game/v1/gameplay/levelManager.h"
#include "platform/ui/Text.h"
#include "tests/game/v1gameplay/b_V1PanelFixture.h"

namespace cordon::game::test {
namespace {

using json = nlohmann::json;

// Puts an officer at the origin and six trigger hazards at this far point, then moves hazards onto
// the officer so that real contacts drive the damage. Touch and Untouch merely reposition a
// hazard; the contact is delivered by the next Step, so the number of steps matters in these
// tests. The receiver changes its armour, mask and health, writes the meters under Hud, and
// reports death through a flag on the levelManager singleton. Expected drains are points per
// second times a 0.02 s frame.
constexpr Vector3 kAway{50, 0, 0};

// Full meters by default, so a test sets just the values its case depends on.
struct Meters {
    float health = 100, armor = 100, mask = 100;
};

class OfficerDamageTest : public V1PanelFixture {
protected:
    // The four rate fields are the seconds needed to drain 100 points, so a larger number drains
    // more slowly: 100 / 5 gives 20 points a second, or 0.4 in a frame.
    PlayerDamageReceiverManager* Load(const Meters& m) {
        json objects = json::array();
        // Disabled: the singleton exists, its frame step does not run.
        objects.push_back({{"name", "Level"}, {"components", {{{"type", "levelManager"}, {"enabled", false}}}}});
        json hud = {{"name", "Hud"}, {"children", json::array()}};
        for (const char* n : {"HealthBar", "ArmorBar", "GasMaskBar"})
            hud["children"].push_back({{"name", n}, {"components", {{{"type", "Image"}}}}});
        for (const char* n : {"HealthText", "ArmorText", "GasMaskText"})
            hud["children"].push_back({{"name", n}, {"components", {{{"type", "Text"}}}}});
        objects.push_back(hud);
        // The body is kinematic and without gravity, so the officer stays at the origin where
        // Touch sends the hazards.
        objects.push_back({{"name", "Officer"},
                           {"components",
                            {{{"type", "PlayerDamageReceiverManager"},
                              {"fields",
                               {{"Health", m.health},
                                {"Armor", m.armor},
                                {"GasMask", m.mask},
                                {"FireHealthDamageRate", 10},  // 10 points a second
                                {"ArmorDamageRate", 5},        // 20 points a second
                                {"GasHealthDamageRate", 20},   // 5 points a second
                                {"GasMaskDamageRate", 4},      // 25 points a second
                                {"StoneHealthDamage", 7},
                                {"StoneArmorDamage", 30},
                                {"FireworkHealthDamage", 12},
                                {"FireworkArmorDamage", 40},
                                {"MolotovHealthDamage", 20},
                                {"MolotovArmorDamage", 50},
                                {"HealthBarImage", "Hud/HealthBar"},
                                {"ArmorBarImage", "Hud/ArmorBar"},
                                {"GasMaskBarImage", "Hud/GasMaskBar"},
                                {"HealthBarText", "Hud/HealthText"},
                                {"ArmorBarText", "Hud/ArmorText"},
                                {"GasMaskBarText", "Hud/GasMaskText"}}}},
                             {{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
                             {{"type", "BoxCollider"}}}}});
        // The two fires share one tag, which lets a test have two of the same kind in contact at
        // once.
        for (const auto& [name, tag] :
             {std::pair{"Stone", "Stone"}, std::pair{"Firework", "Firework"}, std::pair{"Molotov", "Molotov"},
              std::pair{"Fire1", "Fire"}, std::pair{"Fire2", "Fire"}, std::pair{"Gas", "rcv_GasGrenadeContact"}})
            objects.push_back({{"name", name},
                               {"tag", tag},
                               {"transform", {{"position", {kAway.x, kAway.y, kAway.z}}}},
                               {"components", {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}}}}});
        EXPECT_TRUE(LoadSceneText(json{{"objects", objects}}.dump()));
        // This frame converts the rates and fills the meter texts, which some tests read straight
        // after loading.
        Step();
        return Get<PlayerDamageReceiverManager>("Officer");
    }
    void Touch(std::string_view hazard) { MoveTo(hazard, {0, 0, 0}); }
    void Untouch(std::string_view hazard) { MoveTo(hazard, kAway); }
    bool Died() { return levelManager::Instance()->bPlayerCharacterDied_OLD; }
};

// The stone takes 30 from an armour of 10: armour stops at 0 and the other 20 are dropped, so
// health stays at 100. With no armour left the same stone takes its 7 from health.
TEST_F(OfficerDamageTest, HitsTakeArmourFirstAndLoseTheExcess) {
    Meters m;
    m.armor = 10;
    auto* p = Load(m);
    Touch("Stone");
    Step();
    EXPECT_EQ(p->Armor, 0);
    EXPECT_EQ(p->Health, 100);
    // A hit is dealt on entry, so the stone has to leave for a frame before it can hit again.
    Untouch("Stone");
    Step();
    Touch("Stone");
    Step();
    EXPECT_EQ(p->Health, 93);
    Touch("Firework");
    Touch("Molotov");
    Step();
    // The stone is still in contact but adds nothing: 93 - 12 - 20 = 61.
    EXPECT_EQ(p->Health, 61);
}

TEST_F(OfficerDamageTest, FireDrainsArmourThenHealth) {
    Meters m;
    m.armor = 1;
    auto* p = Load(m);
    Touch("Fire1");
    Touch("Fire2");  // two fires drain as one
    Step(2);         // entered, then listed on the first stay and drained in the frame step
    EXPECT_EQ(p->activeFires.size(), 2u);
    EXPECT_FLOAT_EQ(p->FireConctactArmorDamageRate, 20);
    EXPECT_FLOAT_EQ(p->Armor, 1 - 20 * 0.02f);
    EXPECT_EQ(p->Health, 100);
    // Armour goes from 0.6 to 0.2 and then to 0. The 0.2 that the last drain lacks is not taken
    // from health, which starts to fall one frame later.
    Step(2);
    EXPECT_EQ(p->Armor, 0);
    EXPECT_EQ(p->Health, 100);
    Step();
    EXPECT_FLOAT_EQ(p->Health, 100 - 10 * 0.02f);
    Untouch("Fire1");
    Untouch("Fire2");
    Step(2);
    EXPECT_TRUE(p->activeFires.empty());
    const float h = p->Health;
    Step(5);
    EXPECT_EQ(p->Health, h);
}

// With armour and mask both empty, the two drains reach health in the same frame: 15 points a
// second times 0.02 s is 0.3.
TEST_F(OfficerDamageTest, FireAndGasTogetherAddUp) {
    Meters m;
    m.armor = 0;
    m.mask = 0;
    auto* p = Load(m);
    Touch("Fire1");
    Touch("Gas");
    Step(2);
    EXPECT_FLOAT_EQ(p->Health, 100 - (10 + 5) * 0.02f);
}

// A destroyed fire sends no leave event, so the receiver must notice the loss itself while going
// through its list; otherwise the entry would go on draining health.
TEST_F(OfficerDamageTest, ADestroyedFireCountsOnceMore) {
    Meters m;
    m.armor = 0;
    auto* p = Load(m);
    Touch("Fire1");
    Step(2);
    world().Destroy(Obj("Fire1"));
    Step();  // gone at the end of this frame, with no leave event
    const float h = p->Health;
    Step();  // still listed: one more drain, then dropped
    EXPECT_FLOAT_EQ(p->Health, h - 0.2f);
    EXPECT_TRUE(p->activeFires.empty());
    Step();
    EXPECT_FLOAT_EQ(p->Health, h - 0.2f);
}

// Rounding half up would show 1 and 75 where 0 and 74 are expected. The bar takes the exact value,
// so 99.5 fills 0.995 while its text already says 100.
TEST_F(OfficerDamageTest, MeterTextsRoundHalfToEven) {
    Meters m;
    m.health = 99.5f;
    m.armor = 0.5f;
    m.mask = 74.5f;
    Load(m);
    EXPECT_EQ(Get<ui::Text>("Hud/HealthText")->text, "100/100");
    EXPECT_EQ(Get<ui::Text>("Hud/ArmorText")->text, "0/100");
    EXPECT_EQ(Get<ui::Text>("Hud/GasMaskText")->text, "74/100");
    EXPECT_FLOAT_EQ(Get<ui::Image>("Hud/HealthBar")->fillAmount(), 0.995f);
}

TEST_F(OfficerDamageTest, DeathIsReportedEveryFrameAndStopsTheDrains) {
    Meters m;
    m.armor = 0;
    m.health = 5;
    auto* p = Load(m);
    Touch("Stone");
    Step();  // a hit lands in the physics step before this frame's check
    EXPECT_EQ(p->Health, 0);
    EXPECT_TRUE(Died());

    // Gas takes 5 * 0.02 = 0.1 a frame, twice what is left.
    m.health = 0.05f;  // less than one step's drain: clamped onto exactly 0
    m.mask = 0;
    // Loading again also makes a new levelManager, so the death flag from the first half is gone.
    p = Load(m);
    Touch("Gas");
    Step(2);  // drained to 0 after the check
    EXPECT_EQ(p->Health, 0);
    EXPECT_FALSE(Died());
    Step();
    EXPECT_TRUE(Died());
    // Clearing the flag by hand shows that the receiver sets it again on the next frame instead of
    // reporting once.
    levelManager::Instance()->bPlayerCharacterDied_OLD = false;
    Step();
    EXPECT_TRUE(Died());
    EXPECT_EQ(Get<ui::Text>("Hud/HealthText")->text, "0/100");
}

}  // namespace
}  // namespace cordon::game::test
