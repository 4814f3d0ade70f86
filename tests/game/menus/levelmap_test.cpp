/*
 * Tests the level map's rules for opening, buying and playing levels on a small scene generated as
 * JSON. Money and progress are stored in the preferences before Load, so the manager starts from a
 * known state; clicks then drive the scene, and the tests compare sprites, visible panel parts,
 * the money text and stored keys. Since that state outlives the scene, a second Load in one test
 * shows what a newly opened map makes of it. The last two tests interrupt or block the saving
 * itself.
 */
#include <gtest/gtest.h>

#include "game/menus/LevelProgress.h"
#include "game/menus/LevelSelectionManager.h"
#include "game/mission/PrefsKeys.h"
#include "platform/ui/Graphic.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/prefs/PrefsService.h"
#include "tests/game/menus/MenusFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/KillTrials.h"

namespace cordon::game::test {
namespace {

// A null argument leaves the "arg" key out, which is how a handler without a parameter, such as
// LevelBuyButtonClick, is bound.
json Bind(std::string method, json arg = nullptr) {
    json b = Binding("Map", "LevelSelectionManager", std::move(method));
    if (!arg.is_null()) b["arg"] = std::move(arg);
    return b;
}

// There are three levels whatever the length of prices, so {0, 500} gives a level 3 without a
// price. The object names and the paths in the component's fields have to match.
std::string MapScene(std::vector<int> prices) {
    json canvas = Node("Canvas", json::array({Comp("Canvas")}));
    json buttons = json::array(), priceTexts = json::array(), playTexts = json::array();
    for (int n = 1; n <= 3; ++n) {
        const std::string l = "L" + std::to_string(n);
        canvas["children"].push_back(ButtonObj(l, -300.0f + 300.0f * static_cast<float>(n - 1), 0,
                                               json::array({Bind("OpenLevelPanel", n)}),
                                               json::array({TextObj("Price"), TextObj("Play")})));
        buttons.push_back("Canvas/" + l);
        priceTexts.push_back("Canvas/" + l + "/Price");
        if (n < 3) playTexts.push_back("Canvas/" + l + "/Play");  // a shorter label list is allowed
    }
    json panel = Node("Panel");
    for (const char* t : {"Locked", "Ready", "NotDone", "Done", "Short", "Enough", "BuyText"})
        panel["children"].push_back(TextObj(t, 0, 250));  // the panel's texts clear of the level buttons
    for (const char* o : {"DoneIcon", "NotDoneIcon", "EnoughIcon", "ShortIcon"}) panel["children"].push_back(Node(o));
    panel["children"].push_back(ButtonObj("Buy", 0, -300, json::array({Bind("LevelBuyButtonClick")})));
    panel["children"].push_back(
        ButtonObj("PlayButton", 300, -300, json::array({Bind("PlaySelectedLevel", "MapMission")})));
    canvas["children"].push_back(panel);
    canvas["children"].push_back(TextObj("Money", 0, 400));

    // MoneySounds counts plays of the Coin clip. It must not play on awake, or loading the scene
    // would add to the expected 0 or 1.
    json map = Node(
        "Map", json::array({
                   Comp("AudioSource", {{"clip", "Coin"}, {"playOnAwake", false}}),
                   Comp("LevelSelectionManager", {{"_currentMoneyText", "Canvas/Money"},
                                                  {"_levelButtons", buttons},
                                                  {"_levelButtonIcons", {"level_locked", "level_open", "level_done"}},
                                                  {"_levelBuyPricesText", priceTexts},
                                                  {"_levelPlayText", playTexts},
                                                  {"_levelBuyPrices", prices},
                                                  {"_levelLockedTitleText", "Canvas/Panel/Locked"},
                                                  {"_levelReadyTitleText", "Canvas/Panel/Ready"},
                                                  {"_levelWasNotCompletedText", "Canvas/Panel/NotDone"},
                                                  {"_levelCompletedText", "Canvas/Panel/Done"},
                                                  {"_levelNotEnoughMoneyText", "Canvas/Panel/Short"},
                                                  {"_levelEnoughMoneyText", "Canvas/Panel/Enough"},
                                                  {"_levelBuyText", "Canvas/Panel/BuyText"},
                                                  {"_levelCompletedIcon", "Canvas/Panel/DoneIcon"},
                                                  {"_levelNotCompletedIcon", "Canvas/Panel/NotDoneIcon"},
                                                  {"_moneyEnoughIcon", "Canvas/Panel/EnoughIcon"},
                                                  {"_moneyNotEnoughIcon", "Canvas/Panel/ShortIcon"},
                                                  {"_levelBuyButtonObject", "Canvas/Panel/Buy"}}),
               }));
    return Scene(json::array({canvas, map, Node("Loader", json::array({Comp("SceneLoaderManager")}))}));
}

class LevelMapTest : public MenusFixture {
protected:
    // Builds the map anew from what the preferences hold at that moment. The Step runs a first
    // frame, so sprites and texts are set before a test reads them.
    bool Load(std::vector<int> prices = {0, 500, 800}) {
        if (!LoadSceneText(MapScene(std::move(prices)), "MapTest")) return false;
        AddTargetScene("MapMission");
        Step();
        return true;
    }
    LevelSelectionManager* Map() { return Get<LevelSelectionManager>("Map"); }
    std::string Sprite(int level) { return Get<ui::Image>("Canvas/L" + std::to_string(level))->sprite.name; }
    // Which of the panel's parts are shown, in a fixed order.
    std::string PanelShows() {
        // The expected strings rely on this order, with one space between names and an empty
        // string when nothing is shown. PlayButton is not in the list and so never appears in the
        // result.
        std::string s;
        for (const char* p : {"Ready", "Locked", "BuyText", "Done", "NotDone", "DoneIcon", "NotDoneIcon", "Enough",
                              "Short", "EnoughIcon", "ShortIcon", "Buy"})
            if (Active(std::string("Canvas/Panel/") + p)) s += std::string(s.empty() ? "" : " ") + p;
        return s;
    }
    // The count belongs to the audio system, not to the scene, so it carries over a second Load.
    size_t MoneySounds() { return world().System<AudioSystem>().CountPlays("Coin"); }
};

TEST_F(LevelMapTest, FirstStartOpensOnlyLevelOne) {
    prefs().SetInt(keys::kMoney, 5000);
    ASSERT_TRUE(Load());
    EXPECT_EQ(Sprite(1), "level_open");
    EXPECT_EQ(Sprite(2), "level_locked");
    EXPECT_EQ(Sprite(3), "level_locked");
    EXPECT_TRUE(Active("Canvas/L1/Play"));
    EXPECT_FALSE(Active("Canvas/L1/Price"));
    EXPECT_TRUE(Active("Canvas/L2/Price"));
    EXPECT_FALSE(Active("Canvas/L2/Play"));
    EXPECT_TRUE(Active("Canvas/L3/Play"));  // no play label listed for it: left as it is
    EXPECT_EQ(TextOf("Canvas/Money"), "5K");

    Click("Canvas/L2");  // enough money, but level 1 is not completed
    // The two conditions show separately: 5000 covers the price of 500, which gives the Enough
    // pair, while the uncompleted level 1 gives NotDone. Ready and Buy need both.
    EXPECT_EQ(PanelShows(), "Locked NotDone NotDoneIcon Enough EnoughIcon");
    Click("Canvas/Panel/Buy");
    EXPECT_FALSE(LevelProgress::IsPurchased(world(), 2));
}

TEST_F(LevelMapTest, BuyingTheNextLevelWithExactMoney) {
    // Exactly the price of level 2, the least money that buys it.
    prefs().SetInt(keys::kMoney, 500);
    LevelProgress::MarkCompleted(world(), 1);
    ASSERT_TRUE(Load());
    EXPECT_EQ(Sprite(1), "level_done");
    Click("Canvas/L2");
    EXPECT_EQ(PanelShows(), "Ready BuyText Done DoneIcon Enough EnoughIcon Buy");

    Click("Canvas/Panel/Buy");
    EXPECT_EQ(prefs().GetInt(keys::kMoney), 0);
    EXPECT_EQ(TextOf("Canvas/Money"), "0");
    EXPECT_TRUE(LevelProgress::IsPurchased(world(), 2));
    EXPECT_EQ(MoneySounds(), 1u);
    EXPECT_EQ(Sprite(2), "level_open");
    EXPECT_TRUE(Active("Canvas/L2/Play"));
    EXPECT_FALSE(Active("Canvas/L2/Price"));
    EXPECT_EQ(Sprite(3), "level_locked");
    // The panel is refreshed with the lowered wallet; the level's own
    // purchased flag does not hide the buy button.
    EXPECT_EQ(PanelShows(), "Locked Done DoneIcon Short ShortIcon");

    // Bought once, never charged again.
    prefs().SetInt(keys::kMoney, 2000);
    ASSERT_TRUE(Load());
    // 2000 covers the price again, so the panel offers an owned level for sale. The purchased flag
    // must stop the charge, or 1500 would be left.
    Click("Canvas/L2");
    Click("Canvas/Panel/Buy");
    EXPECT_EQ(Map()->CurrentMoney(), 2000);
    EXPECT_EQ(MoneySounds(), 1u);  // still only the first purchase's
}

TEST_F(LevelMapTest, OneShortOfThePriceBuysNothing) {
    prefs().SetInt(keys::kMoney, 499);
    LevelProgress::MarkCompleted(world(), 1);
    ASSERT_TRUE(Load());
    Click("Canvas/L2");
    EXPECT_EQ(PanelShows(), "Locked Done DoneIcon Short ShortIcon");
    // The buy button is hidden at 499, so the handler is called directly to show that it checks
    // the money itself.
    Map()->LevelBuyButtonClick();
    EXPECT_EQ(prefs().GetInt(keys::kMoney), 499);
    EXPECT_FALSE(LevelProgress::IsPurchased(world(), 2));
    EXPECT_EQ(MoneySounds(), 0u);
}

TEST_F(LevelMapTest, LevelOneIsNeverCharged) {
    prefs().SetInt(keys::kMoney, 300);
    // Level 1 gets a price of 100 that the 300 would cover, so a charge would show as 200.
    ASSERT_TRUE(Load({100, 500, 800}));
    Click("Canvas/L1");
    Click("Canvas/Panel/Buy");
    EXPECT_EQ(prefs().GetInt(keys::kMoney), 300);
    Map()->LevelBuyButtonClick();
    EXPECT_EQ(Map()->CurrentMoney(), 300);
}

TEST_F(LevelMapTest, LevelWithoutPriceCostsNothingInThePanel) {
    // Level 3 would take its price from index 2, past the end of {0, 500}, and counts as free:
    // with no money stored, 0 is enough. Level 2 has to be completed, but not bought.
    LevelProgress::MarkCompleted(world(), 2);
    ASSERT_TRUE(Load({0, 500}));
    Click("Canvas/L3");
    EXPECT_EQ(PanelShows(), "Ready BuyText Done DoneIcon Enough EnoughIcon Buy");
}

TEST_F(LevelMapTest, PlayNeedsThePurchaseAndTheLevelBefore) {
    LevelProgress::MarkPurchased(world(), 3);
    ASSERT_TRUE(Load());
    Click("Canvas/L3");
    Click("Canvas/Panel/PlayButton");
    // Three seconds are also enough for the real scene change at the end of this test, so staying
    // in MapTest means that none was started.
    StepSeconds(3);
    EXPECT_FALSE(prefs().HasKey(keys::kSelectedLevel));
    EXPECT_EQ(ActiveScene(), "MapTest");

    // Nothing selected yet: nothing to play.
    ASSERT_TRUE(Load());
    Map()->PlaySelectedLevel("MapMission");
    StepSeconds(3);
    EXPECT_EQ(ActiveScene(), "MapTest");

    Click("Canvas/L1");
    Click("Canvas/Panel/PlayButton");
    EXPECT_EQ(prefs().GetInt(keys::kSelectedLevel), 1);
    StepSeconds(3);
    EXPECT_EQ(ActiveScene(), "MapMission");
}

TEST_F(LevelMapTest, MoneyText) {
    struct Case {
        int value;
        const char* text;
    };
    // The unit is chosen before rounding to one decimal, and a zero decimal is dropped. 12345 is
    // 12.345 thousand and prints 12.3K; 999950 rounds to 1000.0 but stays in thousands as 1000K.
    // The M form starts at 1000000.
    for (const Case c : {Case{0, "0"},
                         {999, "999"},
                         {1000, "1K"},
                         {1500, "1.5K"},
                         {12345, "12.3K"},
                         {999949, "999.9K"},
                         {999950, "1000K"},
                         {999999, "1000K"},
                         {1000000, "1M"},
                         {2500000, "2.5M"}})
        EXPECT_EQ(LevelSelectionManager::FormatMoney(c.value), c.text) << c.value;
    prefs().SetInt(keys::kMoney, 999950);
    ASSERT_TRUE(Load());
    EXPECT_EQ(TextOf("Canvas/Money"), "1000K");
}

// A kill at any moment of a purchase leaves the price paid with the level
// bought, or neither: never the money gone and the level still locked.
TEST_F(LevelMapTest, AKillAtAnyMomentOfAPurchaseLeavesAllOrNone) {
    prefs().SetInt(keys::kMoney, 1300);
    LevelProgress::MarkCompleted(world(), 1);
    LevelProgress::MarkCompleted(world(), 2);
    ASSERT_TRUE(Load());
    int bought = 0;
    const auto counts = cordon::test::KillAtRandomMoments(
        100, [&] { world().System<PrefsService>().Close(); },
        [&] {
            Click("Canvas/L2");
            Click("Canvas/Panel/Buy");
            Click("Canvas/L3");
            Click("Canvas/Panel/Buy");
        },
        [&](int trial) {
            const int money = prefs().GetInt(keys::kMoney);
            const bool two = LevelProgress::IsPurchased(world(), 2), three = LevelProgress::IsPurchased(world(), 3);
            // Money left plus the prices of the bought levels stays constant: 1300 with nothing
            // bought, 800 + 500 after level 2, 0 + 500 + 800 after both. Level 2 paid for but not
            // opened would give 800.
            EXPECT_EQ(money + (two ? 500 : 0) + (three ? 800 : 0), 1300)
                << "trial " << trial << ": money " << money << ", level 2 bought " << two << ", level 3 " << three;
            bought += two + three;
            // Puts money and purchase flags back in one atomic step, so the next trial starts from
            // the same state. The completed flags are left as they are.
            ASSERT_TRUE(prefs().Atomically([&] {
                prefs().SetInt(keys::kMoney, 1300);
                prefs().DeleteKey(keys::LevelPurchased(2));
                prefs().DeleteKey(keys::LevelPurchased(3));
            }));
        });
    EXPECT_EQ(counts.killed, 100);
    // If no trial got as far as a purchase, the sum would be 1300 each time and prove nothing.
    EXPECT_GT(bought, 0) << "no kill came after a purchase";
}

// A purchase the full disk cannot store takes no money, opens no level and
// says so on screen; what was saved before is still there.
TEST_F(LevelMapTest, APurchaseThatCannotBeStoredIsUndoneAndShown) {
    cordon::test::FullDisk disk;
    if (!disk.Ready()) GTEST_SKIP() << "no right to mount a small disk";
    // The switch comes before the first write, so the 700 and the completed level 1 are stored on
    // the small disk. Fill follows only after Load, which leaves the purchase as the write that
    // finds no room.
    world().System<PrefsService>().UseFolder(disk.Folder());
    prefs().SetInt(keys::kMoney, 700);
    LevelProgress::MarkCompleted(world(), 1);
    ASSERT_TRUE(Load());
    disk.Fill();
    Click("Canvas/L2");
    Click("Canvas/Panel/Buy");
    Step();

    // 700 covers the price of 500, so a purchase that was not undone would leave 200 here.
    EXPECT_EQ(Map()->CurrentMoney(), 700);
    EXPECT_EQ(TextOf("Canvas/Money"), "700");
    EXPECT_FALSE(LevelProgress::IsPurchased(world(), 2));
    EXPECT_EQ(Sprite(2), "level_locked");
    EXPECT_EQ(MoneySounds(), 0u);
    GameObject* notice = world().Find("StoreNotice/Panel/Message");
    ASSERT_NE(notice, nullptr) << "the player is not told";
    EXPECT_EQ(notice->GetComponent<l10n::LocalizeStringEvent>()->TableEntryReference, "SaveFailed");
    EXPECT_TRUE(log().Contains("database or disk is full")) << "the log does not say why";

    // The checks above could be met from memory; closing the service first is meant to make these
    // reads come from the disk.
    world().System<PrefsService>().Close();
    EXPECT_EQ(prefs().GetInt(keys::kMoney), 700);
    EXPECT_TRUE(LevelProgress::IsCompleted(world(), 1));
    EXPECT_FALSE(LevelProgress::IsPurchased(world(), 2));
}

}  // namespace
}  // namespace cordon::game::test
