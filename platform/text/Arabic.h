#pragma once
// Arabic letter shaping and right-to-left reordering for a renderer that lays
// glyphs out strictly left to right and does no joining of its own.
//
// The result holds the presentation forms (U+FB50-FDFF, U+FE70-FEFF) in visual
// order, so drawing it left to right shows joined Arabic read right to left.
// Rules:
//  - each line (split on '\n') is reordered on its own, with a right-to-left
//    base direction; a line with no right-to-left letter is left byte for byte
//    as it is, digits included;
//  - rich-text tags ("<" one or more characters other than '<' and '>' ">")
//    are opaque and kept verbatim; the text between two tags is shaped and
//    reordered as a run of its own (letters do not join across a tag), and
//    the runs of a right-to-left line are drawn last to first, so they keep
//    their right-to-left reading order: an opening tag and its closing tag
//    ("<b>", "</b>"; matched by name) swap places so that each pair still
//    encloses its own run, and a tag without a partner stays in place;
//  - lam followed by alef becomes one ligature glyph (the filler character
//    the ligature leaves behind is removed), also with diacritics between
//    the two, which then sit on the ligature;
//  - diacritics (harakat) are kept after their letter, or dropped;
//  - with arabicIndicDigits, 0-9 become U+0660-0669 in every run of a line
//    that holds Arabic (also in a run between tags that holds only digits);
//    a text of digits and signs reads as Arabic when it begins with the
//    Arabic letter mark U+061C, and direction marks (U+061C, LRM, RLM) are
//    dropped from the shaped runs.
// Invalid UTF-8 is read as U+FFFD. Costs one small allocation set per run;
// callers shape when a text changes, not every frame.

#include <string>
#include <string_view>

namespace cordon::text {

struct ArabicShapeOptions {
    bool keepDiacritics = true;
    bool arabicIndicDigits = false;
};

std::string ShapeArabic(std::string_view text, ArabicShapeOptions options = {});
inline std::string ShapeArabic(std::string_view text, bool keepDiacritics, bool arabicIndicDigits) {
    return ShapeArabic(text, ArabicShapeOptions{keepDiacritics, arabicIndicDigits});
}

}  // namespace cordon::text
