/*
 * Drives the daily reward ladder through a scene built in code and compares what the player sees
 * with what the preferences hold. LadderScene turns the settings in Ladder into scene text, and
 * the fixture's Load starts it and runs one frame, so the managers are up before the first
 * assertion. Stored state and the clock's offset have to be set before Load, because the manager
 * reads them as the scene starts. The tests then click, move the clock, step frames, and look at
 * texts, active flags and stored keys. Tests that need a paid advert skip themselves when no
 * rewarded advert is shown.
 */
#include <gtest/gtest.h>

#include "game/menus/DailyRewardManager.h"
#include "game/mission/PrefsKeys.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/prefs/PrefsService.h"
#include "tests/game/menus/MenusFixture.h"
#include "tests/support/FullDisk.h"

namespace cordon::game::test {
namespace {

// Settings of one ladder scene. The defaults give a ten-minute cooldown and a reset at 04:00 local
// time; money holds one entry for each of the four buttons LadderScene builds.
struct Ladder {
    std::vector<int> money{250, 450, 1250, 800};
    int waitSeconds = 600;
    int resetHour = 4, resetMinute = 0;
    int maxIcons = 8;
};

// Wires the manager to its buttons and texts by path. The tests use the same path strings, so
// renaming a node here means changing the assertions too.
std::string LadderScene(const Ladder& o) {
    json steps = json::array();
    json buttons = json::array(), contents = json::array();
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Step" + std::to_string(i);
        // The buttons stand 200 apart, at x = -300, -100, 100 and 300. ButtonObj gets an empty
        // onClick list and writes no binding, so the clicks in the tests reach the manager through
        // handlers that are not part of the scene text.
        steps.push_back(ButtonObj(name, -300.0f + 200.0f * static_cast<float>(i), 0, json::array(),
                                  json::array({Node("Content", json::array({Rect(), Comp("Text")}))})));
        buttons.push_back("Canvas/" + name);
        contents.push_back("Canvas/" + name + "/Content");
    }
    json canvas = Node("Canvas", json::array({Comp("Canvas")}), steps);
    // The loop variable hides the Ladder parameter of the same name. The settings are read again
    // only after the loop, where o means the Ladder once more.
    for (json o :
         {Node("MoneyIcon", json::array({Rect(800, 450)})), TextObj("MoneyText"), TextObj("Info1"), TextObj("Info2"),
          TextObj("Info3"), TextObj("Timer2"), TextObj("Timer3"), Node("Warning"),
          Node("Loading1", json::array({Rect(), Comp("DailyRewarLoadingIconRotator", {{"_rotationSpeed", 90}})})),
          Node("Loading2"), Node("Loading3"),
          Node("ResetText", json::array({Rect(), Comp("Text"), Comp("LocalizeStringEvent")}))})
        canvas["children"].push_back(o);

    // The manager's field names count buttons from one, the nodes count steps from zero:
    // _rewardButton3TimerText is the timer of Step2, at Canvas/Timer2. Step 0 has no info text,
    // and step 1 has no timer because no cooldown comes before it. The audio source sits on the
    // manager's own object, so _audioSource names that object.
    json manager = Node(
        "DailyReward",
        json::array({
            Comp("AudioSource", {{"clip", "Coin"}, {"playOnAwake", false}}),
            Comp("DailyRewardManager", {{"_moneyTarget", "Canvas/MoneyIcon"},
                                        {"_moneyIconPrefab", "FlyIcon"},
                                        {"_canvas", "Canvas"},
                                        {"_audioSource", "DailyReward"},
                                        {"_maxFlyingIcons", o.maxIcons},
                                        {"_currentMoneyText", "Canvas/MoneyText"},
                                        {"_rewardMoney", o.money},
                                        {"_rewardButtons", buttons},
                                        {"_rewardButtonsObjects", contents},
                                        {"_rewardButton2InfoText", "Canvas/Info1"},
                                        {"_rewardButton3InfoText", "Canvas/Info2"},
                                        {"_rewardButton4InfoText", "Canvas/Info3"},
                                        {"_rewardButton3TimerText", "Canvas/Timer2"},
                                        {"_rewardButton4TimerText", "Canvas/Timer3"},
                                        {"_resetHour", o.resetHour},
                                        {"_resetMinute", o.resetMinute},
                                        {"_waitSeconds", o.waitSeconds},
                                        {"_warningIcon", "Canvas/Warning"},
                                        {"resetTimeLocalizedEvent", "Canvas/ResetText"},
                                        {"_loadingIcon", {"Canvas/Loading1", "Canvas/Loading2", "Canvas/Loading3"}}}),
        }));
    return Scene(json::array({canvas, manager, Node("Ads", json::array({Comp("RewardedAdManager")}))}));
}

class DailyRewardTest : public MenusFixture {
protected:
    // Returns false when the scene does not load, so callers wrap it in ASSERT_TRUE and stop
    // before they use components that are not there.
    bool Load(const Ladder& o = {}) {
        if (!LoadSceneText(LadderScene(o), "Daily")) return false;
        Step();  // the managers' first frame
        return true;
    }
    DailyRewardManager* Manager() { return Get<DailyRewardManager>("DailyReward"); }
    // Counts the step buttons that can be pressed. A missing button counts as not pressable, since
    // Interactable returns false for it.
    int Pressable() {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += Interactable("Canvas/Step" + std::to_string(i)) ? 1 : 0;
        return n;
    }
    // Writes a ladder as an earlier session would have left it. Call it before Load: without a
    // stored last reset the first start resets the ladder to step 0. The last reset is in local
    // ticks, while the cooldown end some tests store beside it is in UTC ticks. A waiting value of
    // -1 means that no step is cooling down.
    void StoreState(int step, int waiting, std::int64_t lastResetLocal) {
        prefs().SetInt(keys::kDailyRewardStep, step);
        prefs().SetInt(keys::kDailyRewardWaiting, waiting);
        prefs().SetString(keys::kDailyRewardLastReset, text::WriteTicks(lastResetLocal));
    }
    // Reads through ClockService, so it follows whichever clock a test has installed.
    std::int64_t Now() { return world().System<ClockService>().UtcNowTicks(); }
};

TEST_F(DailyRewardTest, FirstStartResetsAndOffersTheFreeStep) {
    ASSERT_TRUE(Load());
    Step();
    // An exact match works because stepping frames does not move the fixture's clock; only Advance
    // and Set do.
    EXPECT_EQ(prefs().GetString(keys::kDailyRewardLastReset), text::WriteTicks(clock().LocalNowTicks()));
    EXPECT_EQ(Manager()->CurrentStep(), 0);
    EXPECT_TRUE(Interactable("Canvas/Step0"));
    EXPECT_EQ(Get<ui::Image>("Canvas/Step0")->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(Pressable(), 1);
    EXPECT_EQ(Get<ui::Image>("Canvas/Step1")->color, Color::White());
    EXPECT_TRUE(Active("Canvas/Warning"));
    EXPECT_TRUE(Active("Canvas/Info1"));
    EXPECT_FALSE(Active("Canvas/Timer2"));
}

TEST_F(DailyRewardTest, FreeClaimSavesTheStepAtOnceAndPaysWithTheLastIcon) {
    prefs().SetInt(keys::kMoney, 100);
    ASSERT_TRUE(Load());
    EXPECT_EQ(TextOf("Canvas/MoneyText"), "100");
    const size_t before = ChildCount("Canvas");

    Click("Canvas/Step0");
    EXPECT_EQ(prefs().GetInt(keys::kDailyRewardStep), 1);
    EXPECT_EQ(ChildCount("Canvas"), before + 3);  // 250 flies three icons
    EXPECT_TRUE(Get<AudioSource>("DailyReward")->isPlaying());
    EXPECT_FALSE(Active("Canvas/Step0/Content"));
    EXPECT_FALSE(Interactable("Canvas/Step0"));
    EXPECT_TRUE(Interactable("Canvas/Step1"));  // no cooldown before the second step

    // The icons start at the step's content and head for the money counter.
    Transform& canvas = Obj("Canvas")->transform();
    // New icons are appended after the existing children, so the child count taken before the
    // click is the index of the first icon.
    Transform* icon = canvas.GetChild(before);
    const Vector3 from = Obj("Canvas/Step0/Content")->transform().position();
    const Vector3 to = Obj("Canvas/MoneyIcon")->transform().position();
    const float scale = icon->localScale().x;
    EXPECT_TRUE(scale >= 0.9f && scale <= 1.1f) << scale;
    StepSeconds(0.3f);
    // The share of the horizontal way covered. Out-cubic easing at half time gives 1 - 0.5^3 =
    // 0.875, which lies between the two bounds.
    const float done = (icon->position().x - from.x) / (to.x - from.x);
    EXPECT_GT(done, 0.5f);  // out-cubic: most of the way at half time
    EXPECT_LT(done, 1.0f);

    // The money is stored with the step; the icons only bring the text up.
    EXPECT_EQ(prefs().GetInt(keys::kMoney), 350);
    EXPECT_EQ(Manager()->CurrentMoney(), 350);
    // This makes 0.6 s since the claim. The third icon leaves at 0.1 s and flies 0.6 s, so it
    // lands at about 0.7 s: the text still shows the old sum here and the new one at 0.8 s.
    StepSeconds(0.3f);  // the third icon leaves 0.1 s after the first
    EXPECT_EQ(TextOf("Canvas/MoneyText"), "100");
    StepSeconds(0.2f);
    EXPECT_EQ(TextOf("Canvas/MoneyText"), "350");
    EXPECT_FALSE(Get<AudioSource>("DailyReward")->isPlaying());
    Step();  // the landed icons are gone at the frame's end
    EXPECT_EQ(ChildCount("Canvas"), before);
}

// A claim the full disk cannot store pays nothing, flies nothing and leaves
// the step to claim; the player is told.
TEST_F(DailyRewardTest, AClaimThatCannotBeStoredIsUndoneAndShown) {
    cordon::test::FullDisk disk;
    if (!disk.Ready()) GTEST_SKIP() << "no right to mount a small disk";
    // The store moves to the small disk before anything is written, and the disk is filled only
    // after Load. The starting 100 and the writes of the first frame therefore find room, and the
    // claim is what meets the full disk.
    world().System<PrefsService>().UseFolder(disk.Folder());
    prefs().SetInt(keys::kMoney, 100);
    ASSERT_TRUE(Load());
    const size_t before = ChildCount("Canvas");
    disk.Fill();
    Click("Canvas/Step0");
    // One second outlasts the 0.7 s that three icons need, so a payment arriving late would show
    // in the sum and the text by now.
    StepSeconds(1.0f);

    EXPECT_EQ(Manager()->CurrentStep(), 0);
    EXPECT_EQ(Manager()->CurrentMoney(), 100);
    EXPECT_EQ(TextOf("Canvas/MoneyText"), "100");
    EXPECT_TRUE(Interactable("Canvas/Step0"));
    EXPECT_TRUE(Active("Canvas/Step0/Content"));
    EXPECT_EQ(ChildCount("Canvas"), before);  // no icons
    ASSERT_NE(world().Find("StoreNotice/Panel/Message"), nullptr) << "the player is not told";
    // Closing the store makes the reads below open it again, so they show what was really kept and
    // not what memory holds.
    world().System<PrefsService>().Close();
    EXPECT_EQ(prefs().GetInt(keys::kMoney), 100);
    EXPECT_EQ(prefs().GetInt(keys::kDailyRewardStep), 0);
}

// The expected counts follow one icon per full hundred, at least three, and then at most max. So
// 799 gives 7, 299 is raised from 2 to 3, and 1250 gives 12 or is cut to 8. The cap comes last,
// which is why a max of 0 gives no icons despite the minimum of three.
TEST_F(DailyRewardTest, IconCountFollowsTheAmount) {
    struct Case {
        int amount, max, icons;
    };
    for (const Case c : {Case{0, 8, 3},
                         {250, 8, 3},
                         {299, 8, 3},
                         {300, 8, 3},
                         {399, 8, 3},
                         {450, 8, 4},
                         {799, 8, 7},
                         {800, 8, 8},
                         {1250, 8, 8},
                         {1250, 20, 12},
                         {500, 0, 0}})
        EXPECT_EQ(DailyRewardManager::IconCount(c.amount, c.max), c.icons) << c.amount << " max " << c.max;
}

// With no icons there is no last landing to bring the text up, so the claim itself has to show the
// new sum.
TEST_F(DailyRewardTest, ClaimWithNoIconsStillPays) {
    Ladder o;
    o.money = {500, 1, 1, 1};
    o.maxIcons = 0;
    ASSERT_TRUE(Load(o));
    Click("Canvas/Step0");
    EXPECT_EQ(prefs().GetInt(keys::kMoney), 500);
    EXPECT_EQ(TextOf("Canvas/MoneyText"), "500");
}

TEST_F(DailyRewardTest, AdvertStepsWaitForTheirAdvertAndAreOfflineIndicated) {
    SetOnline(false);
    ASSERT_TRUE(Load());
    Click("Canvas/Step0");  // the free step works offline
    EXPECT_EQ(Manager()->CurrentStep(), 1);
    // Step 1 is paid for by an advert, so offline its button is off and the loading icon takes the
    // place of the info text. The content stays visible because the step is not claimed yet.
    EXPECT_FALSE(Interactable("Canvas/Step1"));
    EXPECT_TRUE(Active("Canvas/Loading1"));
    EXPECT_FALSE(Active("Canvas/Info1"));
    EXPECT_TRUE(Active("Canvas/Step1/Content"));

    SetOnline(true);
    Step();
    EXPECT_TRUE(Interactable("Canvas/Step1"));
    EXPECT_FALSE(Active("Canvas/Loading1"));
    EXPECT_TRUE(Active("Canvas/Info1"));
    // The icon carries a rotator, so hiding it also has to put the rotation back; otherwise it
    // would appear tilted the next time.
    EXPECT_EQ(Obj("Canvas/Loading1")->transform().rotation(), math::Identity());

    // Until the advert pays nothing changes, and the button stays active.
    Click("Canvas/Step1");
    auto* ads = Get<RewardedAdManager>("Ads");
    EXPECT_EQ(ads->PendingReward(), RewardedAdManager::RewardType::DailyReward);
    EXPECT_EQ(Manager()->CurrentStep(), 1);
    EXPECT_TRUE(Interactable("Canvas/Step1"));
    // A click on a locked step asks for nothing.
    const int requests = ads->RequestCount();
    // Calling the handler directly goes round the button's interactable flag, so the refusal has
    // to come from the manager's own check of the step.
    Get<DailyRewardManager>("DailyReward")->OnButtonClicked(3);
    EXPECT_EQ(ads->RequestCount(), requests);
}

TEST_F(DailyRewardTest, PaidStepStartsTheNextCooldown) {
    auto ticking = std::make_unique<TickingClock>(clock().UtcNowTicks());
    // Taken before the move, which hands the clock to the service and leaves the pointer null. The
    // reference is good for as long as the service keeps this clock.
    TickingClock& now = *ticking;
    world().System<ClockService>().SetClock(std::move(ticking));
    ASSERT_TRUE(Load());
    Click("Canvas/Step0");
    Click("Canvas/Step1");
    if (!WatchAdvertToTheEnd()) GTEST_SKIP() << "rewarded adverts do not go through the ads SDK yet";

    EXPECT_EQ(Manager()->CurrentStep(), 2);
    EXPECT_EQ(Manager()->WaitingStep(), 2);
    EXPECT_EQ(prefs().GetInt(keys::kDailyRewardWaiting), 2);
    EXPECT_FALSE(Interactable("Canvas/Step2"));
    EXPECT_TRUE(Active("Canvas/Timer2"));
    EXPECT_FALSE(Active("Canvas/Info2"));
    // The clock has ticked since the cooldown was set, so a little less than ten minutes is left.
    // Only the minutes are compared, which leaves the seconds open.
    EXPECT_EQ(TextOf("Canvas/Timer2").substr(0, 3), "09:");

    now.Advance(600);
    // Moving the clock changes nothing on screen until frames run; a little over one second of
    // them lets the manager notice that the wait is over.
    StepSeconds(1.1f);
    EXPECT_EQ(Manager()->WaitingStep(), -1);
    EXPECT_FALSE(prefs().HasKey(keys::kDailyRewardWaitTime));
    EXPECT_TRUE(Interactable("Canvas/Step2"));
}

TEST_F(DailyRewardTest, CountdownStartsJustUnderTheWait) {
    auto ticking = std::make_unique<TickingClock>(clock().UtcNowTicks());
    world().System<ClockService>().SetClock(std::move(ticking));
    ASSERT_TRUE(Load());
    Step();
    // Starts the wait without an advert. The clock reads at least one tick later for the text than
    // for the stored end, so 600 s less a tick is left, and cutting to whole seconds gives 599 s,
    // shown as 09:59.
    Manager()->StartWaiting(2);
    EXPECT_EQ(TextOf("Canvas/Timer2"), "09:59");
}

TEST_F(DailyRewardTest, CooldownSurvivesARestartAndShowsNoHours) {
    StoreState(3, 3, clock().LocalNowTicks());
    prefs().SetString(keys::kDailyRewardWaitTime,
                      text::WriteTicks(Now() + (3600 + 5 * 60 + 9) * text::kTicksPerSecond));
    // A stored end further ahead than one wait is cut back to it. With the default 600 s this
    // cooldown of 1 h 5 min 9 s would show 10:00, so the wait is raised to two hours. The text
    // then drops the hour and shows 05:09.
    Ladder twoHours;
    twoHours.waitSeconds = 7200;
    ASSERT_TRUE(Load(twoHours));
    EXPECT_EQ(TextOf("Canvas/Timer3"), "05:09");
    EXPECT_TRUE(Active("Canvas/Timer3"));
    EXPECT_FALSE(Active("Canvas/Info3"));
    EXPECT_EQ(Pressable(), 0);

    // Of the 3909 seconds stored, 3908 pass here, which leaves the one second shown below.
    clock().Advance(3600 + 5 * 60 + 8);
    StepSeconds(1.05f);
    EXPECT_EQ(TextOf("Canvas/Timer3"), "00:01");
    clock().Advance(1);
    StepSeconds(1.05f);
    EXPECT_TRUE(Interactable("Canvas/Step3"));
    EXPECT_EQ(prefs().GetInt(keys::kDailyRewardWaiting), -1);
}

// A cooldown end stored while the device clock ran ahead lasts one wait at
// most, and the capped end is what is stored.
TEST_F(DailyRewardTest, CooldownStoredByAClockThatRanAheadLastsOneWait) {
    StoreState(2, 2, clock().LocalNowTicks());
    prefs().SetString(keys::kDailyRewardWaitTime, text::WriteTicks(Now() + 30LL * text::kTicksPerDay));
    ASSERT_TRUE(Load());
    EXPECT_EQ(TextOf("Canvas/Timer2"), "10:00");
    // The stored end has to be cut as well as the shown one. If the far end stayed in the store,
    // each new start would cut it to a full wait from that moment, and restarting would prolong
    // the cooldown.
    EXPECT_LE(*text::ParseTicks(prefs().GetString(keys::kDailyRewardWaitTime)), Now() + 600 * text::kTicksPerSecond);
    clock().Advance(600);
    StepSeconds(1.05f);
    EXPECT_TRUE(Interactable("Canvas/Step2"));
    EXPECT_EQ(Manager()->WaitingStep(), -1);
}

// An unreadable end names no moment at which to unlock, so the step stays locked even after an
// hour, six times the wait.
TEST_F(DailyRewardTest, UnreadableCooldownKeepsTheStepWaitingUntilTheReset) {
    StoreState(2, 2, clock().LocalNowTicks());
    prefs().SetString(keys::kDailyRewardWaitTime, "soon");
    ASSERT_TRUE(Load());
    clock().Advance(3600);
    StepSeconds(2);
    EXPECT_EQ(Pressable(), 0);
    EXPECT_EQ(Manager()->WaitingStep(), 2);
}

TEST_F(DailyRewardTest, DailyResetAtTheLocalResetTime) {
    // 03:59 local, everything claimed since yesterday's 04:00.
    clock().SetLocalOffset(text::TimeSpan::FromSeconds(2 * 3600.0));
    clock().Set(At(2026, 1, 15, 1, 59));
    // Step 4 lies past the last step, so nothing is left to claim. The last reset at 09:30 local
    // is later than 04:00 on the 14th, so the next one is due at 04:00 on the 15th.
    StoreState(4, -1, At(2026, 1, 14, 9, 30));
    prefs().SetString(keys::ButtonTime(2), "x");
    ASSERT_TRUE(Load());
    StepSeconds(0.5f);
    EXPECT_EQ(Manager()->CurrentStep(), 4);
    EXPECT_EQ(Pressable(), 0);
    EXPECT_FALSE(Active("Canvas/Warning"));
    using Args = std::vector<l10n::LocalizedArgument>;
    // One minute is left from 03:59:00 to 04:00:00, hence the arguments 0, 1, 0.
    EXPECT_EQ(Get<l10n::LocalizeStringEvent>("Canvas/ResetText")->StringReference().Arguments(),
              (Args{std::int64_t{0}, std::int64_t{1}, std::int64_t{0}}));

    // Takes the clock to exactly 04:00:00 local, so the reset instant itself already counts as
    // reached.
    clock().Advance(60);
    StepSeconds(1.0f);
    EXPECT_EQ(Manager()->CurrentStep(), 0);
    EXPECT_TRUE(Interactable("Canvas/Step0"));
    EXPECT_TRUE(Active("Canvas/Warning"));
    EXPECT_FALSE(prefs().HasKey(keys::ButtonTime(2)));
    EXPECT_EQ(prefs().GetString(keys::kDailyRewardLastReset), text::WriteTicks(At(2026, 1, 15, 4, 0)));

    // Claimed again, the same day does not reset twice.
    Click("Canvas/Step0");
    // Twenty hours later it is 00:00 local on the 16th: a new date, but still before that day's
    // 04:00, so the claimed step stays claimed.
    clock().Advance(20 * 3600);
    StepSeconds(1.0f);
    EXPECT_EQ(Manager()->CurrentStep(), 1);
}

TEST_F(DailyRewardTest, ResetAtMidnightFollowsTheLocalClockNotUtc) {
    Ladder o;
    o.resetHour = 0;
    // 23:59:30 local on the 15th is 02:59:30 UTC on the 16th (UTC-3 ... here local = UTC - 3 h).
    clock().SetLocalOffset(text::TimeSpan::FromSeconds(-3 * 3600.0));
    clock().Set(At(2026, 1, 16, 2, 59, 30));
    StoreState(2, -1, At(2026, 1, 15, 0, 0, 5));
    ASSERT_TRUE(Load(o));
    EXPECT_EQ(Manager()->CurrentStep(), 2);  // UTC has passed midnight; local has not
    // Brings local time to 00:00:01 on the 16th, one second past the reset.
    clock().Advance(31);
    StepSeconds(1.0f);
    EXPECT_EQ(Manager()->CurrentStep(), 0);
}

TEST_F(DailyRewardTest, UnreadableLastResetResetsAndIsRewritten) {
    // Not a number, negative, or past the year 9999 (which would never reset again).
    for (const char* stored : {"yesterday", "-5", "9000000000000000000"}) {
        SCOPED_TRACE(stored);
        // Stored again for each value, because the reset of the round before left step 0. Without
        // this the later rounds would pass even if nothing were reset.
        prefs().SetInt(keys::kDailyRewardStep, 3);
        prefs().SetString(keys::kDailyRewardLastReset, stored);
        ASSERT_TRUE(Load());
        EXPECT_EQ(Manager()->CurrentStep(), 0);
        EXPECT_EQ(prefs().GetString(keys::kDailyRewardLastReset), text::WriteTicks(clock().LocalNowTicks()));
    }
}

// A daily reset while the advert of step 1 runs: the advert's payment is
// void, instead of paying step 1 and marking the fresh step 0 as taken.
TEST_F(DailyRewardTest, ResetDuringTheAdvertVoidsItsGrant) {
    ASSERT_TRUE(Load());
    Click("Canvas/Step0");
    StepSeconds(1.0f);
    const int paid = prefs().GetInt(keys::kMoney);
    Click("Canvas/Step1");
    // The reset has to fall between the advert's request and its payment, so it is called by hand
    // here and not brought on by moving the clock.
    Manager()->PerformDailyReset();
    Manager()->RestoreUI();
    if (!WatchAdvertToTheEnd()) GTEST_SKIP() << "rewarded adverts do not go through the ads SDK yet";
    EXPECT_EQ(Manager()->CurrentStep(), 0);
    EXPECT_EQ(prefs().GetInt(keys::kDailyRewardStep), 0);
    EXPECT_EQ(prefs().GetInt(keys::kMoney), paid);
    EXPECT_TRUE(Interactable("Canvas/Step0"));
}

}  // namespace
}  // namespace cordon::game::test
