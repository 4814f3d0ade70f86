#pragma once
// The device's language, read from the POSIX locale variables.

#include <string_view>

namespace cordon {

enum class SystemLanguage {
    Unknown,
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

// "English", "Turkish", "ChineseSimplified"...; "Unknown" for Unknown.
std::string_view SystemLanguageName(SystemLanguage language);

// The culture name the language's number formats are read from ("tr-TR",
// "zh-TW", "pt-BR"); empty, the invariant culture, for Unknown.
std::string_view CultureNameOf(SystemLanguage language);

// From a POSIX locale value ("tr_TR.UTF-8", "zh_TW", "pt_BR@x"); "C",
// "POSIX", empty and unlisted languages give Unknown. Chinese is told apart
// by script or region: Hant, TW, HK and MO are traditional, the rest simplified.
SystemLanguage SystemLanguageFromLocale(std::string_view posixLocale);

// The first non-empty of LC_ALL, LC_MESSAGES and LANG.
SystemLanguage SystemLanguageFromEnvironment();

}  // namespace cordon
