#pragma once
// The version-1 settings page: graphics quality, the driving control type and
// the frame rate as rows of buttons, shadows as one toggle button. It shares
// its keys, values, defaults and save order with the mission's SettingsManager,
// so either panel reads what the other saved. Choices wait in the counters
// until saved; Back re-applies what is saved, or the defaults while nothing
// ever was ("defaultSettings" 0). A row marks its choice by the one disabled
// button; stored values outside the tables leave their engine setting alone.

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

class MainMenuSettingsManager : public Component {
    CORDON_COMPONENT(MainMenuSettingsManager)
public:
    std::vector<Handle<ui::Button>> qualitySettings_Buttons;
    std::vector<Handle<ui::Button>> vehicleControl_Buttons;
    std::vector<Handle<ui::Button>> fpsValueSettings_Buttons;
    Handle<ui::Button> shadowSetting_Button;
    std::vector<AssetRef> shadowSetting_Button_Icons;  // 0 off, 1 on
    int graphicsQualityIndexCounter = 0;
    int vehicleControlIndexCounter = 0;
    int fpsValueControlIndexCounter = 0;
    int shadowActiveControlIndexCounter = 0;
    bool bShadowActive = false;
    Handle<Light> directionalLight;

    void Describe(FieldVisitor& v) override;
    void Start() override;

    void graphicsQualitySettingsFunction(int graphicsQualityIndex);
    void vehicleControlSettingsFunction(int vehicleControlIndex);
    void fpsValueControlSettingsFunction(int fpsValueControlIndex);
    void shadowActiveControlSettingsFunction();
    void settingsSaveFunction();
    void settingsButton_OnClick();
    void settingsPanelBackButton_OnClick();
    void SetMobileController(int index);
    void settingsPanelUIGetFunction();
    void defaultSettingsFunction();
    void savedSettingsFunction();

    void graphicsQualitySettingsButtonClickUIFunction() {
        MarkRow(qualitySettings_Buttons, graphicsQualityIndexCounter);
    }
    void vehicleControlSettingsButtonClickUIFunction() { MarkRow(vehicleControl_Buttons, vehicleControlIndexCounter); }
    void fpsValueControlSettingsButtonClickUIFunction() {
        MarkRow(fpsValueSettings_Buttons, fpsValueControlIndexCounter);
    }

private:
    static void MarkRow(const std::vector<Handle<ui::Button>>& row, int chosen);
    void ApplyQuality(int level);
    // False, with nothing changed, for a value outside the table.
    bool ApplyFrameRate(int fpsIndex);
    bool ApplyShadows(int shadowIndex);
    void SetShadowIcon(size_t index);
};

}  // namespace cordon::game
