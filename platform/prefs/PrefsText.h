#pragma once
// The text form of stored values. Every value is kept as text so that the two
// generations of game scripts, and any future reader, agree on it: decimal
// integers, and floats in their shortest round-trip form with '.' as the
// decimal point whatever the process locale (to_chars/from_chars never look
// at the locale).

#include <optional>
#include <string>
#include <string_view>

namespace cordon::prefs {

std::string FormatInt(int value);
std::string FormatFloat(float value);

// Strict: an optional sign, then the number and nothing else (no spaces, no
// trailing text). Integers must be plain decimal digits that fit in 32 bits.
// Anything else is nullopt, and the reader falls back to its caller's default.
std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace cordon::prefs
