// The version-1 language swap and greeting, and the level page's locks and
// payments.
#include <gtest/gtest.h>

#include "game/mission/PrefsKeys.h"
#include "game/v1/menus/Cumhuriyet.h"
#include "game/v1/menus/levelLockedManager.h"
#include "game/v1/menus/multiLanguageSettings.h"
#include "platform/app/Application.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/prefs/PrefsService.h"
#include "tests/game/v1menus/V1Fixture.h"
#include "tests/support/KillTrials.h"

namespace cordon::game {
namespace {

// The pairs are applied in list order, and each one compares the text as the pairs before it left
// it. "IKI" is the English of the third pair and the Turkish of the fourth, so "BIR" goes to "IKI"
// and on to "TWO" in a single swap. "Near" differs from "OYNA" only in letter case and matches
// nothing.
const char* kLanguageScene = R"({"objects": [
  {"name": "Play", "components": [{"type": "Text", "fields": {"text": "OYNA"}}]},
  {"name": "Hidden", "active": false, "components": [{"type": "Text", "fields": {"text": "AYARLAR"}}]},
  {"name": "Near", "components": [{"type": "Text", "fields": {"text": "Oyna"}}]},
  {"name": "Chain", "components": [{"type": "Text", "fields": {"text": "BIR"}}]},
  {"name": "Greeting", "components": [{"type": "Text", "fields": {"text": "Kutlu olsun"}}]},
  {"name": "Portrait", "components": [{"type": "Image"}]},
  {"name": "Flag", "components": [{"type": "Image"}]},
  {"name": "Language", "components": [
    {"type": "multiLanguageSettings", "fields": {"translations": [
      {"_Turkish": "OYNA", "_English": "PLAY"}, {"_Turkish": "AYARLAR", "_English": "SETTINGS"},
      {"_Turkish": "BIR", "_English": "IKI"}, {"_Turkish": "IKI", "_English": "TWO"}]}},
    {"type": "Cumhuriyet", "fields": {"kutluOlsun": "Greeting", "portraitImage": "Portrait", "bayrak": "Flag"}}]}
]})";

class LanguageTest : public test::V1Fixture {
protected:
    // The system language must be set before the scene loads, because the components read it when
    // the first Step starts them. A failed ASSERT_TRUE leaves only this helper, and the calling
    // test goes on.
    void Load(SystemLanguage system) {
        world().System<Application>().SetSystemLanguage(system);
        ASSERT_TRUE(LoadSceneText(kLanguageScene));
        Step();
    }
    std::string TextOf(const char* path) { return Get<ui::Text>(path)->text; }
    // Shown and hidden are two separate checks, not opposites: if only one or two of the three
    // objects are active, both return false and either expectation fails.
    bool GreetingShown() { return Active("Greeting") && Active("Portrait") && Active("Flag"); }
    bool GreetingHidden() { return !Active("Greeting") && !Active("Portrait") && !Active("Flag"); }
};

// Both starts run on the same preferences. The second one still follows the new system language,
// so a first start does not pin the language for later ones.
TEST_F(LanguageTest, FirstStartFollowsTheSystemLanguage) {
    Load(SystemLanguage::Turkish);
    EXPECT_EQ(TextOf("Play"), "OYNA");
    EXPECT_TRUE(GreetingShown());
    // The logged 0 is not the button value for Turkish, which is 1 in the next test. The Turkish
    // text comes from the system language here.
    EXPECT_TRUE(log().Contains("Seçilen Dil : 0"));
    EXPECT_TRUE(log().Contains("Seçilen Dil cumhuriyet : 0"));

    // The pairs hold only Turkish and English, and German falls to the English side.
    Load(SystemLanguage::German);
    EXPECT_EQ(TextOf("Play"), "PLAY");
    EXPECT_EQ(TextOf("Hidden"), "SETTINGS");  // inactive texts are swapped too
    EXPECT_EQ(TextOf("Near"), "Oyna");        // no exact match
    EXPECT_EQ(TextOf("Chain"), "TWO");        // turned by two pairs in one swap
    EXPECT_TRUE(GreetingHidden());
}

// Starting in English leaves "PLAY", "SETTINGS" and "TWO" on the texts, so switching to 1 has to
// match against the _English side of the pairs.
TEST_F(LanguageTest, SwitchingChangesOnlyExactMatchesAndIsStored) {
    Load(SystemLanguage::English);
    // Written after the load, so the start's swap has not seen it. It differs from "PLAY" in the
    // last letter only.
    Get<ui::Text>("Near")->text = "PLAy";
    auto* lang = Get<multiLanguageSettings>("Language");
    lang->changeLanguageApplyButton_OnClick(1);
    EXPECT_EQ(TextOf("Play"), "OYNA");
    EXPECT_EQ(TextOf("Near"), "PLAy");
    // The way back is not the mirror of the way out. The third pair looks for "IKI" while the text
    // is still "TWO", then the fourth makes it "IKI" and the pass is over, so "BIR" does not come
    // back.
    EXPECT_EQ(TextOf("Chain"), "IKI");  // TWO -> IKI, then IKI stays (its pair's English is TWO)
    EXPECT_EQ(prefs().GetInt(keys::kSelectedLanguage), 1);
    EXPECT_TRUE(log().Contains("Seçilen Dil: 1"));

    lang->changeLanguageApplyButton_OnClick(3);  // unknown value: nothing changes
    EXPECT_EQ(TextOf("Play"), "OYNA");

    // The greeting has a handler of its own on the same object. Its effect is checked after a
    // Step, while the swapped texts above are read straight after the call.
    auto* greeting = Get<Cumhuriyet>("Language");
    greeting->changeLanguageCumhuriyetApplyButton_OnClick(1);
    EXPECT_TRUE(log().Contains("Seçilen Dil Cumhuriyet: 1"));
    Step();
    EXPECT_TRUE(GreetingShown());
    // The unknown value is tried while the greeting is up, so a handler that took it for English
    // would be noticed. The real switch to 2 follows.
    greeting->changeLanguageCumhuriyetApplyButton_OnClick(3);
    Step();
    EXPECT_TRUE(GreetingShown());
    greeting->changeLanguageCumhuriyetApplyButton_OnClick(2);
    Step();
    EXPECT_TRUE(GreetingHidden());
}

// ---- level locking

std::string LevelScene(int levels) {
    // Four strings grow side by side: the level objects and three lists of paths to them. The
    // paths must follow the names given here, such as "L2/Price" for the Price child of L2.
    std::string objs, buttons, numbers, prices;
    for (int i = 0; i < levels; ++i) {
        const std::string n = std::to_string(i);
        // Each object begins with a comma because it is appended after "Page", which comes first
        // in the array.
        objs += R"(,{"name": "L)" + n + R"(", "components": [{"type": "Image"}, {"type": "Button"}], "children": [
            {"name": "Number", "components": [{"type": "Text"}]}, {"name": "Price", "components": [{"type": "Text"}]}]})";
        // The path lists start empty, so their first entry takes no comma.
        const std::string sep = i ? "," : "";
        buttons += sep + "\"L" + n + "\"";
        numbers += sep + "\"L" + n + "/Number\"";
        prices += sep + "\"L" + n + "/Price\"";
    }
    // The prices and opened flags are fixed at four entries, so the lists have equal length only
    // when `levels` is 4, the count the fixture passes. Position 0 costs nothing and starts
    // opened.
    return R"({"objects": [{"name": "Page", "components": [{"type": "levelLockedManager", "fields": {
        "levelButtons": [)" +
           buttons + R"(], "levelNumbers": [)" + numbers + R"(],
        "levelUnlockedPoints": [0, 400, 300, 100], "levelUnlockedPoints_Text": [)" +
           prices + R"(],
        "levelOpenedStatus": [true, false, false, false], "levelButtonsIcons": ["open", "locked"]}}]})" +
           objs + "]}";
}

class LevelLockTest : public test::V1Fixture {
protected:
    // Progress and balance go into the preferences first, because the page works out its locks
    // from them when the Step after loading starts it.
    void Load(int progress, int points) {
        prefs().SetInt(keys::kLevelLockedManager, progress);
        prefs().SetInt(keys::kMissionPoints, points);
        ASSERT_TRUE(LoadSceneText(LevelScene(4)));
        Step();
    }
    std::string L(int i, const char* child = "") { return "L" + std::to_string(i) + child; }
    bool Open(int i) { return Get<ui::Button>(L(i))->interactable; }
    std::string Icon(int i) { return Get<ui::Image>(L(i))->sprite.name; }
    Color PriceColour(int i) { return Get<ui::Text>(L(i, "/Price"))->color; }
};

// With 500 points, level 1 at 400 and level 2 at 300 are each affordable alone but not together.
// Both therefore open at the start, and the balance is taken and checked again at the click.
TEST_F(LevelLockTest, ProgressAndBalanceOpenLevelsAndTheFirstClickPays) {
    Load(2, 500);
    EXPECT_TRUE(log().Contains("Son Oynanan Level: 2"));
    EXPECT_TRUE(Open(1));
    EXPECT_TRUE(Open(2));
    EXPECT_FALSE(Open(3));  // affordable but beyond the progress mark
    EXPECT_EQ(PriceColour(1), Color::Green());
    // The colour follows the lock, not the price: level 3 costs 100 of the 500 points and is red
    // all the same.
    EXPECT_EQ(PriceColour(3), Color::Red());
    EXPECT_EQ(Icon(3), "locked");
    EXPECT_FALSE(Active(L(3, "/Number")));
    EXPECT_EQ(Icon(0), "");  // position 0 is left as the scene made it

    PressDirectly(L(2));
    // 500 - 300 = 200. The key checked next records that level 2 is paid, and later clicks depend
    // on it.
    EXPECT_EQ(prefs().GetInt(keys::kMissionPoints), 200);
    EXPECT_TRUE(prefs().HasKey("levelPointDeducted_2"));
    EXPECT_TRUE(log().Contains("Kalan Puan: 200"));

    PressDirectly(L(1));  // still shown open, but 200 < 400
    EXPECT_TRUE(log().Contains("Yetersiz puan! Seviye açılamıyor."));
    EXPECT_EQ(prefs().GetInt(keys::kMissionPoints), 200);

    // The payment key is found on the second press, so the 300 points are not taken again, nor is
    // the balance of 200 reported as too low.
    PressDirectly(L(2));
    EXPECT_TRUE(log().Contains("Bu seviye için puan kesintisi daha önce yapıldı."));
    EXPECT_EQ(prefs().GetInt(keys::kMissionPoints), 200);
}

// A kill at any moment of the unlocks leaves each level's points taken with
// its unlock, or neither.
TEST_F(LevelLockTest, AKillAtAnyMomentOfAnUnlockLeavesAllOrNone) {
    // 400 + 300 + 100 = 800, so the balance covers all three unlocks exactly and no press is
    // refused for lack of points.
    Load(3, 800);
    // Repeats levelUnlockedPoints from LevelScene. The two lists must change together, or the sum
    // below is wrong.
    const int price[] = {0, 400, 300, 100};
    int unlocked = 0;
    // The first callback closes the preferences service, the second makes the three purchases, and
    // the third checks what was stored and resets it for the next trial.
    const auto counts = cordon::test::KillAtRandomMoments(
        100, [&] { world().System<PrefsService>().Close(); },
        [&] {
            for (int i = 1; i <= 3; ++i) PressDirectly(L(i));
        },
        [&](int trial) {
            // Points left plus the prices of paid levels must give 800. After levels 1 and 2 that
            // is 100 + 400 + 300. Points taken without the key make the sum too small, and a key
            // without the deduction makes it too large.
            int total = prefs().GetInt(keys::kMissionPoints);
            for (int i = 1; i <= 3; ++i) {
                const bool paid = prefs().HasKey(keys::LevelPointDeducted(i));
                total += paid ? price[i] : 0;
                unlocked += paid;
            }
            EXPECT_EQ(total, 800) << "trial " << trial << ": points " << prefs().GetInt(keys::kMissionPoints);
            // Balance and keys are reset in one atomic write, since every trial must begin with
            // 800 points and no paid level for the sum to hold.
            ASSERT_TRUE(prefs().Atomically([&] {
                prefs().SetInt(keys::kMissionPoints, 800);
                for (int i = 1; i <= 3; ++i) prefs().DeleteKey(keys::LevelPointDeducted(i));
            }));
        });
    EXPECT_EQ(counts.killed, 100);
    // If each kill came before the first payment, every sum would be 800 without testing anything.
    // At least one paid level has to be seen.
    EXPECT_GT(unlocked, 0) << "no kill came after an unlock";
}

// Level 2 costs 300 and the balance is 50, so only the payment key can keep it open. Level 1 has
// no key and costs 400, which shows that progress 3 alone does not open a level.
TEST_F(LevelLockTest, PaidLevelStaysOpenWhenTheBalanceFallsBelowItsPrice) {
    prefs().SetInt("levelPointDeducted_2", 1);
    Load(3, 50);
    EXPECT_TRUE(Open(2));
    EXPECT_EQ(Icon(2), "open");
    EXPECT_FALSE(Active(L(2, "/Price")));
    EXPECT_FALSE(Active(L(2, "/Number")));
    EXPECT_FALSE(Open(1));
    EXPECT_TRUE(Active(L(1, "/Price")));
}

// Progress 3 reaches all three levels, so the balance alone locks them: even the cheapest asks 100
// points.
TEST_F(LevelLockTest, NegativeBalanceLocksEveryPricedLevel) {
    Load(3, -1);
    EXPECT_FALSE(Open(1));
    EXPECT_FALSE(Open(2));
    EXPECT_FALSE(Open(3));
}

TEST_F(LevelLockTest, OpenedLevelWithoutPaymentReportsItIsOpen) {
    Load(3, 500);
    auto* page = Get<levelLockedManager>("Page");
    // The opened flag is set by hand with no payment key stored. The balance of 10 is below the
    // price of 400, so the opened state has to be answered before the lack of points. No Step runs
    // in between, and the call sees these values as set.
    page->levelOpenedStatus[1] = true;
    page->missionPoints = 10;
    page->DecreasePoints(1);
    EXPECT_TRUE(log().Contains("Bu seviye daha önce açılmış ve kapanmaz."));
}

}  // namespace
}  // namespace cordon::game
