/*
 * Checks the conversion between calendar dates and ticks, the text forms of both, and the clocks
 * built on them. A tick is 100 nanoseconds, counted from midnight on 1 January of year 1.
 * Conversions report bad input with an empty optional, while formatting throws. The fake clock
 * makes its tests independent of real time; the system clock test reads the real time and changes
 * the time zone of the whole process while it runs.
 */
#include "platform/text/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/text/Clock.h"

namespace cordon::text {
namespace {

// Each pair is checked in both directions. 1970 lies 719162 days after the start, and 719162 times
// 864000000000 ticks a day gives 621355968000000000. The other dates cover both ends of the range,
// a leap day in a century year and the day after one.
TEST(DateTime, KnownDatesAndTheirTicks) {
    struct Case {
        DateTime date;
        std::int64_t ticks;
    } cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 1, 0, 0, 0, 0}, 621355968000000000},
        {{1600, 3, 1, 0, 0, 0, 0}, 504646848000000000},
        {{2000, 2, 29, 12, 34, 56, 0}, 630874244960000000},
        {{2024, 3, 5, 7, 8, 9, 0}, 638452192890000000},
        {{9999, 12, 31, 23, 59, 59, 9'999'999}, kMaxDateTicks},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TicksFromDateTime(c.date), c.ticks) << c.date.year << "-" << c.date.month << "-" << c.date.day;
        EXPECT_EQ(DateTimeFromTicks(c.ticks), c.date) << c.ticks;
    }
    EXPECT_EQ(TicksFromUnixSeconds(0), kUnixEpochTicks);
    EXPECT_EQ(TicksFromUnixSeconds(-1), kUnixEpochTicks - kTicksPerSecond);
    // Omitted time fields are zero, so the expected value is midnight of the same day; 07:08:09 is
    // cut off.
    EXPECT_EQ(StartOfDayTicks(638452192890000000), *TicksFromDateTime({2024, 3, 5}));
}

TEST(DateTime, BreakdownAgreesWithTheSystemCalendarAcrossTheRange) {
    // About 100 000 instants a little over 36.5 days apart, so every month
    // and time of day is visited.
    for (std::int64_t ticks = 0; ticks <= kMaxDateTicks; ticks += 31'536'000'123'457) {
        const std::optional<DateTime> date = DateTimeFromTicks(ticks);
        ASSERT_TRUE(date);
        // The round trip also covers the fraction of a second, which struct tm cannot show.
        EXPECT_EQ(TicksFromDateTime(*date), ticks);
        std::int64_t unix = ticks - kUnixEpochTicks;
        // Integer division cuts toward zero, but seconds before 1970 must round down. One tick
        // before the epoch gives -((1 + 9999999) / 10000000) = -1, which is 23:59:59 on 31
        // December 1969; plain division would give 0 and land in 1970.
        unix = unix >= 0 ? unix / kTicksPerSecond : -((-unix + kTicksPerSecond - 1) / kTicksPerSecond);
        const std::time_t seconds = static_cast<std::time_t>(unix);
        std::tm tm{};
        ASSERT_NE(gmtime_r(&seconds, &tm), nullptr);
        // struct tm counts years from 1900 and months from 0, hence the two corrections.
        EXPECT_EQ(date->year, tm.tm_year + 1900) << ticks;
        EXPECT_EQ(date->month, tm.tm_mon + 1) << ticks;
        EXPECT_EQ(date->day, tm.tm_mday) << ticks;
        EXPECT_EQ(date->hour, tm.tm_hour) << ticks;
        EXPECT_EQ(date->minute, tm.tm_min) << ticks;
        EXPECT_EQ(date->second, tm.tm_sec) << ticks;
    }
}

// Each entry has one field just outside its range. 1900 is no leap year because it is divisible by
// 100 but not by 400, while 2000 is one and is accepted below. Second 60 is refused, so leap
// seconds cannot be expressed.
TEST(DateTime, RejectsFieldsAndTicksOutOfRange) {
    const DateTime bad[] = {
        {2023, 2, 29},
        {1900, 2, 29},
        {2024, 4, 31},
        {2024, 13, 1},
        {2024, 0, 1},
        {0, 1, 1},
        {10000, 1, 1},
        {2024, 1, 1, 24},
        {2024, 1, 1, 0, 60},
        {2024, 1, 1, 0, 0, 60},
        {2024, 1, 1, 0, 0, 0, 10'000'000},
    };
    for (const DateTime& d : bad) EXPECT_FALSE(TicksFromDateTime(d)) << d.year << "-" << d.month << "-" << d.day;
    EXPECT_TRUE(TicksFromDateTime({2000, 2, 29}));
    EXPECT_FALSE(DateTimeFromTicks(-1));
    EXPECT_FALSE(DateTimeFromTicks(kMaxDateTicks + 1));
}

TEST(DateTime, FormatsCustomPatterns) {
    const std::int64_t ticks = *TicksFromDateTime({2024, 3, 5, 7, 8, 9, 1'234'567});
    EXPECT_EQ(FormatDateTime(ticks), "05/03/2024 07:08:09");
    // The last two arguments replace "/" and ":" in the pattern, in that order.
    EXPECT_EQ(FormatDateTime(ticks, "dd/MM/yyyy HH:mm:ss", ".", "-"), "05.03.2024 07-08-09");
    // Single letters write no leading zero, and fff cuts the fraction 1234567 to 123.
    EXPECT_EQ(FormatDateTime(ticks, "d/M/yy h:m:s.fff"), "5/3/24 7:8:9.123");
    // hh is the 12-hour form, in which half past midnight is 12:30. Quoted text and a letter after
    // a backslash are copied as they are.
    EXPECT_EQ(FormatDateTime(*TicksFromDateTime({2024, 3, 5, 0, 30}), "hh:mm 'at' HH\\h"), "12:30 at 00h");
    EXPECT_EQ(FormatDateTime(0), "01/01/0001 00:00:00");
    EXPECT_THROW(FormatDateTime(-1), std::out_of_range);
    EXPECT_THROW(FormatDateTime(ticks, "ddd"), std::invalid_argument);
}

// The whole text must be the number: no spaces, plus sign, fraction or hex prefix. One above the
// largest 64-bit value gives no result instead of wrapping around.
TEST(Ticks, ParseIsStrictAndWriteRoundTrips) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"0", 0},
        {"638452192890000000", 638452192890000000},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-5", -5},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"+1", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseTicks(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(WriteTicks(638452192890000000), "638452192890000000");
    // The smallest value has a magnitude one above the largest positive value, so reading the
    // digits as a positive number and negating them afterwards would overflow.
    EXPECT_EQ(ParseTicks(WriteTicks(std::numeric_limits<std::int64_t>::min())),
              std::numeric_limits<std::int64_t>::min());
}

TEST(FakeClock, SetsJumpsAndKeepsItsLocalOffset) {
    FakeClock clock(*TicksFromDateTime({2024, 3, 5, 23, 0, 0}), TimeSpan::FromSeconds(2 * 3600));
    EXPECT_EQ(FormatDateTime(clock.LocalNowTicks()), "06/03/2024 01:00:00");
    clock.Advance(1.5);
    EXPECT_EQ(clock.UtcNowTicks(), *TicksFromDateTime({2024, 3, 5, 23, 0, 1, 5'000'000}));
    // A negative step moves the clock back: 23:00:01.5 becomes 22:00:01.5, and the pattern drops
    // the half second.
    clock.Advance(-3600);
    EXPECT_EQ(FormatDateTime(clock.UtcNowTicks()), "05/03/2024 22:00:01");
    // Changing the offset leaves UTC alone, so local time goes to 22 - 5 = 17 hours.
    clock.SetLocalOffset(TimeSpan::FromSeconds(-5 * 3600));
    EXPECT_EQ(FormatDateTime(clock.LocalNowTicks()), "05/03/2024 17:00:01");
    clock.Set(0);
    EXPECT_EQ(clock.UtcNowTicks(), 0);
}

// Restores the process time zone when the test ends.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The value is copied because the pointer from getenv may no longer be valid after setenv.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again.
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty means that TZ was not set at all, in which case the destructor removes it instead of
    // setting it to an empty text.
    std::optional<std::string> previous_;
};

TEST(SystemClock, ReadsRealTimeAndTheSystemZone) {
    const SystemClock clock;
    const std::int64_t before = TicksFromUnixSeconds(std::time(nullptr));
    const std::int64_t utc = clock.UtcNowTicks();
    EXPECT_GE(utc, before);
    // Five seconds leave room for a slow machine.
    EXPECT_LT(utc, before + 5 * kTicksPerSecond);

    const ScopedTimeZone zone("UTC-3");  // POSIX sign: three hours east of UTC
    // The clock was created before the zone changed, so it has to look the zone up on each
    // reading. The two readings are taken at slightly different moments, hence the tolerance of
    // one second below.
    const std::int64_t offset = clock.LocalNowTicks() - clock.UtcNowTicks();
    EXPECT_NEAR(static_cast<double>(offset), static_cast<double>(3 * kTicksPerHour),
                static_cast<double>(kTicksPerSecond));
}

}  // namespace
}  // namespace cordon::text
