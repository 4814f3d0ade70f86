/*
 * Builds a span from fractional seconds and formats a countdown from its clock components.
 */
#include "platform/text/TimeSpan.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/text/Compose.h"

namespace cordon::text {

TimeSpan TimeSpan::FromSeconds(double seconds) {
    // NaN fails every comparison, so it would slip past the range check below and reach the
    // integer cast.
    if (std::isnan(seconds)) throw std::out_of_range("TimeSpan::FromSeconds: the seconds are NaN");
    const double millis = seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5);
    constexpr double kMaxMillis = static_cast<double>(std::numeric_limits<std::int64_t>::max() / kTicksPerMillisecond);
    constexpr double kMinMillis = static_cast<double>(std::numeric_limits<std::int64_t>::min() / kTicksPerMillisecond);
    // The bounds are inexact as doubles; >= keeps the conversion below in range.
    if (millis >= kMaxMillis || millis <= kMinMillis) {
        throw std::out_of_range("TimeSpan::FromSeconds: " + std::to_string(seconds) + " s is beyond the span range");
    }
    // The cast truncates, which completes the rounding: -0.0016 s becomes -2.1, then -2 ms.
    return TimeSpan(static_cast<std::int64_t>(millis) * kTicksPerMillisecond);
}

std::string FormatRemainingTime(float seconds) {
    // For example, 59.5 becomes 60.25 and prints "00:01:00".
    const TimeSpan span = TimeSpan::FromSeconds(seconds + 0.75f);
    return Compose("{0:D2}:{1:D2}:{2:D2}", span.Hours(), span.Minutes(), span.Seconds());
}

}  // namespace cordon::text
