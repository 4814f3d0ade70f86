#pragma once
// A culture: the rules a language and region give to text that the invariant
// formatting of NumberFormat.h and DateTime.h leaves open: the decimal, group,
// date and time separators, and upper- and lower-casing (Turkish and
// Azerbaijani map i to İ and ı to I). Separators come from the system's ICU
// data for the culture, with Latin digits; a name ICU does not know gets the
// root data, which matches the invariant culture.
//
// Casing is per character, as a typed character is upper-cased one at a time:
// no special casing that changes the length ("ß" stays "ß"), no context.

#include <cstdint>
#include <string>
#include <string_view>

namespace cordon::text {

class Culture {
public:
    // "." and ",", "/" and ":", invariant casing.
    static Culture Invariant();
    // A BCP 47 name such as "tr-TR", "en", "ar-SA", "zh-Hans"; empty gives
    // the invariant culture. Underscores are read as hyphens.
    static Culture FromName(std::string_view name);
    // A POSIX locale value such as "tr_TR.UTF-8" or "de_DE@euro"; "C",
    // "POSIX", "C.UTF-8" and empty give the invariant culture.
    static Culture FromPosixLocale(std::string_view value);
    // The system language: the first set of LC_ALL, LC_MESSAGES, LANG.
    static Culture FromEnvironment();

    // "" for the invariant culture, else the normalised name ("tr-TR").
    const std::string& Name() const { return name_; }
    // The lowercase language subtag ("tr"); "" for the invariant culture.
    const std::string& Language() const { return language_; }
    bool IsInvariant() const { return name_.empty(); }

    const std::string& DecimalSeparator() const { return decimal_; }
    const std::string& GroupSeparator() const { return group_; }
    const std::string& DateSeparator() const { return dateSeparator_; }
    const std::string& TimeSeparator() const { return timeSeparator_; }

    char32_t ToUpper(char32_t c) const;
    char32_t ToLower(char32_t c) const;
    std::string ToUpper(std::string_view utf8) const;
    std::string ToLower(std::string_view utf8) const;

    // A standard number format ("N2", "F1", "G", "D3" for integers) written
    // with this culture's separators ("N2" of 1234.5 in tr-TR: "1.234,50").
    // Rounding is NumberFormat.h's. Custom patterns are refused with
    // std::invalid_argument, since their literals cannot be told apart from
    // the separators afterwards.
    std::string Format(double value, std::string_view format) const;
    std::string Format(float value, std::string_view format) const;
    std::string Format(std::int64_t value, std::string_view format) const;

    // A custom date pattern (DateTime.h) with this culture's '/' and ':'.
    std::string FormatDateTime(std::int64_t ticks, std::string_view pattern = "dd/MM/yyyy HH:mm:ss") const;

private:
    Culture() = default;
    std::string Localise(std::string invariant) const;

    std::string name_, language_;
    std::string decimal_ = ".", group_ = ",", dateSeparator_ = "/", timeSeparator_ = ":";
    bool turkicCasing_ = false;
};

}  // namespace cordon::text
