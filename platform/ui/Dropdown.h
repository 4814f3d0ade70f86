#pragma once
// Dropdown: a list of options and the index of the chosen one, shown in a
// caption. Clicking it opens the list (the window draws it); choosing an
// entry sets the value and closes it.

#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/PersistentEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::ui {

class Dropdown : public Selectable, public PointerClickHandler {
    CORDON_COMPONENT(Dropdown)
public:
    struct OptionData {
        std::string text;
        AssetRef image;
        void Describe(FieldVisitor& v) {
            v.Field("text", text);
            v.Field("image", image);
        }
    };

    std::vector<OptionData> options;
    Handle<Text> captionText;
    Handle<Image> captionImage;
    PersistentEvent<int> onValueChanged;

    void Describe(FieldVisitor& v) override;
    void Awake() override { RefreshShownValue(); }

    int value() const { return value_; }
    // Clamped to the options (0 when there are none); raises onValueChanged
    // only on a change.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }

    // Empties the list and sets the value to 0 without notice.
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptionData(const std::vector<OptionData>& more);
    // Writes the chosen option's text and image into the caption ("" and no
    // image when the list is empty or the value is out of it).
    void RefreshShownValue();

    bool IsExpanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }
    // The player's choice from the open list.
    void Choose(int index);
    void OnPointerClick(const PointerEventData&) override;

private:
    void Set(int v, bool notify);
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace cordon::ui
