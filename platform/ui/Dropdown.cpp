#include "platform/ui/Dropdown.h"

#include <algorithm>

namespace cordon::ui {

void Dropdown::Describe(FieldVisitor& v) {
    DescribeSelectable(v);
    v.Field("options", options);
    v.Field("value", value_);
    v.Field("captionText", captionText);
    v.Field("captionImage", captionImage);
    v.Field("onValueChanged", onValueChanged);
}

void Dropdown::Set(int v, bool notify) {
    // With three options, 7 becomes 2. The empty case is split off because std::clamp needs an
    // upper bound not below the lower one.
    const int clamped = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    const bool changed = clamped != value_;
    value_ = clamped;
    // The caption is updated before the event, so listeners see the new text.
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::AddOptionData(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // Described data and the public `options` bypass Set's clamp, so the index is checked again.
    const bool valid = value_ >= 0 && value_ < static_cast<int>(options.size());
    if (Text* t = captionText.Get()) t->text = valid ? options[static_cast<size_t>(value_)].text : std::string();
    if (Image* i = captionImage.Get()) i->sprite = valid ? options[static_cast<size_t>(value_)].image : AssetRef{};
}

void Dropdown::Show() {
    if (IsInteractable()) expanded_ = true;
}

void Dropdown::Choose(int index) {
    if (!IsInteractable()) return;
    // Closes first, so listeners of the change find the list already closed.
    Hide();
    SetValue(index);
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (expanded_)
        Hide();
    else
        Show();
}

}  // namespace cordon::ui
