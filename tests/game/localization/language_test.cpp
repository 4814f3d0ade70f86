#include <string>
#include <vector>

#include "game/boot/GameBoot.h"
#include "game/localization/SavedLanguage.h"
#include "platform/app/Application.h"
#include "platform/scene/DataFolder.h"
#include "platform/prefs/PrefsService.h"
#include "platform/ui/Text.h"
#include "tests/game/localization/LocalizationFixture.h"

namespace cordon::test {
namespace {

constexpr std::string_view kKey = "SelectedLanguageCode";

// The main menu's share of the language classes: the surviving bootstrapper
// at the root and the button with its label.
std::string MenuScene(bool withBootstrapper = true) {
    std::string s = R"({"objects": [)";
    if (withBootstrapper) s += R"({"name": "LanguageBootStrapper", "components": [{"type": "LanguageBootStrapper"}]},)";
    s += R"(
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "LanguageButton", "components": [
          {"type": "Button", "fields": {"onClick": [
            {"target": "Canvas/LanguageButton", "component": "LocalizationManager", "method": "OnLanguageButtonClicked"}]}},
          {"type": "LocalizationManager", "fields": {"_buttonText": "Canvas/LanguageButton/Label"}}],
         "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "..."}}]}]}]}]})";
    return s;
}

const std::vector<l10n::Locale> kThree = {{"en", "English (en)"}, {"tr", "Turkish (tr)"}, {"ar", "Arabic (ar)"}};

class LanguageTest : public LocalizationFixture {
protected:
    std::string Label() { return Get<ui::Text>("Canvas/LanguageButton/Label")->text; }
    void Press() { PressDirectly("Canvas/LanguageButton"); }
    // Reads the key back from disk, as the next run of the game would.
    std::string StoredOnDisk() {
        auto& service = world().System<PrefsService>();
        service.UseFolder(service.Folder());
        return service.Store().HasKey(kKey) ? service.Store().GetString(kKey) : "<absent>";
    }
};

// With the shipped project: its nine locales, each with a column in the tables.
TEST_F(LanguageTest, FirstRunShowsStartupLocaleAndStoresNothing) {
    ASSERT_TRUE(LoadSceneText(MenuScene()));
    Step(3);
    std::vector<std::string> codes;
    for (const auto& l : l10n().AvailableLocales()) codes.push_back(l.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"en", "tr", "ar", "zh-Hans", "fr", "de", "it", "ru", "es"}));
    EXPECT_FALSE(log().Contains("no column for locale"));
    EXPECT_EQ(SelectedCode(), "en");
    EXPECT_EQ(Label(), "English");
    EXPECT_FALSE(prefs().HasKey(kKey));
}

TEST_F(LanguageTest, PressesCycleInListOrderWrapAndStoreAtOnce) {
    UseLocales(kThree);
    ASSERT_TRUE(LoadSceneText(MenuScene()));
    Step(3);
    struct Expect {
        std::string code, label;
    };
    const std::vector<Expect> order = {
        {"tr", "Türkçe"}, {"ar", Shaped("العربية")}, {"en", "English"}, {"tr", "Türkçe"}};
    for (const auto& e : order) {
        Press();
        EXPECT_EQ(SelectedCode(), e.code);
        EXPECT_EQ(Label(), e.label) << e.code;
        EXPECT_EQ(StoredOnDisk(), e.code);
    }
}

TEST_F(LanguageTest, ArabicNameIsShapedForRightToLeftDisplay) {
    UseLocales(kThree);
    prefs().SetString(kKey, "ar");
    ASSERT_TRUE(LoadSceneText(MenuScene()));
    Step(3);
    // Presentation forms in display order, not the logical letters.
    EXPECT_NE(Label(), "العربية");
    EXPECT_EQ(Label(), Shaped("العربية"));
    EXPECT_EQ(Label().substr(0, 3), "\xEF\xBA\x94");  // U+FE94 teh marbuta final, the last letter, drawn first
}

// The next run: the stored code is put back, by the bootstrapper alone (any
// scene) and by the button alone (the menu), and survives scene changes.
TEST_F(LanguageTest, StoredCodeIsRestoredAtStart) {
    UseLocales(kThree);
    prefs().SetString(kKey, "tr");
    ASSERT_TRUE(LoadSceneText(R"({"objects": [{"name": "Boot", "components": [{"type": "LanguageBootStrapper"}]}]})",
                              "Splash"));
    Step(2);
    EXPECT_EQ(SelectedCode(), "tr");
    ASSERT_TRUE(LoadSceneText(R"({"objects": [{"name": "Other"}]})", "Next"));
    EXPECT_NE(world().Find("Boot"), nullptr);

    prefs().SetString(kKey, "ar");  // changed behind the system's back: the button applies it on its start
    ASSERT_TRUE(LoadSceneText(MenuScene(false)));
    Step(2);
    EXPECT_EQ(SelectedCode(), "ar");
    EXPECT_EQ(Label(), Shaped("العربية"));
}

class StoredCodeTest : public LanguageTest, public ::testing::WithParamInterface<std::string> {};

// A stored code that matches no locale exactly changes nothing and stays stored.
TEST_P(StoredCodeTest, UnknownCodeIsIgnoredAndKept) {
    UseLocales(kThree);
    prefs().SetString(kKey, GetParam());
    ASSERT_TRUE(LoadSceneText(MenuScene()));
    Step(3);
    EXPECT_EQ(SelectedCode(), "en");
    EXPECT_EQ(Label(), "English");
    EXPECT_EQ(prefs().GetString(kKey, "<absent>"), GetParam());
    Press();  // cycling goes on from the locale actually selected
    EXPECT_EQ(SelectedCode(), "tr");
}
INSTANTIATE_TEST_SUITE_P(Codes, StoredCodeTest, ::testing::Values("TR", "tr-TR", "ja", "", " tr"));

TEST_F(LanguageTest, PressBeforeInitialisationKeepsTheStoredChoice) {
    UseLocales(kThree, /*initFrames=*/4);
    prefs().SetString(kKey, "ar");
    ASSERT_TRUE(LoadSceneText(MenuScene()));
    Step();
    Press();
    EXPECT_FALSE(l10n().IsInitialized());
    EXPECT_EQ(SelectedCode(), "<none>");
    EXPECT_EQ(prefs().GetString(kKey), "ar");
    EXPECT_EQ(Label(), "...");
    Step(4);
    EXPECT_EQ(SelectedCode(), "ar");
    EXPECT_EQ(Label(), Shaped("العربية"));
    Press();
    EXPECT_EQ(SelectedCode(), "en");  // wraps from the last
}

TEST_F(LanguageTest, NativeNamesByCodePrefixElseLocaleName) {
    UseLocales({{"ar-EG", "Arabic (Egypt)"},
                {"zh-Hant", "Chinese (Traditional)"},
                {"EN-gb", "English (United Kingdom)"},
                {"fr", "French (fr)"},
                {"de-AT", "German (Austria)"},
                {"it", "Italian (it)"},
                {"ru", "Russian (ru)"},
                {"es-419", "Spanish (Latin America)"},
                {"tr", "Turkish (tr)"},
                {"ja", "Japanese (ja)"},
                {"a", "Afar?"}});
    ASSERT_TRUE(LoadSceneText(MenuScene()));
    Step(3);
    const std::vector<std::string> expected = {Shaped("العربية"), "简体中文",      "English", "Français",
                                               "Deutsch",         "Italiano",      "Русский", "Español",
                                               "Türkçe",          "Japanese (ja)", "Afar?"};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Label(), expected[i]) << SelectedCode();
        Press();
    }
    EXPECT_EQ(SelectedCode(), "ar-EG");
}

TEST_F(LanguageTest, NoLocalesMeansPressesDoNothing) {
    UseLocales({});
    ASSERT_TRUE(LoadSceneText(MenuScene()));
    Step(3);
    Press();
    EXPECT_EQ(SelectedCode(), "<none>");
    EXPECT_EQ(Label(), "...");
    EXPECT_FALSE(prefs().HasKey(kKey));
    EXPECT_TRUE(log().Contains("lists no locales"));
}

}  // namespace
}  // namespace cordon::test

namespace cordon::test {
namespace {

TEST(StartupLocale, DeviceLanguageWhenListedElseEnglish) {
    const std::vector<l10n::Locale> nine = {{"en", ""}, {"tr", ""}, {"ar", ""}, {"zh-Hans", ""}, {"fr", ""},
                                            {"de", ""}, {"it", ""}, {"ru", ""}, {"es", ""}};
    struct Case {
        SystemLanguage language;
        std::vector<l10n::Locale> locales;
        std::string code;
    };
    for (const Case& c : {Case{SystemLanguage::Turkish, nine, "tr"}, Case{SystemLanguage::Arabic, nine, "ar"},
                          Case{SystemLanguage::ChineseSimplified, nine, "zh-Hans"},
                          Case{SystemLanguage::Chinese, nine, "zh-Hans"}, Case{SystemLanguage::Russian, nine, "ru"},
                          // Not one of the nine: English.
                          Case{SystemLanguage::ChineseTraditional, nine, "en"},
                          Case{SystemLanguage::Japanese, nine, "en"}, Case{SystemLanguage::Unknown, nine, "en"},
                          // A regional entry speaks its language; no English at all leaves the first locale.
                          Case{SystemLanguage::Turkish, {{"en-GB", ""}, {"tr-TR", ""}}, "tr-TR"},
                          Case{SystemLanguage::Japanese, {{"en-GB", ""}, {"tr-TR", ""}}, "en-GB"},
                          Case{SystemLanguage::Japanese, {{"tr", ""}, {"de", ""}}, ""}}) {
        SCOPED_TRACE(std::string(SystemLanguageName(c.language)));
        EXPECT_EQ(game::StartupLocaleCode(c.language, c.locales), c.code);
    }
}

// The shipped boot hands the device's language to the localization start-up.
TEST(StartupLocale, FirstRunOfTheGameStartsInTheDeviceLanguage) {
    game::RegisterAllComponents();
    auto project = game::LoadProject(DataDirectory());
    ASSERT_TRUE(project.ok);
    World world(MakeWorldConfig(project.settings));
    world.System<Application>().SetSystemLanguage(SystemLanguage::German);
    game::InstallSystems(world, DataDirectory(), project.settings);
    auto& l10n = world.System<l10n::Localization>();
    l10n.InitializationOperation();
    world.StepFrames(2, 1.0f / 60);
    ASSERT_NE(l10n.SelectedLocale(), nullptr);
    EXPECT_EQ(l10n.SelectedLocale()->code, "de");
    EXPECT_EQ(l10n.GetString("Common", "Back"), "ZURÜCK");
}

}  // namespace
}  // namespace cordon::test
