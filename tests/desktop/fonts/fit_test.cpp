// Every worded text of the shipped scenes fits its rectangle, in every
// project language, as the HUD lays it out at 1280 x 720: its entry in each
// locale (the values of a text with "{n}" items written as wide digits; a
// button's label within the button) and,
// for Arabic, as the right-to-left repair leaves it. Hidden panels count:
// what they show is laid out in the same rectangle when they open. The
// version-1 scenes carry their own two languages and are left out.

#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <regex>
#include <string>

#include "app/desktop/HudDraw.h"
#include "app/desktop/TextLayout.h"
#include "game/localization/LocalizedTMPArabicFix.h"
#include "platform/core/GameObject.h"
#include "platform/l10n/Localization.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/scene/DataFolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::app {
namespace {

class TextFitTest : public cordon::test::SceneFixture {};

TEST_F(TextFitTest, EveryWordedTextFitsInEveryLanguage) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    ImFont* font = LoadHudFont(io, StringTableTexts(DataDirectory() / "l10n"));
    ASSERT_TRUE(io.Fonts->Build());
    const Vector2 screen{1280, 720};
    world().System<ui::UiSystem>().SetScreenSize(screen);
    auto& l10n = world().System<l10n::Localization>();
    l10n.InitializationOperation();
    Step(2);
    ASSERT_TRUE(l10n.IsInitialized());
    const std::regex item(R"(\{\d+(:[^}]*)?\})");

    int checked = 0, failures = 0;
    for (const std::string& scene : settings().scenes) {
        if (scene.starts_with("V1")) continue;
        ASSERT_TRUE(LoadSceneByName(scene));
        for (ui::Text* text : world().FindObjectsOfType<ui::Text>(true)) {
            const auto* binding = text->gameObject().GetComponent<l10n::LocalizeStringEvent>();
            ui::Canvas* canvas = text->canvas();
            ui::RectTransform* rect = text->rectTransform();
            if (!binding || !canvas || !rect || !l10n.HasEntry(binding->TableReference, binding->TableEntryReference))
                continue;
            ui::Canvas* root = canvas->rootCanvas();
            if (root && root->renderMode == ui::RenderMode::WorldSpace) continue;  // labels over the activists
            const float scale = root ? root->ScaleFactor(screen) : 1;
            const ui::Rect r = HudTextBox(*text, rect->ScreenRect());
            for (const l10n::Locale& locale : l10n.AvailableLocales()) {
                l10n.SetSelectedLocale(&locale);
                const std::string value = std::regex_replace(
                    l10n.GetString(binding->TableReference, binding->TableEntryReference), item, "88");
                TextSource src;
                src.text = value;
                src.color = text->color;
                src.richText = text->richText;
                if (game::LocalizedTMPArabicFix::ContainsArabic(value)) {
                    src.text = game::LocalizedTMPArabicFix::FixArabicPreservingTags(value);
                    src.readingOrderText = value;
                }
                ++checked;
                const TextLayout layout = LayOutText(src, r.width, r.height, text->fontSize * scale, font);
                if (layout.fits) continue;
                ADD_FAILURE() << scene << ": " << text->gameObject().Path() << " [" << locale.code << "] \"" << value
                              << "\" does not fit " << r.width << " x " << r.height << " at "
                              << text->fontSize * scale * kMinTextScale;
                if (++failures > 40) break;
            }
            if (failures > 40) break;
        }
    }
    EXPECT_GT(checked, 1000);
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace cordon::app
