#pragma once
// The shipped string tables as the play tests' reference: what a text bound
// to an entry must show in a locale, with the values the code filled in,
// repaired for right-to-left display when it holds Arabic.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "game/localization/LocalizedTMPArabicFix.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/l10n/StringTableCsv.h"
#include "platform/scene/DataFolder.h"
#include "platform/text/Compose.h"

namespace cordon::test {

class LocaleTexts {
public:
    LocaleTexts() {
        for (const auto& e : std::filesystem::directory_iterator(DataDirectory() / "l10n")) {
            l10n::StringTable table;
            std::vector<std::string> errors;
            if (LoadStringTable(e.path(), table, errors)) tables_.emplace(table.name, std::move(table));
            for (const auto& err : errors) ADD_FAILURE() << err;
        }
    }

    const std::string* Raw(const std::string& table, const std::string& entry, const std::string& code) const {
        const auto t = tables_.find(table);
        return t == tables_.end() ? nullptr : t->second.Find(entry, code);
    }

    std::string Shown(const std::string& table, const std::string& entry, const std::string& code,
                      const std::vector<l10n::LocalizedArgument>& arguments = {}) const {
        const std::string* raw = Raw(table, entry, code);
        if (!raw) return "<no text " + table + "/" + entry + " in " + code + ">";
        std::string text = *raw;
        if (!arguments.empty()) {
            std::vector<text::FormatArg> args;
            for (const auto& a : arguments) std::visit([&args](const auto& v) { args.emplace_back(v); }, a);
            text = text::ComposeArgs(text, args);
        }
        return game::LocalizedTMPArabicFix::ContainsArabic(text)
                   ? game::LocalizedTMPArabicFix::FixArabicPreservingTags(text)
                   : text;
    }

    // What the binding must show now, with the arguments the code gave it.
    std::string Shown(l10n::LocalizeStringEvent& e, const std::string& code) const {
        return Shown(e.TableReference, e.TableEntryReference, code, e.StringReference().Arguments());
    }

    // An entry with words, not only values and signs ("{0}/{1}", "{0}%").
    bool Worded(const std::string& table, const std::string& entry) const {
        const std::string* en = Raw(table, entry, "en");
        if (!en) return true;
        bool inItem = false;
        for (const char c : *en) {
            if (c == '{' || c == '}')
                inItem = c == '{';
            else if (!inItem && std::isalpha(static_cast<unsigned char>(c)))
                return true;
        }
        return false;
    }

private:
    std::map<std::string, l10n::StringTable> tables_;
};

}  // namespace cordon::test
