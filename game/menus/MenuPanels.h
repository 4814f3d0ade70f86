#pragma once
// Small menu helpers bound from scene data. PanelManager shows and hides the
// panel object a button passes. DailyRewarLoadingIconRotator spins an
// offline indicator clockwise while it is shown and puts it back upright
// when hidden.

#include "platform/core/Component.h"
#include "platform/tween/TweenSystem.h"

namespace cordon::game {

class PanelManager : public Component {
    CORDON_COMPONENT(PanelManager)
public:
    void Describe(FieldVisitor& v) override;
    void OpenPanel(GameObject* panel);
    void ClosePanel(GameObject* panel);
};

class DailyRewarLoadingIconRotator : public Component {
    CORDON_COMPONENT(DailyRewarLoadingIconRotator)
public:
    void Describe(FieldVisitor& v) override { v.Field("_rotationSpeed", _rotationSpeed); }
    void OnEnable() override;
    void OnDisable() override;

private:
    float _rotationSpeed = 180;  // degrees per second
    TweenHandle _tween;
};

}  // namespace cordon::game
