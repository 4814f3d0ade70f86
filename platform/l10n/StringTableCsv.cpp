/*
 * Turns CSV text into a string table in two stages. ParseCsv splits the text into rows of fields
 * and remembers the line each row started on; ParseStringTable reads the first row as the header,
 * maps its columns to locale codes and stores each later row under its key. LoadStringTable feeds
 * it a file's bytes. Broken CSV or a bad header fails the whole table, while a bad column or row
 * is reported and left out, so errors can be filled even on success.
 */
#include "platform/l10n/StringTableCsv.h"

#include <fstream>
#include <sstream>

namespace cordon::l10n {

// Scans once, character by character, with `field` and `row` collecting the current cell and
// record. On failure `error` is set and `out` may already hold the rows before the fault, so
// callers should use it only on true.
bool ParseCsv(std::string_view text, CsvRows& out, std::string& error) {
    out = {};
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first header cell
    // and make it differ from "key".
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> row;
    std::string field;
    int line = 1, rowLine = 1;
    bool rowHasContent = false;
    size_t i = 0;
    auto endField = [&] {
        row.push_back(std::move(field));
        // A moved-from string has unspecified contents, so it is cleared before the next cell.
        field.clear();
    };
    auto endRow = [&] {
        endField();
        // blank lines between entries are skipped, not read as one empty key
        if (rowHasContent || row.size() > 1) {
            out.rows.push_back(std::move(row));
            out.lines.push_back(rowLine);
        }
        row.clear();
        rowHasContent = false;
    };
    while (i < text.size()) {
        const char c = text[i];
        // A quote opens a quoted field only at the start of a cell; in ab"c it is an ordinary
        // character.
        if (c == '"' && field.empty()) {
            const int quoteLine = line;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == '"') {
                    // A doubled quote stands for one: "say ""hi""" gives say "hi".
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (text[i] == '\n') ++line;
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                    ++i;  // a quoted CRLF is stored as a plain line break
                    continue;
                }
                field.push_back(text[i++]);
            }
            if (!closed) {
                error = "line " + std::to_string(quoteLine) + ": quoted field is never closed";
                return false;
            }
            // Marks even a quoted empty cell as content, so a line holding just "" is kept as a
            // row, unlike a blank line.
            rowHasContent = true;
            if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                error = "line " + std::to_string(line) + ": text after a closing quote";
                return false;
            }
            continue;
        }
        if (c == ',') {
            endField();
            rowHasContent = true;
            ++i;
        } else if (c == '\r' || c == '\n') {
            endRow();
            // CRLF is consumed as one break; otherwise its second half would end another row and
            // put the line count off.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            rowLine = ++line;
        } else {
            field.push_back(c);
            rowHasContent = true;
            ++i;
        }
    }
    // Delivers a last row without a final line break. After a final break both conditions are
    // false and no extra row appears.
    if (rowHasContent || !row.empty()) endRow();
    return true;
}

// Each entry's texts run parallel to `codes`, so the code's position picks the text. An unknown
// entry, an unknown code and an empty cell all give null. The pointer refers into the table and
// lasts only while the entry stays unchanged.
const std::string* StringTable::Find(std::string_view entry, std::string_view code) const {
    const auto it = entries.find(std::string(entry));
    if (it == entries.end()) return nullptr;
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return it->second[i].empty() ? nullptr : &it->second[i];
    return nullptr;
}

bool LoadStringTable(const std::filesystem::path& file, StringTable& table, std::vector<std::string>& errors) {
    // Binary mode keeps line endings untouched, leaving their handling to ParseCsv.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        table = {};
        errors.push_back(file.string() + ": cannot be read");
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseStringTable(buffer.str(), file, table, errors);
}

bool ParseStringTable(std::string_view text, const std::filesystem::path& file, StringTable& table,
                      std::vector<std::string>& errors) {
    table = {};
    // The table's name is the file name without its extension; Localization looks tables up by it.
    table.name = file.stem().string();
    table.file = file;
    const std::string where = file.string();
    CsvRows csv;
    std::string error;
    if (!ParseCsv(text, csv, error)) {
        errors.push_back(where + ": " + error);
        return false;
    }
    if (csv.rows.empty() || csv.rows[0].empty() || csv.rows[0][0] != "key") {
        errors.push_back(where + ": line 1: the first column must be named \"key\"");
        return false;
    }
    // Column index in the file -> index in `codes`, or -1 for ignored columns.
    const auto& header = csv.rows[0];
    // The header key,en,comment,ar gives codes {en, ar} and columnOf {-1, 0, -1, 1}.
    std::vector<int> columnOf(header.size(), -1);
    for (size_t c = 1; c < header.size(); ++c) {
        if (header[c] == "comment") continue;
        if (header[c].empty()) {
            errors.push_back(where + ": line 1: column " + std::to_string(c + 1) + " has no locale code");
            continue;
        }
        bool duplicate = false;
        for (const auto& code : table.codes) duplicate = duplicate || code == header[c];
        if (duplicate) {
            errors.push_back(where + ": line 1: locale column \"" + header[c] + "\" appears twice; the first is used");
            continue;
        }
        columnOf[c] = static_cast<int>(table.codes.size());
        table.codes.push_back(header[c]);
    }
    for (size_t r = 1; r < csv.rows.size(); ++r) {
        const auto& row = csv.rows[r];
        const std::string at = where + ": line " + std::to_string(csv.lines[r]);
        // A longer row would index past the end of columnOf below.
        if (row.size() > header.size()) {
            errors.push_back(at + ": " + std::to_string(row.size()) + " fields, the header has " +
                             std::to_string(header.size()) + "; row skipped");
            continue;
        }
        // Safe to read, as ParseCsv puts at least one field in every row it stores.
        const std::string& key = row[0];
        if (key.empty()) {
            errors.push_back(at + ": empty key; row skipped");
            continue;
        }
        std::vector<std::string> texts(table.codes.size());
        // a short row (trailing empty cells dropped by an export) leaves the rest untranslated
        for (size_t c = 1; c < row.size(); ++c)
            if (columnOf[c] >= 0) texts[static_cast<size_t>(columnOf[c])] = row[c];
        // emplace leaves an existing entry as it is, which is what makes the first of two equal
        // keys win.
        if (!table.entries.emplace(key, std::move(texts)).second)
            errors.push_back(at + ": key \"" + key + "\" appears twice; the first is used");
    }
    return true;
}

}  // namespace cordon::l10n
