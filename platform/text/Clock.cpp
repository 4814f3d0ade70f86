/*
 * Reads the real-time clock as 100-nanosecond ticks, either straight from Unix seconds or through
 * the calendar fields of the local time zone. If the local conversion fails, the UTC reading
 * stands in.
 */
#include "platform/text/Clock.h"

#include <cmath>
#include <ctime>

namespace cordon::text {

std::int64_t SystemClock::UtcNowTicks() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return TicksFromUnixSeconds(now.tv_sec) + now.tv_nsec / 100;
}

std::int64_t SystemClock::LocalNowTicks() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    if (localtime_r(&now.tv_sec, &local) == nullptr) return UtcNowTicks();
    DateTime date;
    // tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    date.year = local.tm_year + 1900;
    date.month = local.tm_mon + 1;
    date.day = local.tm_mday;
    date.hour = local.tm_hour;
    date.minute = local.tm_min;
    date.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
    date.fractionTicks = static_cast<int>(now.tv_nsec / 100);
    const std::optional<std::int64_t> ticks = TicksFromDateTime(date);
    return ticks ? *ticks : TicksFromUnixSeconds(now.tv_sec);
}

void FakeClock::Advance(double seconds) { utcTicks_ += std::llround(seconds * static_cast<double>(kTicksPerSecond)); }

}  // namespace cordon::text
