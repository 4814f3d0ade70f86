/*
 * Turns a locale string into a SystemLanguage value, and that value into a display name or a
 * culture name. Two-letter codes are looked up in one constant table that also supplies most
 * display names; Chinese is kept out of it because its variant depends on the script or region
 * part. The environment reader only picks which variable to use and leaves the parsing to
 * SystemLanguageFromLocale. The views returned point at string literals, so callers may keep them.
 */
#include "platform/app/SystemLanguage.h"

#include <cstdlib>
#include <string>

namespace cordon {
namespace {

struct Entry {
    const char* code;
    SystemLanguage language;
    const char* name;
};

// Several codes may share a language: nb, nn and no all give Norwegian. Such rows must carry the
// same name, since the lookup by language stops at the first match. Codes are compared with
// lowered text, so they must be written in lower case.
constexpr Entry kLanguages[] = {
    {"ar", SystemLanguage::Arabic, "Arabic"},       {"cs", SystemLanguage::Czech, "Czech"},
    {"da", SystemLanguage::Danish, "Danish"},       {"nl", SystemLanguage::Dutch, "Dutch"},
    {"en", SystemLanguage::English, "English"},     {"fi", SystemLanguage::Finnish, "Finnish"},
    {"fr", SystemLanguage::French, "French"},       {"de", SystemLanguage::German, "German"},
    {"el", SystemLanguage::Greek, "Greek"},         {"he", SystemLanguage::Hebrew, "Hebrew"},
    {"hu", SystemLanguage::Hungarian, "Hungarian"}, {"id", SystemLanguage::Indonesian, "Indonesian"},
    {"it", SystemLanguage::Italian, "Italian"},     {"ja", SystemLanguage::Japanese, "Japanese"},
    {"ko", SystemLanguage::Korean, "Korean"},       {"nb", SystemLanguage::Norwegian, "Norwegian"},
    {"nn", SystemLanguage::Norwegian, "Norwegian"}, {"no", SystemLanguage::Norwegian, "Norwegian"},
    {"pl", SystemLanguage::Polish, "Polish"},       {"pt", SystemLanguage::Portuguese, "Portuguese"},
    {"ro", SystemLanguage::Romanian, "Romanian"},   {"ru", SystemLanguage::Russian, "Russian"},
    {"es", SystemLanguage::Spanish, "Spanish"},     {"sv", SystemLanguage::Swedish, "Swedish"},
    {"th", SystemLanguage::Thai, "Thai"},           {"tr", SystemLanguage::Turkish, "Turkish"},
    {"uk", SystemLanguage::Ukrainian, "Ukrainian"}, {"vi", SystemLanguage::Vietnamese, "Vietnamese"},
};

// Lowers ASCII letters only, without the C library's locale, so that "TR" becomes "tr" whatever
// locale the process runs under.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

// The switch answers for the values that have no row in kLanguages; a new language without a table
// row needs a case here or it reads as "Unknown".
std::string_view SystemLanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Unknown: return "Unknown";
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
        default: break;
    }
    for (const Entry& e : kLanguages)
        if (e.language == language) return e.name;
    return "Unknown";
}

std::string_view CultureNameOf(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Arabic: return "ar-SA";
        // Chinese with no variant takes the simplified culture, the same default
        // SystemLanguageFromLocale uses for a bare "zh".
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified: return "zh-CN";
        case SystemLanguage::ChineseTraditional: return "zh-TW";
        case SystemLanguage::Czech: return "cs-CZ";
        case SystemLanguage::Danish: return "da-DK";
        case SystemLanguage::Dutch: return "nl-NL";
        case SystemLanguage::English: return "en-US";
        case SystemLanguage::Finnish: return "fi-FI";
        case SystemLanguage::French: return "fr-FR";
        case SystemLanguage::German: return "de-DE";
        case SystemLanguage::Greek: return "el-GR";
        case SystemLanguage::Hebrew: return "he-IL";
        case SystemLanguage::Hungarian: return "hu-HU";
        case SystemLanguage::Indonesian: return "id-ID";
        case SystemLanguage::Italian: return "it-IT";
        case SystemLanguage::Japanese: return "ja-JP";
        case SystemLanguage::Korean: return "ko-KR";
        case SystemLanguage::Norwegian: return "nb-NO";
        case SystemLanguage::Polish: return "pl-PL";
        case SystemLanguage::Portuguese: return "pt-BR";
        case SystemLanguage::Romanian: return "ro-RO";
        case SystemLanguage::Russian: return "ru-RU";
        case SystemLanguage::Spanish: return "es-ES";
        case SystemLanguage::Swedish: return "sv-SE";
        case SystemLanguage::Thai: return "th-TH";
        case SystemLanguage::Turkish: return "tr-TR";
        case SystemLanguage::Ukrainian: return "uk-UA";
        case SystemLanguage::Vietnamese: return "vi-VN";
        case SystemLanguage::Unknown: break;
    }
    return {};
}

// For "zh_TW.UTF-8" the codeset is cut first, leaving "zh_TW"; lang becomes "zh" and rest "tw",
// which gives ChineseTraditional.
SystemLanguage SystemLanguageFromLocale(std::string_view value) {
    // language[_territory][.codeset][@modifier]; BCP 47 hyphens are accepted too
    std::string_view v = value;
    if (const size_t at = v.find('@'); at != std::string_view::npos) v = v.substr(0, at);
    if (const size_t dot = v.find('.'); dot != std::string_view::npos) v = v.substr(0, dot);
    const size_t sep = v.find_first_of("_-");
    const std::string lang = Lower(v.substr(0, sep));
    // Without a separator, sep + 1 would wrap round to 0 and rest would repeat the whole value,
    // hence the separate case.
    const std::string rest = sep == std::string_view::npos ? std::string() : Lower(v.substr(sep + 1));
    if (lang.empty() || lang == "c" || lang == "posix") return SystemLanguage::Unknown;
    if (lang == "zh") {
        for (const char* t : {"hant", "tw", "hk", "mo"})
            if (rest.find(t) != std::string::npos) return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    for (const Entry& e : kLanguages)
        if (lang == e.code) return e.language;
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromEnvironment() {
    // The first variable that is set and not empty decides, even when its value maps to Unknown:
    // LC_ALL=C with LANG=tr_TR.UTF-8 gives Unknown, not Turkish.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(var); value && *value) return SystemLanguageFromLocale(value);
    return SystemLanguage::Unknown;
}

}  // namespace cordon
