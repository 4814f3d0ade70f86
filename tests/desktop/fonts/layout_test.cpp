// The HUD's text layout: right-to-left paragraphs broken in reading order,
// labels shrunk and then wrapped at word boundaries, never inside a word.

#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop/HudDraw.h"
#include "app/desktop/TextLayout.h"
#include "game/localization/LocalizedTMPArabicFix.h"

namespace cordon::app {
namespace {

// Lays sample texts out with the real HUD font and checks the lines, size, fit flag and colours
// that come back. The fixture makes a fresh ImGui context and builds the font atlas for each test,
// since text cannot be measured before that. Boxes meant to force a break or a shrink are measured
// with that same font, so they follow its metrics. Each test passes a source and a box to
// LayOutText and compares the lines as plain strings.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        font_ = LoadHudFont(io);
        ASSERT_TRUE(io.Fonts->Build());
    }
    void TearDown() override {
        // Runs even when SetUp has skipped, and then there is no context to destroy. The font
        // atlas goes with the context, so font_ must not be used after this.
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    }
    float Width(const std::string& s, float size) const {
        // A wrap width of 0 turns wrapping off, so this is the width of the text on a single line.
        return font_->CalcTextSizeA(size, 1e9f, 0, s.data(), s.data() + s.size()).x;
    }
    // Colours are lost here, so a test that cares about them has to look at the spans.
    static std::string Joined(const TextLine& line) {
        std::string out;
        for (const TextSpan& s : line.spans) out += s.text;
        return out;
    }
    static std::vector<std::string> Lines(const TextLayout& layout) {
        std::vector<std::string> out;
        for (const TextLine& line : layout.lines) out.push_back(Joined(line));
        return out;
    }
    ImFont* font_ = nullptr;
};

TEST_F(TextLayoutTest, AWrappedRightToLeftParagraphReadsFromItsTopLine) {
    const std::string reading = "شغب في وسط المدينة. أطفئ الحرائق، أزل الحواجز";
    TextSource src;
    src.text = game::LocalizedTMPArabicFix::FixArabicPreservingTags(reading);
    src.readingOrderText = reading;
    const float size = 20;
    // Measured on the repaired form, which is what gets drawn, with 2 pixels to spare so that
    // rounding does not push the last word down.
    const float box = Width(game::LocalizedTMPArabicFix::FixArabicPreservingTags("شغب في وسط المدينة."), size) + 2;
    const TextLayout layout = LayOutText(src, box, 200, size, font_);
    ASSERT_TRUE(layout.fits);
    EXPECT_EQ(layout.size, size);
    // The first sentence on the top line, the last word on the bottom one.
    const std::vector<std::string> lines = Lines(layout);
    ASSERT_GE(lines.size(), 2u);
    // The expected line is the sentence repaired on its own, so the break has to be found in
    // reading order, not in the repaired text.
    EXPECT_EQ(lines.front(), game::LocalizedTMPArabicFix::FixArabicPreservingTags("شغب في وسط المدينة."));
    EXPECT_EQ(lines.back(), game::LocalizedTMPArabicFix::FixArabicPreservingTags("الحواجز"));
    // A text something else wrote afterwards is not taken for the source's.
    src.text = "PLAIN";
    // readingOrderText still holds the Arabic here, so a layout that used it without comparing it
    // to text would return Arabic lines.
    EXPECT_EQ(Lines(LayOutText(src, box, 200, size, font_)), std::vector<std::string>{"PLAIN"});
}

TEST_F(TextLayoutTest, LabelsShrinkThenWrapAtWordsAndNeverInsideOne) {
    const float size = 30;
    const std::string word = "КОНФИДЕНЦИАЛЬНОСТЬ";
    const float wordWidth = Width(word, size);
    struct Case {
        const char* what;
        std::string text;
        float boxWidth, boxHeight;
        std::vector<std::string> lines;
        bool shrunk, fits;
    };
    // The 40 high box holds one line at size 30. At 0.8 of its width the long word needs about
    // size 24, which is allowed; at 0.4 it would need about 12, which is below the smallest size,
    // so it stays whole and does not fit. The two words get a box measured at size 18, where two
    // lines take roughly 36 of the 40.
    const std::vector<Case> cases = {
        {"fits as it is", "OK", 200, 40, {"OK"}, false, true},
        {"one line box: a long word shrinks", word, wordWidth * 0.8f, 40, {word}, true, true},
        {"one line box: two words wrap once shrinking is not enough",
         "ГОЛОСОВЫЕ УВЕДОМЛЕНИЯ",
         Width("УВЕДОМЛЕНИЯ", size * 0.6f) + 4,
         40,
         {"ГОЛОСОВЫЕ", "УВЕДОМЛЕНИЯ"},
         true,
         true},
        {"box of several lines: wraps at full size",
         "Put out the fires now",
         Width("Put out the", size) + 2,
         100,
         {"Put out the", "fires now"},
         false,
         true},
        {"a word too wide at the smallest size overflows whole", word, wordWidth * 0.4f, 40, {word}, true, false},
        {"Chinese breaks between characters, not before a comma",
         "扑灭火焰，清除路障",
         Width("扑灭火焰，", size) + 2,
         100,
         {"扑灭火焰，", "清除路障"},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextSource src;
        src.text = c.text;
        const TextLayout layout = LayOutText(src, c.boxWidth, c.boxHeight, size, font_);
        EXPECT_EQ(Lines(layout), c.lines);
        EXPECT_EQ(layout.size < size, c.shrunk) << layout.size;
        // The small tolerance absorbs float rounding when a text ends up exactly at the smallest
        // size.
        EXPECT_GE(layout.size, size * kMinTextScale - 1e-3f);
        EXPECT_EQ(layout.fits, c.fits);
    }
}

TEST_F(TextLayoutTest, ColouredRunsKeepTheirColoursAcrossLines) {
    TextSource src;
    src.text = "alpha <color=#FF0000>beta gamma</color>";
    const float size = 20;
    const TextLayout layout = LayOutText(src, Width("alpha beta", size) + 2, 100, size, font_);
    // The break falls inside the colour tag. The extra parentheses keep the macro from splitting
    // its arguments at the comma in the braces.
    ASSERT_EQ(Lines(layout), (std::vector<std::string>{"alpha beta", "gamma"}));
    ASSERT_EQ(layout.lines[0].spans.size(), 2u);
    EXPECT_EQ(layout.lines[0].spans[1].color, IM_COL32(255, 0, 0, 255));
    EXPECT_EQ(layout.lines[1].spans[0].color, IM_COL32(255, 0, 0, 255));
}

}  // namespace
}  // namespace cordon::app
