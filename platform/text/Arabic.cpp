#include "platform/text/Arabic.h"

#include <fribidi.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cordon::text {
namespace {

using Chars = std::vector<FriBidiChar>;

Chars Decode(std::string_view s) {
    Chars out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const int32_t n = static_cast<int32_t>(s.size());
    int32_t i = 0;
    while (i < n) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        out.push_back(c < 0 ? 0xFFFD : static_cast<FriBidiChar>(c));
    }
    return out;
}

void Append(std::string& out, FriBidiChar c) {
    uint8_t buf[U8_MAX_LENGTH];
    int32_t len = 0;
    UBool error = false;
    U8_APPEND(buf, len, U8_MAX_LENGTH, static_cast<UChar32>(c), error);
    if (error) {
        len = 0;
        U8_APPEND_UNSAFE(buf, len, 0xFFFD);
    }
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
}

bool IsRtlLetter(FriBidiChar c) {
    const FriBidiCharType t = fribidi_get_bidi_type(c);
    return (t & FRIBIDI_MASK_LETTER) && (t & FRIBIDI_MASK_RTL);
}

// The harakat and Quranic marks; the letters they sit on are kept.
bool IsDiacritic(FriBidiChar c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
           (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED);
}

void MapDigits(Chars& run) {
    for (FriBidiChar& c : run)
        if (c >= '0' && c <= '9') c = 0x0660 + (c - '0');
}

bool IsAlefAfterLam(FriBidiChar c) { return c == 0x0627 || c == 0x0622 || c == 0x0623 || c == 0x0625; }

// Marks written between lam and alef ("لَا") go after the alef, so the pair
// still becomes the lam-alef ligature and the marks stay on it.
void MoveMarksPastAlef(Chars& run) {
    for (size_t i = 0; i + 1 < run.size(); ++i) {
        if (run[i] != 0x0644) continue;
        size_t j = i + 1;
        while (j < run.size() && IsDiacritic(run[j])) ++j;
        if (j == i + 1 || j == run.size() || !IsAlefAfterLam(run[j])) continue;
        const FriBidiChar alef = run[j];
        for (size_t k = j; k > i + 1; --k) run[k] = run[k - 1];
        run[i + 1] = alef;
        i = j;
    }
}

// Shapes and reorders one run that holds right-to-left letters.
Chars ShapeRun(Chars run) {
    MoveMarksPastAlef(run);
    const auto len = static_cast<FriBidiStrIndex>(run.size());
    std::vector<FriBidiCharType> types(run.size());
    std::vector<FriBidiBracketType> brackets(run.size());
    std::vector<FriBidiLevel> levels(run.size());
    std::vector<FriBidiJoiningType> joins(run.size());
    fribidi_get_bidi_types(run.data(), len, types.data());
    fribidi_get_bracket_types(run.data(), len, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()) == 0)
        return run;  // allocation failure inside fribidi: show the text unshaped rather than lose it
    fribidi_get_joining_types(run.data(), len, joins.data());
    // fribidi_join_arabic reads joining types and writes the Arabic properties in place.
    std::vector<FriBidiArabicProp> props(joins.begin(), joins.end());
    fribidi_join_arabic(types.data(), len, levels.data(), props.data());
    fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, levels.data(), len, props.data(), run.data());
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), len, 0, base, levels.data(), run.data(), nullptr) ==
        0)
        return run;
    std::erase(run, FRIBIDI_CHAR_FILL);
    // Direction marks (the Arabic letter mark that makes a text of digits
    // read as Arabic, LRM, RLM) have done their work once the run is in
    // display order; a renderer would only draw them as boxes.
    std::erase_if(run, [](FriBidiChar c) { return c == 0x061C || c == 0x200E || c == 0x200F; });
    return run;
}

struct Run {
    std::string_view text;
    bool tag;
};

// Splits a line into text and tag runs, in order.
std::vector<Run> SplitTags(std::string_view line) {
    std::vector<Run> runs;
    size_t textStart = 0, i = 0;
    while (i < line.size()) {
        if (line[i] == '<') {
            size_t j = i + 1;
            while (j < line.size() && line[j] != '<' && line[j] != '>') ++j;
            if (j < line.size() && line[j] == '>' && j > i + 1) {
                if (i > textStart) runs.push_back({line.substr(textStart, i - textStart), false});
                runs.push_back({line.substr(i, j + 1 - i), true});
                i = textStart = j + 1;
                continue;
            }
            // not a tag: a stray '<' is text; resume at the next '<' if that stopped the scan
            i = j;
            continue;
        }
        ++i;
    }
    if (textStart < line.size()) runs.push_back({line.substr(textStart), false});
    return runs;
}

// "color" for "<color=#fff>", "</color>" and "<color>"; "br" for "<br/>".
std::string_view TagName(std::string_view tag) {
    size_t start = tag[1] == '/' ? 2 : 1;
    size_t end = start;
    while (end < tag.size() && tag[end] != '=' && tag[end] != ' ' && tag[end] != '>' && tag[end] != '/') ++end;
    return tag.substr(start, end - start);
}

void ShapeLine(std::string_view line, const ArabicShapeOptions& options, std::string& out) {
    const std::vector<Run> runs = SplitTags(line);
    std::vector<Chars> decoded;
    bool lineIsRtl = false;
    for (const Run& r : runs) {
        decoded.push_back(r.tag ? Chars{} : Decode(r.text));
        for (FriBidiChar c : decoded.back())
            if (IsRtlLetter(c)) lineIsRtl = true;
    }
    if (!lineIsRtl) {
        out.append(line);
        return;
    }
    // The line reads right to left, so its runs are drawn last to first.
    // A tag pair then swaps places: the opening tag's text goes where the
    // closing one stood and back, so each pair still encloses its own run.
    std::vector<std::string> parts(runs.size());
    std::vector<std::pair<std::string_view, size_t>> open;  // tag name, position
    for (size_t k = 0; k < runs.size(); ++k) {
        if (runs[k].tag) {
            parts[k] = runs[k].text;
            const std::string_view name = TagName(runs[k].text);
            if (runs[k].text[1] != '/') {
                if (!runs[k].text.ends_with("/>")) open.emplace_back(name, k);
                continue;
            }
            for (size_t o = open.size(); o-- > 0;) {
                if (open[o].first != name) continue;
                std::swap(parts[open[o].second], parts[k]);
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(o), open.end());
                break;
            }
            continue;
        }
        Chars run = std::move(decoded[k]);
        if (!options.keepDiacritics) std::erase_if(run, IsDiacritic);
        if (options.arabicIndicDigits) MapDigits(run);
        bool rtl = false;
        for (FriBidiChar c : run) rtl = rtl || IsRtlLetter(c);
        if (rtl) run = ShapeRun(std::move(run));
        for (FriBidiChar c : run) Append(parts[k], c);
    }
    for (size_t k = parts.size(); k-- > 0;) out += parts[k];
}

}  // namespace

std::string ShapeArabic(std::string_view text, ArabicShapeOptions options) {
    std::string out;
    out.reserve(text.size() * 3 / 2);
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        ShapeLine(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start), options, out);
        if (nl == std::string_view::npos) break;
        out.push_back('\n');
        start = nl + 1;
    }
    return out;
}

}  // namespace cordon::text
