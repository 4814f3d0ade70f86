/*
 * Converts integers and floats to text and back, refusing on reading any text that is not wholly
 * one number.
 */
#include "platform/prefs/PrefsText.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace cordon::prefs {
namespace {

static_assert(sizeof(int) == sizeof(std::int32_t), "stored integers are 32-bit");

// from_chars takes '-' but not '+'; accept one '+' as long as a digit (or for
// floats, whatever from_chars accepts that is not another sign) follows.
bool StripPlus(std::string_view& text) {
    // "+5" becomes "5"; "+-5" is refused here because from_chars would read the rest as -5, and so
    // is a lone "+".
    if (text.empty() || text.front() != '+') return true;
    text.remove_prefix(1);
    return !text.empty() && text.front() != '-' && text.front() != '+';
}

}  // namespace

std::string FormatInt(int value) {
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room.
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

std::string FormatFloat(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

std::optional<int> ParseInt(std::string_view text) {
    if (!StripPlus(text)) return std::nullopt;
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value, 10);
    // 2147483648 is one past the largest int and sets ec; "12x" stops at the x, so end falls short
    // of last.
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    if (!StripPlus(text)) return std::nullopt;
    float value = 0.0f;
    const char* first = text.data();
    const char* last = first + text.size();
    // The general format takes "1.5" and "1e3" but no hexadecimal; it also accepts "inf" and
    // "nan".
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

}  // namespace cordon::prefs
