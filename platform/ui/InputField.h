#pragma once
// InputField: a single-line text the player types. Typed characters pass the
// characterLimit and then onValidateInput one by one (returning 0 rejects a
// character, any other value is inserted in its place); text set from code is
// cut to the limit but not validated. onValueChanged is raised only on a real
// change. A listener that sets the text again does not re-enter the event:
// once the current round of listeners has run, the event is raised once more
// with the final text (and so on, while listeners keep changing it, up to a
// bound that logs an error). onEndEdit is raised when editing ends (Return,
// a press elsewhere, DeactivateInputField).
//
// Lengths count Unicode code points.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/PersistentEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::ui {

class InputField : public Selectable, public PointerClickHandler {
    CORDON_COMPONENT(InputField)
public:
    using Validator = std::function<char32_t(const std::u32string& text, int pos, char32_t ch)>;

    int characterLimit = 0;  // 0: no limit
    bool readOnly = false;
    Handle<Text> textComponent;  // shows the text (markup off: it is the player's)
    Handle<Text> placeholder;    // enabled while the text is empty
    Validator onValidateInput;
    PersistentEvent<std::string> onValueChanged;
    PersistentEvent<std::string> onEndEdit;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;  // drops the focus without ending the edit

    const std::string& text() const { return text_; }
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);

    // The player's typing, at the end of the text. Control characters:
    // '\b' deletes the last character, '\n' or '\r' ends editing, others are
    // ignored. Nothing happens while read-only or not interactable.
    void TypeText(std::string_view utf8);
    void TypeCharacter(char32_t ch);
    void Backspace();

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    void OnPointerClick(const PointerEventData&) override { ActivateInputField(); }

private:
    bool CanEdit() const { return !readOnly && IsInteractable(); }
    void Assign(std::string value, bool notify);
    void Changed();
    void UpdateLabel();

    std::string text_;
    bool focused_ = false;
    bool notifying_ = false;
    bool changedWhileNotifying_ = false;
};

// UTF-8 <-> UTF-32; malformed bytes decode as U+FFFD.
std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);

}  // namespace cordon::ui
