// Every text the string tables hold, in every project locale and as the
// right-to-left repair leaves it, has its glyphs in the desktop's HUD font:
// no string shows as boxes or question marks in `cordon play`.

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop/HudDraw.h"
#include "game/localization/LocalizedTMPArabicFix.h"
#include "platform/l10n/StringTableCsv.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/ProjectSettings.h"

namespace cordon::test {
namespace {

// UTF-8 to code points; the tables are checked to be valid UTF-8 by their loader.
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < len && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(len);
    }
    return out;
}

TEST(HudFont, EveryTableTextHasItsGlyphs) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    ImFont* font = app::LoadHudFont(io, app::StringTableTexts(DataDirectory() / "l10n"));
    ASSERT_TRUE(io.Fonts->Build());

    ProjectSettings settings;
    std::vector<std::string> errors;
    ASSERT_TRUE(LoadProjectSettings(DataDirectory() / "project.json", settings, errors));
    std::vector<std::pair<std::string, std::string>> texts;  // where, text
    for (const auto& e : std::filesystem::directory_iterator(DataDirectory() / "l10n")) {
        l10n::StringTable table;
        ASSERT_TRUE(l10n::LoadStringTable(e.path(), table, errors));
        for (const auto& [key, cells] : table.entries)
            for (const auto& locale : settings.locales)
                if (const std::string* text = table.Find(key, locale.code))
                    texts.emplace_back(table.name + "/" + key + " " + locale.code, *text);
    }
    // The language button's own names.
    for (const char* name :
         {"العربية", "简体中文", "English", "Français", "Deutsch", "Italiano", "Русский", "Español", "Türkçe"})
        texts.emplace_back("language name", name);
    ASSERT_GT(texts.size(), 500u);

    int missing = 0;
    for (const auto& [where, raw] : texts) {
        const std::string shown = game::LocalizedTMPArabicFix::ContainsArabic(raw)
                                      ? game::LocalizedTMPArabicFix::FixArabicPreservingTags(raw)
                                      : raw;
        for (const char32_t c : CodePoints(shown)) {
            if (c == '\n' || font->FindGlyphNoFallback(static_cast<ImWchar>(c))) continue;
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
            ADD_FAILURE() << where << ": no glyph for " << hex << " in \"" << raw << "\"";
            if (++missing > 20) break;
        }
    }
    ImGui::DestroyContext();
}

// Chinese reads at the size of the Latin beside it: an ideograph fills about
// nine tenths of its em, a Latin capital three quarters, so at matching ems
// the ideograph stands a fifth taller than "H" (it stood as tall, which
// reads as smaller).
TEST(HudFont, ChineseAtTheSizeOfLatin) {
    const char* cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") || !std::filesystem::exists(cjk))
        GTEST_SKIP() << "fonts-dejavu-core or fonts-noto-cjk is not installed";
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    ImFont* font = app::LoadHudFont(io);
    ASSERT_TRUE(io.Fonts->Build());
    const ImFontGlyph* latin = font->FindGlyphNoFallback('H');
    for (const ImWchar c : {0x4E2D, 0x56FD, 0x5F00}) {  // 中 国 开
        const ImFontGlyph* han = font->FindGlyphNoFallback(c);
        ASSERT_TRUE(latin && han);
        const float ratio = (han->Y1 - han->Y0) / (latin->Y1 - latin->Y0);
        EXPECT_GT(ratio, 1.1f) << static_cast<unsigned>(c);
        EXPECT_LT(ratio, 1.4f) << static_cast<unsigned>(c);
        // On the same baseline: the ideograph's foot a little below the capital's.
        EXPECT_NEAR(han->Y1, latin->Y1, latin->Y1 * 0.15f);
    }
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace cordon::test
