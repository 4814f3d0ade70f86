// The end of a mission: failure with its penalty, the one completion attempt
// at the police base, the reward and its count.

#include <climits>

#include "game/vehicle/VehicleCameraSwitcher.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/scene/SceneManager.h"
#include "platform/prefs/PrefsService.h"
#include "tests/game/mission/MissionFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/KillTrials.h"

namespace cordon::game::test {
namespace {

// The tests drive the level directly: they set death flags and call CheckMissionFailConditions, or
// meet the objectives and bring vehicle and officer to the base in different orders. Money is then
// read back to see what was paid or taken.
class EndTest : public MissionFixture {
protected:
    // Counts from the last ClearLog, so a test that reloads the mission in a loop clears the log
    // before each round.
    size_t Plays(std::string_view clip) { return world().System<AudioSystem>().CountPlays(clip); }
    // Uses the real drive button, so boarding takes the same route as in play.
    void Board() { ClickButton(ButtonType::DriveVehicle); }
};

TEST_F(EndTest, FirstReasonDecidesTextsAndPenaltyFlooredAtZero) {
    struct Case {
        const char* label;
        bool character, vehicle, activist;
        int money;
        int expectedMoney;
        const char* reasonText;
        const char* penaltyText;
        const char* sound;
    };
    // The first true flag in the order officer, vehicle, activist picks the texts and the penalty:
    // 100, 200 or 300 with these settings. With all three set only the officer's 100 is taken,
    // 1000 to 900, yet the sound is the vehicle's. A wallet of 120 against a penalty of 300 ends
    // at 0, not at -180.
    const Case cases[] = {
        {"officer", true, false, false, 1000, 900, "Canvas/CharacterDied", "Canvas/HealthPenalty", "failed"},
        {"vehicle", false, true, false, 1000, 800, "Canvas/VehicleDied", "Canvas/HealthPenalty", "boom"},
        {"activist", false, false, true, 1000, 700, "Canvas/EnemyDied", "Canvas/KilledPenalty", "failed"},
        {"all at once", true, true, true, 1000, 900, "Canvas/CharacterDied", "Canvas/HealthPenalty", "boom"},
        {"penalty above wallet", false, false, true, 120, 0, "Canvas/EnemyDied", "Canvas/KilledPenalty", "failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        prefs().SetInt("money", c.money);
        ASSERT_TRUE(LoadMission());
        world().System<AudioSystem>().ClearLog();
        int ended = 0;
        level().OnMissionEnd.Add([&] { ++ended; });
        level().PlayerCharacterDied = c.character;
        level().PlayerVehicleDied = c.vehicle;
        level().ActivistDied = c.activist;
        level().CheckMissionFailConditions();

        EXPECT_TRUE(level().MissionFaied());
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(Money(), c.expectedMoney);
        EXPECT_TRUE(Active(c.reasonText));
        EXPECT_TRUE(Active(c.penaltyText));
        EXPECT_TRUE(Active("Canvas/FailedPanel"));
        EXPECT_TRUE(Active("Canvas/PenaltyTitle"));
        EXPECT_TRUE(Active("Canvas/EndButtons"));
        EXPECT_FALSE(Active("Canvas/HUD"));
        EXPECT_EQ(Plays(c.sound), 1u);
        EXPECT_EQ(world().time().timeScale(), 0);
        EXPECT_FALSE(BannerAdManager::Instance()->IsForceHidden());
        EXPECT_TRUE(Get<AudioSource>("Sounds/Ambience")->mute);
        EXPECT_FALSE(Get<AudioSource>("Sounds/Failed")->mute);

        // A later death changes neither the texts nor the money.
        level().PlayerCharacterDied = true;
        level().CheckMissionFailConditions();
        EXPECT_EQ(Money(), c.expectedMoney);
        EXPECT_EQ(ended, 1);
    }
}

// A penalty the full disk cannot store takes no money and says so on screen;
// the failure itself runs as ever, once.
TEST_F(EndTest, APenaltyThatCannotBeStoredLeavesTheMoneyAndIsShown) {
    cordon::test::FullDisk disk;
    if (!disk.Ready()) GTEST_SKIP() << "no right to mount a small disk";
    // The preferences move to the small disk before the money is written, and the disk is filled
    // only after the mission has loaded. That way the 1000 is stored and the penalty is the write
    // that fails.
    world().System<PrefsService>().UseFolder(disk.Folder());
    prefs().SetInt("money", 1000);
    ASSERT_TRUE(LoadMission());
    disk.Fill();
    level().ActivistDied = true;
    level().CheckMissionFailConditions();
    Step();

    EXPECT_TRUE(level().MissionFaied());
    EXPECT_TRUE(Active("Canvas/KilledPenalty"));
    EXPECT_EQ(Money(), 1000);
    GameObject* notice = world().Find("StoreNotice/Panel/Message");
    ASSERT_NE(notice, nullptr) << "the player is not told";
    EXPECT_EQ(notice->GetComponent<l10n::LocalizeStringEvent>()->TableEntryReference, "SaveFailed");
    world().System<PrefsService>().Close();
    // Read once more after the service was closed, so the check doesn't rest only on the value
    // seen while it was open.
    EXPECT_EQ(prefs().GetInt("money"), 1000);
}

// The player has picked the next scene (restart) when a late failure comes:
// the failure runs, but time keeps running for the scene being loaded.
TEST_F(EndTest, AFailureWhileTheNextSceneLoadsLeavesTimeRunning) {
    ASSERT_TRUE(LoadMission());
    auto op = world().System<SceneManager>().LoadSceneAsync("Mission");
    // Holds the load before activation, so the old scene is still there to fail while the next one
    // is pending.
    op->allowSceneActivation = false;
    Step();
    level().ActivistDied = true;
    level().CheckMissionFailConditions();
    EXPECT_TRUE(level().MissionFaied());
    EXPECT_TRUE(Active("Canvas/EndButtons"));
    // An ordinary failure sets the time scale to 0. Doing so here would carry the stop over into
    // the scene that is about to start.
    EXPECT_EQ(world().time().timeScale(), 1.0f);
}

TEST_F(EndTest, BoardingInsideTheBaseCompletesAndPaysOnce) {
    prefs().SetInt("money", 100);
    prefs().SetInt("SelectedLevel", 3);
    ASSERT_TRUE(LoadMission(With([&](MissionOptions& o) {
        o.reward = 500;
        // 500 over 2 seconds gives the 250 per second that the timings below build on.
        o.scoreCounterDuration = 2;
    })));
    MeetObjectives();
    VehicleEntersBase();  // the officer is still on foot
    EXPECT_FALSE(level().MissionCompleted());
    // Arriving on foot doesn't use up the single attempt, which is why boarding afterwards can
    // still complete the mission.
    EXPECT_FALSE(level().HasReturnedToRPD);

    Board();
    EXPECT_TRUE(level().MissionCompleted());
    // The 500 is paid at the moment of completion, 100 to 600. The count on the result screen that
    // follows is display only and must not add to the money again.
    EXPECT_EQ(Money(), 600);
    EXPECT_EQ(prefs().GetInt("LevelCompleted_3", 0), 1);
    EXPECT_TRUE(Active("Canvas/Vignette"));
    EXPECT_FALSE(Obj("Siren")->activeSelf());
    EXPECT_FALSE(vehicle().CarController->canControl);

    // Further arrivals and boardings pay nothing more.
    VehicleEntersBase();
    level().TryCompleteMission();
    EXPECT_EQ(Money(), 600);

    // 1.7 s: the result panel and the count; 250 per second reaches +500 at 3.7 s.
    StepSeconds(1.75f);
    EXPECT_TRUE(Active("Canvas/CompletedPanel"));
    EXPECT_TRUE(Active("ResultCamera"));
    EXPECT_FALSE(vehicle().CarController->engineRunning);
    EXPECT_FALSE(vehicle().MainCam->enabled());
    EXPECT_EQ(Plays("counter"), 1u);
    StepSeconds(1.0f);
    // At about 2.75 s the count has run for some 1.05 s, so it stands near 262. The wide bounds
    // leave room for the size of the frame steps.
    const float midway = level().RewardMoneyCounter();
    EXPECT_GT(midway, 200.0f);
    EXPECT_LT(midway, 300.0f);
    StepSeconds(1.2f);
    EXPECT_EQ(TextOf("Canvas/Earned"), "+500");
    EXPECT_EQ(Plays("completed"), 1u);
    EXPECT_EQ(world().time().timeScale(), 1);

    // 6.1 s: the double-reward button and the end buttons; time stops.
    StepSeconds(2.3f);
    EXPECT_TRUE(Active("Canvas/RewardButton"));
    EXPECT_TRUE(Active("Canvas/EndButtons"));
    EXPECT_EQ(world().time().timeScale(), 0);
    EXPECT_EQ(Money(), 600);
}

TEST_F(EndTest, OneAttemptAtTheBase) {
    ASSERT_TRUE(LoadMission());
    // Arriving before the objectives are met records nothing.
    Board();
    VehicleEntersBase();
    // An arrival without the objectives is not counted as the attempt, so the player can come back
    // later. Meeting them while already inside doesn't complete anything by itself either.
    EXPECT_FALSE(level().VehicleEnteredRPDOnce());
    MeetObjectives();
    EXPECT_FALSE(level().MissionCompleted());

    // A barricade object leaves after the objectives were met: the attempt
    // fails and no later arrival completes.
    level().SetCurrentActivistBarricade(level().MaxActivistBarricade - 1);
    VehicleEntersBase();
    EXPECT_TRUE(level().HasReturnedToRPD);
    EXPECT_FALSE(level().MissionCompleted());
    // Puts the count back to the full number, so that only the spent attempt can be what stops the
    // next arrival.
    level().SetCurrentActivistBarricade(level().MaxActivistBarricade);
    VehicleEntersBase();
    EXPECT_FALSE(level().MissionCompleted());
    EXPECT_FALSE(level().MissionCompletedRewardPaid());
}

TEST_F(EndTest, FailureAfterCompletionStillRunsAndFailureBlocksCompletion) {
    prefs().SetInt("money", 0);
    ASSERT_TRUE(LoadMission(With([&](MissionOptions& o) {
        o.reward = 500;
        o.activistPenalty = 300;
    })));
    MeetObjectives();
    Board();
    VehicleEntersBase();
    ASSERT_TRUE(level().MissionCompleted());
    level().ActivistDied = true;
    level().CheckMissionFailConditions();
    EXPECT_TRUE(level().MissionFaied());
    // Starting from 0, the reward of 500 stays paid and the penalty of 300 comes off it, which
    // leaves 200.
    EXPECT_EQ(Money(), 200);
    EXPECT_TRUE(Active("Canvas/EnemyDied"));

    ASSERT_TRUE(LoadMission());
    level().PlayerVehicleDied = true;
    level().CheckMissionFailConditions();
    MeetObjectives();
    Board();
    VehicleEntersBase();
    EXPECT_FALSE(level().MissionCompleted());
}

TEST_F(EndTest, CountWithoutDurationShowsTheWholeRewardAtOnce) {
    struct Case {
        float duration;
        int reward;
        const char* earned;  // the scene's own text stays when there is nothing to count
    };
    // Without a positive duration there is no rate to count at, so the counter must jump straight
    // to the end. A reward of 0 has nothing to count but still has to reach the closing sound.
    for (const Case& c : {Case{0, 500, "+500"}, Case{-1, 500, "+500"}, Case{2, 0, ""}}) {
        SCOPED_TRACE(c.duration);
        ASSERT_TRUE(LoadMission(With([&](MissionOptions& o) {
            o.reward = c.reward;
            o.scoreCounterDuration = c.duration;
        })));
        world().System<AudioSystem>().ClearLog();
        MeetObjectives();
        Board();
        VehicleEntersBase();
        // Only just past the 1.7 s at which the result panel appears. A count of 2 seconds would
        // have reached about 5 by now, so +500 shows that no counting took place.
        StepSeconds(1.72f);
        EXPECT_EQ(TextOf("Canvas/Earned"), c.earned);
        Step(2);
        EXPECT_EQ(world().System<AudioSystem>().CountPlays("completed"), 1u);
        EXPECT_EQ(level().RewardMoneyCounter(), static_cast<float>(c.reward));
    }
}

TEST_F(EndTest, RewardSaturatesInsteadOfOverflowing) {
    prefs().SetInt("money", INT_MAX - 10);
    ASSERT_TRUE(LoadMission(With([&](MissionOptions& o) { o.reward = 500; })));
    MeetObjectives();
    Board();
    VehicleEntersBase();
    EXPECT_EQ(Money(), INT_MAX);
    EXPECT_EQ(AddMoneySaturated(INT_MAX, INT_MAX), INT_MAX);
    // Negating INT_MIN as an int would overflow, so it is widened first. The result, 2147483648,
    // is one more than INT_MAX and also shows that the amount is taken as a 64-bit value.
    EXPECT_EQ(AddMoneySaturated(5, -static_cast<int64_t>(INT_MIN)), INT_MAX);
    // The lower end is 0 and not INT_MIN: a sum below zero leaves an empty wallet, never a debt.
    EXPECT_EQ(AddMoneySaturated(5, INT_MIN), 0);
}

// A kill at any moment of the completion leaves the reward paid with the
// level marked won, or neither.
TEST_F(EndTest, AKillAtAnyMomentOfTheRewardLeavesAllOrNone) {
    prefs().SetInt("money", 100);
    prefs().SetInt("SelectedLevel", 3);
    ASSERT_TRUE(LoadMission(With([&](MissionOptions& o) { o.reward = 500; })));
    MeetObjectives();
    // The vehicle is already inside and the objectives are met, so Board is the one step left, and
    // the kills fall around the reward and the level mark.
    VehicleEntersBase();
    int paid = 0;
    const auto counts = cordon::test::KillAtRandomMoments(
        100, [&] { world().System<PrefsService>().Close(); }, [&] { Board(); },
        [&](int trial) {
            const bool won = prefs().GetInt("LevelCompleted_3", 0) == 1;
            // Money and level mark must agree: 600 with the mark or 100 without it. Any other pair
            // means that one was stored without the other.
            EXPECT_EQ(Money(), won ? 600 : 100) << "trial " << trial << ", level won " << won;
            paid += won;
            // Restores both keys in one atomic write, so each trial starts from 100 and an unwon
            // level. ASSERT_TRUE returns only from this lambda, so a failed reset is reported but
            // doesn't end the remaining trials by itself.
            ASSERT_TRUE(prefs().Atomically([&] {
                prefs().SetInt("money", 100);
                prefs().DeleteKey("LevelCompleted_3");
            }));
        });
    EXPECT_EQ(counts.killed, 100);
    // If each kill came before the reward, the check in the trials would hold without ever seeing
    // a paid state, so at least one must come after it.
    EXPECT_GT(paid, 0) << "no kill came after the reward";
}

}  // namespace
}  // namespace cordon::game::test
