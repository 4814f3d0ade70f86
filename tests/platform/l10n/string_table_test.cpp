/*
 * Feeds CSV text straight to the parser, then writes small files to a temporary directory and
 * loads them as string tables. The parser cases compare whole row sets or the exact error text.
 * The loader cases look texts up by key and locale code and compare the full error list, so an
 * extra, missing or reordered message fails the test too.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/l10n/StringTableCsv.h"
#include "tests/support/TempDir.h"

namespace cordon::l10n {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(ParseCsv, ReadsQuotingAsSpreadsheetsWriteIt) {
    const struct {
        const char* name;
        std::string text;
        // Expected cells after unquoting: the raw field "a, ""b""" becomes a, "b", and a CRLF
        // inside quotes comes back as a single LF.
        Rows rows;
    } cases[] = {
        {"plain", "key,en\nA,Hello\n", {{"key", "en"}, {"A", "Hello"}}},
        {"comma and quote in quotes", "A,\"a, \"\"b\"\"\"\n", {{"A", "a, \"b\""}}},
        {"line break in quotes", "A,\"one\r\ntwo\"\r\nB,x", {{"A", "one\ntwo"}, {"B", "x"}}},
        {"byte-order mark and CRLF", "\xEF\xBB\xBFkey,en\r\nA,x\r\n", {{"key", "en"}, {"A", "x"}}},
        {"blank lines skipped, empty cells kept", "A,,x\n\n\nB,\n", {{"A", "", "x"}, {"B", ""}}},
        {"quote inside a field is literal", "A,say \"hi\"\n", {{"A", "say \"hi\""}}},
    };
    for (const auto& c : cases) {
        CsvRows out;
        std::string error;
        ASSERT_TRUE(ParseCsv(c.text, out, error)) << c.name << ": " << error;
        EXPECT_EQ(out.rows, c.rows) << c.name;
    }
}

TEST(ParseCsv, NamesTheLineOfMalformedQuoting) {
    CsvRows out;
    std::string error;
    EXPECT_FALSE(ParseCsv("key,en\nA,\"open\nB,x\n", out, error));
    EXPECT_EQ(error, "line 2: quoted field is never closed");
    EXPECT_FALSE(ParseCsv("key,en\nA,\"x\"y\n", out, error));
    EXPECT_EQ(error, "line 2: text after a closing quote");
}

class TableFile : public ::testing::Test {
protected:
    // Binary mode keeps line endings exactly as given on any platform. The temporary stream closes
    // at the end of its statement, so the file is complete before the path is returned.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto path = dir.Path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    test::TempDir dir;
};

TEST_F(TableFile, LoadsColumnsByLocaleCodeAndReportsBadRows) {
    const auto file = Write("Menu.csv",
                            "key,comment,en,ar\n"
                            "Play,main button,Play,العب\n"
                            "Quit,,Quit\n"         // short row: no Arabic text
                            "Play,,again,again\n"  // duplicate: first kept
                            ",,x,y\n"              // empty key
                            "Extra,,a,b,c\n");     // too many fields
    StringTable table;
    std::vector<std::string> errors;
    // Bad rows don't fail the load: it returns true and the problems are listed in errors.
    ASSERT_TRUE(LoadStringTable(file, table, errors));
    EXPECT_EQ(table.name, "Menu");
    EXPECT_EQ(table.codes, (std::vector<std::string>{"en", "ar"}));
    ASSERT_NE(table.Find("Play", "ar"), nullptr);
    EXPECT_EQ(*table.Find("Play", "ar"), "العب");
    EXPECT_EQ(*table.Find("Play", "en"), "Play");
    // The Quit row has three fields under a four-column header, so its Arabic lookup gives null,
    // and the list below holds no error for it.
    EXPECT_EQ(table.Find("Quit", "ar"), nullptr);
    EXPECT_EQ(table.Find("Play", "comment"), nullptr);
    EXPECT_EQ(table.Find("Extra", "en"), nullptr);
    const std::string f = file.string();
    EXPECT_EQ(errors, (std::vector<std::string>{
                          f + ": line 4: key \"Play\" appears twice; the first is used",
                          f + ": line 5: empty key; row skipped",
                          f + ": line 6: 5 fields, the header has 4; row skipped",
                      }));
}

TEST_F(TableFile, RefusesAFileWithoutKeyColumn) {
    StringTable table;
    std::vector<std::string> errors;
    const auto file = Write("Bad.csv", "id,en\nA,x\n");
    EXPECT_FALSE(LoadStringTable(file, table, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], file.string() + ": line 1: the first column must be named \"key\"");
    EXPECT_TRUE(table.entries.empty());
}

}  // namespace
}  // namespace cordon::l10n
