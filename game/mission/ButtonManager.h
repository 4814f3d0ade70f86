#pragma once
// The mission HUD's gameplay buttons as data: the scene lists each button
// with its type, its input mode and its icons, and ButtonManager turns
// presses into events that carry the button type. It does not know what a
// button does (GamePlayButtonActionHandler does).
//
// The ninth entry (index 8) is the shot button by contract: the water cannon
// and the grenade launcher lock and unlock it by position. The list is
// checked when the scene starts; when entry 8 is missing or not the Shot
// button, an error names the object and the entry and ShotButton() stays
// empty, so that no caller locks the wrong button (the shot button then
// stays unlocked).

#include <vector>

#include "game/mission/EnumTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflect.h"
#include "platform/core/Singleton.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace cordon::game {

class ButtonManager : public Component, public Singleton<ButtonManager> {
    CORDON_COMPONENT(ButtonManager)
public:
    struct ButtonInfo {
        Handle<ui::Button> button;
        EnumTypes::ButtonType type = EnumTypes::ButtonType::BarricadeArmorUp;
        EnumTypes::ButtonMode mode = EnumTypes::ButtonMode::Click;
        Handle<ui::Image> iconImage;  // may be empty
        AssetRef normalIcon;
        AssetRef activeIcon;

        void Describe(FieldVisitor& v);
    };

    static constexpr size_t kShotButtonIndex = 8;

    std::vector<ButtonInfo> Buttons;

    Event<EnumTypes::ButtonType> OnButtonClicked;
    Event<EnumTypes::ButtonType> OnPointerDownEvent;
    Event<EnumTypes::ButtonType> OnPointerUpEvent;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override { ClearInstance(this); }

    // The picture of the first entry of that type: activeIcon or normalIcon.
    void SetButtonIcon(EnumTypes::ButtonType type, bool isActive);

    // The button of entry 8 when that entry is the Shot button; else empty.
    ui::Button* ShotButton() const;

private:
    void CheckShotButton() const;
    void Wire(size_t index);

    bool _wired = false;
};

}  // namespace cordon::game
