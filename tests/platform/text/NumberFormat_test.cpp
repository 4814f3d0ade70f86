/*
 * Checks number formatting through custom patterns and through standard formats such as "D2" or
 * "N2". Both first reduce a value to the digits its type can vouch for, 7 for float and 15 for
 * double, and then round to the requested places, with ties going away from zero. Formats that do
 * not apply throw std::invalid_argument.
 */
#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace cordon::text {
namespace {

struct FloatCase {
    float value;
    const char* pattern;
    const char* expected;
};

// There are two roundings, and the first can create the tie that the second resolves. 0.95f is
// stored as about 0.94999999, becomes 0.9500000 at 7 digits and then 1.0; rounding the stored
// value once would give 0.9. In a pattern "0" always writes a digit, while "#" leaves out a zero
// that is not needed.
TEST(FormatFloatPattern, RoundsTheSevenDigitDecimalHalfAwayFromZero) {
    const FloatCase cases[] = {
        // The money text: thousands as single-precision quotients.
        {999.999f, "0.#", "1000"},  // 999.999023 -> 999.9990 -> 1000.0
        {1500 / 1000.0f, "0.#", "1.5"},
        {1250 / 1000.0f, "0.#", "1.3"},  // a tie goes away from zero, not to even
        {1050 / 1000.0f, "0.#", "1.1"},  // 1.04999995 is 1.050000 at 7 digits
        {2500000 / 1000000.0f, "0.#", "2.5"},
        {1.0f, "0.#", "1"},
        {0.0f, "0.#", "0"},
        {-0.04f, "0.#", "0"},  // no sign once it rounds to zero
        {-0.0f, "0.#", "0"},
        {-1.25f, "0.#", "-1.3"},
        {0.95f, "0.#", "1"},  // carry into the integer part
        {2.5f, "0", "3"},
        {0.5f, "0", "1"},
        {123456789.0f, "0", "123456800"},  // only 7 significant digits survive
        {1.005f, "0.##", "1.01"},          // 1.00499999 -> 1.005000
        {1.5f, "0.00", "1.50"},
        {0.05f, "0.0", "0.1"},
        {3.14159f, "0.00", "3.14"},
        {1.2f, "0.0#", "1.2"},
        {5522.0625f, "0.##", "5522.06"},  // exact tie at 7 digits: 5522.063 first
        {1.234f, "0.0#", "1.23"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(FormatFloatPattern(c.value, c.pattern), c.expected) << c.value << " with " << c.pattern;
    }
}

// A pattern made of "#" alone writes nothing for zero. The percent sign multiplies by 100 before
// rounding, so 0.125 becomes 12.5 and then 13. A minus sign goes before the whole pattern, ahead
// of literal text such as the bracket.
TEST(FormatFloatPattern, PlaceholdersGroupingScalingAndLiterals) {
    const FloatCase cases[] = {
        {0.5f, "#.#", ".5"},
        {0.0f, "#", ""},
        {5.0f, "00.0", "05.0"},
        {123.0f, "0", "123"},  // the first placeholder takes the extra digits
        {1234567.0f, "#,##0.0", "1,234,567.0"},
        {12.0f, "#,##0", "12"},
        {2500000.0f, "0,,.#", "2.5"},  // each comma before the point divides by 1000
        {0.125f, "0%", "13%"},
        {1.5f, "0.#'K'", "1.5K"},
        {1.5f, "0.#\\#", "1.5#"},
        {-2.0f, "[0]", "-[2]"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(FormatFloatPattern(c.value, c.pattern), c.expected) << c.value << " with " << c.pattern;
    }
}

// Sections split by a semicolon, exponents and an unclosed quote are refused instead of being
// written in part.
TEST(FormatFloatPattern, RejectsWhatItCannotWrite) {
    EXPECT_THROW(FormatFloatPattern(1, "0;(0)"), std::invalid_argument);
    EXPECT_THROW(FormatFloatPattern(1, "0.0E+0"), std::invalid_argument);
    EXPECT_THROW(FormatFloatPattern(1, "0'K"), std::invalid_argument);
}

TEST(FormatNumber, StandardFormats) {
    EXPECT_EQ(FormatInt(5, "D2"), "05");
    EXPECT_EQ(FormatInt(12, "D2"), "12");
    // The number after D is a minimum count of digits. The sign is not counted, and longer numbers
    // are not cut.
    EXPECT_EQ(FormatInt(-3, "D2"), "-03");
    EXPECT_EQ(FormatInt(123, "D2"), "123");
    EXPECT_EQ(FormatInt(0, "D"), "0");
    // This value has no positive counterpart in 64 bits, so negating it as a signed number would
    // overflow.
    EXPECT_EQ(FormatInt(std::numeric_limits<std::int64_t>::min(), "D"), "-9223372036854775808");

    EXPECT_EQ(FormatDouble(1234.567, "N2"), "1,234.57");
    EXPECT_EQ(FormatFloat(1234.567f, "N2"), "1,234.57");
    EXPECT_EQ(FormatInt(1234567, "N2"), "1,234,567.00");
    // N without a number means two decimals.
    EXPECT_EQ(FormatInt(-1234, "N"), "-1,234.00");
    // Grouping comes after rounding, because the carry to 1000 is what creates the thousands
    // group.
    EXPECT_EQ(FormatDouble(999.5, "N0"), "1,000");
    // A value that rounds to zero loses its sign.
    EXPECT_EQ(FormatDouble(-0.001, "N2"), "0.00");
    EXPECT_EQ(FormatDouble(0.5, "n1"), "0.5");

    EXPECT_EQ(FormatFloat(1.05f, "F1"), "1.1");
    EXPECT_EQ(FormatFloat(2.5f, "F0"), "3");
    EXPECT_EQ(FormatFloat(0.125f, "F2"), "0.13");
    EXPECT_EQ(FormatDouble(1.005, "F2"), "1.01");  // 15 digits: 1.00500000000000
    EXPECT_EQ(FormatInt(7, "F1"), "7.0");
}

// Without a format, a float switches to an exponent once it needs more than 7 integer digits or
// falls below 0.0001: 1234567 stays plain, 1e7 does not. The exponent has at least two digits.
TEST(FormatNumber, GeneralIsTheDefault) {
    EXPECT_EQ(FormatFloat(0.1f), "0.1");
    EXPECT_EQ(FormatFloat(1.5f), "1.5");
    EXPECT_EQ(FormatFloat(-2.5f), "-2.5");
    EXPECT_EQ(FormatFloat(1234567.0f), "1234567");
    EXPECT_EQ(FormatFloat(58372.125f), "58372.13");  // an exact tie goes away from zero
    EXPECT_EQ(FormatFloat(1e7f), "1E+07");
    EXPECT_EQ(FormatFloat(0.0001f), "0.0001");
    EXPECT_EQ(FormatFloat(0.00001f), "1E-05");
    EXPECT_EQ(FormatFloat(1.25e-7f), "1.25E-07");
    EXPECT_EQ(FormatFloat(0.0f), "0");
    EXPECT_EQ(FormatDouble(0.1), "0.1");
    EXPECT_EQ(FormatDouble(1.0 / 3), "0.333333333333333");
    // An explicit count overrides the default of 7 and makes the float's stored error visible.
    EXPECT_EQ(FormatFloat(0.1f, "G9"), "0.100000001");
    EXPECT_EQ(FormatInt(-42), "-42");
    EXPECT_EQ(FormatInt(1000), "1000");
    EXPECT_EQ(FormatFloat(std::nanf("")), "NaN");
    // Infinity and NaN are written as words, even when a numeric format is given.
    EXPECT_EQ(FormatDouble(-INFINITY, "N2"), "-Infinity");
}

// D is for integers only, and an unknown letter is refused too.
TEST(FormatNumber, RejectsFormatsThatDoNotApply) {
    EXPECT_THROW(FormatFloat(1.5f, "D2"), std::invalid_argument);
    EXPECT_THROW(FormatInt(1, "Q"), std::invalid_argument);
}

}  // namespace
}  // namespace cordon::text
