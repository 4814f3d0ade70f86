/*
 * Checks how two icon components move their rectangles when the selected locale changes to or from
 * Arabic. The reward button swaps its x for a configured value, while the requirement icon has the
 * sign of its x flipped. Every test starts from one loaded scene with localization already
 * started, changes the locale or a component's enabled state, and reads the positions straight
 * from the live rectangles.
 */
#include <string>

#include "game/localization/ArabicRewardButtonX.h"
#include "game/localization/LevelRequirementIconRTL.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/localization/LocalizationFixture.h"

namespace cordon::test {
namespace {

// A reward button whose own rectangle is the icon, and a requirement panel
// whose icon is a child.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Reward", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [40, 12]}},
      {"type": "ArabicRewardButtonX", "fields": {"_arabicX": -25}}]},
    {"name": "Requirement", "components": [
      {"type": "RectTransform"},
      {"type": "LevelRequirementIconRTL", "fields": {"_icon": "Canvas/Requirement/Icon"}}],
     "children": [{"name": "Icon", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [40, 7]}}]}]},
    {"name": "NoIcon", "components": [{"type": "LevelRequirementIconRTL"}]}]}]})";

class IconsTest : public LocalizationFixture {
protected:
    // The scene is loaded before localization starts, and the two frames let the start-up finish,
    // so a test begins with a locale in place and both icons at their scene positions.
    void SetUp() override {
        ASSERT_TRUE(LoadSceneText(kScene));
        l10n().InitializationOperation();
        Step(2);
    }
    // Returns a reference into the live component, so tests can also move the icon by assigning
    // through it.
    Vector2& Reward() { return Get<ui::RectTransform>("Canvas/Reward")->anchoredPosition; }
    Vector2& Icon() { return Get<ui::RectTransform>("Canvas/Requirement/Icon")->anchoredPosition; }
};

TEST_F(IconsTest, FollowTheSelectedLocale) {
    EXPECT_EQ(Reward(), Vector2(40, 12));
    EXPECT_EQ(Icon(), Vector2(40, 7));

    Select("ar");
    // The reward's x becomes _arabicX, -25, whatever it was before; the icon's x of 40 is negated
    // to -40. Neither height changes.
    EXPECT_EQ(Reward(), Vector2(-25, 12));
    EXPECT_EQ(Icon(), Vector2(-40, 7));

    // Moved meanwhile: the reward icon goes back to its recorded place, the
    // mirrored icon keeps its current height.
    Reward().y = 99;
    Icon().y = 3;
    Select("tr");
    EXPECT_EQ(Reward(), Vector2(40, 12));
    EXPECT_EQ(Icon(), Vector2(40, 3));

    // Cleared twice on purpose: first from Turkish, so that Arabic is then entered with nothing
    // selected, and then from Arabic, which must bring both icons back.
    l10n().SetSelectedLocale(nullptr);  // no locale selected counts as not Arabic
    Select("ar");
    l10n().SetSelectedLocale(nullptr);
    EXPECT_EQ(Reward(), Vector2(40, 12));
    EXPECT_EQ(Icon(), Vector2(40, 3));
}

TEST_F(IconsTest, DisabledIconsCatchUpWhenEnabled) {
    auto* reward = Get<game::ArabicRewardButtonX>("Canvas/Reward");
    auto* mirror = Get<game::LevelRequirementIconRTL>("Canvas/Requirement");
    reward->SetEnabled(false);
    mirror->SetEnabled(false);
    // The locale changes while both components are disabled, so nothing may move until they are
    // enabled again.
    Select("ar");
    EXPECT_EQ(Reward(), Vector2(40, 12));
    EXPECT_EQ(Icon(), Vector2(40, 7));
    reward->SetEnabled(true);
    mirror->SetEnabled(true);
    EXPECT_EQ(Reward(), Vector2(-25, 12));
    EXPECT_EQ(Icon(), Vector2(-40, 7));
    // Re-enabling while mirrored must not take -40 as the new reference.
    mirror->SetEnabled(false);
    mirror->SetEnabled(true);
    Select("en");
    EXPECT_EQ(Icon(), Vector2(40, 7));
}

TEST_F(IconsTest, IsArabicLanguageReadsTheSelection) {
    EXPECT_FALSE(game::LevelRequirementIconRTL::IsArabicLanguage(l10n()));
    Select("ar");
    EXPECT_TRUE(game::LevelRequirementIconRTL::IsArabicLanguage(l10n()));
}

// In the main scene the button also leaves _icon unset and falls back on its own rectangle. Bare
// has no RectTransform either, so the fallback finds nothing and the message must name the
// component and the object.
TEST_F(IconsTest, RewardButtonWithoutAnyRectangleReportsIt) {
    ASSERT_TRUE(
        LoadSceneText(R"({"objects": [{"name": "Bare", "components": [{"type": "ArabicRewardButtonX"}]}]})", "Bare"));
    Select("ar");
    EXPECT_TRUE(log().Contains("ArabicRewardButtonX on Bare: _icon is not set"));
}

}  // namespace
}  // namespace cordon::test
