/*
 * Checks the project's texts in two passes that add to one error list. The first loads each CSV
 * string table and compares every locale's text with the English one. The second walks the object
 * trees of the scene and template JSON files and looks each binding up in those tables, so the
 * tables must be complete before it starts. Files and keys are sorted, which keeps the report in
 * the same order from run to run.
 */
#include "game/localization/TextBindingCheck.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/l10n/StringTableCsv.h"
#include "platform/scene/JsonValues.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/text/Compose.h"

namespace cordon::game {
namespace {

using scenedata::Json;

// The argument numbers a text's "{0}"-style items use.
std::set<int> ItemNumbers(const std::string& text) {
    // The set drops repeats and order, so "{1} of {0}, {1}" and "{0} / {1}" both give 0 and 1 and
    // count as equal. A translation may therefore reorder or repeat items.
    const std::vector<int> indices = text::FormatItemIndices(text);
    return {indices.begin(), indices.end()};
}

std::string Items(const std::set<int>& numbers) {
    if (numbers.empty()) return "none";
    std::string out;
    // The numbers 0 and 2 come out as "{0}, {2}".
    for (const int n : numbers) out += (out.empty() ? "{" : ", {") + std::to_string(n) + "}";
    return out;
}

struct Checker {
    std::map<std::string, l10n::StringTable> tables;
    std::vector<std::string> errors;

    // Walks depth first, building the slash-separated path that errors show; an empty parent marks
    // a top-level object. Anything but an array is passed over without an error.
    void CheckObjects(const Json& objects, const std::string& file, const std::string& parent) {
        if (!objects.is_array()) return;
        for (const Json& o : objects) {
            // Skipping an instance also skips the children listed under it.
            if (!o.is_object() || o.contains("template")) continue;  // an instance: its template is checked
            const std::string name = o.value("name", std::string());
            const std::string path = parent.empty() ? name : parent + "/" + name;
            CheckComponents(o.value("components", Json::array()), file, path);
            CheckObjects(o.value("children", Json::array()), file, path);
        }
    }

    void CheckComponents(const Json& components, const std::string& file, const std::string& path) {
        if (!components.is_array()) return;
        // Gathered over the whole component list and judged after the loop, so a Text may stand
        // before or after its binding.
        bool hasText = false, bound = false, fixed = false;
        for (const Json& c : components) {
            if (!c.is_object()) continue;
            const std::string type = c.value("type", std::string());
            hasText = hasText || type == "Text";
            fixed = fixed || type == "FixedText";
            if (type != "LocalizeStringEvent") continue;
            bound = true;
            const Json fields = c.value("fields", Json::object());
            const std::string table = fields.value("TableReference", std::string());
            const std::string entry = fields.value("TableEntryReference", std::string());
            // The checks form a chain: the entry is looked up only in a table that exists, and the
            // arguments only for an entry that exists. One binding thus gives at most one error
            // here.
            const auto t = tables.find(table);
            if (t == tables.end())
                errors.push_back(file + ": " + path + ": LocalizeStringEvent.TableReference: no string table '" +
                                 table + "' in l10n/");
            else if (!t->second.entries.contains(entry))
                errors.push_back(file + ": " + path + ": LocalizeStringEvent.TableEntryReference: no entry '" + entry +
                                 "' in table '" + table + "'");
            else if (const Json arguments = fields.value("Arguments", Json::array());
                     arguments.is_array() && !arguments.empty()) {
                // Values given in the scene must fill every item of every language.
                const std::vector<std::string>& cells = t->second.entries.at(entry);
                // Cell i belongs to language code i; the shorter of the two lists ends the loop.
                for (size_t i = 0; i < cells.size() && i < t->second.codes.size(); ++i) {
                    const std::set<int> numbers = ItemNumbers(cells[i]);
                    // The set is ordered, so rbegin is the highest number used. Two arguments fill
                    // {0} and {1}; a text with {2} gives 2 >= 2 and is reported.
                    if (!numbers.empty() && *numbers.rbegin() >= static_cast<int>(arguments.size())) {
                        errors.push_back(file + ": " + path + ": LocalizeStringEvent.Arguments: entry '" + entry +
                                         "' uses " + Items(numbers) + " in " + t->second.codes[i] + ", " +
                                         std::to_string(arguments.size()) + " given");
                        // One language is enough to report the binding; later ones would repeat
                        // the same problem.
                        break;
                    }
                }
            }
        }
        if (hasText && !bound && !fixed)
            errors.push_back(file + ": " + path +
                             ": Text: not bound to a string table (add a LocalizeStringEvent, or FixedText for a "
                             "text that is deliberately not translated)");
    }
};

std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".json" && !e.path().stem().string().starts_with("V1")) files.push_back(e.path());
    // Directory iteration has no defined order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> CheckTextBindings(const std::filesystem::path& dataDir) {
    Checker checker;
    ProjectSettings settings;
    std::vector<std::string> ignored;  // project.json's own problems are reported by the scene check
    LoadProjectSettings(dataDir / "project.json", settings, ignored);

    std::error_code ec;
    std::vector<std::filesystem::path> csvs;
    for (const auto& e : std::filesystem::directory_iterator(dataDir / "l10n", ec))
        if (e.path().extension() == ".csv") csvs.push_back(e.path());
    std::sort(csvs.begin(), csvs.end());
    for (const auto& file : csvs) {
        l10n::StringTable table;
        LoadStringTable(file, table, checker.errors);
        const std::string shown = "l10n/" + file.filename().string();
        std::vector<std::string> keys;
        for (const auto& [key, cells] : table.entries) keys.push_back(key);
        std::sort(keys.begin(), keys.end());
        for (const std::string& key : keys) {
            // Null when the entry has no English text; the item comparison is then left out, while
            // missing texts are still reported for each locale.
            const std::string* english = table.Find(key, "en");
            for (const LocaleInfo& locale : settings.locales) {
                const std::string* text = table.Find(key, locale.code);
                if (!text) {
                    checker.errors.push_back(shown + ": entry '" + key + "': " + locale.code + ": no text");
                    continue;
                }
                // The code fills the same values into every language.
                if (english && ItemNumbers(*text) != ItemNumbers(*english))
                    checker.errors.push_back(shown + ": entry '" + key + "': " + locale.code + ": uses " +
                                             Items(ItemNumbers(*text)) + " where the English text uses " +
                                             Items(ItemNumbers(*english)));
            }
        }
        // emplace keeps the table already held under a name, so of two with the same name the one
        // from the first file in sorted order serves the bindings. The key is copied from the name
        // before the table itself is moved.
        checker.tables.emplace(table.name, std::move(table));
    }

    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& file : JsonFiles(dataDir / folder)) {
            const std::string shown = std::string(folder) + "/" + file.filename().string();
            std::string text, error;
            // The error string is dropped here on purpose, so an unreadable file is not reported
            // twice.
            if (!scenedata::ReadTextFile(file, text, error)) continue;  // reported by the scene check
            const auto json = scenedata::ParseJson(text, shown, error);
            if (!json || !json->is_object()) continue;
            checker.CheckObjects(json->value("objects", Json::array()), shown, "");
        }
    }
    return checker.errors;
}

}  // namespace cordon::game
