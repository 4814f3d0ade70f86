// Banner adverts: built 0.5 s after the SDK starts, obeying the last of
// HideBanner and ShowBanner whenever it is built, retried with a doubling
// delay capped at 30 s, and rebuilt at the new width when its rectangle
// changes size while it is shown.

#include <vector>

#include "platform/ui/UiSystem.h"
#include "tests/game/ads/AdsFixture.h"

namespace cordon::game::test {
namespace {

using ads::AdFormat;
using ads::LoadOutcome;

class BannerTest : public AdsFixture {
protected:
    bool Load(json fields = json::object()) {
        json all = {{"_bannerAd_Android", "banner-live"},
                    {"_bannerAd_Test_Android", "banner-test"},
                    {"_maxBannerRetry", 4},
                    {"_baseRetryDelay", 5}};
        all.update(fields);
        return LoadSceneText(SceneOf(json::array(
            {Node("Banner", json::array({Comp("RectTransform"), Comp("Canvas"), Comp("BannerAdManager", all)}))})));
    }
    BannerAdManager& banner() { return *BannerAdManager::Instance(); }
    ads::BannerView* view() { return banner().BannerView(); }
    int Loads() { return sdk().LoadCount(AdFormat::Banner); }
    // Game seconds from now until the next banner load is asked for.
    float UntilNextLoad(float limit = 40) {
        const int before = Loads();
        const double start = world().time().time();
        for (int i = 0; i < static_cast<int>(limit * 60) && Loads() == before; ++i) Step();
        return Loads() == before ? -1.0f : static_cast<float>(world().time().time() - start);
    }
};

TEST_F(BannerTest, BuiltHalfASecondAfterTheSdkStartsAtTheChosenEdge) {
    ASSERT_TRUE(Load({{"_bannerPosition", "Bottom"}}));
    StepSeconds(0.4f);
    EXPECT_EQ(view(), nullptr);
    StepSeconds(0.2f);
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->UnitId(), "banner-live");
    EXPECT_EQ(view()->Position(), ads::AdPosition::Bottom);
    EXPECT_EQ(view()->Size(), sdk().AnchoredAdaptiveSize(sdk().GetDeviceSafeWidth()));
    EXPECT_TRUE(view()->IsVisible());
    EXPECT_EQ(Loads(), 1);
    StepSeconds(1);
    EXPECT_TRUE(view()->IsLoaded());
}

TEST_F(BannerTest, TheLastOfHideAndShowDecidesAlsoForALaterBanner) {
    ASSERT_TRUE(Load());
    banner().HideBanner();  // as the mission does at its start
    StepSeconds(1.5f);
    ASSERT_NE(view(), nullptr);
    EXPECT_FALSE(view()->IsVisible());
    banner().ShowBanner();
    EXPECT_TRUE(view()->IsVisible());
    banner().HideBanner();
    EXPECT_FALSE(view()->IsVisible());

    ASSERT_TRUE(Load());
    banner().HideBanner();
    banner().ShowBanner();
    StepSeconds(1.5f);
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(view()->IsVisible());
}

TEST_F(BannerTest, FailuresAreRetriedAfterADoublingDelayCappedAt30Seconds) {
    sdk().Defaults().loadLatency = 0;
    for (int i = 0; i < 5; ++i) sdk().QueueLoad(AdFormat::Banner, LoadOutcome::NoFill());
    ASSERT_TRUE(Load());
    ASSERT_GT(UntilNextLoad(), 0);
    // Each failure is reported a frame after its load.
    const float frame = 1.0f / 60;
    for (float expected : {5.0f, 10.0f, 20.0f, 30.0f}) EXPECT_NEAR(UntilNextLoad(), expected + frame, 0.02f);
    EXPECT_EQ(banner().BannerRetryCount(), 4);
    EXPECT_LT(UntilNextLoad(60), 0);  // the fifth failure is not retried
}

TEST_F(BannerTest, RetriesStandStillWhileTimeDoes) {
    sdk().QueueLoad(AdFormat::Banner, LoadOutcome::NoFill(0));
    ASSERT_TRUE(Load());
    StepSeconds(0.7f);
    world().time().SetTimeScale(0);
    StepSeconds(20);
    EXPECT_EQ(Loads(), 1);
    world().time().SetTimeScale(1);
    StepSeconds(5);
    EXPECT_EQ(Loads(), 2);
}

TEST_F(BannerTest, ALoadThatFindsTheNetworkBackStartsTheCountAfresh) {
    sdk().Defaults().loadLatency = 0;
    for (int i = 0; i < 3; ++i) sdk().QueueLoad(AdFormat::Banner, LoadOutcome::NoFill());
    ASSERT_TRUE(Load({{"_baseRetryDelay", 1}}));
    SetOnline(false);
    StepSeconds(0.6f);              // load 1, offline: fails
    EXPECT_GT(UntilNextLoad(), 0);  // retry 1 after 1 s, still offline: fails
    EXPECT_EQ(banner().BannerRetryCount(), 1);
    Step();
    EXPECT_EQ(banner().BannerRetryCount(), 2);
    SetOnline(true);
    EXPECT_NEAR(UntilNextLoad(), 2.0f, 0.05f);  // retry 2 after 2 s, online again: the count resets first
    EXPECT_EQ(banner().BannerRetryCount(), 0);
    Step();
    EXPECT_EQ(banner().BannerRetryCount(), 1);  // that failure waits the base delay again
    EXPECT_NEAR(UntilNextLoad(), 1.0f + 1.0f / 60, 0.02f);
    Step();
    EXPECT_EQ(banner().BannerRetryCount(), 0);  // loaded
}

TEST_F(BannerTest, ResizingRebuildsAShownBannerAtTheNewWidthButNotAHiddenOne) {
    ASSERT_TRUE(Load());
    StepSeconds(1);
    ASSERT_NE(view(), nullptr);
    const auto first = view()->Id();
    auto resize = [&](int w, int h) {
        sdk().SetScreenSize(w, h);
        world().System<ui::UiSystem>().SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
        Step();
    };
    banner().HideBanner();
    resize(640, 360);
    EXPECT_EQ(view()->Id(), first);

    banner().ShowBanner();
    resize(360, 640);
    ASSERT_NE(view()->Id(), first);
    EXPECT_EQ(view()->Size().width, 360);
    EXPECT_EQ(sdk().LiveBanners().size(), 1u);
    EXPECT_TRUE(view()->IsVisible());
    EXPECT_EQ(Loads(), 2);
}

TEST_F(BannerTest, ASecondCopyGivesWayAndTheSceneEndTakesTheBanner) {
    ASSERT_TRUE(LoadSceneText(
        SceneOf(json::array({Node("A", json::array({Comp("BannerAdManager", {{"_bannerAd_Android", "a"}})})),
                             Node("B", json::array({Comp("BannerAdManager", {{"_bannerAd_Android", "b"}})}))}))));
    StepSeconds(1);
    EXPECT_EQ(BannerAdManager::Instance(), Get<BannerAdManager>("A"));
    EXPECT_EQ(Obj("B")->GetComponent<BannerAdManager>(), nullptr);
    ASSERT_EQ(sdk().LiveBanners().size(), 1u);
    EXPECT_EQ(sdk().LiveBanners()[0]->UnitId(), "a");
    ASSERT_TRUE(LoadSceneText(SceneOf(json::array())));
    EXPECT_TRUE(sdk().LiveBanners().empty());
}

}  // namespace
}  // namespace cordon::game::test
