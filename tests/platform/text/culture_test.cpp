/*
 * Checks Culture against literal results: case mapping, number and date formatting, and how a
 * culture is found from a name, a POSIX locale or the environment. Tables pair a culture with an
 * input and an expected string, and a failing row prints its inputs. The last test changes
 * process-wide environment variables, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/text/Culture.h"
#include "platform/text/DateTime.h"

namespace cordon::text {
namespace {

struct CaseCase {
    const char* culture;
    const char* input;
    const char* upper;
};

TEST(Culture, UpperCasesPerCharacterByCulture) {
    const CaseCase cases[] = {
        {"tr-TR", "istanbul", "İSTANBUL"},
        {"en-US", "istanbul", "ISTANBUL"},
        {"tr", "ılık ırmak", "ILIK IRMAK"},
        {"az", "i", "İ"},
        {"", "çağrı", "ÇAĞRI"},         // invariant: dotless ı still maps to I
        {"de-DE", "straße", "STRAßE"},  // per character: no length change
        {"ru-RU", "привет", "ПРИВЕТ"},
        {"ar", "مرحبا 1", "مرحبا 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Culture::FromName(c.culture).ToUpper(c.input), c.upper) << c.culture << " " << c.input;
}

TEST(Culture, LowerCasesTurkishDottedAndDotlessI) {
    EXPECT_EQ(Culture::FromName("tr-TR").ToLower("ISPARTA İZMİR"), "ısparta izmir");
    EXPECT_EQ(Culture::FromName("en-US").ToLower("ISPARTA"), "isparta");
}

struct NumberCase {
    const char* culture;
    double value;
    const char* format;
    const char* expected;
};

TEST(Culture, FormatsStandardNumbersWithCultureSeparators) {
    // 1234567.125 is exact in binary, so its .13 shows that a tie rounds away from zero; rounding
    // to even would give .12.
    const NumberCase cases[] = {
        {"", 1234.5, "N2", "1,234.50"},      {"en-US", 1234567.125, "N2", "1,234,567.13"},
        {"tr-TR", 1234.5, "N2", "1.234,50"}, {"de-DE", -1234.5, "N2", "-1.234,50"},
        {"tr-TR", 0.5, "F1", "0,5"},         {"en", 100, "N2", "100.00"},
        {"ar-SA", 1234.5, "N2", "1,234.50"},  // separators that go with Latin digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(Culture::FromName(c.culture).Format(c.value, c.format), c.expected)
            << c.culture << " " << c.value << " " << c.format;
    EXPECT_EQ(Culture::FromName("en-US").Format(37.5f, "N2"), "37.50");
    EXPECT_EQ(Culture::FromName("tr-TR").Format(std::int64_t{1234567}, "N0"), "1.234.567");
    EXPECT_EQ(Culture::FromName("tr-TR").DecimalSeparator(), ",");
}

TEST(Culture, RefusesCustomPatterns) {
    EXPECT_THROW(Culture::FromName("tr-TR").Format(1.5, "0.#"), std::invalid_argument);
    // A valid start is not enough: N2 followed by x is refused as a whole.
    EXPECT_THROW(Culture::FromName("tr-TR").Format(1.5, "N2x"), std::invalid_argument);
}

TEST(Culture, FormatsDateTimeWithCultureSeparators) {
    // Day 5 and month 3 differ, so a swap would show. The day comes first in all four results,
    // en-US included; the separator is what changes.
    const std::int64_t ticks = *TicksFromDateTime({2024, 3, 5, 7, 8, 9, 0});
    EXPECT_EQ(Culture::Invariant().FormatDateTime(ticks), "05/03/2024 07:08:09");
    EXPECT_EQ(Culture::FromName("en-US").FormatDateTime(ticks), "05/03/2024 07:08:09");
    EXPECT_EQ(Culture::FromName("tr-TR").FormatDateTime(ticks), "05.03.2024 07:08:09");
    EXPECT_EQ(Culture::FromName("de-DE").FormatDateTime(ticks), "05.03.2024 07:08:09");
}

TEST(Culture, ReadsPosixLocaleNames) {
    EXPECT_EQ(Culture::FromPosixLocale("tr_TR.UTF-8").Name(), "tr-TR");
    EXPECT_EQ(Culture::FromPosixLocale("tr_TR.UTF-8").Language(), "tr");
    // The part after @ is dropped just as the encoding after the dot is.
    EXPECT_EQ(Culture::FromPosixLocale("de_DE@euro").Name(), "de-DE");
    for (const char* invariant : {"", "C", "POSIX", "C.UTF-8"})
        EXPECT_TRUE(Culture::FromPosixLocale(invariant).IsInvariant()) << invariant;
}

TEST(Culture, ChosenFromTheSystemLanguage) {
    ::setenv("LC_ALL", "tr_TR.UTF-8", 1);
    ::setenv("LANG", "en_US.UTF-8", 1);
    // Both variables are set here, so this proves that LC_ALL outranks LANG.
    EXPECT_EQ(Culture::FromEnvironment().Name(), "tr-TR");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    // LC_MESSAGES, which POSIX ranks between the two, is cleared as well, or a value from the
    // user's shell could decide the result.
    EXPECT_EQ(Culture::FromEnvironment().Name(), "en-US");
    ::unsetenv("LANG");
    EXPECT_TRUE(Culture::FromEnvironment().IsInvariant());
}

}  // namespace
}  // namespace cordon::text
