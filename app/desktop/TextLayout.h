#pragma once
// How the HUD fits a text into its rectangle, without drawing it (the fit
// test of every shipped text in every language lays texts out through this).
//
//  - A text that fits on its lines at its own size keeps them.
//  - In a box that holds one line, a text too wide shrinks, down to
//    kMinTextScale of its size; in a box that holds more, it wraps first.
//    What still does not fit wraps at word boundaries (spaces, and between
//    Chinese characters), shrinking down to the same minimum. A word is
//    never broken: one wider than the box overflows, and the layout says so.
//  - A right-to-left text whose reading order is known is broken into lines
//    in reading order first, and each line is then shaped and reordered on
//    its own, so a wrapped paragraph reads from its top line.
//
// Sizes and boxes are in points; a box side of 0 or less does not limit.

#include <string>
#include <vector>

#include <imgui.h>

#include "platform/core/Math.h"

namespace cordon::ui {
class Text;
struct Rect;
}

namespace cordon::app {

inline constexpr float kMinTextScale = 0.6f;

// What a layout needs of a text; ui::Text gives it, a test can make one.
struct TextSource {
    std::string text;              // as drawn when not wrapped: display order
    std::string readingOrderText;  // right-to-left source in reading order, or empty
    bool richText = true;
    bool isRightToLeftText = false;  // `text` is reversed per line (characters already shaped)
    Color color = Color::White();
    static TextSource Of(const ui::Text& text);
};

struct TextSpan {
    std::string text;
    ImU32 color = 0;
};
struct TextLine {
    std::vector<TextSpan> spans;  // left to right
    float width = 0;
};
struct TextLayout {
    float size = 0;  // drawn font size
    std::vector<TextLine> lines;
    bool fits = true;  // every line inside the width and the block inside the height
    float Height() const { return size * static_cast<float>(lines.size()); }
};

// The rectangle a text lays out in (screen pixels): its own, cut to the
// button it labels, less a margin, so a label wider than its button does
// not spill over the button's edge.
ui::Rect HudTextBox(ui::Text& text, const ui::Rect& own);

TextLayout LayOutText(const TextSource& text, float boxWidth, float boxHeight, float size, ImFont* font);

}  // namespace cordon::app
