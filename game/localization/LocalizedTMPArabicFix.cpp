#include "game/localization/LocalizedTMPArabicFix.h"

#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/text/Arabic.h"

namespace cordon::game {

namespace {

bool IsArabicCodePoint(uint32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Next code point of UTF-8 text; malformed sequences give U+FFFD and consume
// one byte, so every input terminates. Code points above U+FFFF fall in no
// Arabic range, like their UTF-16 surrogate halves.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += len;
    return c;
}

}  // namespace

void LocalizedTMPArabicFix::Describe(FieldVisitor& v) {
    v.Field("forceRightAlignmentForArabic", forceRightAlignmentForArabic);
}

void LocalizedTMPArabicFix::Awake() {
    text_ = GetComponent<ui::Text>();
    localizeEvent = GetComponent<l10n::LocalizeStringEvent>();
    if (!text_) Log::Error("LocalizedTMPArabicFix on " + gameObject().Path() + ": no Text on the object");
    if (!localizeEvent)
        Log::Error("LocalizedTMPArabicFix on " + gameObject().Path() + ": no LocalizeStringEvent on the object");
    if (text_) originalAlignment = text_->alignment;
    if (localizeEvent)
        listener_ = localizeEvent->OnUpdateString.AddListener([this](std::string s) { HandleStringUpdate(s); });
}

void LocalizedTMPArabicFix::OnEnable() {
    // A text this component did not write (scene data, or written by someone
    // else while it was disabled) is repaired now; its own output is already
    // in display order and is left alone.
    if (text_ && !text_->text.empty() && !(hasWritten_ && text_->text == written_)) HandleStringUpdate(text_->text);
}

void LocalizedTMPArabicFix::OnDestroy() {
    if (localizeEvent) localizeEvent->OnUpdateString.RemoveListener(listener_);
}

void LocalizedTMPArabicFix::HandleStringUpdate(const std::string& value) {
    if (value.empty() || !text_) return;
    if (ContainsArabic(value)) {
        text_->text = FixArabicPreservingTags(value);
        text_->readingOrderText = value;
        // The shaped text is already in display order.
        text_->isRightToLeftText = false;
        text_->alignment = forceRightAlignmentForArabic ? ui::TextAlignmentOptions::Right : originalAlignment;
    } else {
        text_->text = value;
        text_->readingOrderText.clear();
        text_->alignment = originalAlignment;
    }
    written_ = text_->text;
    hasWritten_ = true;
}

bool LocalizedTMPArabicFix::ContainsArabic(std::string_view text) {
    for (size_t i = 0; i < text.size();)
        if (IsArabicCodePoint(NextCodePoint(text, i))) return true;
    return false;
}

std::string LocalizedTMPArabicFix::FixArabicPreservingTags(std::string_view input) {
    // The parts between tags are shaped each on their own and the tags kept
    // verbatim; the line is shaped as a whole so that the parts also keep
    // their right-to-left reading order and the digits of a part without
    // letters turn Arabic-Indic like the rest of the text.
    return text::ShapeArabic(input, /*keepDiacritics=*/true, /*arabicIndicDigits=*/true);
}

}  // namespace cordon::game
