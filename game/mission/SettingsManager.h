#pragma once
// The mission's settings panel: four rows of buttons (graphics quality, the
// driving control type, the frame rate, shadows). Clicking only marks a
// choice; Save stores all four and applies them; Back throws the edits away
// and re-applies what is stored, or the defaults while nothing was ever saved
// ("defaultSettings" 0). The mission start applies the same way. The privacy
// button opens the consent SDK's privacy-options form when one is required,
// else the local privacy panel.
//
// A row marks its selected button by making it the one non-interactable
// button; the buttons' positions are the stored values, so the rows' order
// in the scene data must follow the value tables below.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon {
class Light;
namespace ui {
class Button;
}
}  // namespace cordon

namespace cordon::game {

class SettingsManager : public Component {
    CORDON_COMPONENT(SettingsManager)
public:
    void Describe(FieldVisitor& v) override;
    void Start() override;

    // Row clicks: mark the choice, nothing applied or stored.
    void GraphicsQualitySettings(int graphicsQualityIndex);
    void VehicleControlSettings(int vehicleControlIndex);
    void FpsValueControlSettings(int fpsValueControlIndex);
    void ShadowControlSettings(int shadowActiveControlIndex);

    void SettingsSave();
    // The panel opens: its choices are reloaded from what is in effect
    // (stored or defaults) and the rows marked by them.
    void SettingsButton_OnClick();
    void SettingsPanelBackButton_OnClick();
    void OnPrivacyButtonClicked();

    int GraphicsQualityIndex() const { return _graphicsQualityIndexCounter; }
    int VehicleControlIndex() const { return _vehicleControlIndexCounter; }
    int FpsValueControlIndex() const { return _fpsValueControlIndexCounter; }
    int ShadowActiveControlIndex() const { return _shadowActiveControlIndexCounter; }

private:
    bool HasSavedSettings();
    // The choices in effect, into the index fields; no engine change. An
    // unusable stored frame-rate or shadow value leaves that index as it is.
    void LoadChoices();
    void ApplyDefaults();
    void ApplyStored();

    int ClampedQuality(int level);
    void ApplyQuality(int level);
    void ApplyVehicleControl(int index);
    void ApplyFrameRate(int fpsIndex);
    void ApplyShadows(int shadowIndex);
    void RefreshRows();

    std::vector<Handle<ui::Button>> _qualitySettings_Buttons;
    int _graphicsQualityIndexCounter = 0;
    std::vector<Handle<ui::Button>> _vehicleControl_Buttons;
    int _vehicleControlIndexCounter = 0;
    std::vector<Handle<ui::Button>> _fpsValueSettings_Buttons;
    int _fpsValueControlIndexCounter = 0;
    std::vector<Handle<ui::Button>> _shadowSetting_Buttons;
    int _shadowActiveControlIndexCounter = 0;
    Handle<Light> _directionalLight;
    Handle<GameObject> _privacyInfoPanel;  // may be empty
};

}  // namespace cordon::game
