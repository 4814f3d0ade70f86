#pragma once
// Calendar instants as tick counts: 100 ns intervals since 0001-01-01 00:00
// in the proleptic Gregorian calendar, the form the game stores instants in
// (decimal digits in a string key). A tick count says nothing about its time
// zone; the clock it came from does (Clock.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/TimeSpan.h"

namespace cordon::text {

inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00
// 9999-12-31 23:59:59.9999999, the last instant a date can name.
inline constexpr std::int64_t kMaxDateTicks = 3'155'378'975'999'999'999;

struct DateTime {
    int year = 1;
    int month = 1;          // 1-12
    int day = 1;            // 1-31
    int hour = 0;           // 0-23
    int minute = 0;         // 0-59
    int second = 0;         // 0-59
    int fractionTicks = 0;  // ticks within the second, 0-9'999'999

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

constexpr bool IsValidDateTicks(std::int64_t ticks) { return ticks >= 0 && ticks <= kMaxDateTicks; }

constexpr std::int64_t TicksFromUnixSeconds(std::int64_t seconds) {
    return kUnixEpochTicks + seconds * kTicksPerSecond;
}

// Midnight at the start of the instant's day.
constexpr std::int64_t StartOfDayTicks(std::int64_t ticks) { return ticks - ticks % kTicksPerDay; }

// The calendar breakdown; std::nullopt when the ticks lie outside 0001..9999.
std::optional<DateTime> DateTimeFromTicks(std::int64_t ticks);
// The inverse; std::nullopt when a field is out of its range (including a
// day past the end of its month, such as 2023-02-29).
std::optional<std::int64_t> TicksFromDateTime(const DateTime& date);

// Custom date pattern, as the runtime reads one: d dd (day), M MM (month),
// y yy yyyy (year), H HH (0-23), h hh (1-12), m mm, s ss, f..fffffff
// (fractions); '/' writes `dateSeparator` and ':' writes `timeSeparator` (the
// culture's; the invariant ones by default); quoted text and '\' escapes are
// literal. Names of days and months (ddd, MMM) need a culture's names and
// throw std::invalid_argument; ticks outside the date range throw
// std::out_of_range.
std::string FormatDateTime(std::int64_t ticks, std::string_view pattern = "dd/MM/yyyy HH:mm:ss",
                           std::string_view dateSeparator = "/", std::string_view timeSeparator = ":");

// A stored tick string: an optional '-' and decimal digits only (no spaces,
// no '+'), fitting a signed 64-bit integer; anything else gives std::nullopt.
// The value is not checked against the date range.
std::optional<std::int64_t> ParseTicks(std::string_view text);
std::string WriteTicks(std::int64_t ticks);

}  // namespace cordon::text
