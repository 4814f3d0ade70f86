#pragma once
// One vehicle warning at a time on the HUD's warning panel, for 3.5 s of game
// time. A different warning within that time replaces the text and restarts
// the 3.5 s; the same warning again does nothing. Without a UIManager in the
// scene the warning type is still recorded and nothing is shown.

#include "game/mission/EnumTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Singleton.h"

namespace cordon::game {

class WarningManager : public Component, public Singleton<WarningManager> {
    CORDON_COMPONENT(WarningManager)
public:
    static constexpr float kWarningDuration = 3.5f;

    EnumTypes::WarningType CurrentWarning = EnumTypes::WarningType::None;

    void Describe(FieldVisitor& v) override;
    void Awake() override { RegisterInstance(this); }
    void OnDestroy() override { ClearInstance(this); }

    void SetWarning(EnumTypes::WarningType newWarning);
    void HideWarningPanel();

private:
    void ShowWarning(EnumTypes::WarningType warning);
};

}  // namespace cordon::game
