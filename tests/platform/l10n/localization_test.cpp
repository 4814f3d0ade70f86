/*
 * Checks how texts are picked from CSV tables by language and reach the code that shows them. A
 * world's localization is configured first, and its tables become readable when the initialization
 * operation finishes on a later frame. From then on a change of locale is announced to bound
 * strings and components, which deliver the new text. Tests write their tables into a temporary
 * folder, except the last, which loads the project's own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/l10n/Localization.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/ui/Text.h"
#include "tests/support/TempDir.h"

namespace cordon::l10n {
namespace {

// The order matters: with no start-up code the first entry is selected, and tests reach entries by
// position, 0 for English and 1 for Turkish.
const std::vector<Locale> kLocales = {{"en", "English"}, {"tr", "Turkish"}, {"ar", "Arabic"}};

class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest() {
        // The blank cells are deliberate: "Quit" and "Level" have no Arabic and "Score" has
        // English alone, which the fallback tests rely on. The stream is a temporary, so the file
        // is closed and complete when this statement ends.
        std::ofstream(dir.Path() / "Menu.csv", std::ios::binary) << "key,en,tr,ar\n"
                                                                    "Play,Play,Oyna,العب\n"
                                                                    "Quit,Quit,Çık,\n"
                                                                    "Level,Level {0},Seviye {0},\n"
                                                                    "Score,\"{0}: {1:D3}\",,\n";
        // Configures without starting the initialization, so a test can still look at the state
        // before it or add more table files.
        l10n.Configure({.locales = kLocales, .tablesDirectory = dir.Path(), .startupLocaleCode = {}});
    }
    // Asks for the operation, which sets it going, and runs the one frame it needs with this
    // configuration. Table files must be in the folder before this call.
    void Init() {
        l10n.InitializationOperation();
        world.Step(0.02f);
    }
    // Gives the service's own entry, not a copy, because tests compare the selected locale by
    // address.
    const Locale* At(size_t i) { return &l10n.AvailableLocales()[i]; }

    test::TempDir dir;
    World world;
    Localization& l10n = world.System<Localization>();
};

// Waits for the operation in a routine and notes the frame in which it went on. A resumedAt of 0
// means it is still waiting.
class InitWaiter : public Component {
    CORDON_COMPONENT(InitWaiter)
public:
    std::shared_ptr<const LocalizationInitOperation> op;
    uint64_t resumedAt = 0;
    void Start() override { StartRoutine(Wait()); }
    Routine Wait() {
        co_await WaitForOperation(op);
        resumedAt = world().time().frameCount();
    }
};

TEST_F(LocalizationTest, InitialisationCompletesOnALaterFrame) {
    auto op = l10n.InitializationOperation();
    // Asking again returns the operation already under way instead of starting another.
    EXPECT_EQ(op, l10n.InitializationOperation());
    auto* waiter = world.CreateObject("W")->AddComponent<InitWaiter>();
    // Start has not run yet at this point, as it waits for the first step, so the routine will
    // find the operation set.
    waiter->op = op;
    // before any frame: nothing is selected or readable yet
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(l10n.SelectedLocale(), nullptr);
    EXPECT_EQ(l10n.GetString("Menu", "Play"), "");

    std::vector<std::string> seen;
    l10n.SelectedLocaleChanged.Add([&](const Locale* l) {
        // the selection has already changed when the event is raised
        EXPECT_EQ(l, l10n.SelectedLocale());
        seen.push_back(l ? l->code : "none");
    });
    world.Step(0.02f);
    EXPECT_TRUE(op->IsDone());
    // Completion raises the change event once, for the locale selected on start-up.
    EXPECT_EQ(seen, (std::vector<std::string>{"en"}));  // first locale when no start-up code
    EXPECT_EQ(l10n.GetString("Menu", "Play"), "Play");
    world.Step(0.02f);
    EXPECT_EQ(waiter->resumedAt, 2u);  // the wait is checked in the next frame's routine phase
}

TEST_F(LocalizationTest, StartupCodeAndEarlierSelectionAreKept) {
    World w;
    auto& a = w.System<Localization>();
    a.Configure({.locales = kLocales, .tablesDirectory = dir.Path(), .startupLocaleCode = "tr", .initFrames = 3});
    a.InitializationOperation();
    // With initFrames at 3, two frames are not enough and the third completes it.
    w.StepFrames(2, 0.02f);
    EXPECT_FALSE(a.IsInitialized());
    w.Step(0.02f);
    ASSERT_TRUE(a.IsInitialized());
    EXPECT_EQ(a.SelectedLocale()->code, "tr");

    World w2;
    auto& b = w2.System<Localization>();
    b.Configure({.locales = kLocales, .tablesDirectory = dir.Path(), .startupLocaleCode = "tr"});
    // Locales can be looked up and selected as soon as they are configured. The start-up code must
    // then not overwrite this choice, so "ar" wins over "tr".
    b.SetSelectedLocale(b.FindLocale("ar"));  // chosen before initialisation
    b.InitializationOperation();
    w2.Step(0.02f);
    EXPECT_EQ(b.SelectedLocale()->code, "ar");
    EXPECT_EQ(b.GetString("Menu", "Play"), "العب");
}

TEST_F(LocalizationTest, CyclingSelectsEachLocaleAndRaisesOnlyOnChange) {
    Init();
    std::vector<std::string> seen;
    l10n.SelectedLocaleChanged.Add([&](const Locale* l) { seen.push_back(l ? l->code : "none"); });
    const auto& list = l10n.AvailableLocales();
    for (int press = 0; press < 3; ++press) {
        size_t i = 0;
        while (i < list.size() && &list[i] != l10n.SelectedLocale()) ++i;
        // Steps to the next entry and wraps at the end: from English, index 0, to 1 and 2, and
        // then (2 + 1) % 3 = 0, back to English.
        l10n.SetSelectedLocale(&list[(i + 1) % list.size()]);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"tr", "ar", "en"}));
    l10n.SetSelectedLocale(At(0));  // the same again: no event
    const Locale copy{"tr", "Turkish"};
    l10n.SetSelectedLocale(&copy);  // a copy selects the project's own entry
    EXPECT_EQ(l10n.SelectedLocale(), At(1));
    // Three events from the cycle and one for the copy. Selecting English again added none.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(LocalizationTest, UnknownCodeSelectsNone) {
    Init();
    EXPECT_EQ(l10n.FindLocale("ja"), nullptr);
    EXPECT_EQ(l10n.FindLocale("EN"), nullptr);  // ordinal, case-sensitive
    LogCapture log;
    const Locale japanese{"ja", "Japanese"};
    // A locale outside the list is not refused with the old one kept: the selection becomes null,
    // and the log says why.
    l10n.SetSelectedLocale(&japanese);
    EXPECT_EQ(l10n.SelectedLocale(), nullptr);
    EXPECT_TRUE(log.Contains("locale \"ja\" is not in the project's list"));
    // with none selected, texts come from the fallback locale
    EXPECT_EQ(l10n.GetString("Menu", "Quit"), "Quit");
}

TEST_F(LocalizationTest, MissingTextFallsBackToEnglishAndIsLoggedOnce) {
    Init();
    l10n.SetSelectedLocale(l10n.FindLocale("ar"));
    LogCapture log;
    EXPECT_EQ(l10n.GetString("Menu", "Quit"), "Quit");
    EXPECT_EQ(l10n.GetString("Menu", "Quit"), "Quit");
    // Two reads but one log line, so a text that is read again and again does not flood the log.
    // The missing entry and the missing table below behave alike, and both give back the key as
    // the text.
    EXPECT_EQ(log.Count("entry \"Quit\" has no \"ar\" text; using \"en\""), 1u);
    EXPECT_TRUE(log.Contains((dir.Path() / "Menu.csv").string()));

    EXPECT_EQ(l10n.GetString("Menu", "Nope"), "Nope");
    EXPECT_EQ(l10n.GetString("Menu", "Nope"), "Nope");
    EXPECT_EQ(log.Count("no entry \"Nope\""), 1u);
    EXPECT_EQ(l10n.GetString("Shop", "Buy"), "Buy");
    EXPECT_EQ(log.Count("no string table \"Shop\""), 1u);
}

TEST_F(LocalizationTest, BadTableFilesAreReportedByFileAndColumn) {
    std::ofstream(dir.Path() / "Broken.csv") << "key,en\nA,\"open\n";
    // This one parses, but has a column that no locale claims and none for Turkish or Arabic. Such
    // faults are logged and the table is still loaded.
    std::ofstream(dir.Path() / "Odd.csv") << "key,en,zh-hans\nA,x,y\n";
    // Capture starts before Init because the tables are read, and their faults logged, during
    // initialization.
    LogCapture log;
    Init();
    const std::string broken = (dir.Path() / "Broken.csv").string();
    EXPECT_TRUE(log.Contains(broken + ": line 2: quoted field is never closed"));
    EXPECT_FALSE(l10n.HasTable("Broken"));
    const std::string odd = (dir.Path() / "Odd.csv").string();
    EXPECT_TRUE(log.Contains(odd + ": column \"zh-hans\" matches no project locale"));
    EXPECT_TRUE(log.Contains(odd + ": no column for locale \"tr\""));
    EXPECT_TRUE(l10n.HasTable("Odd"));
}

TEST_F(LocalizationTest, MissingFolderStillCompletes) {
    World w;
    auto& a = w.System<Localization>();
    a.Configure({.locales = kLocales, .tablesDirectory = dir.Path() / "nowhere", .startupLocaleCode = {}});
    LogCapture log;
    auto op = a.InitializationOperation();
    w.Step(0.02f);
    // A folder that cannot be read must not leave the operation pending, or code waiting for it
    // would never go on.
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(log.Contains("nowhere cannot be read"));
}

TEST_F(LocalizationTest, LocalizedStringDeliversOnInitChangeAndRefresh) {
    std::vector<std::string> got;
    LocalizedString s("Menu", "Level");
    s.StringChanged.Add([&](const std::string& v) { got.push_back(v); });
    s.SetArguments({std::int64_t{3}});
    // Binding comes before initialization here, so the first delivery is made when the tables
    // arrive, with the argument set earlier.
    s.Bind(l10n);
    EXPECT_TRUE(got.empty());  // nothing before initialisation
    Init();
    l10n.SetSelectedLocale(l10n.FindLocale("tr"));
    s.SetArguments({std::int64_t{4}});
    s.RefreshString();
    // One delivery for each cause: initialization, the change to Turkish, the new argument, and
    // the refresh, which delivers even though the text is the same.
    EXPECT_EQ(got, (std::vector<std::string>{"Level 3", "Seviye 3", "Seviye 4", "Seviye 4"}));

    s.SetReference("Menu", "Score");
    s.SetArguments({std::string("Total"), std::int64_t{7}});
    // Turkish is selected and has no "Score", so the English pattern is used. D3 pads the number
    // to three digits, 7 to 007.
    EXPECT_EQ(s.GetLocalizedString(), "Total: 007");

    LogCapture log;
    s.SetArguments({std::string("only one")});  // {1} has no argument: the raw text, with an error
    EXPECT_EQ(got.back(), "{0}: {1:D3}");
    EXPECT_TRUE(log.Contains("table \"Menu\" entry \"Score\""));

    s.Unbind();
    got.clear();
    // The list was emptied after unbinding, so anything in it now could come only from a string
    // still listening.
    l10n.SetSelectedLocale(l10n.FindLocale("en"));
    EXPECT_TRUE(got.empty());
}

TEST(LocalizedStringLifetime, OutlivingItsWorldIsSafe) {
    LocalizedString s("Menu", "Play");
    {
        // The world dies first, while the string still exists. The string must notice that it is
        // no longer bound, and then reading gives an empty text and refreshing does nothing.
        World world;
        s.Bind(world.System<Localization>());
    }
    EXPECT_FALSE(s.IsBound());
    EXPECT_EQ(s.GetLocalizedString(), "");
    s.RefreshString();
}

TEST_F(LocalizationTest, LocalizeStringEventDeliversWhileEnabled) {
    GameObject* obj = world.CreateObject("Label");
    auto* binding = obj->AddComponent<LocalizeStringEvent>();
    binding->TableReference = "Menu";
    binding->TableEntryReference = "Play";
    std::vector<std::string> got;
    binding->OnUpdateString.AddListener([&](std::string v) { got.push_back(v); });
    // Switching off and on again makes the component read its references anew. Nothing is
    // delivered yet, as the tables are not loaded.
    binding->SetEnabled(false);
    binding->SetEnabled(true);  // picks up the fields set after creation
    Init();
    l10n.SetSelectedLocale(l10n.FindLocale("tr"));
    binding->SetEnabled(false);
    l10n.SetSelectedLocale(l10n.FindLocale("ar"));
    binding->SetEnabled(true);  // enabling delivers the current text at once
    // Three texts for three selections: the change to Arabic came while the component was off, and
    // its text arrived on enabling.
    EXPECT_EQ(got, (std::vector<std::string>{"Play", "Oyna", "العب"}));
}

// A text the code fills with values: shown at once in the rules' own words,
// in the selected language whenever the binding can deliver, never with its
// bare "{0}" items, and on the entry the code picks.
TEST_F(LocalizationTest, ValueTextsShowTheirValuesInTheSelectedLanguage) {
    GameObject* obj = world.CreateObject("Counter");
    auto* text = obj->AddComponent<ui::Text>();
    text->text = "as the scene has it";
    auto* binding = obj->AddComponent<LocalizeStringEvent>();
    binding->TableReference = "Menu";
    binding->TableEntryReference = "Level";
    binding->SetEnabled(false);
    binding->SetEnabled(true);
    Init();
    // The entry contains {0} and no value has been given, so the binding holds its text back and
    // the label keeps what the scene put there.
    EXPECT_TRUE(binding->StringReference().AwaitsArguments());
    EXPECT_EQ(text->text, "as the scene has it");

    // The pattern passed along is what shows when the binding cannot deliver. The values stay with
    // the binding, so the later change to Turkish fills in the 3 again without another call.
    ShowArguments(*text, "Level {0}", {std::int64_t{3}});
    EXPECT_EQ(text->text, "Level 3");
    l10n.SetSelectedLocale(l10n.FindLocale("tr"));
    EXPECT_EQ(text->text, "Seviye 3");

    obj->SetActive(false);  // cannot deliver: the values still show, in the rules' words
    ShowArguments(*text, "Level {0}", {std::int64_t{4}});
    EXPECT_EQ(text->text, "Level 4");
    // Activation delivers at once, with the 4 that was given while the object was inactive.
    obj->SetActive(true);
    EXPECT_EQ(text->text, "Seviye 4");

    ShowEntry(*text, "Score", "{0}: {1:D3}", {std::string("Total"), std::int64_t{7}});
    // ShowEntry also moves the binding on the text's object to the new entry, so later language
    // changes follow "Score" and no longer "Level".
    EXPECT_EQ(binding->TableEntryReference, "Score");
    EXPECT_EQ(text->text, "Total: 007");  // no Turkish text: the English one
    l10n.SetSelectedLocale(l10n.FindLocale("en"));
    EXPECT_EQ(text->text, "Total: 007");
}

TEST(ProjectTables, LoadWithoutErrorsForTheNineLanguages) {
    const char* data = std::getenv("CORDON_DATA_DIR");
    // The environment has to name the data folder. Without it the test fails instead of passing
    // with nothing checked.
    ASSERT_NE(data, nullptr);
    World world;
    auto& l10n = world.System<Localization>();
    l10n.Configure({.locales = {{"en", "English"},
                                {"tr", "Turkish"},
                                {"ar", "Arabic"},
                                {"zh-Hans", "Chinese"},
                                {"fr", "French"},
                                {"de", "German"},
                                {"it", "Italian"},
                                {"ru", "Russian"},
                                {"es", "Spanish"}},
                    .tablesDirectory = std::filesystem::path(data) / "l10n",
                    .startupLocaleCode = {}});
    LogCapture log;
    l10n.InitializationOperation();
    world.Step(0.02f);
    // A missing column is logged, as the Odd table shows, so an empty log means the tables have
    // one for each of the nine languages. The part after << is evaluated only on failure, so front
    // is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    l10n.SetSelectedLocale(l10n.FindLocale("zh-Hans"));
    EXPECT_EQ(l10n.GetString("Common", "Cancel"), "取消");
}

}  // namespace
}  // namespace cordon::l10n
