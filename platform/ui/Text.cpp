/*
 * Turns text with inline tags into runs of uniformly styled characters. ParseRichText walks the
 * string from '<' to '<', and ApplyTag changes a running Style that is stamped onto each piece of
 * text as it is emitted. A tag that ApplyTag rejects stays in the output as ordinary characters.
 * Text::Runs uses this parser only when richText is set, and StripRichText uses it to keep the
 * characters and drop the styling.
 */
#include "platform/ui/Text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace cordon::ui {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for a negative char, which UTF-8 bytes can be. One
    // byte maps to one byte, so offsets into the result also fit the input.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The size check stops a lone quote character from counting as both the opening and the
    // closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<Color> ParseColor(std::string_view v) {
    v = Unquote(v);
    static const std::array<std::pair<std::string_view, Color>, 9> kNamed{{
        {"black", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.5f, 0, 1}},
        {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
    }};
    // Must come before v[0] is read; `color=` and `color=""` both end here.
    if (v.empty()) return std::nullopt;
    if (v[0] != '#') {
        const std::string low = Lower(v);
        for (const auto& [n, c] : kNamed)
            if (n == low) return c;
        return std::nullopt;
    }
    std::string_view hex = v.substr(1);
    std::vector<int> d;
    for (char ch : hex) {
        const int h = HexDigit(ch);
        if (h < 0) return std::nullopt;
        d.push_back(h);
    }
    const auto channel = [&](size_t i, bool shortForm) {
        // A short digit is doubled by the factor 17: 8 becomes 136, the same as 88 in the long
        // form, and f becomes 255.
        return shortForm ? (d[i] * 17) / 255.0f : (d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
    };
    switch (d.size()) {
        case 3: return Color{channel(0, true), channel(1, true), channel(2, true), 1};
        case 4: return Color{channel(0, true), channel(1, true), channel(2, true), channel(3, true)};
        case 6: return Color{channel(0, false), channel(1, false), channel(2, false), 1};
        case 8: return Color{channel(0, false), channel(1, false), channel(2, false), channel(3, false)};
        default: return std::nullopt;
    }
}

// A percentage is taken of `base`, so "150%" with base 20 gives 30; a plain number is used as it
// is.
std::optional<float> ParseSize(std::string_view v, float base) {
    v = Unquote(v);
    bool percent = false;
    if (!v.empty() && v.back() == '%') {
        percent = true;
        v.remove_suffix(1);
    }
    float n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole string must be consumed, so "12px" is refused rather than read as 12. Empty input
    // fails through ec.
    if (ec != std::errc() || end != v.data() + v.size() || n < 0) return std::nullopt;
    return percent ? base * n / 100.0f : n;
}

// Flags are depth counters, so in `<b><b>x</b>y</b>` the y is still bold. Colours and sizes are
// stacks whose top is in force; an empty stack means the base value.
struct Style {
    int bold = 0, italic = 0, underline = 0, strike = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;
};

// Applies a tag's effect; false when it is not markup we understand.
bool ApplyTag(std::string_view tag, Style& st, float baseSize) {
    const std::string low = Lower(tag);
    const auto counter = [&](std::string_view name) -> int* {
        if (name == "b") return &st.bold;
        if (name == "i") return &st.italic;
        if (name == "u") return &st.underline;
        if (name == "s") return &st.strike;
        return nullptr;
    };
    if (int* c = counter(low)) {
        ++*c;
        return true;
    }
    if (low.size() > 1 && low[0] == '/') {
        const std::string_view name = std::string_view(low).substr(1);
        if (int* c = counter(name)) {
            // A closing tag with nothing open is still swallowed as markup, but the count must not
            // go below zero or the next opening tag would have no effect.
            if (*c > 0) --*c;
            return true;
        }
        if (name == "color") {
            if (!st.colors.empty()) st.colors.pop_back();
            return true;
        }
        if (name == "size") {
            if (!st.sizes.empty()) st.sizes.pop_back();
            return true;
        }
        return false;
    }
    // Splits the original tag, not the lowered copy; only the name is lowered here, and ParseColor
    // lowers colour names itself.
    const size_t eq = tag.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string name = Lower(tag.substr(0, eq));
    const std::string_view value = tag.substr(eq + 1);
    if (name == "color") {
        auto c = ParseColor(value);
        if (!c) return false;
        st.colors.push_back(*c);
        return true;
    }
    if (name == "size") {
        // Percentages nest: with a base of 20, `<size=50%>` gives 10 and a second one inside it
        // gives 5.
        auto s = ParseSize(value, st.sizes.empty() ? baseSize : st.sizes.back());
        if (!s) return false;
        st.sizes.push_back(*s);
        return true;
    }
    return false;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize) {
    std::vector<TextRun> runs;
    Style st;
    const auto emit = [&](std::string_view chars) {
        if (chars.empty()) return;
        TextRun r;
        r.bold = st.bold > 0;
        r.italic = st.italic > 0;
        r.underline = st.underline > 0;
        r.strikethrough = st.strike > 0;
        r.color = st.colors.empty() ? baseColor : st.colors.back();
        r.size = st.sizes.empty() ? baseSize : st.sizes.back();
        // Text whose style equals the last run's joins that run, so `a<b></b>c` yields the single
        // run "ac", and a literal '<' does not split its surroundings.
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.bold == r.bold && last.italic == r.italic && last.underline == r.underline &&
                last.strikethrough == r.strikethrough && last.color == r.color && last.size == r.size) {
                last.text.append(chars);
                return;
            }
        }
        r.text = std::string(chars);
        runs.push_back(std::move(r));
    };
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            emit(text.substr(i));
            break;
        }
        // Text before the tag goes out first, while the style it was written under is still in
        // force.
        emit(text.substr(i, open - i));
        const size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) {
            emit(text.substr(open));
            break;
        }
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        if (Lower(tag) == "noparse") {
            // Searches a lowered copy so that the closing tag matches in any case; the offset
            // found is then used on the original text.
            const size_t end = Lower(text).find("</noparse>", close + 1);
            if (end == std::string::npos) {
                emit(text.substr(close + 1));
                break;
            }
            emit(text.substr(close + 1, end - close - 1));
            // 10 is the length of `</noparse>`.
            i = end + 10;
            continue;
        }
        if (ApplyTag(tag, st, baseSize)) {
            i = close + 1;
        } else {
            emit("<");  // not markup: show it and go on after the '<'
            // Resuming right after the '<' instead of after the '>' keeps later tags working: in
            // `a < b <i>c</i>` the first candidate tag is " b <i", which fails, and the scan then
            // finds `<i>`.
            i = open + 1;
        }
    }
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // The colour and size passed here are arbitrary, as only the characters of the runs are kept.
    for (const TextRun& r : ParseRichText(text, Color::White(), 1)) out += r.text;
    return out;
}

void Text::Describe(FieldVisitor& v) {
    static const EnumNames kAlign{{"TopLeft", 257},       {"Top", 258},          {"TopRight", 260},
                                  {"TopJustified", 264},  {"Left", 513},         {"Center", 514},
                                  {"Right", 516},         {"Justified", 520},    {"BottomLeft", 1025},
                                  {"Bottom", 1026},       {"BottomRight", 1028}, {"BottomJustified", 1032},
                                  {"BaselineLeft", 2049}, {"Baseline", 2050},    {"BaselineRight", 2052},
                                  {"MidlineLeft", 4097},  {"Midline", 4098},     {"MidlineRight", 4100},
                                  {"CaplineLeft", 8193},  {"Capline", 8194},     {"CaplineRight", 8196}};
    DescribeGraphic(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("font", font);
    v.Enum("alignment", alignment, kAlign);
    v.Field("isRightToLeftText", isRightToLeftText);
    v.Field("richText", richText);
}

std::vector<TextRun> Text::Runs() const {
    if (!richText) {
        // Matches ParseRichText, which also gives no runs for empty text.
        if (text.empty()) return {};
        TextRun r;
        r.text = text;
        r.color = color;
        r.size = fontSize;
        return {r};
    }
    return ParseRichText(text, color, fontSize);
}

}  // namespace cordon::ui
