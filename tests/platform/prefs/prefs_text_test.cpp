/*
 * Pins down the text form of stored numbers: the parsers take a text only if all of it is one
 * number and otherwise return nullopt, and the formatters write text that parses back to the same
 * value. The last test changes the numeric locale of the whole process, so it restores it before
 * checking its results.
 */
#include "platform/prefs/PrefsText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace cordon::prefs {
namespace {

struct IntCase {
    const char* text;
    std::optional<int> expected;
};

// One leading sign is allowed, spaces are not. The limits are exact: "2147483647" parses, while
// "2147483648" gives nullopt instead of wrapping or clamping.
TEST(PrefsText, IntParseIsStrict) {
    const IntCase cases[] = {
        {"5", 5},
        {"-12", -12},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5x", std::nullopt},
        {"x5", std::nullopt},
        {"5.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"--5", std::nullopt},
        {"++5", std::nullopt},
        {"+ 5", std::nullopt},
        {"٣", std::nullopt},  // a non-ASCII digit is not a decimal digit here
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.expected) << '"' << c.text << '"';
    // An embedded NUL must not cut the text short.
    EXPECT_EQ(ParseInt(std::string_view("5\0x", 3)), std::nullopt);
}

TEST(PrefsText, FloatParseIsStrict) {
    struct Case {
        const char* text;
        std::optional<float> expected;
    };
    const Case cases[] = {
        {"0.5", 0.5f},
        {"-1.25", -1.25f},
        {"+2", 2.0f},
        {"3", 3.0f},
        {"1e-3", 1e-3f},
        {"", std::nullopt},
        {" 1.5", std::nullopt},
        {"1.5 ", std::nullopt},
        {"1,5", std::nullopt},
        {"1.5f", std::nullopt},
        {"0x1p3", std::nullopt},
        {"+-1", std::nullopt},
        {".", std::nullopt},
    };
    // Exact comparison is fine here, as each text must give the same nearest float as the literal
    // beside it.
    for (const auto& c : cases) EXPECT_EQ(ParseFloat(c.text), c.expected) << '"' << c.text << '"';
}

TEST(PrefsText, FloatsRoundTripInShortestForm) {
    EXPECT_EQ(FormatFloat(0.1f), "0.1");
    EXPECT_EQ(FormatFloat(-2.5f), "-2.5");
    EXPECT_EQ(FormatFloat(3.0f), "3");
    // Written as a subtraction because 2147483648 does not fit in an int, so negating it would not
    // be an int constant.
    EXPECT_EQ(FormatInt(-2147483647 - 1), "-2147483648");
    for (float v : {0.1f, 1.0f / 3.0f, 123456.789f, 1e-30f, 3.4e38f, -0.0f, std::numeric_limits<float>::denorm_min()}) {
        auto back = ParseFloat(FormatFloat(v));
        ASSERT_TRUE(back) << FormatFloat(v);
        EXPECT_EQ(*back, v) << FormatFloat(v);
        // -0.0f equals 0.0f, so the comparison above would miss a lost minus sign.
        EXPECT_EQ(std::signbit(*back), std::signbit(v));
    }
}

// A locale with ',' as the decimal point must not leak into stored text.
TEST(PrefsText, FloatTextIgnoresTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because later setlocale calls may overwrite the string behind the returned pointer.
    const std::string saved = previous ? previous : "C";
    const char* chosen = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "tr_TR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            chosen = name;
            break;
        }
    }
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed";
    std::string text = FormatFloat(1.5f);
    auto back = ParseFloat("2.25");
    auto comma = ParseFloat("2,25");
    // Restored before the checks, so a failure cannot leave the other tests running with a decimal
    // comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "1.5") << chosen;
    EXPECT_EQ(back, 2.25f) << chosen;
    EXPECT_EQ(comma, std::nullopt) << chosen;
}

}  // namespace
}  // namespace cordon::prefs
