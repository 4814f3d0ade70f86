/*
 * Runs the garage scene end to end: choosing a vehicle, paying tokens to start it, turning the
 * camera, and earning tokens from an advert. VehicleTemplate and GarageScene produce the scene
 * text, and the fixture registers three vehicles whose costs and lenses the assertions rely on.
 * Tests put tokens, the chosen position or a cooldown end into the preferences before Load, since
 * the managers read them at the start. They then press buttons or call the managers, step frames,
 * and compare the screen with the store. Those that need a paid advert skip themselves when none
 * is shown.
 */
#include <gtest/gtest.h>

#include "game/menus/TokenManager.h"
#include "game/menus/VehicleData.h"
#include "game/menus/VehicleRewardManager.h"
#include "game/menus/VehicleSelectionManager.h"
#include "game/mission/PrefsKeys.h"
#include "platform/render/CameraRigs.h"
#include "platform/prefs/PrefsService.h"
#include "tests/game/menus/MenusFixture.h"
#include "tests/support/KillTrials.h"

namespace cordon::game::test {
namespace {

// Builds a vehicle template. A fov of 0 or less leaves out CamPoint, which gives a vehicle without
// camera data. The root node is always called Vehicle; what tells the vehicles apart on screen is
// the name in VehicleData.
std::string VehicleTemplate(const std::string& name, int cost, float fov) {
    json children = json::array({Node("Body")});
    if (fov > 0)
        children.push_back(Node("CamPoint", json::array({Comp("GarageCameraFovData", {{"VerticalFov", fov}})})));
    json root =
        Node("Vehicle", json::array({Comp("VehicleData", {{"_vehicleName", name}, {"_tokenCost", cost}})}), children);
    root["transform"] = {{"position", {0, 0.5, 0}}};
    return Scene(json::array({root}));
}

// An onClick list with one binding to the carousel. The method is looked up by its name as text,
// so a renamed method has to be changed in these strings too.
json Call(std::string method) { return json::array({Binding("Garage", "VehicleSelectionManager", std::move(method))}); }

// The values the tests vary or count on: five tokens per advert, ten minutes between adverts, at
// most eight icons, and 1.5 s between pressing Next and leaving the scene.
struct GarageOptions {
    int rewardToken = 5;
    int waitMinutes = 10;
    int maxIcons = 8;
    float sceneDelay = 1.5f;
};

// Builds the canvas, the object with the managers, the camera, the scene loader and the advert
// manager.
std::string GarageScene(const GarageOptions& o) {
    // The touch panel is stretched over the whole canvas by its anchors and shares its area with
    // the buttons, which come after it in the list. NotEnough is written out by hand so that it
    // can start inactive; the tests rely on it being closed until a start fails for lack of
    // tokens.
    json canvas = Node(
        "Canvas", json::array({Comp("Canvas")}),
        json::array({
            Node("TouchPanel", json::array({Comp("RectTransform",
                                                 {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}),
                                            Comp("Image"), Comp("FixedTouchField")})),
            ButtonObj("Left", -300, -400, Call("LeftButtonClick")),
            ButtonObj("Right", 300, -400, Call("RightButtonClick")),
            ButtonObj("Back", -800, 400),
            ButtonObj("Next", 800, -400, Call("NextButtonClick")),
            Node("BackBg"),
            Node("NextBg"),
            TextObj("Name"),
            TextObj("Count"),
            TextObj("Cost"),
            Node("CostIcon", json::array({Rect(), Comp("Image")})),
            {{"name", "NotEnough"},
             {"active", false},
             {"components", json::array({Rect()})},
             {"children", json::array({ButtonObj("Close", 0, 200, Call("TokenPanelCloseButtonClick"))})}},
            TextObj("Tokens"),
            Node("TokenIcon", json::array({Rect(700, 450)})),
            ButtonObj("WatchAd", 0, 300, json::array({Binding("Garage", "VehicleRewardManager", "WatchRewardedAd")})),
            TextObj("AdInfo"),
            TextObj("AdTimer"),
            Node("AdLoading"),
        }));
    // The managers and the audio source share one object, so the single path Garage serves the
    // button bindings and _audioSource alike. The carousel and the advert manager are both given
    // the NotEnough panel: the carousel opens it when the wallet is short, and it is closed again
    // once an advert has paid.
    json garage = Node("Garage", json::array({
                                     Comp("AudioSource", {{"clip", "Coin"}, {"playOnAwake", false}}),
                                     Comp("TokenManager", {{"_tokenText", "Canvas/Tokens"}}),
                                     Comp("VehicleSelectionManager", {{"_sceneLoaderManager", "Loader"},
                                                                      {"_levelSelectionSceneName", "MapStub"},
                                                                      {"_sceneDelay", o.sceneDelay},
                                                                      {"_touchPanel", "Canvas/TouchPanel"},
                                                                      {"_leftButton", "Canvas/Left"},
                                                                      {"_rightButton", "Canvas/Right"},
                                                                      {"_backButton", "Canvas/Back"},
                                                                      {"_nextButton", "Canvas/Next"},
                                                                      {"_backButtonBackGround", "Canvas/BackBg"},
                                                                      {"_nextButtonBackGround", "Canvas/NextBg"},
                                                                      {"_listOfVehicles", {"CarA", "CarB", "CarC"}},
                                                                      {"_vehicleNameText", "Canvas/Name"},
                                                                      {"_vehicleCountText", "Canvas/Count"},
                                                                      {"_costText", "Canvas/Cost"},
                                                                      {"_costIcon", "Canvas/CostIcon"},
                                                                      {"_notEnoughTokenPanel", "Canvas/NotEnough"},
                                                                      {"_audioSource", "Garage"},
                                                                      {"_vcam", "GarageCam"}}),
                                     Comp("CameraInputManager", {{"_vcam", "GarageCam"},
                                                                 {"_startAngle", 30},
                                                                 {"_touchField", "Canvas/TouchPanel"},
                                                                 {"_sensitivityX", 0.5}}),
                                     Comp("VehicleRewardManager", {{"_rewardStartPoint", "Canvas/WatchAd"},
                                                                   {"_tokenTarget", "Canvas/TokenIcon"},
                                                                   {"_tokenIconPrefab", "FlyIcon"},
                                                                   {"_canvas", "Canvas"},
                                                                   {"_maxFlyingIcons", o.maxIcons},
                                                                   {"_rewardToken", o.rewardToken},
                                                                   {"_waitMinutes", o.waitMinutes},
                                                                   {"_watchAdButton", "Canvas/WatchAd"},
                                                                   {"_infoText", "Canvas/AdInfo"},
                                                                   {"_timerText", "Canvas/AdTimer"},
                                                                   {"_loadingIcon", "Canvas/AdLoading"},
                                                                   {"_notEnoughTokenPanel", "Canvas/NotEnough"}}),
                                 }));
    return Scene(
        json::array({canvas, garage, Node("GarageCam", json::array({Comp("VirtualCamera"), Comp("OrbitalFollow")})),
                     Node("Loader", json::array({Comp("SceneLoaderManager")})),
                     Node("Ads", json::array({Comp("RewardedAdManager")}))}));
}

class GarageTest : public MenusFixture {
protected:
    // Alpha is free with a 35 degree lens, Bravo costs three tokens with a 50 degree lens, and
    // Charlie costs one and has no camera data. Their positions 0, 1 and 2 are the values the
    // tests store and expect. The templates have to be in place before Load, which spawns the
    // first vehicle.
    GarageTest() {
        AddTemplateText("CarA", VehicleTemplate("Alpha", 0, 35));
        AddTemplateText("CarB", VehicleTemplate("Bravo", 3, 50));
        AddTemplateText("CarC", VehicleTemplate("Charlie", 1, 0));
    }
    bool Load(const GarageOptions& o = {}) {
        if (!LoadSceneText(GarageScene(o), "GarageTest")) return false;
        AddTargetScene("MapStub");  // after the load, which lists only its own scene
        Step();
        return true;
    }
    VehicleSelectionManager* Carousel() { return Get<VehicleSelectionManager>("Garage"); }
    TokenManager* Wallet() { return TokenManager::Instance(); }
    // Presses the token advert and runs until its grant stores the cooldown;
    // false when rewarded adverts do not reach the ads SDK.
    bool WatchTokenAdvertToTheGrant() {
        Click("Canvas/WatchAd");
        StepSeconds(1.0f);
        // True from this method means that an advert was shown, not that it paid: the loop below
        // gives up after 600 frames. Callers therefore assert the cooldown key themselves. Because
        // the loop ends on the first frame that has the key, the icons are still in flight when it
        // returns.
        if (world().System<ads::AdsService>().ShowCount(ads::AdFormat::Rewarded) == 0) return false;
        for (int i = 0; i < 600 && !prefs().HasKey(keys::kVehicleRewardWaitTime); ++i) Step();
        return true;
    }
    VirtualCamera* Cam() { return Get<VirtualCamera>("GarageCam"); }
    // Gives an empty name when no vehicle is spawned. A spawned vehicle has to carry VehicleData,
    // since the component is used without a null check.
    std::string ShownName() {
        GameObject* v = Carousel()->CurrentVehicle();
        return v ? v->GetComponent<VehicleData>()->VehicleName() : "";
    }
    // True only when all three are visible; a single hidden one makes it false.
    bool ControlsShown() { return Active("Canvas/Left") && Active("Canvas/Next") && Active("Canvas/TouchPanel"); }
    size_t StartSounds() { return world().System<AudioSystem>().CountPlays("Coin"); }
};

TEST_F(GarageTest, FirstStartShowsTheFirstVehicle) {
    ASSERT_TRUE(Load());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs().GetInt(keys::kVehicleSelectionPointer, -1), 0);
    EXPECT_EQ(TextOf("Canvas/Count"), "1/3");
    EXPECT_EQ(TextOf("Canvas/Name"), "Alpha");
    // A cost of 0 hides the price and its icon instead of showing x0.
    EXPECT_FALSE(Active("Canvas/Cost"));
    EXPECT_FALSE(Active("Canvas/CostIcon"));
    ASSERT_NE(Cam()->Follow.Get(), nullptr);
    // The camera aims at the vehicle's CamPoint child, not at its root.
    EXPECT_EQ(Cam()->Follow.Get(), &Carousel()->CurrentVehicle()->transform().Find("CamPoint")->gameObject());
    EXPECT_EQ(Cam()->LookAt.Get(), Cam()->Follow.Get());
    EXPECT_FLOAT_EQ(Cam()->fieldOfView, 35);
    EXPECT_EQ(TextOf("Canvas/Tokens"), "0");
}

TEST_F(GarageTest, BrowsingWrapsAndRespawnsTheVehicle) {
    ASSERT_TRUE(Load());
    // Left from position 0 wraps round to the last vehicle, position 2, shown as 3/3.
    Click("Canvas/Left");
    EXPECT_EQ(ShownName(), "Charlie");
    EXPECT_EQ(TextOf("Canvas/Count"), "3/3");
    EXPECT_EQ(TextOf("Canvas/Cost"), "x1");
    EXPECT_TRUE(Active("Canvas/CostIcon"));
    EXPECT_EQ(prefs().GetInt(keys::kVehicleSelectionPointer), 2);
    // The search must find the current vehicle's data; one left over from before the switch could
    // turn up here instead.
    EXPECT_EQ(world().FindObjectOfType<VehicleData>(), Carousel()->CurrentVehicle()->GetComponent<VehicleData>());
    // No camera data on this one: the camera keeps the last target and lens.
    EXPECT_FLOAT_EQ(Cam()->fieldOfView, 35);

    Click("Canvas/Right");
    EXPECT_EQ(ShownName(), "Alpha");
    Click("Canvas/Right");
    EXPECT_EQ(ShownName(), "Bravo");
    EXPECT_EQ(TextOf("Canvas/Count"), "2/3");
    EXPECT_FLOAT_EQ(Cam()->fieldOfView, 50);
    EXPECT_EQ(world().FindObjectOfType<VehicleData>(), Carousel()->CurrentVehicle()->GetComponent<VehicleData>());
}

TEST_F(GarageTest, SavedPositionOutsideTheListIsKeptInside) {
    prefs().SetInt(keys::kVehicleSelectionPointer, 7);  // written by version 1's longer list
    ASSERT_TRUE(Load());
    // Position 7 is brought down to 2, the last of three, and the store is corrected along with
    // the screen.
    EXPECT_EQ(ShownName(), "Charlie");
    EXPECT_EQ(prefs().GetInt(keys::kVehicleSelectionPointer), 2);
}

TEST_F(GarageTest, FreeVehicleStartsAtOnceWithoutTokens) {
    prefs().SetInt(keys::kPlayerToken, 4);
    ASSERT_TRUE(Load());
    Click("Canvas/Next");
    EXPECT_EQ(prefs().GetInt(keys::kSelectedVehicleIndex, -1), 0);
    EXPECT_EQ(Wallet()->CurrentToken(), 4);
    // No tokens are taken, so the start makes no sound; a paid start plays the clip once.
    EXPECT_EQ(StartSounds(), 0u);
    EXPECT_FALSE(ControlsShown());
    // Two seconds cover the 1.5 s delay before the scene changes.
    StepSeconds(2.0f);
    EXPECT_EQ(ActiveScene(), "MapStub");
}

TEST_F(GarageTest, PaidVehicleTakesItsCostEveryStart) {
    prefs().SetInt(keys::kPlayerToken, 3);
    prefs().SetInt(keys::kVehicleSelectionPointer, 1);
    ASSERT_TRUE(Load());
    Click("Canvas/Next");
    EXPECT_EQ(Wallet()->CurrentToken(), 0);
    EXPECT_EQ(prefs().GetInt(keys::kPlayerToken), 0);
    // Stored with the tokens that paid for it, in one commit.
    EXPECT_EQ(prefs().GetInt(keys::kSelectedVehicleIndex, -1), 1);
    EXPECT_EQ(TextOf("Canvas/Tokens"), "0");
    EXPECT_EQ(StartSounds(), 1u);
    EXPECT_FALSE(ControlsShown());
    EXPECT_TRUE(Carousel()->IsStartingMission());

    // The Next button is hidden by now, so the method is called directly. The start already under
    // way has to turn it down, or the cost would be asked for twice.
    Carousel()->NextButtonClick();  // a second press during the start
    EXPECT_EQ(StartSounds(), 1u);
    // Still short of the 1.5 s delay, so the garage has to be the active scene here.
    StepSeconds(1.4f);
    EXPECT_EQ(ActiveScene(), "GarageTest");
    StepSeconds(2.2f);
    EXPECT_EQ(ActiveScene(), "MapStub");

    // The next visit with the same vehicle pays again.
    prefs().SetInt(keys::kPlayerToken, 5);
    // The chosen position is still stored, so Bravo comes up again and 5 - 3 leaves 2 tokens.
    ASSERT_TRUE(Load());
    Click("Canvas/Next");
    EXPECT_EQ(Wallet()->CurrentToken(), 2);
}

// A kill at any moment of a paid start leaves the tokens spent with the
// vehicle they paid for stored, or neither.
TEST_F(GarageTest, AKillAtAnyMomentOfAPaidStartLeavesAllOrNone) {
    prefs().SetInt(keys::kPlayerToken, 3);
    prefs().SetInt(keys::kVehicleSelectionPointer, 1);
    ASSERT_TRUE(Load());
    int paid = 0;
    // The helper gets the number of trials, a step that closes the store, the action to interrupt,
    // and a check to run for each trial.
    const auto counts = cordon::test::KillAtRandomMoments(
        100, [&] { world().System<PrefsService>().Close(); }, [&] { Click("Canvas/Next"); },
        [&](int trial) {
            const int tokens = prefs().GetInt(keys::kPlayerToken);
            const bool chosen = prefs().GetInt(keys::kSelectedVehicleIndex, -1) == 1;
            // Two outcomes are allowed: vehicle 1 stored and 3 - 3 = 0 tokens left, or no vehicle
            // stored and all 3 tokens still there. Any other pair means that the payment was
            // split.
            EXPECT_EQ(tokens, chosen ? 0 : 3) << "trial " << trial << ": vehicle stored " << chosen;
            paid += chosen;
            // Puts the starting state back for the next trial, in one commit so that both keys
            // change together. A failed ASSERT inside the lambda leaves only the lambda, not the
            // whole test.
            ASSERT_TRUE(prefs().Atomically([&] {
                prefs().SetInt(keys::kPlayerToken, 3);
                prefs().DeleteKey(keys::kSelectedVehicleIndex);
            }));
        });
    EXPECT_EQ(counts.killed, 100);
    // Guards against an empty success: if each kill came before the payment, only the untouched
    // state would ever have been compared.
    EXPECT_GT(paid, 0) << "no kill came after the payment";
}

TEST_F(GarageTest, ShortWalletShowsThePanelAndTakesNothing) {
    prefs().SetInt(keys::kPlayerToken, 2);
    prefs().SetInt(keys::kVehicleSelectionPointer, 1);
    ASSERT_TRUE(Load());
    // Bravo costs three and the wallet holds two, so the press opens the panel and leaves the
    // controls up.
    Click("Canvas/Next");
    EXPECT_EQ(Wallet()->CurrentToken(), 2);
    EXPECT_TRUE(Active("Canvas/NotEnough"));
    EXPECT_TRUE(ControlsShown());
    EXPECT_FALSE(Carousel()->IsStartingMission());
    EXPECT_EQ(StartSounds(), 0u);
    Click("Canvas/NotEnough/Close");
    EXPECT_FALSE(Active("Canvas/NotEnough"));
    // Twice the start delay, which would bring out a scene change that had been scheduled in spite
    // of the refusal.
    StepSeconds(3.0f);
    EXPECT_EQ(ActiveScene(), "GarageTest");
}

TEST_F(GarageTest, DragTurnsTheOrbitOnlyWhileMoving) {
    ASSERT_TRUE(Load());
    OrbitalFollow* orbit = Get<OrbitalFollow>("GarageCam");
    EXPECT_FLOAT_EQ(orbit->m_XAxis.Value, 30);
    // Recentering and the named input axis are both off, so neither can move the orbit and the
    // drag alone sets its angle.
    EXPECT_FALSE(orbit->m_RecenterToTargetHeading.m_enabled);
    EXPECT_TRUE(orbit->m_XAxis.m_InputAxisName.empty());

    PointerDown(0, {200, 800});
    Inject(input::InputEvent::PointerMove(0, {240, 790}));
    EXPECT_FLOAT_EQ(orbit->m_XAxis.Value, 50);  // 40 px at 0.5 degrees per pixel
    // Held still, the finger adds nothing: the angle follows the movement since the last event,
    // not the distance from where the press began.
    Step(3);                                    // held still
    EXPECT_FLOAT_EQ(orbit->m_XAxis.Value, 50);
    // 100 px to the left at 0.5 degrees each takes 50 off the angle, from 50 down to 0.
    Inject(input::InputEvent::PointerMove(0, {140, 790}));
    EXPECT_FLOAT_EQ(orbit->m_XAxis.Value, 0);
    // The finger lifts 40 px further left, yet the angle stays: the release itself does not count
    // as a drag.
    PointerUp(0, {100, 790});
    EXPECT_FLOAT_EQ(orbit->m_XAxis.Value, 0);
}

// ---- wallet and token advert

TEST_F(GarageTest, WalletSpendsOnlyWhatItHolds) {
    prefs().SetInt(keys::kPlayerToken, 4);
    ASSERT_TRUE(Load());
    // A wallet that holds exactly the price has enough. Asking for one more returns false and
    // leaves the balance as it was.
    EXPECT_TRUE(Wallet()->HasEnoughToken(4));
    EXPECT_FALSE(Wallet()->SpendToken(5));
    EXPECT_EQ(Wallet()->CurrentToken(), 4);
    EXPECT_TRUE(Wallet()->SpendToken(4));
    EXPECT_EQ(Wallet()->CurrentToken(), 0);
    EXPECT_EQ(TextOf("Canvas/Tokens"), "0");
    Wallet()->AddToken(7);
    EXPECT_EQ(prefs().GetInt(keys::kPlayerToken), 7);
}

TEST_F(GarageTest, SecondWalletRemovesItsWholeObject) {
    ASSERT_TRUE(Load());
    TokenManager* first = Wallet();
    // The second wallet shares its object with a Text, so removing just the component would leave
    // the object to be found below.
    AddTemplateText("Wallet2",
                    Scene(json::array({Node("Wallet2", json::array({Comp("TokenManager"), Comp("Text")}))})));
    GameObject* extra = world().Instantiate(TemplateRef{"Wallet2"});
    ASSERT_NE(extra, nullptr);
    // The duplicate is gone only after a frame has run.
    Step();
    EXPECT_EQ(Wallet(), first);
    EXPECT_EQ(world().Find("Wallet2"), nullptr);
}

TEST_F(GarageTest, AdvertButtonFollowsReachabilityWithinAFrame) {
    ASSERT_TRUE(Load());
    EXPECT_TRUE(Interactable("Canvas/WatchAd"));
    EXPECT_TRUE(Active("Canvas/AdInfo"));
    EXPECT_FALSE(Active("Canvas/AdLoading"));
    SetOnline(false);
    Step();
    EXPECT_FALSE(Interactable("Canvas/WatchAd"));
    EXPECT_TRUE(Active("Canvas/AdLoading"));
    EXPECT_FALSE(Active("Canvas/AdInfo"));
    // Called directly to go round the disabled button: the manager itself has to refuse while
    // offline, before it makes a request.
    Get<VehicleRewardManager>("Garage")->WatchRewardedAd();
    EXPECT_EQ(Get<RewardedAdManager>("Ads")->RequestCount(), 0);
    SetOnline(true);
    Step();
    EXPECT_TRUE(Interactable("Canvas/WatchAd"));
    Click("Canvas/WatchAd");
    EXPECT_EQ(Get<RewardedAdManager>("Ads")->PendingReward(), RewardedAdManager::RewardType::VehicleToken);
}

TEST_F(GarageTest, CooldownSurvivesARestart) {
    const std::int64_t now = world().System<ClockService>().UtcNowTicks();
    prefs().SetString(keys::kVehicleRewardWaitTime,
                      text::WriteTicks(now + (3600 + 5 * 60 + 9) * text::kTicksPerSecond));
    GarageOptions o;
    // Two hours keep the stored end of 1 h 5 min 9 s below the cap of one wait; with the default
    // ten minutes it would be cut. As on the reward ladder, the timer leaves out the hour and
    // shows 05:09.
    o.waitMinutes = 120;
    ASSERT_TRUE(Load(o));
    EXPECT_FALSE(Interactable("Canvas/WatchAd"));
    EXPECT_TRUE(Active("Canvas/AdTimer"));
    EXPECT_EQ(TextOf("Canvas/AdTimer"), "05:09");
    Click("Canvas/WatchAd");
    EXPECT_EQ(Get<RewardedAdManager>("Ads")->RequestCount(), 0);

    // Lands exactly on the stored end, which already counts as over: the key is deleted and the
    // button comes back.
    clock().Advance(3600 + 5 * 60 + 9);
    StepSeconds(1.05f);
    EXPECT_FALSE(prefs().HasKey(keys::kVehicleRewardWaitTime));
    EXPECT_TRUE(Interactable("Canvas/WatchAd"));
    EXPECT_TRUE(Active("Canvas/AdInfo"));
}

// A bad value frees the button here, the opposite of the reward ladder, where the step goes on
// waiting.
TEST_F(GarageTest, UnreadableCooldownIsNoCooldown) {
    // Not a number, negative, or past the year 9999: no instant of the calendar.
    for (const char* stored : {"12:30", "-6000000000", "9000000000000000000"}) {
        SCOPED_TRACE(stored);
        prefs().SetString(keys::kVehicleRewardWaitTime, stored);
        ASSERT_TRUE(Load());
        EXPECT_TRUE(Interactable("Canvas/WatchAd"));
    }
}

// A stored end further ahead than one wait (a clock put back, an edited
// store) is cut to one wait from now, and the cut end is what is kept.
TEST_F(GarageTest, CooldownLongerThanOneWaitIsCappedToIt) {
    const std::int64_t now = world().System<ClockService>().UtcNowTicks();
    prefs().SetString(keys::kVehicleRewardWaitTime, text::WriteTicks(now + 30 * 24 * 3600 * text::kTicksPerSecond));
    ASSERT_TRUE(Load());
    EXPECT_FALSE(Interactable("Canvas/WatchAd"));
    // The fixture's clock stands still between frames, so the full wait is shown; with a
    // TickingClock the same wait reads 09:59.
    EXPECT_EQ(TextOf("Canvas/AdTimer"), "10:00");
    EXPECT_EQ(prefs().GetString(keys::kVehicleRewardWaitTime), text::WriteTicks(now + 10 * text::kTicksPerMinute));
    clock().Advance(10 * 60);
    StepSeconds(1.05f);
    EXPECT_TRUE(Interactable("Canvas/WatchAd"));
}

// One icon per token, at least one and at most max: 0 tokens still fly one icon, and 20 are cut to
// 8.
TEST_F(GarageTest, IconCountForTokens) {
    EXPECT_EQ(VehicleRewardManager::IconCount(0, 8), 1);
    EXPECT_EQ(VehicleRewardManager::IconCount(5, 8), 5);
    EXPECT_EQ(VehicleRewardManager::IconCount(20, 8), 8);
}

TEST_F(GarageTest, PaidAdvertStoresTheCooldownThenAddsTokensWithTheLastIcon) {
    // With a clock that moves on each read, the timer is already below the full ten minutes when
    // it is first drawn, hence 09:59 further down.
    auto ticking = std::make_unique<TickingClock>(clock().UtcNowTicks());
    world().System<ClockService>().SetClock(std::move(ticking));
    prefs().SetInt(keys::kPlayerToken, 1);
    prefs().SetInt(keys::kVehicleSelectionPointer, 1);
    ASSERT_TRUE(Load());
    Click("Canvas/Next");  // short by two: the panel opens
    ASSERT_TRUE(Active("Canvas/NotEnough"));
    if (!WatchTokenAdvertToTheGrant()) GTEST_SKIP() << "rewarded adverts do not go through the ads SDK yet";
    ASSERT_TRUE(prefs().HasKey(keys::kVehicleRewardWaitTime));
    // The tokens are stored with the cooldown; the icons only bring the text up.
    EXPECT_EQ(Wallet()->CurrentToken(), 6);
    EXPECT_EQ(prefs().GetInt(keys::kPlayerToken), 6);
    EXPECT_EQ(TextOf("Canvas/Tokens"), "1");
    EXPECT_EQ(TextOf("Canvas/AdTimer"), "09:59");
    EXPECT_FALSE(Interactable("Canvas/WatchAd"));
    StepSeconds(0.8f);  // five icons: the last lands 0.8 s after the grant at most
    EXPECT_EQ(TextOf("Canvas/Tokens"), "6");
    // Nobody pressed Close; the arriving reward shuts the panel that the failed start had opened.
    EXPECT_FALSE(Active("Canvas/NotEnough"));
}

// Leaving the garage while the icons fly loses none of the reward.
TEST_F(GarageTest, SceneEndDuringTheFlightKeepsTheTokens) {
    prefs().SetInt(keys::kPlayerToken, 1);
    ASSERT_TRUE(Load());
    if (!WatchTokenAdvertToTheGrant()) GTEST_SKIP() << "rewarded adverts do not go through the ads SDK yet";
    ASSERT_TRUE(prefs().HasKey(keys::kVehicleRewardWaitTime));
    // An empty scene takes the icons and the wallet away right after the grant. The total of 1 + 5
    // = 6 can still be right only because it was stored before the flight.
    ASSERT_TRUE(LoadSceneText(R"({"objects": []})", "Elsewhere"));
    StepSeconds(1.0f);
    EXPECT_EQ(prefs().GetInt(keys::kPlayerToken), 6);
}

// A vehicle template without its data has no price: it is not started for
// free, and the player keeps the controls to pick another.
TEST_F(GarageTest, AVehicleWithoutItsDataCannotBeStartedAndTheControlsComeBack) {
    // Replaces the CarA template registered by the fixture, so it has to come before Load spawns
    // the first vehicle.
    AddTemplateText("CarA", R"({"objects": [{"name": "Bare"}]})");
    prefs().SetInt(keys::kVehicleSelectionPointer, 0);
    ASSERT_TRUE(Load());
    Click("Canvas/Next");
    // Longer than the start delay, so a start that had slipped through would have left the garage
    // by now.
    StepSeconds(2.0f);
    EXPECT_TRUE(ControlsShown());
    EXPECT_FALSE(prefs().HasKey(keys::kSelectedVehicleIndex));
    EXPECT_TRUE(log().Contains("has no VehicleData"));
    Click("Canvas/Right");
    Click("Canvas/Right");  // Charlie, one token
    Click("Canvas/Next");
    // Charlie costs one token and the store holds none. The panel shows that the refused start
    // left nothing blocked: browsing works, and Next is answered again.
    EXPECT_TRUE(Active("Canvas/NotEnough"));
}

}  // namespace
}  // namespace cordon::game::test
