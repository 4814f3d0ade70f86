// The version-1 daily reward timer: countdown text, resume after a restart,
// clock changes, an unreadable stored start and a second claim.
#include <gtest/gtest.h>

#include "game/v1/menus/dailyRewardsSystem.h"
#include "platform/prefs/PrefsService.h"
#include "platform/text/DateTime.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "tests/game/v1menus/V1Fixture.h"

namespace cordon::game {
namespace {

// The period is 600 seconds, which the expected texts below count from. The button calls
// StartCountdown itself, so a press is a claim.
const char* kTimerScene = R"({"objects": [
  {"name": "Reward", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
    {"target": "Timer", "component": "dailyRewardsSystem", "method": "StartCountdown"}]}}]},
  {"name": "TimerText", "components": [{"type": "Text"}]},
  {"name": "ReadyText", "components": [{"type": "Text"}]},
  {"name": "Timer", "components": [{"type": "dailyRewardsSystem", "fields": {
    "durationSeconds": 600, "reward_Button": "Reward", "rewardButtonsIcons": ["ready", "waiting"],
    "timer_Text": "TimerText", "ready_Text": "ReadyText"}}]}
]})";

class RewardTimerTest : public test::V1Fixture {
protected:
    void Load() {
        ASSERT_TRUE(LoadSceneText(kTimerScene));
        // The listener is added before the first Step so that a completion during the start would
        // be counted too.
        Get<dailyRewardsSystem>("Timer")->OnComplete.AddListener([this] { ++completions; });
        Step();
    }
    std::string Shown() { return Get<ui::Text>("TimerText")->text; }
    // The start time is kept in the plain store, not in the one prefs() gives.
    PlainPreferencesStore& plain() { return PlainPrefs(world()); }
    // Writes the start as local-time ticks in text form, as if claimed that long ago. Call it
    // before Load, since the timer picks the value up when it starts.
    void StoreStartSecondsAgo(double seconds) {
        const auto ticks = clock().LocalNowTicks() - static_cast<std::int64_t>(seconds * text::kTicksPerSecond);
        plain().SetString("travelStart", text::WriteTicks(ticks));
    }
    int completions = 0;
};

TEST_F(RewardTimerTest, ClaimWaitsThenCompletesOnce) {
    Load();
    EXPECT_TRUE(Get<ui::Button>("Reward")->interactable);
    EXPECT_TRUE(Active("ReadyText"));
    EXPECT_FALSE(Active("TimerText"));
    PressDirectly("Reward");
    // The start is stored by the press itself, before any Step, so a restart right after a claim
    // can resume the wait.
    EXPECT_TRUE(plain().HasKey("travelStart"));
    Step();
    EXPECT_FALSE(Get<ui::Button>("Reward")->interactable);
    EXPECT_EQ(Get<ui::Image>("Reward")->sprite.name, "waiting");
    EXPECT_TRUE(Active("TimerText"));
    EXPECT_EQ(Shown(), "10:00");

    // Elapsed time is cut to whole seconds: 599.5 counts as 599 and leaves 1. One second later,
    // 600.5 counts as 600 and leaves 0.
    clock().Advance(599.5);
    Step();
    EXPECT_EQ(Shown(), "00:01");
    clock().Advance(1);
    Step();
    EXPECT_EQ(Shown(), "00:00");
    // Reaching "00:00" and completing are two steps. The zero is shown first, and the next Step
    // fires the event, removes the stored start and frees the button.
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(plain().HasKey("travelStart"));
    EXPECT_TRUE(log().Contains("Action travelStart has completed!"));
    Step(5);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Get<ui::Button>("Reward")->interactable);
    EXPECT_EQ(Get<ui::Image>("Reward")->sprite.name, "ready");
}

// Nobody presses the button here: the stored start alone resumes the wait, 600 - 590 = 10.
TEST_F(RewardTimerTest, ResumesFromTheStoredStartTime) {
    StoreStartSecondsAgo(590.7);
    Load();
    EXPECT_EQ(Shown(), "00:10");  // 590.7 s truncates to 590
}

TEST_F(RewardTimerTest, ClockSetBackAddsToTheWait) {
    StoreStartSecondsAgo(0);
    Load();
    // Elapsed becomes -3600 seconds, and 600 - (-3600) = 4200 remain.
    clock().Advance(-3600);
    Step();
    EXPECT_EQ(Shown(), "10:00");  // 4200 s: 1 h 10 min, hours not shown
}

TEST_F(RewardTimerTest, UnreadableStartRestartsThePeriodWithOneWarning) {
    plain().SetString("travelStart", "yesterday");
    // Load steps once and three more steps follow, yet the warning may appear only once. The
    // unreadable text stays in the store.
    Load();
    Step(3);
    EXPECT_EQ(log().Count("Indecipherable countdown start time for travelStart, restarting countdown."), 1u);
    EXPECT_EQ(Shown(), "10:00");
    EXPECT_EQ(plain().GetString("travelStart"), "yesterday");
}

TEST_F(RewardTimerTest, SecondClaimRestartsFromNow) {
    Load();
    PressDirectly("Reward");
    clock().Advance(300);
    Step();
    EXPECT_EQ(Shown(), "05:00");
    // Called directly, as the button is disabled during a wait. The text is back at the full
    // period without a Step.
    Get<dailyRewardsSystem>("Timer")->StartCountdown();
    EXPECT_TRUE(log().Contains("Restarted the countdown for travelStart when one was already running!"));
    EXPECT_EQ(Shown(), "10:00");
    // 600 seconds after the second claim are 900 after the first, yet there is one completion: the
    // restart replaced the first period. Two steps are needed, one for zero and one for the event.
    clock().Advance(600);
    Step(2);
    EXPECT_EQ(completions, 1);
}

TEST(RewardTimerText, MinutesAndSecondsOnly) {
    EXPECT_EQ(dailyRewardsSystem::FormatRemaining(3903), "05:03");  // 1 h 5 min 3 s
    EXPECT_EQ(dailyRewardsSystem::FormatRemaining(0), "00:00");
}

}  // namespace
}  // namespace cordon::game
