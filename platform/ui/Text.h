#pragma once
// Text: a label with rich-text markup. The markup stays in `text` (so code
// that reads the text back sees what it wrote); ParseRichText turns it into
// styled runs for drawing, StripRichText into the visible characters for
// measuring. Tags understood: <b> <i> <u> <s>, <color=#RGB|#RRGGBB|#RRGGBBAA|name>,
// <size=N|N%>, each with its closing tag, and <noparse>...</noparse>. Anything
// else in angle brackets is shown as typed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"

namespace cordon::ui {

// The engine's numbering (horizontal bit plus vertical bit); stored in scene
// data, so the numbers stay.
enum class TextAlignmentOptions {
    TopLeft = 257,
    Top = 258,
    TopRight = 260,
    TopJustified = 264,
    Left = 513,
    Center = 514,
    Right = 516,
    Justified = 520,
    BottomLeft = 1025,
    Bottom = 1026,
    BottomRight = 1028,
    BottomJustified = 1032,
    BaselineLeft = 2049,
    Baseline = 2050,
    BaselineRight = 2052,
    MidlineLeft = 4097,
    Midline = 4098,
    MidlineRight = 4100,
    CaplineLeft = 8193,
    Capline = 8194,
    CaplineRight = 8196,
};

struct TextRun {
    std::string text;
    bool bold = false, italic = false, underline = false, strikethrough = false;
    Color color;     // the text's colour unless a tag set one
    float size = 0;  // the font size in effect
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Runs in order; neighbours with the same style are merged.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize);
std::string StripRichText(std::string_view text);

class Text : public Graphic {
    CORDON_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 36;
    AssetRef font;
    TextAlignmentOptions alignment = TextAlignmentOptions::TopLeft;
    // Lays the text out right to left (Arabic); the characters are already in
    // the order the shaping step gave them.
    bool isRightToLeftText = false;
    // Off for text the player typed, so that "<b>" in a name stays "<b>".
    bool richText = true;
    // Set by a right-to-left repair beside the display-order `text` it wrote:
    // the same string in reading order, so that a renderer that wraps can
    // break the lines first and reorder each line on its own (reordered as
    // one line, a wrapped paragraph reads from its bottom line). Not scene
    // data; stale once something else writes `text`, which a renderer tells
    // by shaping it again.
    std::string readingOrderText;

    void Describe(FieldVisitor& v) override;

    // The visible characters: markup removed when richText is on.
    std::string PlainText() const { return richText ? StripRichText(text) : text; }
    std::vector<TextRun> Runs() const;
};

}  // namespace cordon::ui
