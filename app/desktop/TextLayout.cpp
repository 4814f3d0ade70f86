#include "app/desktop/TextLayout.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <utility>

#include "game/localization/LocalizedTMPArabicFix.h"
#include "platform/core/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::app {
namespace {

ImU32 ToImColor(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i = std::min(s.size(), i + len);
    return c;
}

// Chinese and Japanese characters and the full-width forms: a line may
// break between two of them, as those scripts write no spaces.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
// Closing punctuation stays with the character before it, opening with the one after.
bool NoBreakBefore(char32_t c) {
    return c == 0x3001 || c == 0x3002 || c == 0x300D || c == 0x300F || c == 0xFF01 || c == 0xFF09 || c == 0xFF0C ||
           c == 0xFF1A || c == 0xFF1B || c == 0xFF1F;
}
bool NoBreakAfter(char32_t c) { return c == 0x300C || c == 0x300E || c == 0xFF08; }

// A place a line may end (`end`) and the next begin (`next`, after spaces).
struct Break {
    size_t end, next;
};

// Where [b, e) of `s` (no line feed in it) may break; rich-text tags, with
// `tags`, are opaque. The last entry is (e, e).
std::vector<Break> Breaks(std::string_view s, size_t b, size_t e, bool tags) {
    std::vector<Break> out;
    char32_t prev = 0;
    for (size_t i = b; i < e;) {
        const size_t at = i;
        if (tags && s[i] == '<') {
            size_t j = i + 1;
            while (j < e && s[j] != '<' && s[j] != '>') ++j;
            if (j < e && s[j] == '>' && j > i + 1) {
                i = j + 1;
                continue;
            }
        }
        const char32_t c = NextCodePoint(s, i);
        if (c == ' ') {
            while (i < e && s[i] == ' ') ++i;
            if (at > b) out.push_back({at, i});
            prev = ' ';
            continue;
        }
        if (at > b && prev && prev != ' ' && (IsCjk(c) || IsCjk(prev)) && !NoBreakBefore(c) && !NoBreakAfter(prev))
            out.push_back({at, at});
        prev = c;
    }
    out.push_back({e, e});
    return out;
}

using Measure = std::function<float(size_t, size_t)>;

// Greedy lines of [b, e) no wider than `max` (0: no limit), broken only where
// Breaks allows. A word wider than `max` makes a line of its own and clears `fits`.
std::vector<std::pair<size_t, size_t>> WrapParagraph(std::string_view s, size_t b, size_t e, float max, bool tags,
                                                     const Measure& width, bool& fits) {
    std::vector<std::pair<size_t, size_t>> lines;
    if (max <= 0) {
        lines.push_back({b, e});
        return lines;
    }
    const std::vector<Break> breaks = Breaks(s, b, e, tags);
    size_t start = b;
    while (start < e && s[start] == ' ') ++start;
    Break last{b, b};
    bool hasLast = false;
    for (size_t k = 0; k < breaks.size();) {
        const Break c = breaks[k];
        if (c.end <= start) {
            ++k;
            continue;
        }
        if (width(start, c.end) <= max + 0.5f) {
            last = c;
            hasLast = true;
            ++k;
            continue;
        }
        if (hasLast) {  // the line ends at the last place that fitted; try this one again after it
            lines.push_back({start, last.end});
            start = last.next;
            hasLast = false;
            continue;
        }
        lines.push_back({start, c.end});
        fits = false;
        start = c.next;
        ++k;
    }
    if (start < e || lines.empty()) lines.push_back({start, e});
    return lines;
}

// A text as the layout reads it: paragraphs of one string, and how a piece
// of it becomes a drawn line.
struct Prepared {
    std::string s;  // display order, or reading order when `reorder`
    std::vector<std::pair<size_t, size_t>> spanRanges;
    std::vector<ImU32> spanColors;
    bool reorder = false;  // shape and reorder each line (right to left, reading order known)
    bool reverse = false;  // reverse each line's characters (pre-shaped right-to-left)
    bool tags = false;     // `s` carries rich-text tags
    Color color;
    bool richText = true;
};

Prepared Prepare(const TextSource& src) {
    Prepared p;
    p.color = src.color;
    p.richText = src.richText;
    if (!src.readingOrderText.empty() &&
        game::LocalizedTMPArabicFix::FixArabicPreservingTags(src.readingOrderText) == src.text) {
        p.s = src.readingOrderText;
        p.reorder = true;
        p.tags = src.richText;
        return p;
    }
    if (src.isRightToLeftText) {
        p.s = src.richText ? ui::StripRichText(src.text) : src.text;
        p.reverse = true;
        p.spanRanges.push_back({0, p.s.size()});
        p.spanColors.push_back(ToImColor(src.color));
        return p;
    }
    const std::vector<ui::TextRun> runs =
        src.richText ? ui::ParseRichText(src.text, src.color, 0)
                     : std::vector<ui::TextRun>{{src.text, false, false, false, false, src.color, 0}};
    for (const ui::TextRun& run : runs) {
        p.spanRanges.push_back({p.s.size(), p.s.size() + run.text.size()});
        p.spanColors.push_back(ToImColor(run.color));
        p.s += run.text;
    }
    return p;
}

// The spans of one line [b, e) of the prepared string.
TextLine MakeLine(const Prepared& p, size_t b, size_t e, float size, ImFont* font) {
    TextLine line;
    const std::string_view piece(p.s.data() + b, e - b);
    if (p.reorder) {
        const std::string shaped = game::LocalizedTMPArabicFix::FixArabicPreservingTags(piece);
        if (p.richText) {
            for (const ui::TextRun& run : ui::ParseRichText(shaped, p.color, 0))
                line.spans.push_back({run.text, ToImColor(run.color)});
        } else {
            line.spans.push_back({shaped, ToImColor(p.color)});
        }
    } else if (p.reverse) {
        std::u32string u = ui::DecodeUtf8(piece);
        std::reverse(u.begin(), u.end());
        line.spans.push_back({ui::EncodeUtf8(u), p.spanColors.front()});
    } else {
        for (size_t k = 0; k < p.spanRanges.size(); ++k) {
            const size_t sb = std::max(p.spanRanges[k].first, b), se = std::min(p.spanRanges[k].second, e);
            if (sb < se) line.spans.push_back({p.s.substr(sb, se - sb), p.spanColors[k]});
        }
    }
    for (const TextSpan& span : line.spans)
        line.width += font->CalcTextSizeA(size, FLT_MAX, 0, span.text.data(), span.text.data() + span.text.size()).x;
    return line;
}

TextLayout LayOutAt(const Prepared& p, float size, bool wrap, float boxWidth, float boxHeight, ImFont* font) {
    TextLayout out;
    out.size = size;
    const Measure width = [&](size_t b, size_t e) {
        if (p.reorder) {
            const std::string shaped =
                game::LocalizedTMPArabicFix::FixArabicPreservingTags(std::string_view(p.s).substr(b, e - b));
            const std::string plain = p.richText ? ui::StripRichText(shaped) : shaped;
            return font->CalcTextSizeA(size, FLT_MAX, 0, plain.data(), plain.data() + plain.size()).x;
        }
        return font->CalcTextSizeA(size, FLT_MAX, 0, p.s.data() + b, p.s.data() + e).x;
    };
    for (size_t b = 0;;) {
        const size_t lf = p.s.find('\n', b);
        const size_t e = lf == std::string::npos ? p.s.size() : lf;
        for (const auto& [lb, le] : WrapParagraph(p.s, b, e, wrap ? boxWidth : 0, p.tags, width, out.fits))
            out.lines.push_back(MakeLine(p, lb, le, size, font));
        if (lf == std::string::npos) break;
        b = lf + 1;
    }
    for (const TextLine& line : out.lines)
        if (boxWidth > 0 && line.width > boxWidth + 0.5f) out.fits = false;
    if (boxHeight > 0 && out.Height() > boxHeight * 1.02f + 0.5f) out.fits = false;
    return out;
}

}  // namespace

ui::Rect HudTextBox(ui::Text& text, const ui::Rect& own) {
    Transform* parent = text.transform().parent();
    if (!parent || !parent->gameObject().GetComponent<ui::Selectable>()) return own;
    auto* rect = parent->gameObject().GetComponent<ui::RectTransform>();
    if (!rect) return own;
    ui::Rect button = rect->ScreenRect();
    const float margin = button.width * 0.04f;
    button.x += margin;
    button.width -= 2 * margin;
    const float x0 = std::max(own.x, button.x), x1 = std::min(own.x + own.width, button.x + button.width);
    const float y0 = std::max(own.y, button.y), y1 = std::min(own.y + own.height, button.y + button.height);
    if (x1 <= x0 || y1 <= y0) return own;  // a label beside its button, not on it
    return {x0, y0, x1 - x0, y1 - y0};
}

TextSource TextSource::Of(const ui::Text& text) {
    return {text.text, text.readingOrderText, text.richText, text.isRightToLeftText, text.color};
}

TextLayout LayOutText(const TextSource& text, float boxWidth, float boxHeight, float size, ImFont* font) {
    const Prepared p = Prepare(text);
    const float minSize = size * kMinTextScale;
    std::vector<float> sizes;
    for (float s = size; s > minSize; s *= 0.94f) sizes.push_back(s);
    sizes.push_back(minSize);
    // A box of one line shrinks its text first; a box of several wraps it first.
    const bool severalLines = boxHeight <= 0 || boxHeight * 1.02f + 0.5f >= 2 * size;
    for (const float s : sizes) {
        TextLayout one = LayOutAt(p, s, false, boxWidth, boxHeight, font);
        if (one.fits) return one;
        if (!severalLines) continue;
        TextLayout wrapped = LayOutAt(p, s, true, boxWidth, boxHeight, font);
        if (wrapped.fits) return wrapped;
    }
    for (const float s : sizes) {
        TextLayout wrapped = LayOutAt(p, s, true, boxWidth, boxHeight, font);
        if (wrapped.fits || s == sizes.back()) return wrapped;
    }
    return {};
}

}  // namespace cordon::app
