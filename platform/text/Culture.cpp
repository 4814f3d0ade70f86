/*
 * Takes a culture's separators and casing rules from ICU and applies them to text that is first
 * written in invariant form. POSIX values and environment variables are reduced to a language name
 * and passed to FromName, which starts from the invariant defaults and overwrites them with what
 * ICU supplies, so a failed lookup leaves the invariant setting in place. Numbers go through a
 * fixed order: the format is checked, the invariant formatter writes the digits, then Localise
 * swaps the separators. Dates instead hand their separators to the date formatter, and strings are
 * cased one code point at a time.
 */
#include "platform/text/Culture.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/text/DateTime.h"
#include "platform/text/NumberFormat.h"

namespace cordon::text {
namespace {

std::string Utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Touches ASCII letters only, so the C locale cannot change how a format letter is read.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsPatternLetter(UChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The first separator between two fields of a date or time pattern: the
// character after the first run of pattern letters, skipping spaces, bidi
// marks and quotes (the Arabic patterns carry RLM around '/').
std::string SeparatorOf(const icu::UnicodeString& pattern, const std::string& fallback) {
    int32_t i = 0;
    const int32_t n = pattern.length();
    while (i < n && !IsPatternLetter(pattern[i])) ++i;
    while (i < n && IsPatternLetter(pattern[i])) ++i;
    // With "dd.MM.y" the scan starts after "dd" and returns "."; with "d MMM" it skips the space,
    // meets a letter and leaves the loop, so the fallback is used.
    for (; i < n; ++i) {
        const UChar c = pattern[i];
        if (c == ' ' || c == 0x00A0 || c == 0x200E || c == 0x200F || c == 0x061C || c == '\'') continue;
        if (IsPatternLetter(c)) break;
        return Utf8(icu::UnicodeString(c));
    }
    return fallback;
}

template <class F>
std::string MapCodePoints(std::string_view s, F map) {
    std::string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const int32_t n = static_cast<int32_t>(s.size());
    int32_t i = 0;
    while (i < n) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        // U8_NEXT gives a negative value for ill-formed UTF-8. It has to be replaced before the
        // append below, which does no checking of its own.
        if (c < 0) c = 0xFFFD;
        const UChar32 m = static_cast<UChar32>(map(static_cast<char32_t>(c)));
        uint8_t buf[U8_MAX_LENGTH];
        int32_t len = 0;
        U8_APPEND_UNSAFE(buf, len, m);
        out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
    }
    return out;
}

// An empty format counts as G, and letters match in either case. "N2" passes, while "#,##0" fails
// on its first character. "D3" passes for a floating-point value too; the number formatter then
// throws if that value is finite.
void CheckStandard(std::string_view format) {
    const char f = format.empty() ? 'G' : AsciiLower(format[0]);
    bool digitsOnly = true;
    for (size_t i = 1; i < format.size(); ++i) digitsOnly = digitsOnly && format[i] >= '0' && format[i] <= '9';
    if (!digitsOnly || (f != 'n' && f != 'f' && f != 'g' && f != 'd'))
        throw std::invalid_argument("culture number format \"" + std::string(format) +
                                    "\": only the standard formats N, F, G and D are written by culture");
}

}  // namespace

Culture Culture::Invariant() { return Culture(); }

Culture Culture::FromName(std::string_view rawName) {
    Culture c;
    std::string name(rawName);
    for (char& ch : name)
        if (ch == '_') ch = '-';
    if (name.empty()) return c;

    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(name, status);
    // A tag that parses but names no language, such as "und", also ends here with the invariant
    // culture.
    if (U_FAILURE(status) || locale.isBogus() || std::string_view(locale.getLanguage()).empty()) return c;

    c.language_ = locale.getLanguage();
    {
        // Each ICU step gets its own status, because ICU calls do nothing when handed a status
        // that already holds a failure. If the tag cannot be written back, the hyphenated input
        // serves as the name.
        UErrorCode s = U_ZERO_ERROR;
        const std::string tag = locale.toLanguageTag<std::string>(s);
        c.name_ = U_SUCCESS(s) ? tag : name;
    }
    c.turkicCasing_ = c.language_ == "tr" || c.language_ == "az";

    // Our digits are always Latin, so take the separators that go with them
    // (Arabic's default numbering system has its own).
    icu::Locale latn(locale);
    {
        UErrorCode s = U_ZERO_ERROR;
        latn.setKeywordValue("numbers", "latn", s);
    }
    UErrorCode s = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(latn, s);
    if (U_SUCCESS(s)) {
        c.decimal_ = Utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
        c.group_ = Utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    }
    // The caller owns what these factories return. A null result or another DateFormat subclass
    // fails the casts below, and the default separator stays.
    std::unique_ptr<icu::DateFormat> date(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, latn));
    std::unique_ptr<icu::DateFormat> time(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, latn));
    icu::UnicodeString pattern;
    if (auto* sdf = dynamic_cast<icu::SimpleDateFormat*>(date.get()))
        c.dateSeparator_ = SeparatorOf(sdf->toPattern(pattern), "/");
    pattern.remove();
    if (auto* sdf = dynamic_cast<icu::SimpleDateFormat*>(time.get()))
        c.timeSeparator_ = SeparatorOf(sdf->toPattern(pattern), ":");
    return c;
}

Culture Culture::FromPosixLocale(std::string_view value) {
    // language[_territory][.codeset][@modifier]
    std::string_view v = value;
    // "de_DE.UTF-8@euro" loses "@euro", then ".UTF-8", and reaches FromName as "de_DE". "C.UTF-8"
    // becomes "C" and so is invariant.
    if (const size_t at = v.find('@'); at != std::string_view::npos) v = v.substr(0, at);
    if (const size_t dot = v.find('.'); dot != std::string_view::npos) v = v.substr(0, dot);
    if (v.empty() || v == "C" || v == "POSIX") return Invariant();
    return FromName(v);
}

Culture Culture::FromEnvironment() {
    // A variable set to an empty string counts as unset. The first non-empty one decides even when
    // it means invariant: LC_ALL=C hides LANG=tr_TR.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(var); value && *value) return FromPosixLocale(value);
    return Invariant();
}

char32_t Culture::ToUpper(char32_t c) const {
    // Only the dotted i needs an exception here, since the default mapping already takes ı to I.
    if (turkicCasing_ && c == U'i') return U'\u0130';
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

char32_t Culture::ToLower(char32_t c) const {
    if (turkicCasing_) {
        if (c == U'I') return U'\u0131';
        if (c == U'\u0130') return U'i';
    }
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

std::string Culture::ToUpper(std::string_view utf8) const {
    return MapCodePoints(utf8, [this](char32_t c) { return ToUpper(c); });
}

std::string Culture::ToLower(std::string_view utf8) const {
    return MapCodePoints(utf8, [this](char32_t c) { return ToLower(c); });
}

std::string Culture::Localise(std::string invariant) const {
    if (decimal_ == "." && group_ == ",") return invariant;
    std::string out;
    out.reserve(invariant.size() + 8);
    // Both separators are swapped in a single pass, so a replacement is not replaced again:
    // "1,234.50" becomes "1.234,50". Two successive replacements would merge the two marks.
    for (char ch : invariant) {
        if (ch == '.')
            out += decimal_;
        else if (ch == ',')
            out += group_;
        else
            out += ch;
    }
    return out;
}

std::string Culture::Format(double value, std::string_view format) const {
    // Checked before formatting, so a custom pattern is refused even for NaN or an infinity, which
    // the formatter returns without reading the format.
    CheckStandard(format);
    return Localise(FormatDouble(value, format));
}

std::string Culture::Format(float value, std::string_view format) const {
    // Floats keep their own path because they are taken to 7 significant digits: 0.1f in "G" gives
    // 0.1, where widening to double would give 0.100000001490116.
    CheckStandard(format);
    return Localise(FormatFloat(value, format));
}

std::string Culture::Format(std::int64_t value, std::string_view format) const {
    CheckStandard(format);
    return Localise(FormatInt(value, format));
}

std::string Culture::FormatDateTime(std::int64_t ticks, std::string_view pattern) const {
    // The qualifier is needed because this member's name hides the namespace function.
    return text::FormatDateTime(ticks, pattern, dateSeparator_, timeSeparator_);
}

}  // namespace cordon::text
