// String tables (l10n/*.csv).
#include "fuzz/FuzzSupport.h"
#include "platform/l10n/StringTableCsv.h"

using namespace cordon;

// Parses the fuzz bytes as a string table and, on success, looks up each key under each listed
// code, which exercises Find too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    l10n::StringTable table;
    std::vector<std::string> errors;
    if (l10n::ParseStringTable(fuzz::Text(data, size), "l10n/Fuzz.csv", table, errors))
        for (const auto& [key, texts] : table.entries)
            for (const auto& code : table.codes) table.Find(key, code);
    return 0;
}
