/*
 * Checks a mission level from its running counters to its end: the timed completion sequence that
 * pays points and stores the level unlock, the failure reasons with their penalties, and the HUD
 * texts that follow the counters. A test seeds prefs before the load where it needs a starting
 * total or unlock, then writes counters and flags straight onto the managers and advances frames.
 * Results are read back from prefs, canvas objects, sounds and the log. The managers react during
 * a frame, so a changed field needs a step before its effect is checked.
 */
#include "tests/game/v1gameplay/a_V1GameFixture.h"

#include <algorithm>

#include "platform/prefs/PrefsService.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "tests/support/KillTrials.h"

namespace cordon::game::v1test {
namespace {

class LevelManagerTest : public V1Level {};

TEST_F(LevelManagerTest, CompletionSequenceRunsOnItsTimetableAndPaysOnce) {
    prefs().SetInt("missionPoints", 1000);
    ASSERT_TRUE(Load(With([](LevelOptions& o) {
        o.earnedPoints = 300;
        o.levelLocked = 4;
    })));
    Step();
    MeetAllObjectives();
    Step();  // the sequence starts on this frame
    ASSERT_TRUE(lm().CompletionSequenceStarted());

    // The waits add up from the start of the sequence to 4.9, 5.1, 6.6, 10.7 and 13.2 s. The first
    // two bracket the vignette at about 5 s, so changing one wait shifts every later check.
    StepSeconds(4.9f);
    EXPECT_FALSE(Active("Canvas/Vignette"));
    StepSeconds(0.2f);
    EXPECT_TRUE(Active("Canvas/Vignette"));
    EXPECT_FALSE(lm().missionCompleted_bool);
    StepSeconds(1.5f);
    EXPECT_TRUE(lm().missionCompleted_bool);
    EXPECT_TRUE(Active("Canvas/Completed"));
    // Completion is already announced here, but the points are still the old 1000, and the menu
    // button stays locked until the payment has been made.
    EXPECT_FALSE(Get<ui::Button>("Canvas/MainMenu")->interactable);
    EXPECT_EQ(Points(), 1000);

    // A barricade leaving its zone does not stop a sequence already running.
    lm().currentActivistBarricade = 0;
    StepSeconds(4.1f);
    EXPECT_EQ(Plays("win"), 1u);
    StepSeconds(2.5f);
    EXPECT_EQ(Points(), 1300);
    EXPECT_EQ(prefs().GetInt("levelLockedManager"), 4);
    // std::find compares whole log lines, so a longer line that merely contains a 4 does not
    // satisfy this.
    EXPECT_NE(std::find(log().Lines().begin(), log().Lines().end(), "4"), log().Lines().end());
    EXPECT_EQ(lm().buttonInteractableActive_Counter, 1);
    EXPECT_TRUE(Get<ui::Button>("Canvas/MainMenu")->interactable);
    EXPECT_EQ(Get<AudioSource>("Sounds/Win")->volume, 0);

    // Ten more seconds would expose a second payment, which would show as 1600.
    StepSeconds(10);
    EXPECT_EQ(Points(), 1300);
    EXPECT_EQ(TextOf("Canvas/Earned"), "+300");
    EXPECT_EQ(Get<AudioSource>("Sounds/Count")->volume, 0);
}

// A kill at any moment of the payment leaves the points with the unlock, or
// neither.
TEST_F(LevelManagerTest, AKillAtAnyMomentOfThePaymentLeavesAllOrNone) {
    prefs().SetInt("missionPoints", 1000);
    ASSERT_TRUE(Load(With([](LevelOptions& o) {
        o.earnedPoints = 300;
        o.levelLocked = 4;
    })));
    Step();
    MeetAllObjectives();
    Step();
    StepSeconds(12.9f);  // the payment is due at 13 s
    ASSERT_EQ(Points(), 1000);
    int paid = 0;
    // Each trial steps 0.2 s from 12.9 s, so the work crosses the payment at 13 s and a kill can
    // land on either side of it.
    const auto counts = cordon::test::KillAtRandomMoments(
        100, [&] { world().System<PrefsService>().Close(); }, [&] { StepSeconds(0.2f); },
        [&](int trial) {
            const bool unlocked = prefs().GetInt("levelLockedManager") == 4;
            EXPECT_EQ(Points(), unlocked ? 1300 : 1000) << "trial " << trial << ", unlocked " << unlocked;
            paid += unlocked;
            // Puts both keys back together so that the next trial starts unpaid. A failed ASSERT
            // leaves only this lambda, not the whole test.
            ASSERT_TRUE(prefs().Atomically([&] {
                prefs().SetInt("missionPoints", 1000);
                prefs().DeleteKey("levelLockedManager");
            }));
        });
    EXPECT_EQ(counts.killed, 100);
    // Without a kill after the payment, the check in each trial would pass on the unpaid state
    // alone and prove nothing.
    EXPECT_GT(paid, 0) << "no kill came after the payment";
}

TEST_F(LevelManagerTest, NoSequenceWithoutEveryConditionAndACounterPastItsMaximumNeverMeetsIt) {
    ASSERT_TRUE(Load(With([](LevelOptions& o) { o.maxFire = 1; })));
    MeetAllObjectives();
    // Pushes one counter past its maximum after all objectives were met: 2 of 1 must count as
    // unmet, so the comparison is equality and not "at least".
    lm().currentFire = 2;
    Step(3);
    EXPECT_FALSE(lm().CompletionSequenceStarted());
    EXPECT_EQ(TextOf("Canvas/FireInfo"), "2/1");
    // Counters past the maximum never turn the text green; equal ones do.
    EXPECT_EQ(Get<ui::Text>("Canvas/FireInfo")->color, Color::White());
    EXPECT_EQ(Get<ui::Text>("Canvas/ActInfo")->color, (Color{0, 1, 0, 1}));

    // Every counter now equals its maximum, which leaves the activist's death as the one condition
    // holding the sequence back.
    lm().currentFire = 1;
    lm().activistDeath_bool = true;
    Step();
    EXPECT_FALSE(lm().CompletionSequenceStarted());
}

TEST_F(LevelManagerTest, BarricadeTextsTurnBackToRed) {
    ASSERT_TRUE(Load(With([](LevelOptions& o) { o.maxBarricade = 2; })));
    lm().currentActivistBarricade = 2;
    Step();
    EXPECT_EQ(Get<ui::Text>("Canvas/BarTitle")->color, (Color{0, 1, 0, 1}));
    lm().currentActivistBarricade = 1;
    Step();
    EXPECT_EQ(Get<ui::Text>("Canvas/BarTitle")->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(TextOf("Canvas/BarInfo"), "1/2");
}

TEST_F(LevelManagerTest, FireDrainExplodesOnceAndTheNextFrameFailsWithTheVehiclePenalty) {
    prefs().SetInt("missionPoints", 100);
    // An eighth of a second is exact in binary, so the health steps 3.5, 2.5, 1.5, 0.5 carry no
    // rounding error.
    SetFrameTime(1.0f / 8);  // 1 health point per frame
    ASSERT_TRUE(Load(With([](LevelOptions& o) { o.health = 3.5f; })));
    Step();
    EXPECT_EQ(TextOf("Canvas/HealthText"), "4/100");  // 3.5 rounds to the even 4
    health().playerReduceHealth_bool = true;
    Step(3);  // 3.5 -> 0.5
    EXPECT_FALSE(lm().missionFailed_bool);
    // The drain stops at 0 instead of going negative, lowers its own flag and plays the explosion.
    // The failure itself is noticed one frame later.
    Step();  // would reach -0.5
    EXPECT_EQ(health().currentHealth, 0);
    EXPECT_FALSE(health().playerReduceHealth_bool);
    EXPECT_EQ(Plays("boom"), 1u);
    EXPECT_FALSE(lm().missionFailed_bool);
    Step();
    EXPECT_TRUE(lm().missionFailed_bool);
    EXPECT_TRUE(Active("Canvas/HealthOver"));
    EXPECT_TRUE(Active("Canvas/HealthPenalty"));
    EXPECT_FALSE(Active("Canvas/Killed"));
    EXPECT_EQ(world().time().timeScale(), 0);
    Step(5);
    EXPECT_EQ(Points(), -400);  // no floor, taken once
    EXPECT_EQ(Plays("boom"), 1u);
}

TEST_F(LevelManagerTest, EachFailureReasonTakesItsOwnPenaltyOnce) {
    ASSERT_TRUE(Load(With([](LevelOptions& o) { o.gameTimeScaleControl = 1; })));
    gm().gameTimeScaleControl = 1;
    lm().activistDeath_bool = true;
    // The second frame would take the 750 again if the penalty were not limited to once per
    // reason.
    Step(2);
    EXPECT_TRUE(Active("Canvas/Killed"));
    EXPECT_TRUE(Active("Canvas/KilledPenalty"));
    EXPECT_TRUE(Active("Canvas/PenaltyTitle"));
    EXPECT_FALSE(Active("Canvas/TimesUp"));
    EXPECT_EQ(Points(), -750);
    EXPECT_EQ(world().time().timeScale(), 1);  // gameTimeScaleControl 1 keeps time running

    // The activist flag stays set, so this also checks priority: the officer's panel replaces the
    // earlier one, and only his 500 is added, from -750 to -1250.
    lm().bPlayerCharacterDied_OLD = true;  // comes first in the table now
    Step(2);
    EXPECT_TRUE(Active("Canvas/OfficerOver"));
    EXPECT_FALSE(Active("Canvas/Killed"));
    EXPECT_EQ(Points(), -1250);

    // Empty health outranks both flags that are still set, and takes another 500.
    health().currentHealth = 0;
    Step(2);
    EXPECT_TRUE(Active("Canvas/HealthOver"));
    EXPECT_FALSE(Active("Canvas/OfficerOver"));
    EXPECT_EQ(Points(), -1750);
}

TEST_F(LevelManagerTest, OfficerDeathAfterTheSequenceStartedFreezesIt) {
    ASSERT_TRUE(Load());
    MeetAllObjectives();
    Step();
    ASSERT_TRUE(lm().CompletionSequenceStarted());
    StepSeconds(2);
    lm().bPlayerCharacterDied_OLD = true;
    Step();
    EXPECT_EQ(world().time().timeScale(), 0);
    // The sequence was 2 s in, short of the vignette at about 5 s. With the time scale at 0,
    // another 20 s of frames must not move it on.
    StepSeconds(20);
    EXPECT_FALSE(lm().missionCompleted_bool);
    EXPECT_FALSE(Active("Canvas/Vignette"));
    EXPECT_TRUE(lm().missionFailed_bool);
    EXPECT_EQ(Points(), -500);
}

TEST_F(LevelManagerTest, StoredLevelUnlockNeverDecreases) {
    prefs().SetInt("levelLockedManager", 7);
    ASSERT_TRUE(Load(With([](LevelOptions& o) { o.levelLocked = 3; })));
    Step();
    EXPECT_TRUE(log().Contains("Son Oynanan Level: 7"));
    EXPECT_EQ(lm().levelLockedManager, 7);
    // Called directly with this level's 3 against the stored 7, the function must keep the larger
    // value.
    lm().levelLockedManagerFunction();
    EXPECT_EQ(prefs().GetInt("levelLockedManager"), 7);
}

TEST_F(LevelManagerTest, BriefingButtonStartsTheMission) {
    ASSERT_TRUE(Load());
    Step();
    EXPECT_FALSE(lm().missionBriefingControl_bool);
    lm().missionStartControlFunction();
    EXPECT_TRUE(lm().missionBriefingControl_bool);
    EXPECT_FALSE(Active("Canvas/Briefing"));
}

}  // namespace
}  // namespace cordon::game::v1test
