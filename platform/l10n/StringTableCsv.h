#pragma once
// String tables as CSV files, one file per table: the first row names the
// columns ("key", then one column per locale code, in any order; a column
// named "comment" is for translators and ignored), every further row is one
// entry. Quoting follows RFC 4180: a field in double quotes may hold commas,
// line breaks and "" for a quote. A UTF-8 byte-order mark and CRLF line ends
// (spreadsheet exports) are accepted. An empty cell means "not translated".

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cordon::l10n {

struct CsvRows {
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;  // the line each row starts on, for error messages
};

// Splits CSV text into rows of fields. On malformed text (an unterminated
// quote, text right after a closing quote) returns false with `error`
// naming the line.
bool ParseCsv(std::string_view text, CsvRows& out, std::string& error);

// One table: entry key -> text per column (column i is locale code codes[i]).
struct StringTable {
    std::string name;  // the file's stem: "Menu" for Menu.csv
    std::filesystem::path file;
    std::vector<std::string> codes;  // locale column headers, in file order
    std::unordered_map<std::string, std::vector<std::string>> entries;

    // The cell of `entry` for locale `code`; nullptr when the entry, the
    // column or the text is missing (an empty cell counts as missing).
    const std::string* Find(std::string_view entry, std::string_view code) const;
};

// Reads and checks one table file. Problems are appended to `errors`, each
// naming the file and the line, column or key; a broken file gives false
// and an empty table, a duplicate key or an over-long row loses only that row.
bool LoadStringTable(const std::filesystem::path& file, StringTable& table, std::vector<std::string>& errors);
// The same from text already read; `file` names the table and the messages.
bool ParseStringTable(std::string_view text, const std::filesystem::path& file, StringTable& table,
                      std::vector<std::string>& errors);

}  // namespace cordon::l10n
