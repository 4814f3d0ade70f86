// Mission state: the change-only properties, the counters and their texts,
// and the objectives latch.

#include "tests/game/mission/MissionFixture.h"

namespace cordon::game::test {
namespace {

class ObjectivesTest : public MissionFixture {};

// The expected list holds two entries for three calls, so the repeated true must be swallowed by
// the setter. The first true only counts because a freshly loaded mission starts with the property
// false.
TEST_F(ObjectivesTest, PropertiesRaiseOnlyOnChange) {
    ASSERT_TRUE(LoadMission());
    std::vector<bool> seen;
    level().OnEnterVehicleChanged.Add([&](bool v) { seen.push_back(v); });
    level().SetEnterVehicle(true);
    level().SetEnterVehicle(true);
    level().SetEnterVehicle(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// Targets are compared by equality, not by reaching them: 3/2 is red and unmet, 2/2 is green and
// met. The test also separates the instructions, which follow the current counts both ways, from
// ObjectivesCompleted, which stays true once set.
TEST_F(ObjectivesTest, CountersShowAgainstTargetsAndOnlyExactlyMetCounts) {
    ASSERT_TRUE(LoadMission(With([](MissionOptions& o) {
        o.maxFire = 1;
        o.maxBarricade = 2;
        o.maxActivist = 1;
        o.maxDetention = 1;
    })));
    auto* barricade = Get<ui::Text>("Canvas/HUD/BarricadeText");
    EXPECT_EQ(barricade->text, "0/2");
    EXPECT_EQ(barricade->color, Color::Red());

    int met = 0;
    level().Mission1CompletedConditionsMet().Add([&] { ++met; });
    // Fire, activists and detentions go to their targets first, so from here the barricade count
    // alone decides whether the objectives are met.
    level().SetCurrentFire(1);
    level().SetCurrentActivist(1);
    level().SetCurrentActivistDetention(1);
    level().SetCurrentActivistBarricade(3);  // above the target: shown red, not met
    EXPECT_EQ(barricade->text, "3/2");
    EXPECT_EQ(barricade->color, Color::Red());
    EXPECT_EQ(TextOf("Canvas/HUD/FireText"), "1/1");
    EXPECT_EQ(Get<ui::Text>("Canvas/HUD/FireText")->color, Color::Green());
    EXPECT_FALSE(level().ObjectivesCompleted());
    EXPECT_EQ(met, 0);
    // The slogans stop once the detentions are met.
    EXPECT_TRUE(Get<AudioSource>("Sounds/Slogan")->mute);

    level().SetCurrentActivistBarricade(2);
    EXPECT_TRUE(level().ObjectivesCompleted());
    EXPECT_EQ(met, 1);
    EXPECT_FALSE(Active("Canvas/HUD/Mission1"));
    EXPECT_TRUE(Active("Canvas/HUD/Mission2"));

    // A barricade object leaves its zone: the instructions follow, the latch stays.
    level().SetCurrentActivistBarricade(1);
    EXPECT_TRUE(level().ObjectivesCompleted());
    EXPECT_TRUE(Active("Canvas/HUD/Mission1"));
    EXPECT_FALSE(Active("Canvas/HUD/Mission2"));
    level().SetCurrentActivistBarricade(2);
    // The counts match their targets a second time here, but the event is not raised again because
    // the latch was already set.
    EXPECT_EQ(met, 1);
}

// With every target 0 the texts are green and the slogans mute right after loading, since 0 equals
// 0. Completion is judged only when a counter changes, hence the detour from 0 to 1 and back.
TEST_F(ObjectivesTest, ZeroTargetsAreGreenButMetOnlyAfterAChange) {
    ASSERT_TRUE(
        LoadMission(With([](MissionOptions& o) { o.maxFire = o.maxBarricade = o.maxActivist = o.maxDetention = 0; })));
    EXPECT_EQ(TextOf("Canvas/HUD/FireText"), "0/0");
    EXPECT_EQ(Get<ui::Text>("Canvas/HUD/DetentionText")->color, Color::Green());
    EXPECT_TRUE(Get<AudioSource>("Sounds/Slogan")->mute);
    EXPECT_FALSE(level().ObjectivesCompleted());
    EXPECT_TRUE(Active("Canvas/HUD/Mission1"));  // as the scene left it

    level().SetCurrentActivistBarricade(1);
    EXPECT_FALSE(level().ObjectivesCompleted());
    level().SetCurrentActivistBarricade(0);
    EXPECT_TRUE(level().ObjectivesCompleted());
}

// The level number is read while a mission loads, so the stored 4 shows only after the second
// LoadMission.
TEST_F(ObjectivesTest, LevelNumberDefaultsToOne) {
    ASSERT_TRUE(LoadMission());
    EXPECT_EQ(level().CurrentLevel, 1);
    prefs().SetInt("SelectedLevel", 4);
    ASSERT_TRUE(LoadMission());
    EXPECT_EQ(level().CurrentLevel, 4);
}

}  // namespace
}  // namespace cordon::game::test
