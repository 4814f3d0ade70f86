#pragma once
// Gives the gameplay buttons their meaning: one switch over the button type.
// Some buttons call scene singletons directly (boarding, cameras, pause,
// adverts, the briefing); the others set the hold and toggle flags that the
// vehicle scripts read every frame, or raise the events that the water
// cannon and the grenade launcher subscribe to. Subscribes to ButtonManager
// before its first frame (so ButtonManager must be registered by then) and
// unsubscribes when disabled.

#include "game/mission/EnumTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

namespace cordon::game {

class GamePlayButtonActionHandler : public Component, public Singleton<GamePlayButtonActionHandler> {
    CORDON_COMPONENT(GamePlayButtonActionHandler)
public:
    // Hold flags: set on press, cleared on release.
    bool bWindowArmorUp = false, bWindowArmorDown = false;
    bool bBarricadeArmorUp = false, bBarricadeArmorDown = false;
    // Toggles.
    bool bFlashingLightsControl = false;
    bool bShot = false;  // the water spray is on; the water cannon clears it
    bool bWaterFillingPanelClose = false;
    bool AmmunitionLoadingPanelClose = false;

    Event<bool> OnShotToggled;
    Event<bool> OnWaterFillingPanelToggled;
    Event<bool> OnAmmoShotToggled;
    Event<bool> OnAmmunitionLoadingPanelToggled;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override { ClearInstance(this); }

    void HandleButtonClicked(EnumTypes::ButtonType type);
    void HandlePointerDown(EnumTypes::ButtonType type);
    void HandlePointerUp(EnumTypes::ButtonType type);

private:
    bool* HoldFlag(EnumTypes::ButtonType type);
    void Shot();

    bool _subscribed = false;
};

}  // namespace cordon::game
