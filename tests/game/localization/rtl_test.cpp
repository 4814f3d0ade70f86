/*
 * Checks the component that repairs Arabic text on a localized label: it shapes the string into
 * display order, sets the alignment and leaves other scripts alone. Strings reach it from the
 * label's binding when the locale changes, directly through HandleStringUpdate, or from text
 * already on the label when it is enabled. Expected values come from the same Shaped() helper, so
 * these tests cover when and on which pieces shaping happens, not the shaping itself.
 */
#include <string>
#include <vector>

#include "game/localization/LocalizedTMPArabicFix.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/ui/Text.h"
#include "tests/game/localization/LocalizationFixture.h"

namespace cordon::test {
namespace {

using game::LocalizedTMPArabicFix;
using ui::TextAlignmentOptions;

// A localized label: Common/OK is "OK" in English and "موافق" in Arabic.
std::string LabelScene(bool force, const std::string& initialText = "") {
    // The first raw literal ends right after the opening quote of the text value, because )"
    // closes it there. initialText is pasted in unescaped, so it must hold no quote or backslash.
    // isRightToLeftText starts as true so that a test can see it being cleared.
    return R"({"objects": [{"name": "Label", "components": [
      {"type": "Text", "fields": {"text": ")" +
           initialText + R"(", "alignment": "Left", "isRightToLeftText": true}},
      {"type": "LocalizeStringEvent", "fields": {"TableReference": "Common", "TableEntryReference": "OK"}},
      {"type": "LocalizedTMPArabicFix", "fields": {"forceRightAlignmentForArabic": )" +
           (force ? "true" : "false") + "}}]}]}";
}

class ArabicFixTest : public LocalizationFixture {
protected:
    // Kept apart from loading, because some tests need the label as it is before localization has
    // started.
    void Init() {
        l10n().InitializationOperation();
        Step(2);
    }
    ui::Text& Label() { return *Get<ui::Text>("Label"); }
    LocalizedTMPArabicFix& Fix() { return *Get<LocalizedTMPArabicFix>("Label"); }
};

TEST_F(ArabicFixTest, FollowsTheBindingThroughLocaleChanges) {
    ASSERT_TRUE(LoadSceneText(LabelScene(true)));
    Init();
    EXPECT_EQ(Label().text, "OK");
    EXPECT_EQ(Label().alignment, TextAlignmentOptions::Left);

    Select("ar");
    EXPECT_EQ(Label().text, Shaped("موافق"));
    // Compared as a number, which also pins the value behind the enumerator.
    EXPECT_EQ(static_cast<int>(Label().alignment), 516);
    // The shaped text is already in display order, so the flag the scene had set must be off, or
    // the text could be reversed a second time.
    EXPECT_FALSE(Label().isRightToLeftText);
    // The string in reading order beside it, for a renderer that wraps.
    EXPECT_EQ(Label().readingOrderText, "موافق");

    // Back to a left-to-right language: unchanged text, the recorded alignment.
    Select("en");
    EXPECT_EQ(Label().text, "OK");
    EXPECT_EQ(Label().alignment, TextAlignmentOptions::Left);
    // Must be emptied again, or a wrapping renderer would go on showing the Arabic string under an
    // English label.
    EXPECT_EQ(Label().readingOrderText, "");
}

TEST_F(ArabicFixTest, WithoutForcedAlignmentArabicKeepsTheRecordedOne) {
    ASSERT_TRUE(LoadSceneText(LabelScene(false)));
    Init();
    Select("ar");
    EXPECT_EQ(Label().text, Shaped("موافق"));
    EXPECT_EQ(Label().alignment, TextAlignmentOptions::Left);
}

// Localization is not started here; the strings are handed to the component directly.
TEST_F(ArabicFixTest, StringsByKind) {
    ASSERT_TRUE(LoadSceneText(LabelScene(true)));
    struct Case {
        const char* what;
        std::string in, out;
        bool arabic;
    };
    const std::string open = "<color=#FF0000>", close = "</color>";
    // With tags, the text is cut into runs and the run order is reversed, while each tag pair
    // stays around its own word: A <c>B</c> C becomes C <c>B</c> A, each run shaped separately.
    // The digits 12 become Arabic-Indic but keep their order, one before two.
    const std::vector<Case> cases = {
        {"tags around one word stay verbatim; each run shaped on its own, the runs read right to left",
         "مرحبا " + open + "بالعالم" + close + " الآن",
         Shaped(" الآن") + open + Shaped("بالعالم") + close + Shaped("مرحبا "), true},
        {"a number between tags turns Arabic-Indic with the rest", "المستوى " + open + "12" + close,
         open + "\u0661\u0662" + close + Shaped("المستوى "), true},
        {"presentation forms only", "\uFEFB\uFE8E", Shaped("\uFEFB\uFE8E"), true},
        {"Hebrew is not Arabic", "שלום", "שלום", false},
        {"Latin with tags", "<b>Play</b> 12", "<b>Play</b> 12", false},
        {"not a tag: '<>' and a lone '<'", "أ <> ب < ج", Shaped("أ <> ب < ج"), true},
    };
    for (const auto& c : cases) {
        // The text and alignment are set to values no case expects, so a call that does nothing
        // cannot pass. Non-Arabic strings must return to Left, the alignment recorded from the
        // scene, not to the Center set here.
        Label().text = "x";
        Label().alignment = TextAlignmentOptions::Center;
        Fix().HandleStringUpdate(c.in);
        EXPECT_EQ(Label().text, c.out) << c.what;
        EXPECT_EQ(Label().alignment, c.arabic ? TextAlignmentOptions::Right : TextAlignmentOptions::Left) << c.what;
    }
    // The shaped runs really are reordered, and the tags did not take part.
    const std::string tagged = LocalizedTMPArabicFix::FixArabicPreservingTags("ب" + open + "ت" + close);
    EXPECT_EQ(tagged, open + Shaped("ت") + close + Shaped("ب"));

    // An empty string is ignored rather than written, so the label keeps what it shows.
    Label().text = "kept";
    Fix().HandleStringUpdate("");
    EXPECT_EQ(Label().text, "kept");
}

TEST(ContainsArabic, RangeBounds) {
    struct Case {
        const char* text;
        bool arabic;
    };
    // Five ranges count as Arabic: 0600-06FF, 0750-077F, 08A0-08FF, FB50-FDFF and FE70-FEFF. Each
    // is tested at both ends and one code point outside them. The last rows check that broken
    // UTF-8 is neither taken for a letter nor hides a valid one after it.
    const Case cases[] = {
        {"", false},
        {"abc 123", false},
        {"\u05FF", false},
        {"\u0600", true},
        {"\u06FF", true},
        {"\u0700", false},
        {"\u074F", false},
        {"\u0750", true},
        {"\u077F", true},
        {"\u0780", false},
        {"\u089F", false},
        {"\u08A0", true},
        {"\u08FF", true},
        {"\u0900", false},
        {"\uFB4F", false},
        {"\uFB50", true},
        {"\uFDFF", true},
        {"\uFE00", false},
        {"\uFE6F", false},
        {"\uFE70", true},
        {"\uFEFF", true},
        {"\uFF00", false},
        {"\U0001F600", false},
        {"\xD8", false},            // a lone lead byte of an Arabic letter is no letter
        {"ok \xFF\xD9\x85", true},  // a bad byte before a valid meem
    };
    for (const auto& c : cases) EXPECT_EQ(LocalizedTMPArabicFix::ContainsArabic(c.text), c.arabic) << c.text;
}

TEST_F(ArabicFixTest, ReEnablingDoesNotShapeItsOwnOutputAgain) {
    ASSERT_TRUE(LoadSceneText(LabelScene(true)));
    Init();
    Select("ar");
    // Shaped output consists of presentation forms, which ContainsArabic also accepts. Looking for
    // Arabic letters is therefore not enough to tell finished text from new text, and a second
    // pass would reorder it again.
    const std::string shaped = Label().text;
    Fix().SetEnabled(false);
    Fix().SetEnabled(true);
    EXPECT_EQ(Label().text, shaped);

    // A text written by someone else while disabled is repaired on enable.
    Fix().SetEnabled(false);
    Label().text = "لا";
    Fix().SetEnabled(true);
    EXPECT_EQ(Label().text, Shaped("لا"));
}

TEST_F(ArabicFixTest, SceneTextIsRepairedBeforeTheFirstDelivery) {
    // Init() is not called, so no string has come from the binding; the label is repaired from its
    // scene text as part of loading.
    ASSERT_TRUE(LoadSceneText(LabelScene(true, "نعم")));
    EXPECT_EQ(Label().text, Shaped("نعم"));
    EXPECT_EQ(Label().alignment, TextAlignmentOptions::Right);
}

TEST_F(ArabicFixTest, DestroyRemovesTheListener) {
    ASSERT_TRUE(LoadSceneText(LabelScene(true)));
    Init();
    // Only the fix component is destroyed below, not its object, so this pointer to the binding
    // stays usable.
    auto* binding = Get<l10n::LocalizeStringEvent>("Label");
    EXPECT_EQ(binding->OnUpdateString.RuntimeListenerCount(), 1u);
    world().Destroy(&Fix());
    Step();
    EXPECT_EQ(binding->OnUpdateString.RuntimeListenerCount(), 0u);
    Select("ar");  // must not reach the destroyed component: the binding writes the plain string
    EXPECT_EQ(Label().text, "موافق");
}

}  // namespace
}  // namespace cordon::test
