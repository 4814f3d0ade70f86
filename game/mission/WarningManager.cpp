/*
 * Shows one vehicle warning at a time on the HUD's warning panel and takes it down after
 * kWarningDuration. SetWarning passes a change on to ShowWarning, which swaps the text and starts
 * the timer; HideWarningPanel clears the display and CurrentWarning.
 */
#include "game/mission/WarningManager.h"

#include "game/SceneHelpers.h"
#include "game/mission/UIManager.h"

namespace cordon::game {

using WarningType = EnumTypes::WarningType;

void WarningManager::Describe(FieldVisitor& v) {
    v.Enum("CurrentWarning", CurrentWarning, EnumTypes::WarningTypeNames());
    v.Method("HideWarningPanel", this, &WarningManager::HideWarningPanel);
}

void WarningManager::SetWarning(WarningType newWarning) {
    // Repeating the current warning does not restart its timer.
    if (newWarning == CurrentWarning) return;
    CurrentWarning = newWarning;
    ShowWarning(newWarning);
}

void WarningManager::ShowWarning(WarningType warning) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    SetShown(ui->WarningVehicleFire1Text, false);
    SetShown(ui->WarningVehicleFire2Text, false);
    SetShown(ui->WarningVehicleFire3Text, false);
    SetShown(ui->WarningPanel, true);
    // Without this, a warning that replaces another halfway through would be hidden by the older
    // timer after half its time.
    CancelInvoke("HideWarningPanel");
    Invoke("HideWarningPanel", kWarningDuration);
    switch (warning) {
        // Undoes the showing above at once instead of waiting for the timer.
        case WarningType::None: HideWarningPanel(); break;
        case WarningType::VehicleFireContact: SetShown(ui->WarningVehicleFire2Text, true); break;
        case WarningType::VehicleMolotovContact: SetShown(ui->WarningVehicleFire1Text, true); break;
        case WarningType::VehicleArmorValue0: SetShown(ui->WarningVehicleFire3Text, true); break;
    }
}

void WarningManager::HideWarningPanel() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    SetShown(ui->WarningPanel, false);
    SetShown(ui->WarningVehicleFire1Text, false);
    SetShown(ui->WarningVehicleFire2Text, false);
    SetShown(ui->WarningVehicleFire3Text, false);
    // Lets the same warning pass SetWarning's check and be shown again.
    CurrentWarning = WarningType::None;
}

}  // namespace cordon::game
