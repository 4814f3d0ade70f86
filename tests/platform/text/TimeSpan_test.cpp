/*
 * Checks how seconds become a TimeSpan, how the span splits into parts, and the countdown text
 * made from it. Spans are kept in ticks but rounded to whole milliseconds when built from seconds.
 */
#include "platform/text/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace cordon::text {
namespace {

TEST(TimeSpan, FromSecondsRoundsToTheMillisecondHalfAwayFromZero) {
    EXPECT_EQ(TimeSpan::FromSeconds(0.0005).Ticks(), kTicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromSeconds(-0.0005).Ticks(), -kTicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromSeconds(1.2344).Ticks(), 1234 * kTicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromSeconds(1.2346).Ticks(), 1235 * kTicksPerMillisecond);

    const TimeSpan span = TimeSpan::FromSeconds(90061.5);  // 1 d 1 h 1 min 1.5 s
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_EQ(span.Minutes(), 1);
    EXPECT_EQ(span.Seconds(), 1);
    EXPECT_EQ(span.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 90061.5);

    // The parts are cut toward zero and share the sign, so -61 seconds is -1 minute and -1 second,
    // not -2 minutes and 59 seconds.
    const TimeSpan negative = TimeSpan::FromSeconds(-61);
    EXPECT_EQ(negative.Minutes(), -1);
    EXPECT_EQ(negative.Seconds(), -1);
}

// Such values have no tick count, and converting them to an integer would be undefined behaviour,
// so they must be refused first.
TEST(TimeSpan, FromSecondsRejectsNaNAndOverflow) {
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::out_of_range);
    EXPECT_THROW(TimeSpan::FromSeconds(1e300), std::out_of_range);
    EXPECT_THROW(TimeSpan::FromSeconds(-INFINITY), std::out_of_range);
}

// The sum is cut to whole seconds, so a fraction from 0.25 up shows the next second: 2.3 + 0.75 =
// 3.05 gives 3, while 2.2 + 0.75 = 2.95 gives 2.
TEST(FormatRemainingTime, AddsThreeQuartersOfASecond) {
    struct Case {
        float seconds;
        const char* expected;
    } cases[] = {
        {0.0f, "00:00:00"},   {59.3f, "00:01:00"}, {3600.0f, "01:00:00"},  {2.3f, "00:00:03"}, {2.2f, "00:00:02"},
        {29.9f, "00:00:30"},  {5.9f, "00:00:06"},  {90000.0f, "01:00:00"},  // 25 h: the day is dropped
        {-2.0f, "00:00:-01"},                                               // -1.25 s: components keep their sign
    };
    for (const Case& c : cases) EXPECT_EQ(FormatRemainingTime(c.seconds), c.expected) << c.seconds;
}

}  // namespace
}  // namespace cordon::text
