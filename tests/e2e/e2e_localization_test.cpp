// Every worded label of the shipped menus and mission, and the mission's
// counters with their values, follow the language chosen with the main
// menu's language button, in each of the nine locales.

#include <gtest/gtest.h>

#include <string>

#include "game/activists/EnemyAI.h"
#include "platform/core/GameObject.h"
#include "platform/l10n/Localization.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/e2e/LocaleTexts.h"
#include "tests/e2e/MissionPlay.h"

namespace cordon::test {
namespace {

// Plays with the language chosen the player's way, by the main menu's button.
class LanguagePlay : public MissionPlay {
protected:
    // Presses the language button until `code` is selected (at most once round).
    void PressLanguage(const std::string& code) {
        for (int i = 0; i < 9 && world().System<l10n::Localization>().SelectedLocale()->code != code; ++i) {
            Click("Canvas/LanguageButton");
            StepSeconds(0.1f);
        }
        ASSERT_EQ(world().System<l10n::Localization>().SelectedLocale()->code, code);
    }
    // Opens the main menu and chooses `code` there.
    void ChooseInMainMenu(const std::string& code) {
        ASSERT_TRUE(LoadSceneByName("MainMenu"));
        StepSeconds(0.2f);
        PressLanguage(code);
    }
    const std::string& Locale(int index) const { return settings().locales[static_cast<size_t>(index)].code; }

    LocaleTexts texts_;
};

class LocalizedScenesTest : public LanguagePlay, public ::testing::WithParamInterface<int> {
protected:
    // Checks every shown bound label; returns how many worded ones there
    // were and how many of those differ from the English text.
    std::pair<int, int> CheckShownLabels(const std::string& scene, const std::string& code) {
        int shown = 0, translated = 0;
        for (auto* e : world().FindObjectsOfType<l10n::LocalizeStringEvent>()) {
            auto* text = e->GetComponent<ui::Text>();
            // A text still waiting for its values keeps what the scene data shows.
            if (!text || !e->gameObject().activeInHierarchy() || e->StringReference().AwaitsArguments()) continue;
            EXPECT_EQ(text->text, texts_.Shown(*e, code)) << scene << ": " << e->gameObject().Path() << " in " << code;
            if (!texts_.Worded(e->TableReference, e->TableEntryReference)) continue;
            ++shown;
            translated += text->text != texts_.Shown(*e, "en");
        }
        return {shown, translated};
    }
};

TEST_P(LocalizedScenesTest, EveryShownLabelFollowsTheChosenLanguage) {
    const std::string code = Locale(GetParam());
    ASSERT_NO_FATAL_FAILURE(ChooseInMainMenu(code));

    int shown = 0, translated = 0;
    const auto add = [&](std::pair<int, int> counts) {
        shown += counts.first;
        translated += counts.second;
    };
    add(CheckShownLabels("MainMenu", code));
    // The choice carries over into the next scenes, and into panels that open later.
    ASSERT_TRUE(LoadSceneByName("Garage"));
    StepSeconds(0.2f);
    add(CheckShownLabels("Garage", code));
    ASSERT_TRUE(LoadSceneByName("LevelMap"));
    StepSeconds(0.2f);
    Click("Canvas/Level2");
    StepSeconds(0.2f);
    ASSERT_TRUE(Active("Canvas/LevelPanel"));
    add(CheckShownLabels("LevelMap", code));
    ASSERT_TRUE(LoadSceneByName("Mission01"));
    StepSeconds(0.2f);
    add(CheckShownLabels("Mission01 briefing", code));
    Click("Canvas/MissionBriefingPanel/MissionStartButton");
    StepSeconds(0.2f);
    add(CheckShownLabels("Mission01 HUD", code));
    Click("Canvas/HUD/PauseButton");
    Step();
    add(CheckShownLabels("Mission01 pause", code));
    Click("Canvas/PausePanel/SettingsButton");
    Step();
    add(CheckShownLabels("Mission01 settings", code));

    EXPECT_GT(shown, 30);
    // Real translations: apart from words that languages share ("OK",
    // "MENU"), a locale other than English changes nearly every label.
    if (code != "en") { EXPECT_GT(translated, shown * 4 / 5) << code; }
}

INSTANTIATE_TEST_SUITE_P(NineLocales, LocalizedScenesTest, ::testing::Range(0, 9));

// The mission's counters and meters are their tables' texts filled with the
// values, in the language chosen in the main menu: at the start, and after
// the gas-grenade vehicle has worn an activist down into surrender.
class LocalizedCountersTest : public LanguagePlay, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { SetFrameTime(1.0f / 30); }

    std::string Shown(const std::string& path) { return Get<ui::Text>(path)->text; }
    // Each counter says what it counts.
    std::string Count(const char* key, int current, int target) {
        return texts_.Shown("Mission", key, code_, {std::int64_t{current}, std::int64_t{target}});
    }

    std::string code_;
};

TEST_P(LocalizedCountersTest, TheMissionCountersReadInTheChosenLanguage) {
    code_ = Locale(GetParam());
    ASSERT_NO_FATAL_FAILURE(ChooseInMainMenu(code_));

    StartMission(1);
    const std::string info = "Canvas/HUD/UIMissionInformation/";
    game::LevelManager& lm = level();
    EXPECT_EQ(Shown(info + "FireInformationText"), Count("FireCount", 0, lm.MaxFire));
    EXPECT_EQ(Shown(info + "ActivistBarricadeInformationText"), Count("BarricadeCount", 0, lm.MaxActivistBarricade));
    EXPECT_EQ(Shown(info + "ActivistInformationText"), Count("SurrenderCount", 0, lm.MaxActivist));
    EXPECT_EQ(Shown(info + "ActivistDetentionInformationText"), Count("HandInCount", 0, lm.MaxActivistDetention));
    EXPECT_EQ(Shown("Canvas/HUD/UIPlayerCharacter/HealthBar/HealthBarText"),
              texts_.Shown("Mission", "MeterValue", code_, {std::int64_t{100}}));

    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
    EXPECT_EQ(Shown("Canvas/HUD/UIPlayerVehicle/VehicleHealthBar/VehicleHealthBarText"),
              texts_.Shown("Mission", "MeterValue", code_, {std::int64_t{100}}));
    game::EnemyAI& ai = *Obj("Activist_A")->GetComponent<game::EnemyAI>();
    ASSERT_TRUE(DriveUpToAndStop([&] { return ai.transform().position(); }, 18));
    ASSERT_TRUE(StepUntil([&] { return ai.SurrenderActive; }, 40,
                          [&] {
                              if (world().time().frameCount() % 75 == 0) Click("Canvas/HUD/UIPlayerVehicle/ShotButton");
                          }))
        << "the gas never wore the activist down";
    EXPECT_EQ(Shown(info + "ActivistInformationText"), Count("SurrenderCount", 1, lm.MaxActivist));
    EXPECT_EQ(Shown(info + "FireInformationText"), Count("FireCount", 0, lm.MaxFire));
    if (code_ == "ar") {
        // Arabic-Indic digits, read right to left: "the surrendered: 1 of 3".
        EXPECT_EQ(Shown(info + "ActivistInformationText"),
                  "\u0663 \uFEE6\uFEE3 \u0661 \uFEE5\uFEEE\uFEE4\uFEE0\uFEB4\uFE98\uFEB4\uFEE4\uFEDF\uFE8D");
    }
}

INSTANTIATE_TEST_SUITE_P(NineLocales, LocalizedCountersTest, ::testing::Range(0, 9));

// The daily ladder's advert steps carry their advert icon on the left of
// the label, and on the right while Arabic is chosen; the cooldown on the
// third step and the wallet are written again in each language at once.
class RewardIconsTest : public LanguagePlay {
protected:
    void SetUp() override { SetFrameTime(1.0f / 30); }

    Vector2 At(const std::string& path) { return Get<ui::RectTransform>(path)->anchoredPosition; }
};

TEST_F(RewardIconsTest, TheDailyAdvertStepsIconsFollowArabicAndTheCooldownEachLanguage) {
    prefs().SetInt("money", 1200);  // a returning player's wallet
    ASSERT_TRUE(LoadSceneByName("MainMenu"));
    StepSeconds(0.5f);
    const std::string moneyText = "Canvas/MoneyCounter/MoneyText";
    EXPECT_EQ(Get<ui::Text>(moneyText)->text, "1.2K");
    Click("Canvas/DailyRewardButton");
    StepSeconds(0.2f);
    // Steps one and two claimed: the third cools down.
    Click("Canvas/DailyRewardPanel/RewardButton1");
    StepSeconds(1);
    Click("Canvas/DailyRewardPanel/RewardButton2");
    StepSeconds(3);  // the advert plays to its end
    const std::string timer = "Canvas/DailyRewardPanel/RewardButton3/TimerText";
    ASSERT_TRUE(Active(timer));
    auto* countdown = Get<l10n::LocalizeStringEvent>(timer);
    auto* money = Get<l10n::LocalizeStringEvent>(moneyText);
    EXPECT_EQ(money->TableEntryReference, "MoneyThousands");  // 1950 now

    const char* steps[] = {"RewardButton2", "RewardButton3", "RewardButton4"};
    for (const char* step : steps)
        EXPECT_EQ(At(std::string("Canvas/DailyRewardPanel/") + step + "/AdIcon"), Vector2(-92, -80)) << step;
    EXPECT_EQ(Get<ui::Text>(timer)->text, texts_.Shown(*countdown, "en"));
    for (const std::string code : {"tr", "ar", "zh-Hans"}) {
        ASSERT_NO_FATAL_FAILURE(PressLanguage(code));
        const Vector2 icon = code == "ar" ? Vector2(92, -80) : Vector2(-92, -80);
        for (const char* step : steps)
            EXPECT_EQ(At(std::string("Canvas/DailyRewardPanel/") + step + "/AdIcon"), icon) << step << " in " << code;
        EXPECT_EQ(Get<ui::Text>(timer)->text, texts_.Shown(*countdown, code)) << code;
        EXPECT_EQ(Get<ui::Text>(moneyText)->text, texts_.Shown(*money, code)) << code;
    }
}

// The refill panels' advert buttons: the water or grenade icon on the left
// of the label, on the right in a mission started in Arabic, and (the gas
// launcher, quicker to empty than the water tank) back on the left once
// another language is chosen.
class RefillIconTest : public RewardIconsTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { SetFrameTime(1.0f / 20); }
    bool Gas() const { return GetParam() == 1; }
    std::string Panel() const { return Gas() ? "Canvas/HUD/AmmunitionLoadingPanel" : "Canvas/HUD/WaterFillingPanel"; }

    // Plays the mission until the tool is empty and its refill panel shows.
    void EmptyTheTool() {
        StartMission(GetParam());
        ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
        if (!Gas()) Spray(true);
        int frame = 0;
        ASSERT_TRUE(StepUntil([&] { return Active(Panel()); }, 45,
                              [&] {
                                  if (Gas() && frame++ % 45 == 0) Click("Canvas/HUD/UIPlayerVehicle/ShotButton");
                              }))
            << "the refill panel never showed";
        Step();
    }
};

TEST_P(RefillIconTest, TheRefillButtonsIconFollowsArabic) {
#ifdef CORDON_SANITIZED_BUILD
    if (!Gas()) GTEST_SKIP() << "half a minute of spraying: the plain build runs it";
#endif
    const std::string durationText = Panel() + (Gas() ? "/AmmunitionLoadingDurationText" : "/WaterFillingDurationText");
    ASSERT_NO_FATAL_FAILURE(ChooseInMainMenu("ar"));
    ASSERT_NO_FATAL_FAILURE(EmptyTheTool());
    EXPECT_EQ(At(Panel() + "/RewardedAdButton/RewardIcon"), Vector2(100, 0));
    EXPECT_EQ(Get<ui::Text>(durationText)->text, texts_.Shown(*Get<l10n::LocalizeStringEvent>(durationText), "ar"));
    EXPECT_NE(Get<ui::Text>(durationText)->text.find("\u0660"), std::string::npos)
        << "Arabic-Indic digits: " << Get<ui::Text>(durationText)->text;
    if (!Gas()) return;

    ASSERT_NO_FATAL_FAILURE(ChooseInMainMenu("zh-Hans"));
    ASSERT_NO_FATAL_FAILURE(EmptyTheTool());
    EXPECT_EQ(At(Panel() + "/RewardedAdButton/RewardIcon"), Vector2(-100, 0));
    EXPECT_EQ(Get<ui::Text>(durationText)->text,
              texts_.Shown(*Get<l10n::LocalizeStringEvent>(durationText), "zh-Hans"));
}

INSTANTIATE_TEST_SUITE_P(WaterAndGas, RefillIconTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace cordon::test
