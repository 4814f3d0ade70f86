#pragma once
// The older version-1 settings panel: a quality dropdown, a screen-resolution
// dropdown and a volume slider. The resolution is listed, stored and selected
// again, but never applied to the screen.

#include <vector>

#include "platform/app/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon::ui {
class Dropdown;
class Slider;
}  // namespace cordon::ui

namespace cordon::game {

class mainSettings : public Component {
    CORDON_COMPONENT(mainSettings)
public:
    Handle<GameObject> mainSettings_Panel_Object;
    Handle<ui::Dropdown> graphicSettingsSelection_Dropdown;
    Handle<ui::Dropdown> resolutionSettingsSelection_Dropdown;
    std::vector<Resolution> resolutions;  // refilled from the device on every load
    Handle<ui::Slider> volumeControlSettings_Slider;
    AssetRef audioMixer;  // exposes "volume"

    void Describe(FieldVisitor& v) override;
    void Start() override;

    void mainMenuSettingsButton_OnClick();
    void graphicSettings(int qualityIndex);
    void volumeControlSettings(float volume);
    void mainSettingsApplyButton_OnClick();
    void mainSettingsBackButton_OnClick();
    void mainSettingsStoreGet();
    void resolutionSettings();

private:
    void LogQuality();
    void LogResolution();
    void LogVolume();
};

}  // namespace cordon::game
