// Rewarded adverts: one load at a time, the last request's kind paid once per
// showing, and the event and the requester's callback a frame after the
// grant. The mission's payouts run in a mission scene.

#include <string>
#include <vector>

#include "platform/prefs/PrefsService.h"
#include "tests/game/ads/AdsFixture.h"
#include "tests/game/mission/MissionFixture.h"
#include "tests/support/FullDisk.h"

namespace cordon::game::test {
namespace {

using ads::AdFormat;
using ads::LoadOutcome;
using ads::ShowOutcome;

class RewardedTest : public AdsFixture {
protected:
    bool Load(json fields = RewardedUnits()) {
        return LoadSceneText(SceneOf(json::array({Node("Ads", json::array({Comp("RewardedAdManager", fields)}))})));
    }
    RewardedAdManager& ads() { return *RewardedAdManager::Instance(); }
    bool Showing() {
        return StepUntil([&] { return ads().IsRewardedAdShowing(); });
    }
    bool Closed() {
        return StepUntil([&] { return !ads().IsRewardedAdShowing(); });
    }
};

TEST_F(RewardedTest, TheUnitFollowsTheTestFlag) {
    ASSERT_TRUE(Load());
    EXPECT_EQ(ads().AdUnitId(), "rewarded-live");
    json fields = RewardedUnits();
    fields["_testAd"] = true;
    ASSERT_TRUE(Load(fields));
    EXPECT_EQ(ads().AdUnitId(), "rewarded-test");
    // A scene without units takes the project's.
    ASSERT_TRUE(Load(json::object()));
    EXPECT_EQ(ads().AdUnitId(), settings().ads["rewarded"]["android"].get<std::string>());
}

TEST_F(RewardedTest, TheFirstLoadComesAfterTheSdkStartsAndFreezesWithTime) {
    ASSERT_TRUE(Load());
    Step();  // the SDK's start is reported
    world().time().SetTimeScale(0);
    StepSeconds(3);
    EXPECT_EQ(sdk().LoadCount(AdFormat::Rewarded), 0);
    world().time().SetTimeScale(1);
    StepSeconds(1.4f);
    EXPECT_EQ(sdk().LoadCount(AdFormat::Rewarded), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(sdk().LoadCount(AdFormat::Rewarded, "rewarded-live"), 1);
    StepSeconds(1);
    EXPECT_TRUE(ads().IsRewardedAdReady());
}

TEST_F(RewardedTest, TwoRequestsBeforeTheAdvertIsReadyShowOneAndPayTheSecondKind) {
    ASSERT_TRUE(Load());
    std::vector<RewardType> raised;
    auto token = RewardedAdManager::OnRewardedCompleted.Add([&](RewardType t) { raised.push_back(t); });
    int calls = 0;
    ads().ShowRewardedAdDailyReward(RewardType::DailyReward, [&] { ++calls; });
    ads().ShowRewardedAd(RewardType::VehicleToken);
    EXPECT_EQ(sdk().LoadCount(AdFormat::Rewarded), 1);
    ASSERT_TRUE(Showing());
    EXPECT_EQ(sdk().ShowCount(AdFormat::Rewarded), 1);
    ASSERT_TRUE(Closed());
    StepSeconds(0.2f);
    EXPECT_EQ(raised, std::vector<RewardType>{RewardType::VehicleToken});
    // The callback handed over first is still the stored one.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ads().PendingReward(), RewardType::None);
    EXPECT_FALSE(ads().HasPendingCallback());
    RewardedAdManager::OnRewardedCompleted.Remove(token);
}

TEST_F(RewardedTest, EventThenCallbackAtTheEndOfTheFrameAfterTheGrant) {
    ASSERT_TRUE(Load());
    sdk().Defaults().autoCloseSeconds.reset();  // stays up until closed
    std::vector<std::string> order;
    auto token = RewardedAdManager::OnRewardedCompleted.Add([&](RewardType t) {
        order.push_back("event " + std::to_string(static_cast<int>(t)));
        // Subscribers still see the paid type and callback.
        EXPECT_TRUE(ads().HasPendingCallback());
    });
    ads().ShowRewardedAdDailyReward(RewardType::DailyReward, [&] { order.push_back("callback"); });
    ASSERT_TRUE(Showing());
    sdk().CloseFullScreenAd();
    Step();  // reward and close delivered at this frame's start: granted, not yet told
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(ads().IsRewardedAdShowing());
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"event 4", "callback"}));
    EXPECT_EQ(ads().PendingReward(), RewardType::None);
    RewardedAdManager::OnRewardedCompleted.Remove(token);
}

TEST_F(RewardedTest, AnAdvertClosedBeforeItsRewardPaysNothing) {
    ASSERT_TRUE(Load());
    int raised = 0, calls = 0;
    auto token = RewardedAdManager::OnRewardedCompleted.Add([&](RewardType) { ++raised; });
    sdk().QueueShow(AdFormat::Rewarded, ShowOutcome::Closes(0));
    ads().ShowRewardedAdDailyReward(RewardType::DailyReward, [&] { ++calls; });
    ASSERT_TRUE(Showing());
    ASSERT_TRUE(Closed());
    StepSeconds(1);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(calls, 0);
    // The callback waits for the next paid showing, which a new request brings.
    EXPECT_TRUE(ads().HasPendingCallback());
    EXPECT_TRUE(StepUntil([&] { return ads().IsRewardedAdReady(); }));
    ads().ShowRewardedAd(RewardType::DailyReward);
    ASSERT_TRUE(Showing());
    ASSERT_TRUE(Closed());
    StepSeconds(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(raised, 1);
    RewardedAdManager::OnRewardedCompleted.Remove(token);
}

TEST_F(RewardedTest, ARequestWhileShowingIsIgnoredButItsCallbackReplacesTheStoredOne) {
    ASSERT_TRUE(Load());
    std::vector<std::string> calls;
    ads().ShowRewardedAdDailyReward(RewardType::DailyReward, [&] { calls.push_back("first"); });
    ASSERT_TRUE(Showing());
    ads().ShowRewardedAdDailyReward(RewardType::VehicleToken, [&] { calls.push_back("second"); });
    EXPECT_EQ(ads().PendingReward(), RewardType::DailyReward);
    ASSERT_TRUE(Closed());
    StepSeconds(0.2f);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    EXPECT_EQ(sdk().ShowCount(AdFormat::Rewarded), 1);
}

TEST_F(RewardedTest, AFailedLoadIsNotRetriedAndTheRequestWaitsForTheNextLoad) {
    ASSERT_TRUE(Load());
    sdk().QueueLoad(AdFormat::Rewarded, LoadOutcome::NoFill());
    int calls = 0;
    ads().ShowRewardedAdDailyReward(RewardType::DailyReward, [&] { ++calls; });
    StepSeconds(1.2f);
    EXPECT_FALSE(ads().IsLoading());
    EXPECT_TRUE(ads().IsShowPending());
    EXPECT_EQ(sdk().ShowCount(AdFormat::Rewarded), 0);
    // The delayed first load still comes and keeps its advert ready; the
    // request waiting since the failure is served when that load lands.
    StepSeconds(1);
    EXPECT_EQ(sdk().ShowCount(AdFormat::Rewarded), 1);
    ASSERT_TRUE(Closed());
    StepSeconds(0.2f);
    EXPECT_EQ(calls, 1);
}

TEST_F(RewardedTest, AShowFailureIsAClose) {
    ASSERT_TRUE(Load());
    int calls = 0;
    sdk().QueueShow(AdFormat::Rewarded, ShowOutcome::FailsToShow());
    ads().ShowRewardedAdDailyReward(RewardType::DailyReward, [&] { ++calls; });
    StepSeconds(0.7f);
    EXPECT_EQ(sdk().ShowCount(AdFormat::Rewarded), 1);
    EXPECT_FALSE(ads().IsRewardedAdShowing());
    EXPECT_FALSE(ads().IsShowPending());
    EXPECT_EQ(calls, 0);
    // ...and the next advert loads at once.
    EXPECT_TRUE(ads().IsLoading());
}

TEST_F(RewardedTest, TheDelayedFirstLoadDoesNotDropTheAdvertOnScreen) {
    ASSERT_TRUE(Load());
    sdk().Defaults().autoCloseSeconds = 2.0f;
    int calls = 0;
    ads().ShowRewardedAdDailyReward(RewardType::DailyReward, [&] { ++calls; });
    ASSERT_TRUE(Showing());
    StepSeconds(1.5f);  // the first load's delay runs out while the advert is up
    EXPECT_TRUE(ads().IsRewardedAdShowing());
    ASSERT_TRUE(Closed());
    StepSeconds(0.2f);
    EXPECT_EQ(calls, 1);
}

// However the device orders the application's resume against the showing's
// reward reports and close, a watched advert pays once, and the next
// showing pays again.
TEST_F(RewardedTest, AWatchedAdvertPaysOnceWhateverOrderTheResumeComesIn) {
    for (const ads::ResumeOrder order : {ads::ResumeOrder::AfterCallbacks, ads::ResumeOrder::BeforeCallbacks}) {
        for (const int reports : {1, 2}) {
            SCOPED_TRACE(std::string(order == ads::ResumeOrder::BeforeCallbacks ? "resume first, " : "resume last, ") +
                         std::to_string(reports) + " reports");
            ASSERT_TRUE(Load());
            sdk().Defaults().resumeOrder = order;
            int paid = 0;
            for (int showing = 1; showing <= 2; ++showing) {
                sdk().QueueShow(AdFormat::Rewarded, ShowOutcome::Closes(reports, 0.5f));
                ASSERT_TRUE(StepUntil([&] { return ads().IsRewardedAdReady(); }));
                ads().ShowRewardedAdDailyReward(RewardType::DailyReward, [&] { ++paid; });
                ASSERT_TRUE(Showing());
                StepSeconds(1.5f);
                EXPECT_FALSE(ads().IsRewardedAdShowing());
                EXPECT_EQ(paid, showing);
            }
        }
    }
}

TEST_F(RewardedTest, AResumeWhileStillShowingStartsOver) {
    ASSERT_TRUE(Load());
    sdk().Defaults().autoCloseSeconds.reset();
    ads().ShowRewardedAd(RewardType::DailyReward);
    ASSERT_TRUE(Showing());
    const int loads = sdk().LoadCount(AdFormat::Rewarded);
    world().SendApplicationPause(false);
    EXPECT_FALSE(ads().IsRewardedAdShowing());
    EXPECT_FALSE(ads().IsShowPending());
    EXPECT_TRUE(ads().IsLoading());
    EXPECT_EQ(sdk().LoadCount(AdFormat::Rewarded), loads + 1);
    // The old advert is put aside for a frame, for a reward or close still on its way.
    Step(2);
    EXPECT_FALSE(sdk().IsFullScreenAdUp());
    // A pause changes nothing.
    world().SendApplicationPause(true);
    EXPECT_TRUE(ads().IsLoading());
}

TEST_F(RewardedTest, ASecondCopyGivesWayAndTheSceneEndDestroysTheAdvert) {
    ASSERT_TRUE(LoadSceneText(SceneOf(json::array({Node("A", json::array({Comp("RewardedAdManager", RewardedUnits())})),
                                                   Node("B", json::array({Comp("RewardedAdManager")}))}))));
    EXPECT_EQ(RewardedAdManager::Instance(), Get<RewardedAdManager>("A"));
    EXPECT_EQ(Obj("B")->GetComponent<RewardedAdManager>(), nullptr);
    ASSERT_NE(Obj("B"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return ads().IsRewardedAdReady(); }));
    ASSERT_TRUE(Load());
    EXPECT_EQ(sdk().PendingCallbacks(), 1u);  // only the new copy's start
}

// ---------------------------------------------------------------- mission

class RewardedMissionTest : public MissionFixture {
protected:
    RewardedAdManager& ads() { return *RewardedAdManager::Instance(); }
    ads::AdsService& sdk() { return world().System<ads::AdsService>(); }
    // Requests, watches to the end and lets the dispatch run.
    void Watch(RewardType type) {
        ads().ShowRewardedAd(type);
        for (int i = 0; i < 600 && !ads().IsRewardedAdShowing(); ++i) Step();
        ASSERT_TRUE(ads().IsRewardedAdShowing());
        for (int i = 0; i < 600 && ads().IsRewardedAdShowing(); ++i) Step();
        Step(2);
    }
};

TEST_F(RewardedMissionTest, TheDoubleRewardIsPaidOncePerShowingAndHidesItsButton) {
    ASSERT_TRUE(LoadMission(With([](MissionOptions& o) { o.reward = 500; })));
    prefs().SetInt("money", 1000);
    Obj("Canvas/RewardButton")->SetActive(true);
    sdk().QueueShow(ads::AdFormat::Rewarded, ads::ShowOutcome::Closes(2));
    Watch(RewardType::MissionCompleted2xReward);
    EXPECT_EQ(Money(), 1500);
    EXPECT_FALSE(Obj("Canvas/RewardButton")->activeSelf());
    // The wallet is read at the grant: a change in between is kept.
    prefs().SetInt("money", 200);
    Watch(RewardType::MissionCompleted2xReward);
    EXPECT_EQ(Money(), 700);
}

TEST_F(RewardedMissionTest, TheDoubleRewardSaturatesTheWallet) {
    ASSERT_TRUE(LoadMission(With([](MissionOptions& o) { o.reward = 500; })));
    prefs().SetInt("money", 2147483547);
    Watch(RewardType::MissionCompleted2xReward);
    EXPECT_EQ(Money(), 2147483647);
}

// A double reward the full disk cannot store pays nothing and keeps its
// button, so that the player, who is told, can try again.
TEST_F(RewardedMissionTest, ADoubleRewardThatCannotBeStoredKeepsItsButtonAndIsShown) {
    cordon::test::FullDisk disk;
    if (!disk.Ready()) GTEST_SKIP() << "no right to mount a small disk";
    world().System<PrefsService>().UseFolder(disk.Folder());
    prefs().SetInt("money", 1000);
    ASSERT_TRUE(LoadMission(With([](MissionOptions& o) { o.reward = 500; })));
    Obj("Canvas/RewardButton")->SetActive(true);
    disk.Fill();
    Watch(RewardType::MissionCompleted2xReward);
    EXPECT_EQ(Money(), 1000);
    EXPECT_TRUE(Obj("Canvas/RewardButton")->activeSelf());
    EXPECT_NE(world().Find("StoreNotice/Panel/Message"), nullptr) << "the player is not told";
}

TEST_F(RewardedMissionTest, RefillRewardsSetTheLevelFlags) {
    ASSERT_TRUE(LoadMission());
    Watch(RewardType::WaterFilling);
    EXPECT_TRUE(level().WaterFillingRewardedAdActive);
    EXPECT_FALSE(level().AmmunitionLoadingRewardedAdActive);
    Watch(RewardType::AmmunitionLoading);
    EXPECT_TRUE(level().AmmunitionLoadingRewardedAdActive);
    EXPECT_EQ(Money(), 0);
}

TEST_F(RewardedMissionTest, TheDoubleRewardIsRequestedAndPaidWhileTimeStands) {
    ASSERT_TRUE(LoadMission(With([](MissionOptions& o) { o.reward = 300; })));
    StepSeconds(3);  // the first advert is ready
    world().time().SetTimeScale(0);
    Watch(RewardType::MissionCompleted2xReward);
    EXPECT_EQ(Money(), 300);
}

}  // namespace
}  // namespace cordon::game::test
