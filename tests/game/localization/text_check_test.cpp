/*
 * Builds a small project in a temporary folder, with settings, a string table, scenes and a
 * template, and compares the complete report of the binding check with a list. Because whole
 * vectors are compared, the order of messages and the silence about correct items are tested as
 * well. The files must all be written before the single call at the end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/localization/TextBindingCheck.h"
#include "tests/support/TempDir.h"

namespace cordon::test {
namespace {

TEST(TextBindingCheck, ReportsUnboundTextsBrokenBindingsAndMissingTranslations) {
    TempDir dir;
    const auto& d = dir.Path();
    WriteFile(d / "project.json", R"({"scenes": ["Menu"], "locales": [{"code": "en", "name": "English"},
                                  {"code": "de", "name": "German"}],
                                  "qualityLevels": [{"name": "1"}, {"name": "2"}, {"name": "3"}, {"name": "4"},
                                                    {"name": "5"}]})");
    // Quit has an empty German cell and is reported. Score passes because both languages use {0}
    // and {1}, whatever the words between them. Time fails because German drops {1}; the D2 format
    // is left out of the comparison, so {0:D2} is reported as {0}.
    WriteFile(d / "l10n/Menu.csv",
              "key,en,de\nPlay,PLAY,SPIELEN\nQuit,QUIT,\nScore,{0}/{1},{0} von {1}\nPrice,{0}K,{0} Tsd.\n"
              "Time,{0:D2}:{1:D2},{0:D2}\n");
    // Bound, Count and PriceLabel must produce no message: one has a valid entry, one is marked
    // FixedText, and one gives a single value for the single {0}. ShortOfValues gives one value
    // where Score needs two.
    WriteFile(d / "scenes/Menu.json", R"({"objects": [{"name": "Canvas", "children": [
        {"name": "Bound", "components": [{"type": "Text"},
            {"type": "LocalizeStringEvent", "fields": {"TableReference": "Menu", "TableEntryReference": "Play"}}]},
        {"name": "Count", "components": [{"type": "Text", "fields": {"text": "0"}}, {"type": "FixedText"}]},
        {"name": "Title", "components": [{"type": "Text", "fields": {"text": "TITLE"}}]},
        {"name": "NoEntry", "components": [{"type": "Text"},
            {"type": "LocalizeStringEvent", "fields": {"TableReference": "Menu", "TableEntryReference": "Exit"}}]},
        {"name": "NoTable", "components": [{"type": "Text"},
            {"type": "LocalizeStringEvent", "fields": {"TableReference": "Hud", "TableEntryReference": "Play"}}]},
        {"name": "PriceLabel", "components": [{"type": "Text"}, {"type": "LocalizeStringEvent", "fields":
            {"TableReference": "Menu", "TableEntryReference": "Price", "Arguments": ["2.5"]}}]},
        {"name": "ShortOfValues", "components": [{"type": "Text"}, {"type": "LocalizeStringEvent", "fields":
            {"TableReference": "Menu", "TableEntryReference": "Score", "Arguments": ["1"]}}]}]}]})");
    // Version 1 swaps its own two languages; an instance's texts are its template's.
    WriteFile(d / "scenes/V1Menu.json", R"({"objects": [{"name": "T", "components": [{"type": "Text"}]}]})");
    // No scene here places this template, so its label can be reported only if the templates
    // folder is searched too.
    WriteFile(d / "templates/Badge.json", R"({"objects": [{"name": "Badge", "children": [
        {"name": "Label", "components": [{"type": "Text", "fields": {"text": "NEW"}}]}]}]})");

    // The table's messages come first, then the scene's in object order, then the template's. A
    // new message has to be inserted at its place in that order.
    const std::vector<std::string> expected = {
        "l10n/Menu.csv: entry 'Quit': de: no text",
        // a translation that drops or adds a value the code fills in
        "l10n/Menu.csv: entry 'Time': de: uses {0} where the English text uses {0}, {1}",
        "scenes/Menu.json: Canvas/Title: Text: not bound to a string table (add a LocalizeStringEvent, or FixedText "
        "for a text that is deliberately not translated)",
        "scenes/Menu.json: Canvas/NoEntry: LocalizeStringEvent.TableEntryReference: no entry 'Exit' in table 'Menu'",
        "scenes/Menu.json: Canvas/NoTable: LocalizeStringEvent.TableReference: no string table 'Hud' in l10n/",
        "scenes/Menu.json: Canvas/ShortOfValues: LocalizeStringEvent.Arguments: entry 'Score' uses {0}, {1} in en, "
        "1 given",
        "templates/Badge.json: Badge/Label: Text: not bound to a string table (add a LocalizeStringEvent, or "
        "FixedText for a text that is deliberately not translated)",
    };
    EXPECT_EQ(game::CheckTextBindings(d), expected);
}

}  // namespace
}  // namespace cordon::test
