/*
 * Converts between tick counts and calendar fields, and renders an instant through a custom date
 * pattern. Both conversions pass through a day number relative to 1970-01-01, which kEpochDays
 * shifts to and from days since 0001-01-01; the time of day is the remainder within the day.
 * FormatDateTime first breaks the ticks down with DateTimeFromTicks, then walks the pattern one
 * run of equal characters at a time. ParseTicks and WriteTicks deal only with the decimal text and
 * leave range checking to the caller.
 */
#include "platform/text/DateTime.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace cordon::text {
namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = kUnixEpochTicks / kTicksPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil; eras of 400 years starting on March 1st).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February count toward the previous year, which puts the leap day at the end of
    // the shifted year.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are moved down by 399 first to get the
    // floor.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // The fraction gives the days before a month counted from March: 0 for March, 31 for April, 61
    // for May.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365. On the last day of an era, doe
    // 146096 becomes 145999 and yields year 399; dividing it uncorrected would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the shift to March-based years: January and February belong to the next civil year.
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Needs m in 1-12, since it indexes the table directly.
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

void AppendNumber(std::string& out, std::int64_t value, int minDigits) {
    std::string digits = std::to_string(value);
    // The width is a minimum; longer numbers are never cut.
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    out += digits;
}

}  // namespace

std::optional<DateTime> DateTimeFromTicks(std::int64_t ticks) {
    if (!IsValidDateTicks(ticks)) return std::nullopt;
    DateTime date;
    // The range check has ruled out negative ticks, so division and remainder both round down
    // here. Ticks 0 gives day -719162, which is 0001-01-01.
    CivilFromDays(ticks / kTicksPerDay - kEpochDays, date.year, date.month, date.day);
    const std::int64_t inDay = ticks % kTicksPerDay;
    date.hour = static_cast<int>(inDay / kTicksPerHour);
    date.minute = static_cast<int>(inDay / kTicksPerMinute % 60);
    date.second = static_cast<int>(inDay / kTicksPerSecond % 60);
    date.fractionTicks = static_cast<int>(inDay % kTicksPerSecond);
    return date;
}

std::optional<std::int64_t> TicksFromDateTime(const DateTime& d) {
    // The month is tested before DaysInMonth runs, and short-circuiting keeps a bad month away
    // from its table.
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > DaysInMonth(d.year, d.month) || d.hour < 0 || d.hour > 23 || d.minute < 0 || d.minute > 59 ||
        d.second < 0 || d.second > 59 || d.fractionTicks < 0 || d.fractionTicks >= kTicksPerSecond) {
        return std::nullopt;
    }
    const std::int64_t days = DaysFromCivil(d.year, d.month, d.day) + kEpochDays;
    return days * kTicksPerDay + d.hour * kTicksPerHour + d.minute * kTicksPerMinute + d.second * kTicksPerSecond +
           d.fractionTicks;
}

std::string FormatDateTime(std::int64_t ticks, std::string_view pattern, std::string_view dateSeparator,
                           std::string_view timeSeparator) {
    const std::optional<DateTime> date = DateTimeFromTicks(ticks);
    if (!date) {
        throw std::out_of_range("FormatDateTime: ticks " + std::to_string(ticks) + " lie outside the date range");
    }
    auto fail = [&](std::string_view why) {
        throw std::invalid_argument("date pattern \"" + std::string(pattern) + "\": " + std::string(why));
    };
    std::string out;
    const size_t n = pattern.size();
    for (size_t i = 0; i < n;) {
        const char c = pattern[i];
        size_t run = 1;
        while (i + run < n && pattern[i + run] == c) ++run;
        switch (c) {
            case 'd':
                if (run > 2) fail("day names need a culture");
                AppendNumber(out, date->day, static_cast<int>(run));
                break;
            case 'M':
                if (run > 2) fail("month names need a culture");
                AppendNumber(out, date->month, static_cast<int>(run));
                break;
            case 'y':
                // "y" and "yy" are the year within its century; longer runs pad.
                if (run <= 2) {
                    // For 2005, "y" writes 5 and "yy" writes 05.
                    AppendNumber(out, date->year % 100, static_cast<int>(run));
                } else {
                    AppendNumber(out, date->year, static_cast<int>(run));
                }
                break;
            case 'H': AppendNumber(out, date->hour, static_cast<int>(std::min<size_t>(run, 2))); break;
            case 'h': {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                const int h12 = date->hour % 12 == 0 ? 12 : date->hour % 12;
                AppendNumber(out, h12, static_cast<int>(std::min<size_t>(run, 2)));
                break;
            }
            case 'm': AppendNumber(out, date->minute, static_cast<int>(std::min<size_t>(run, 2))); break;
            case 's': AppendNumber(out, date->second, static_cast<int>(std::min<size_t>(run, 2))); break;
            case 'f': {
                if (run > 7) fail("at most seven 'f'");
                std::int64_t scaled = date->fractionTicks;
                // Drops digits instead of rounding, so nothing carries into the seconds: 9999999
                // with "f" gives 9.
                for (size_t k = run; k < 7; ++k) scaled /= 10;
                AppendNumber(out, scaled, static_cast<int>(run));
                break;
            }
            case '/':
                out += dateSeparator;
                // Consumes one character, so "//" writes the separator twice.
                run = 1;
                break;
            case ':':
                out += timeSeparator;
                run = 1;
                break;
            case '\'':
            case '"': {
                // Only the same quote character closes the text; a backslash inside it is copied
                // literally.
                const size_t end = pattern.find(c, i + 1);
                if (end == std::string_view::npos) fail("unterminated quoted text");
                out += pattern.substr(i + 1, end - i - 1);
                run = end - i + 1;
                break;
            }
            case '\\':
                if (i + 1 < n) out.push_back(pattern[i + 1]);
                // Steps over the escaped character too; after a trailing backslash this passes n
                // and ends the loop.
                run = 2;
                break;
            default:
                out.push_back(c);
                run = 1;
                break;
        }
        i += run;
    }
    return out;
}

std::optional<std::int64_t> ParseTicks(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // from_chars stops at the first non-digit without an error, so the ptr test rejects "12x";
    // overflow arrives through ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string WriteTicks(std::int64_t ticks) { return std::to_string(ticks); }

}  // namespace cordon::text
