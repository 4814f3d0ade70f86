// Every worded label of the shipped menus and mission follows the language
// chosen with the main menu's language button, in each of the nine locales.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/localization/LocalizedTMPArabicFix.h"
#include "platform/core/GameObject.h"
#include "platform/l10n/Localization.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/l10n/StringTableCsv.h"
#include "platform/scene/DataFolder.h"
#include "platform/ui/Text.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::test {
namespace {

class LocalizedScenesTest : public SceneFixture, public ::testing::WithParamInterface<int> {
protected:
    LocalizedScenesTest() {
        for (const auto& e : std::filesystem::directory_iterator(DataDirectory() / "l10n")) {
            l10n::StringTable table;
            std::vector<std::string> errors;
            if (LoadStringTable(e.path(), table, errors)) tables_.emplace(table.name, std::move(table));
            for (const auto& err : errors) ADD_FAILURE() << err;
        }
    }

    // What a bound label must show in `code`: the table's text, repaired for
    // right-to-left display when it holds Arabic.
    std::string Expected(const l10n::LocalizeStringEvent& e, const std::string& code) {
        const auto t = tables_.find(e.TableReference);
        if (t == tables_.end()) return "<no table " + e.TableReference + ">";
        const std::string* text = t->second.Find(e.TableEntryReference, code);
        if (!text) return "<no text " + e.TableEntryReference + ">";
        return game::LocalizedTMPArabicFix::ContainsArabic(*text) ? game::LocalizedTMPArabicFix::FixArabicPreservingTags(*text)
                                                                   : *text;
    }

    // Checks every shown bound label; returns how many there were and how
    // many differ from the English text.
    std::pair<int, int> CheckShownLabels(const std::string& scene, const std::string& code) {
        int shown = 0, translated = 0;
        for (auto* e : world().FindObjectsOfType<l10n::LocalizeStringEvent>()) {
            auto* text = e->GetComponent<ui::Text>();
            if (!text || !e->gameObject().activeInHierarchy()) continue;
            ++shown;
            EXPECT_EQ(text->text, Expected(*e, code)) << scene << ": " << e->gameObject().Path() << " in " << code;
            translated += text->text != Expected(*e, "en");
        }
        return {shown, translated};
    }

    std::map<std::string, l10n::StringTable> tables_;
};

TEST_P(LocalizedScenesTest, EveryShownLabelFollowsTheChosenLanguage) {
    const int presses = GetParam();
    const std::string code = settings().locales[static_cast<size_t>(presses)].code;
    ASSERT_TRUE(LoadSceneByName("MainMenu"));
    StepSeconds(0.2f);
    for (int i = 0; i < presses; ++i) {
        Click("Canvas/LanguageButton");
        StepSeconds(0.1f);
    }
    ASSERT_EQ(world().System<l10n::Localization>().SelectedLocale()->code, code);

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
    if (code != "en") {
        EXPECT_GT(translated, shown * 4 / 5) << code;
    }
}

INSTANTIATE_TEST_SUITE_P(NineLocales, LocalizedScenesTest, ::testing::Range(0, 9));

}  // namespace
}  // namespace cordon::test
