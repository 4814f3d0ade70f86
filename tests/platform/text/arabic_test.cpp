// Arabic shaping: code-point sequences in visual order, as a left-to-right
// renderer draws them.
#include <gtest/gtest.h>

#include <unicode/utf8.h>

#include <cstdio>

#include "platform/text/Arabic.h"

namespace cordon::text {
namespace {

std::string Utf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        uint8_t buf[4];
        int32_t n = 0;
        U8_APPEND_UNSAFE(buf, n, static_cast<UChar32>(c));
        out.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
    }
    return out;
}

std::string Hex(std::string_view utf8) {
    std::string out;
    const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
    int32_t i = 0;
    const int32_t n = static_cast<int32_t>(utf8.size());
    while (i < n) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

struct ShapeCase {
    const char* name;
    std::u32string input;
    ArabicShapeOptions options;
    std::u32string expected;
};

const ArabicShapeOptions kKeep{true, false};
const ArabicShapeOptions kGame{true, true};  // diacritics kept, Arabic-Indic digits
const ArabicShapeOptions kStrip{false, false};

class ShapeTable : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTable, GivesVisualPresentationForms) {
    const ShapeCase& c = GetParam();
    const std::string got = ShapeArabic(Utf8(c.input), c.options);
    EXPECT_EQ(Hex(got), Hex(Utf8(c.expected))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Arabic, ShapeTable,
    ::testing::Values(
        // alef isolated; lam initial, ain medial, ra final; ba initial (ra does
        // not join to the left), ya medial, ta marbuta final; then reversed
        ShapeCase{"word", U"العربية", kGame, U"\uFE94\uFEF4\uFE91\uFEAE\uFECC\uFEDF\uFE8D"},
        ShapeCase{"lam-alef alone", U"لا", kKeep, U"\uFEFB"},
        // seen initial, lam-alef final ligature, mim isolated: no filler left
        ShapeCase{"lam-alef in a word", U"سلام", kKeep, U"\uFEE1\uFEFC\uFEB3"},
        // the fatha does not break the join and stays after its letter
        ShapeCase{"diacritic kept", U"بَب", kKeep, U"\uFE90\uFE91\u064E"},
        ShapeCase{"diacritic dropped", U"بَب", kStrip, U"\uFE90\uFE91"},
        // the number keeps its own left-to-right order inside the RTL line
        ShapeCase{"Arabic-Indic digits", U"عدد 12", kGame, U"\u0661\u0662 \uFEA9\uFEAA\uFECB"},
        ShapeCase{"European digits kept", U"عدد 12", kKeep, U"12 \uFEA9\uFEAA\uFECB"},
        ShapeCase{"mixed Latin and Arabic", U"abc لا", kKeep, U"\uFEFB abc"},
        // the runs between tags keep their right-to-left reading order: the
        // first run is drawn rightmost, and each tag pair still encloses its run
        ShapeCase{"tags kept verbatim around their run", U"<color=#fff>لا</color> سلام", kKeep,
                  U"\uFEE1\uFEFC\uFEB3 <color=#fff>\uFEFB</color>"},
        ShapeCase{"coloured word in the middle", U"مرحبا <color>بالعالم</color> الآن", kKeep,
                  U"\uFEE5\uFEF5\uFE8D <color>\uFEE2\uFEDF\uFE8E\uFECC\uFEDF\uFE8E\uFE91</color> "
                  U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        ShapeCase{"nested tags", U"<b>لا <i>سلام</i></b>", kKeep, U"<b><i>\uFEE1\uFEFC\uFEB3</i> \uFEFB</b>"},
        // a tag without a partner stays where it is
        ShapeCase{"unpaired tags", U"لا<br/>سلام<sprite=1>", kKeep, U"<sprite=1>\uFEE1\uFEFC\uFEB3<br/>\uFEFB"},
        // digits between tags of an Arabic line are mapped too
        ShapeCase{"digit run between tags", U"<b>5</b> لا", kGame, U"\uFEFB <b>\u0665</b>"},
        // a diacritic between lam and alef keeps the ligature and sits on it
        ShapeCase{"lam, fatha, alef", U"لَا", kKeep, U"\uFEFB\u064E"},
        ShapeCase{"lam, fatha, alef in a word", U"سلَام", kKeep, U"\uFEE1\uFEFC\u064E\uFEB3"},
        ShapeCase{"lam, fatha, alef, marks dropped", U"لَا", kStrip, U"\uFEFB"},
        // each line is reordered on its own; the lines keep their order
        ShapeCase{"multi-line", U"لا\nسلام", kKeep, U"\uFEFB\n\uFEE1\uFEFC\uFEB3"},
        ShapeCase{"presentation forms only", U"\uFEFB \uFE8F", kKeep, U"\uFE8F \uFEFB"},
        ShapeCase{"Latin only unchanged", U"Hello, world 123 <b>x</b>", kGame, U"Hello, world 123 <b>x</b>"},
        ShapeCase{"Latin line beside an Arabic line", U"Score 10\nلا", kGame, U"Score 10\n\uFEFB"},
        ShapeCase{"stray angle brackets are text", U"a < b > c", kKeep, U"a < b > c"},
        // the Arabic letter mark makes a text of digits and signs Arabic: its
        // digits are mapped, the number reads left to right, and the mark
        // itself (like LRM and RLM) is not left for the renderer to draw
        ShapeCase{"letter mark before a time", U"\u061C09:59", kGame, U"\u0660\u0669:\u0665\u0669"},
        ShapeCase{"letter mark before a percentage", U"\u061C45\u066A", kGame, U"\u066A\u0664\u0665"},
        ShapeCase{"direction marks dropped", U"\u200Fلا\u200E", kKeep, U"\uFEFB"}, ShapeCase{"empty", U"", kGame, U""}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(ShapeArabic, InvalidUtf8IsReadAsReplacementCharacter) {
    const std::string got = ShapeArabic(std::string("\xFF ") + Utf8(U"لا"));
    EXPECT_EQ(Hex(got), Hex(Utf8(U"\uFEFB \uFFFD")));
}

}  // namespace
}  // namespace cordon::text
