#pragma once
// Durations as the runtime keeps them: a signed count of 100 ns ticks, with
// components that truncate toward zero (a negative span has negative parts).

#include <compare>
#include <cstdint>
#include <string>

namespace cordon::text {

inline constexpr std::int64_t kTicksPerMillisecond = 10'000;
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

class TimeSpan {
public:
    constexpr TimeSpan() = default;
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to the nearest millisecond, halves away from zero, computed as
    // the runtime does (seconds * 1000 +/- 0.5, truncated), so values just
    // below a half round the same way. NaN, or a span beyond the tick range,
    // throws std::out_of_range.
    static TimeSpan FromSeconds(double seconds);

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / kTicksPerMillisecond; }

    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(a.ticks_ + b.ticks_); }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(a.ticks_ - b.ticks_); }
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

private:
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    std::int64_t ticks_ = 0;
};

// The refill and reload countdown text: `seconds` + 0.75 (added in single
// precision, as the game's float fields are) as a millisecond-rounded span,
// written "{0:D2}:{1:D2}:{2:D2}" from its hours (0-23; days are dropped),
// minutes and seconds components.
std::string FormatRemainingTime(float seconds);

}  // namespace cordon::text
