#include "platform/text/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace cordon::text {
namespace {

// A decimal value 0.d1d2d3... x 10^scale, the form every format below works
// on. Digits are significant digits only: no leading or trailing zeros, and
// none at all for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int scale = 0;

    bool IsZero() const { return digits.empty(); }
};

enum class Kind { Integer, Single, Double };

void TrimTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.scale = 0;
}

// Keeps the first `keep` significant digits, rounding half away from zero on
// the digit that follows (the digits are already decimal, so "half" is exact).
void RoundAtDigit(Decimal& d, int keep) {
    const int size = static_cast<int>(d.digits.size());
    if (keep >= size) return;
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        } else {
            ++d.digits[i];
        }
    }
    TrimTrailingZeros(d);
}

// Rounds to `decimals` digits after the point.
void RoundToDecimals(Decimal& d, int decimals) {
    if (d.IsZero()) return;
    RoundAtDigit(d, d.scale + decimals);
}

Decimal FromInteger(std::int64_t value) {
    Decimal d;
    d.negative = value < 0;
    // Negate in unsigned arithmetic so the most negative value works too.
    const std::uint64_t magnitude =
        d.negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    if (magnitude != 0) {
        d.digits = std::to_string(magnitude);
        d.scale = static_cast<int>(d.digits.size());
    }
    TrimTrailingZeros(d);
    return d;
}

// The finite `value` taken to `significant` digits, correctly rounded from its
// exact binary value. glibc's printf writes exact digits when asked for enough
// of them (a float needs at most 105 significant digits, a double 767), so the
// rounding is ours and does not depend on the rounding mode.
Decimal FromBinary(double value, int significant, int exactDigits) {
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0) return d;
    std::vector<char> buffer(static_cast<size_t>(exactDigits) + 16);
    std::snprintf(buffer.data(), buffer.size(), "%.*e", exactDigits, std::fabs(value));
    const std::string_view text(buffer.data());
    const size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.') d.digits.push_back(text[i]);
    }
    d.scale = std::stoi(std::string(text.substr(e + 1))) + 1;
    RoundAtDigit(d, significant);
    TrimTrailingZeros(d);
    return d;
}

// Digits left of the point, without leading zeros; empty when below 1.
std::string IntegerDigits(const Decimal& d) {
    if (d.scale <= 0) return {};
    std::string out = d.digits.substr(0, std::min<size_t>(d.digits.size(), d.scale));
    out.resize(d.scale, '0');
    return out;
}

// The i-th digit after the point (0 is the tenths).
char FractionDigit(const Decimal& d, int i) {
    const int position = d.scale + i;
    if (position < 0 || position >= static_cast<int>(d.digits.size())) return '0';
    return d.digits[position];
}

std::string Grouped(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[i]);
        const size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return out;
}

[[noreturn]] void Fail(std::string_view format, std::string_view why) {
    throw std::invalid_argument("number format \"" + std::string(format) + "\": " + std::string(why));
}

// ---- standard formats -------------------------------------------------------

struct Standard {
    char letter = 'G';
    int precision = -1;  // -1: not given
};

// A standard format is one letter and at most two digits; anything else is a
// custom pattern.
bool ParseStandard(std::string_view format, Standard& out) {
    if (format.empty()) return true;
    if (format.size() > 3 || !std::isalpha(static_cast<unsigned char>(format[0]))) return false;
    int precision = -1;
    for (size_t i = 1; i < format.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(format[i]))) return false;
        precision = (precision < 0 ? 0 : precision * 10) + (format[i] - '0');
    }
    out.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
    out.precision = precision;
    return true;
}

std::string Sign(const Decimal& d) { return d.negative && !d.IsZero() ? "-" : ""; }

std::string FormatFixed(Decimal d, int decimals, bool group) {
    RoundToDecimals(d, decimals);
    std::string whole = IntegerDigits(d);
    if (whole.empty()) whole = "0";
    std::string out = Sign(d) + (group ? Grouped(whole) : whole);
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i) out.push_back(FractionDigit(d, i));
    }
    return out;
}

// General format: the digits as they are, in fixed notation unless the
// exponent is too large for the precision or below -5.
std::string FormatGeneral(const Decimal& d, int precision) {
    if (d.IsZero()) return "0";
    const bool scientific = d.scale > precision || d.scale < -3;
    const int pointAt = scientific ? 1 : d.scale;
    std::string out = Sign(d);
    const int size = static_cast<int>(d.digits.size());
    if (pointAt > 0) {
        for (int i = 0; i < pointAt; ++i) out.push_back(i < size ? d.digits[i] : '0');
    } else {
        out.push_back('0');
    }
    if (size > pointAt) {
        out.push_back('.');
        for (int i = pointAt; i < 0; ++i) out.push_back('0');
        for (int i = std::max(pointAt, 0); i < size; ++i) out.push_back(d.digits[i]);
    }
    if (scientific) {
        const int exponent = d.scale - 1;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += buffer;
    }
    return out;
}

// ---- custom patterns --------------------------------------------------------

struct Token {
    enum class Type { Literal, Digit, Point, Percent, Comma } type;
    std::string text;  // the literal, or the placeholder character
};

std::vector<Token> Tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    bool seenPoint = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        switch (c) {
            case '0':
            case '#': tokens.push_back({Token::Type::Digit, std::string(1, c)}); break;
            case '.':
                // Only the first point counts; the runtime drops the others.
                if (!seenPoint) tokens.push_back({Token::Type::Point, "."});
                seenPoint = true;
                break;
            case ',': tokens.push_back({Token::Type::Comma, ","}); break;
            case '%': tokens.push_back({Token::Type::Percent, "%"}); break;
            case ';': Fail(pattern, "sections (';') are not supported");
            case '\\':
                if (i + 1 < pattern.size()) tokens.push_back({Token::Type::Literal, std::string(1, pattern[++i])});
                break;
            case '\'':
            case '"': {
                const size_t end = pattern.find(c, i + 1);
                if (end == std::string_view::npos) Fail(pattern, "unterminated quoted text");
                tokens.push_back({Token::Type::Literal, std::string(pattern.substr(i + 1, end - i - 1))});
                i = end;
                break;
            }
            case 'E':
            case 'e':
                if (i + 1 < pattern.size() &&
                    (pattern[i + 1] == '0' || pattern[i + 1] == '+' || pattern[i + 1] == '-')) {
                    Fail(pattern, "exponent notation is not supported");
                }
                [[fallthrough]];
            default: tokens.push_back({Token::Type::Literal, std::string(1, c)}); break;
        }
    }
    return tokens;
}

std::string FormatCustom(Decimal d, std::string_view pattern) {
    const std::vector<Token> tokens = Tokenize(pattern);
    const size_t count = tokens.size();
    size_t pointIndex = count;
    for (size_t i = 0; i < count; ++i) {
        if (tokens[i].type == Token::Type::Point) pointIndex = i;
    }

    int integerPlaceholders = 0, firstZero = -1;
    int decimalPlaceholders = 0, lastZero = -1;
    for (size_t i = 0; i < count; ++i) {
        if (tokens[i].type != Token::Type::Digit) continue;
        const bool zero = tokens[i].text[0] == '0';
        if (i < pointIndex) {
            if (zero && firstZero < 0) firstZero = integerPlaceholders;
            ++integerPlaceholders;
        } else {
            if (zero) lastZero = decimalPlaceholders;
            ++decimalPlaceholders;
        }
    }

    // A comma between integer placeholders turns grouping on; commas after the
    // last integer placeholder divide by 1000 each. Others are ignored.
    bool grouping = false;
    int shift = 0;
    bool digitBefore = false;
    for (size_t i = 0; i < pointIndex; ++i) {
        if (tokens[i].type == Token::Type::Digit) digitBefore = true;
        if (tokens[i].type != Token::Type::Comma || !digitBefore) continue;
        bool digitAfter = false;
        for (size_t j = i + 1; j < pointIndex; ++j) digitAfter |= tokens[j].type == Token::Type::Digit;
        if (digitAfter) {
            grouping = true;
        } else {
            shift -= 3;
        }
    }
    for (const Token& t : tokens) {
        if (t.type == Token::Type::Percent) shift += 2;
    }
    if (!d.IsZero()) d.scale += shift;
    RoundToDecimals(d, decimalPlaceholders);

    std::string whole = IntegerDigits(d);
    const int minWhole = firstZero < 0 ? 0 : integerPlaceholders - firstZero;
    if (static_cast<int>(whole.size()) < minWhole) whole.insert(0, minWhole - whole.size(), '0');
    std::string fraction;
    for (int i = 0; i < decimalPlaceholders; ++i) fraction.push_back(FractionDigit(d, i));
    while (static_cast<int>(fraction.size()) > lastZero + 1 && fraction.back() == '0') fraction.pop_back();

    const int wholeSize = static_cast<int>(whole.size());
    auto emitWhole = [&](std::string& out, int from, int to) {  // positions [from, to)
        for (int k = std::max(from, 0); k < to; ++k) {
            out.push_back(whole[k]);
            const int left = wholeSize - 1 - k;
            if (grouping && left > 0 && left % 3 == 0) out.push_back(',');
        }
    };

    // Integer digits are aligned right against the placeholders; the leftmost
    // placeholder also takes every digit the placeholders have no room for.
    std::string out = Sign(d);
    const int offset = wholeSize - integerPlaceholders;
    int placeholder = 0, decimal = 0;
    for (size_t i = 0; i < count; ++i) {
        const Token& t = tokens[i];
        switch (t.type) {
            case Token::Type::Literal: out += t.text; break;
            case Token::Type::Percent: out += "%"; break;
            case Token::Type::Comma: break;
            case Token::Type::Point:
                if (integerPlaceholders == 0) emitWhole(out, 0, wholeSize);
                if (!fraction.empty()) out.push_back('.');
                break;
            case Token::Type::Digit:
                if (i < pointIndex) {
                    if (placeholder == 0) {
                        emitWhole(out, 0, offset + 1);
                    } else {
                        emitWhole(out, offset + placeholder, offset + placeholder + 1);
                    }
                    ++placeholder;
                } else {
                    if (decimal < static_cast<int>(fraction.size())) out.push_back(fraction[decimal]);
                    ++decimal;
                }
                break;
        }
    }
    return out;
}

// ---- entry points -----------------------------------------------------------

std::string FormatNumber(const Decimal& exact, Kind kind, std::string_view format) {
    Standard standard;
    if (!ParseStandard(format, standard)) return FormatCustom(exact, format);
    const int p = standard.precision;
    switch (standard.letter) {
        case 'D': {
            if (kind != Kind::Integer) Fail(format, "'D' applies to integers only");
            std::string whole = IntegerDigits(exact);
            if (static_cast<int>(whole.size()) < std::max(p, 1)) whole.insert(0, std::max(p, 1) - whole.size(), '0');
            return Sign(exact) + whole;
        }
        case 'F': return FormatFixed(exact, p < 0 ? 2 : p, false);
        case 'N': return FormatFixed(exact, p < 0 ? 2 : p, true);
        case 'G': {
            if (kind == Kind::Integer && p <= 0) return FormatFixed(exact, 0, false);
            const int precision = p > 0 ? p : (kind == Kind::Single ? 7 : 15);
            Decimal d = exact;
            RoundAtDigit(d, precision);
            return FormatGeneral(d, precision);
        }
        default: Fail(format, "unknown standard format");
    }
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// Significant digits a binary value is taken to before formatting: 7 for a
// float and 15 for a double, except that a general format asking for more
// gets the round-trip width (9 and 17).
int SignificantDigits(Kind kind, std::string_view format) {
    Standard standard;
    const bool wide = ParseStandard(format, standard) && standard.letter == 'G' &&
                      standard.precision > (kind == Kind::Single ? 7 : 15);
    if (kind == Kind::Single) return wide ? 9 : 7;
    return wide ? 17 : 15;
}

}  // namespace

std::string FormatInt(std::int64_t value, std::string_view format) {
    return FormatNumber(FromInteger(value), Kind::Integer, format);
}

std::string FormatFloat(float value, std::string_view format) {
    if (!std::isfinite(value)) return NonFinite(value);
    return FormatNumber(FromBinary(value, SignificantDigits(Kind::Single, format), 120), Kind::Single, format);
}

std::string FormatDouble(double value, std::string_view format) {
    if (!std::isfinite(value)) return NonFinite(value);
    return FormatNumber(FromBinary(value, SignificantDigits(Kind::Double, format), 800), Kind::Double, format);
}

std::string FormatFloatPattern(float value, std::string_view pattern) {
    if (!std::isfinite(value)) return NonFinite(value);
    return FormatCustom(FromBinary(value, 7, 120), pattern);
}

}  // namespace cordon::text
