#include "platform/ui/InputField.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace cordon::ui {
namespace {

// Listeners that keep changing the text back and forth would loop forever.
constexpr int kMaxNotifyRounds = 16;

// Text within the limit comes back byte for byte, while a cut text is decoded and encoded again.
// With a limit of 3, a text of five code points keeps its first three, however many bytes they
// take.
std::string CutToLimit(std::string value, int limit) {
    if (limit <= 0) return value;
    std::u32string chars = DecodeUtf8(value);
    if (chars.size() <= static_cast<size_t>(limit)) return value;
    chars.resize(static_cast<size_t>(limit));
    return EncodeUtf8(chars);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length, and 0 marks a byte that cannot start
        // one. 0xE2 shifted right by 4 is 0xE, so it starts three bytes and adds its low four
        // bits, 2.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by length and holds the smallest value that needs that many bytes. C0 80
        // decodes to 0, below the 0x80 of two-byte forms, so it is refused.
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skipping a single byte lets reading resume inside the broken sequence: E2 followed
            // by 'A' gives U+FFFD and then 'A', not one lost letter.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = U'\uFFFD';
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

void InputField::Describe(FieldVisitor& v) {
    DescribeSelectable(v);
    v.Field("text", text_);
    v.Field("characterLimit", characterLimit);
    v.Field("readOnly", readOnly);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    v.Field("onValueChanged", onValueChanged);
    v.Field("onEndEdit", onEndEdit);
}

void InputField::Awake() {
    // Scene data fills text_ directly, so the limit is applied here, with no event raised.
    text_ = CutToLimit(std::move(text_), characterLimit);
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    focused_ = false;
    if (UiSystem* ui = world().FindSystem<UiSystem>())
        if (ui->Focused() == this) ui->SetFocused(nullptr);
}

void InputField::SetText(std::string value) { Assign(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Assign(std::move(value), false); }

void InputField::Assign(std::string value, bool notify) {
    value = CutToLimit(std::move(value), characterLimit);
    // Stops here when the cut text equals the old one, so typing into a full field or setting the
    // same text again raises nothing.
    if (value == text_) return;
    text_ = std::move(value);
    // The label is refreshed before the event, so listeners find it showing the new text.
    UpdateLabel();
    if (notify) Changed();
}

void InputField::TypeText(std::string_view utf8) {
    for (char32_t c : DecodeUtf8(utf8)) TypeCharacter(c);
}

void InputField::TypeCharacter(char32_t ch) {
    if (!CanEdit()) return;
    if (ch == U'\b') {
        Backspace();
        return;
    }
    if (ch == U'\n' || ch == U'\r') {
        DeactivateInputField();
        return;
    }
    if (ch < 0x20 || ch == 0x7F) return;
    std::u32string chars = DecodeUtf8(text_);
    if (characterLimit > 0 && chars.size() >= static_cast<size_t>(characterLimit)) return;
    if (onValidateInput) ch = onValidateInput(chars, static_cast<int>(chars.size()), ch);
    if (ch == 0) return;
    chars.push_back(ch);
    Assign(EncodeUtf8(chars), true);
}

void InputField::Backspace() {
    if (!CanEdit() || text_.empty()) return;
    std::u32string chars = DecodeUtf8(text_);
    chars.pop_back();
    Assign(EncodeUtf8(chars), true);
}

void InputField::Changed() {
    if (notifying_) {
        changedWhileNotifying_ = true;
        return;
    }
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{notifying_};
    notifying_ = true;
    for (int round = 0;; ++round) {
        changedWhileNotifying_ = false;
        const std::string announced = text_;
        onValueChanged.Invoke(announced);
        if (!changedWhileNotifying_ || text_ == announced) break;
        if (round + 1 >= kMaxNotifyRounds) {
            Log::Error("InputField on '" + gameObject().Path() +
                       "': onValueChanged listeners kept changing the text; " + "stopped after " +
                       std::to_string(kMaxNotifyRounds) + " rounds");
            break;
        }
    }
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get()) {
        t->richText = false;
        t->text = text_;
    }
    if (Text* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!CanEdit() || focused_) return;
    focused_ = true;
    world().System<UiSystem>().SetFocused(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the calls below, so a nested deactivation returns at once and onEndEdit is
    // not raised twice for one edit.
    focused_ = false;
    UiSystem& ui = world().System<UiSystem>();
    if (ui.Focused() == this) ui.SetFocused(nullptr);
    onEndEdit.Invoke(text_);
}

}  // namespace cordon::ui
