#pragma once
// Number to text in the invariant culture, the way the game's managed runtime
// writes numbers. The rules the game's texts depend on:
//  - a float is first taken to 7 significant decimal digits and a double to
//    15 (rounded from the exact binary value, an exact tie away from zero:
//    58372.125f is "58372.13"), and only that decimal is rounded to the
//    decimals a format asks for, half away from zero. So
//    1.05f (binary 1.04999995...) is "1.050000" first and "0.#" gives "1.1",
//    where printf("%.1f") would give "1.0".
//  - a negative value that rounds to zero is written without its sign
//    ("-0.04" with "0.#" gives "0"; the older runtimes did this, newer ones
//    write "-0").
//
// Formats: standard "Dn" (integers only), "Fn", "Nn" (group separator ","),
// "Gn" or empty (general: shortest of the 7/15 digits, scientific when the
// exponent is below -5 or not below the precision), and custom patterns made
// of '0' (required digit), '#' (optional digit), '.', ',' (grouping between
// digit placeholders, or a divide by 1000 each right before the point), '%',
// and literals (quoted '...' or "...", or escaped with '\'). Sections (';')
// and exponents ('E0') are not supported. An unknown or unsupported format
// throws std::invalid_argument naming the format, as the runtime throws.

#include <cstdint>
#include <string>
#include <string_view>

namespace cordon::text {

std::string FormatInt(std::int64_t value, std::string_view format = {});
std::string FormatFloat(float value, std::string_view format = {});
std::string FormatDouble(double value, std::string_view format = {});

// A custom pattern such as "0.#" applied to a single-precision value. The
// pattern is always read as custom, even when it looks like a standard format.
std::string FormatFloatPattern(float value, std::string_view pattern);

}  // namespace cordon::text
