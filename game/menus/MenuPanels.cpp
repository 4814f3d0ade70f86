/*
 * Switches panels by their active flag and ties the indicator's endless spin to its object being
 * enabled and disabled.
 */
#include "game/menus/MenuPanels.h"

#include "platform/core/GameObject.h"

namespace cordon::game {

void PanelManager::Describe(FieldVisitor& v) {
    v.Method("OpenPanel", this, &PanelManager::OpenPanel);
    v.Method("ClosePanel", this, &PanelManager::ClosePanel);
}

void PanelManager::OpenPanel(GameObject* panel) {
    if (panel) panel->SetActive(true);
}

void PanelManager::ClosePanel(GameObject* panel) {
    if (panel) panel->SetActive(false);
}

// The speed is a rate, so at 180 one full turn takes 2 seconds. FastBeyond360 is needed because
// -360 degrees is the same orientation as the start.
void DailyRewarLoadingIconRotator::OnEnable() {
    _tween = TweenRotate(transform(), Vector3{0, 0, -360}, _rotationSpeed, RotateMode::FastBeyond360)
                 .SetSpeedBased()
                 .SetEase(Ease::Linear)
                 .SetLoops(-1, LoopType::Restart);
}

void DailyRewarLoadingIconRotator::OnDisable() {
    // Killed first, so the tween cannot turn the icon again after the reset.
    _tween.Kill(false);
    transform().SetRotation(math::Identity());
}

}  // namespace cordon::game
