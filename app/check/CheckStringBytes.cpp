// Every byte of every string table is text: valid UTF-8 (no stray, cut or
// overlong sequences, no surrogates) and no NUL, which would end the string
// early wherever it is handed on as C text.
#include "app/check/DataCheck.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace cordon::check {

namespace {

// The length of the valid UTF-8 sequence at `s[i]`, or 0.
size_t SequenceLength(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned lowest = 0;  // the smallest code point of that length: shorter forms are overlong
    unsigned cp = 0;
    if ((c & 0xE0) == 0xC0)
        n = 2, lowest = 0x80, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        n = 3, lowest = 0x800, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        n = 4, lowest = 0x10000, cp = c & 0x07;
    else
        return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

void CheckStringBytes(const DataSet& data, Report& report) {
    const std::vector<std::filesystem::path> files = FilesIn(data.dir / "l10n", ".csv");
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t line = 1, column = 1, found = 0;
        // A table saved in another encoding is wrong everywhere; its first few places say enough.
        constexpr size_t kMostPerFile = 10;
        for (size_t i = 0; i < text.size() && found < kMostPerFile; ++column) {
            const auto where = [&] {
                return file.string() + ": line " + std::to_string(line) + ", character " + std::to_string(column);
            };
            if (text[i] == '\0') {
                report.Error(where() + ": a NUL byte");
                ++found;
                ++i;
                continue;
            }
            const size_t n = SequenceLength(text, i);
            if (n == 0) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(text[i]));
                report.Error(where() + ": " + hex + " is not valid UTF-8");
                ++found;
                ++i;
                continue;
            }
            if (text[i] == '\n') ++line, column = 0;
            i += n;
        }
    }
}

}  // namespace cordon::check
