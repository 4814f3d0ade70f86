/*
 * Connects a list of HUD buttons to three events that carry the button's type. Awake registers the
 * instance; Start checks the shot entry and then wires the entries by mode, clicks to one event
 * and press and release to the other two. The listeners keep a copy of the type and a handle to
 * the manager, so they do not depend on the list later. Icon changes and the shot button are
 * looked up in the list at each call.
 */
#include "game/mission/ButtonManager.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace cordon::game {

namespace {
// For log texts: a value without a name is given as its number, so a bad entry can still be told
// apart.
std::string ButtonTypeName(EnumTypes::ButtonType type) {
    const std::string* n = EnumTypes::ButtonTypeNames().NameOf(static_cast<int>(type));
    return n ? *n : std::to_string(static_cast<int>(type));
}
}  // namespace

void ButtonManager::ButtonInfo::Describe(FieldVisitor& v) {
    v.Field("button", button);
    v.Enum("type", type, EnumTypes::ButtonTypeNames());
    v.Enum("mode", mode, EnumTypes::ButtonModeNames());
    v.Field("iconImage", iconImage);
    v.Field("normalIcon", normalIcon);
    v.Field("activeIcon", activeIcon);
}

void ButtonManager::Describe(FieldVisitor& v) { v.Field("Buttons", Buttons); }

void ButtonManager::Awake() { RegisterInstance(this); }

void ButtonManager::Start() {
    // Only the registered instance wires, and only once. A second round would add the listeners
    // again, and each press would raise its event twice.
    if (Instance() != this || _wired) return;
    _wired = true;
    // Reports problems but stops nothing: the entries are wired even when the shot entry is wrong.
    CheckShotButton();
    // Entries added after this are not wired.
    for (size_t i = 0; i < Buttons.size(); ++i) Wire(i);
}

void ButtonManager::CheckShotButton() const {
    const std::string where =
        gameObject().Path() + ": ButtonManager.Buttons[" + std::to_string(kShotButtonIndex) + "]: ";
    // The size is tested before entry 8 is read: a list of 8 entries ends at index 7.
    if (Buttons.size() <= kShotButtonIndex) {
        Log::Error(where + "missing: the list has " + std::to_string(Buttons.size()) +
                   " entries and entry 8 must be the Shot button; the shot button will not be locked");
    } else if (Buttons[kShotButtonIndex].type != EnumTypes::ButtonType::Shot) {
        Log::Error(where + "is '" + ButtonTypeName(Buttons[kShotButtonIndex].type) +
                   "' but must be the Shot button; the shot button will not be locked");
    } else if (!Buttons[kShotButtonIndex].button) {
        Log::Error(where + "the Shot entry has no button");
    }
}

// Makes the same tests as CheckShotButton, but silently and at every call, so callers must expect
// null, also when the Shot entry has no button.
ui::Button* ButtonManager::ShotButton() const {
    if (Buttons.size() <= kShotButtonIndex) return nullptr;
    const ButtonInfo& entry = Buttons[kShotButtonIndex];
    return entry.type == EnumTypes::ButtonType::Shot ? entry.button.Get() : nullptr;
}

void ButtonManager::Wire(size_t index) {
    const ButtonInfo& entry = Buttons[index];
    // Copied for the listeners, which must not hold a reference into Buttons: the vector may move
    // its entries when it grows.
    const EnumTypes::ButtonType type = entry.type;
    ui::Button* button = entry.button.Get();
    if (!button) {
        Log::Error(gameObject().Path() + ": ButtonManager.Buttons[" + std::to_string(index) + "] (" +
                   ButtonTypeName(type) + "): no button; the entry is not wired");
        return;
    }
    // Each listener reaches the manager through a handle: the buttons may
    // outlive it within a frame.
    Handle<ButtonManager> self(this);
    switch (entry.mode) {
        case EnumTypes::ButtonMode::Click:
            button->onClick.AddListener([self, type] {
                if (ButtonManager* m = self.Get()) m->OnButtonClicked.Raise(type);
            });
            break;
        // Press and release are separate events, so a handler can act for as long as the button is
        // held.
        case EnumTypes::ButtonMode::Trigger: {
            ui::EventTrigger* trigger = button->GetComponent<ui::EventTrigger>();
            // An EventTrigger already on the button is reused, and one is added only when there is
            // none.
            if (!trigger) trigger = button->gameObject().AddComponent<ui::EventTrigger>();
            trigger->Add(ui::EventTriggerType::PointerDown).AddListener([self, type](const ui::PointerEventData&) {
                if (ButtonManager* m = self.Get()) m->OnPointerDownEvent.Raise(type);
            });
            trigger->Add(ui::EventTriggerType::PointerUp).AddListener([self, type](const ui::PointerEventData&) {
                if (ButtonManager* m = self.Get()) m->OnPointerUpEvent.Raise(type);
            });
            break;
        }
        default: break;  // an unknown mode is not wired
    }
}

void ButtonManager::SetButtonIcon(EnumTypes::ButtonType type, bool isActive) {
    for (const ButtonInfo& entry : Buttons) {
        if (entry.type != type) continue;
        if (ui::Image* image = entry.iconImage.Get()) image->sprite = isActive ? entry.activeIcon : entry.normalIcon;
        // Ends at the first entry of the type, even when it has no image; later entries of that
        // type keep their picture. A type not in the list changes nothing.
        return;
    }
}

}  // namespace cordon::game
