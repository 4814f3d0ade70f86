// The version-1 settings panels: defaults, back, bad stored values and the
// shadow toggle of the newer panel; the older panel's dropdowns and slider.
#include <gtest/gtest.h>

#include "game/mission/PrefsKeys.h"
#include "game/v1/menus/MainMenuSettingsManager.h"
#include "game/v1/menus/mainSettings.h"
#include "platform/app/Application.h"
#include "platform/render/Light.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleControls.h"
#include "tests/game/v1menus/V1Fixture.h"

namespace cordon::game {
namespace {

// Builds a row of buttons named "0", "1" and so on, each passing its own number to `method`.
// `refs` is cleared and filled with the quoted paths for the manager's list: "Fps" with 3 gives
// "Canvas/Fps/0" to "Canvas/Fps/2".
std::string Row(const std::string& name, const std::string& method, int count, std::string& refs) {
    std::string buttons;
    refs.clear();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        buttons += (i ? "," : "") + test::ButtonJson(n, "Manager", "MainMenuSettingsManager", method, n);
        refs += (i ? ",\"" : "\"") + std::string("Canvas/") + name + "/" + n + "\"";
    }
    return R"({"name": ")" + name + R"(", "children": [)" + buttons + "]}";
}

// The toggle shows its picture in an image of its own object.
std::string WithImage(std::string button) {
    // Must match the text ButtonJson produces, character for character. If it is not found, find
    // returns npos and replace throws std::out_of_range.
    const std::string from = R"("components": [{"type": "Button")";
    return button.replace(button.find(from), from.size(), R"("components": [{"type": "Image"}, {"type": "Button")");
}

std::string SettingsScene() {
    std::string q, c, f;
    // The rows are built in a statement of their own because Row fills q, c and f, which the scene
    // text below inserts.
    const std::string rows = Row("Quality", "graphicsQualitySettingsFunction", 5, q) + "," +
                             Row("Control", "vehicleControlSettingsFunction", 4, c) + "," +
                             Row("Fps", "fpsValueControlSettingsFunction", 3, f);
    return R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
           rows + "," +
           WithImage(test::ButtonJson("Shadow", "Manager", "MainMenuSettingsManager",
                                      "shadowActiveControlSettingsFunction")) +
           "," + test::ButtonJson("Open", "Manager", "MainMenuSettingsManager", "settingsButton_OnClick") + "," +
           test::ButtonJson("Save", "Manager", "MainMenuSettingsManager", "settingsSaveFunction") + "," +
           test::ButtonJson("Back", "Manager", "MainMenuSettingsManager", "settingsPanelBackButton_OnClick") + R"(]},
      {"name": "Sun", "components": [{"type": "Light", "fields": {"type": 1}}]},
      {"name": "Manager", "components": [{"type": "MainMenuSettingsManager", "fields": {
        "qualitySettings_Buttons": [)" +
           q + R"(], "vehicleControl_Buttons": [)" + c + R"(], "fpsValueSettings_Buttons": [)" + f + R"(],
        "shadowSetting_Button": "Canvas/Shadow", "shadowSetting_Button_Icons": ["off", "on"],
        "directionalLight": "Sun"}}]}]})";
}

class V1SettingsTest : public test::V1Fixture {
protected:
    MainMenuSettingsManager* Load() {
        EXPECT_TRUE(LoadSceneText(SettingsScene()));
        Step();
        return Get<MainMenuSettingsManager>("Manager");
    }
    int Fps() { return world().System<Application>().targetFrameRate(); }
    LightShadows Shadows() { return Get<Light>("Sun")->shadows; }
    std::string ShadowIcon() { return Get<ui::Image>("Canvas/Shadow")->sprite.name; }
    // The one disabled button of a row, or -1.
    int Marked(const std::string& row, int count) {
        // A row marks its chosen button by disabling it. If several were disabled, the last one
        // would be returned.
        int marked = -1;
        for (int i = 0; i < count; ++i)
            if (!Get<ui::Button>("Canvas/" + row + "/" + std::to_string(i))->interactable) marked = i;
        return marked;
    }
};

// The defaults are applied from code and leave no keys behind, so a later start can still tell
// that nothing was ever saved.
TEST_F(V1SettingsTest, FirstStartAppliesDefaultsAndStoresNothing) {
    MainMenuSettingsManager* m = Load();
    EXPECT_EQ(world().System<QualitySettings>().GetQualityLevel(), 4);
    EXPECT_EQ(world().System<VehicleControls>().mode(), MobileControlMode::SteeringWheel);
    EXPECT_EQ(Fps(), 60);
    EXPECT_EQ(Shadows(), LightShadows::Soft);
    EXPECT_TRUE(m->bShadowActive);
    for (auto k : {keys::kDefaultSettings, keys::kGraphicQuality, keys::kVehicleControl, keys::kFpsValueControl,
                   keys::kShadowActiveControl})
        EXPECT_FALSE(prefs().HasKey(k)) << k;
    // The panel is opened before the marks and the shadow picture are read. Button 2 of the Fps
    // row stands for 60 and button 4 is the last quality level.
    PressDirectly("Canvas/Open");
    EXPECT_EQ(Marked("Fps", 3), 2);
    EXPECT_EQ(Marked("Quality", 5), 4);
    EXPECT_EQ(ShadowIcon(), "on");
}

// A click only moves the mark. Save applies and stores the choices, and Back returns to what was
// last in force: first the defaults, then the saved values.
TEST_F(V1SettingsTest, BackDropsAnUnsavedChoice) {
    Load();
    PressDirectly("Canvas/Fps/0");
    EXPECT_EQ(Marked("Fps", 3), 0);
    PressDirectly("Canvas/Back");
    EXPECT_EQ(Fps(), 60);
    PressDirectly("Canvas/Open");
    EXPECT_EQ(Marked("Fps", 3), 2);

    // One choice in three of the rows, all taken over by a single Save. The shadow starts switched
    // on, so one press turns it off.
    PressDirectly("Canvas/Fps/1");
    PressDirectly("Canvas/Control/2");
    PressDirectly("Canvas/Shadow");
    PressDirectly("Canvas/Save");
    EXPECT_EQ(Fps(), 45);
    EXPECT_EQ(world().System<VehicleControls>().mode(), MobileControlMode::Joystick);
    EXPECT_EQ(Shadows(), LightShadows::None);
    // This key records that settings were saved, and the stored values are used from then on.
    EXPECT_EQ(prefs().GetInt(keys::kDefaultSettings), 1);
    // Back now has to return to the saved button 1, not to the default button 2.
    PressDirectly("Canvas/Fps/0");
    PressDirectly("Canvas/Back");
    EXPECT_EQ(Fps(), 45);
    PressDirectly("Canvas/Open");
    EXPECT_EQ(Marked("Fps", 3), 1);
    EXPECT_EQ(ShadowIcon(), "off");
}

TEST_F(V1SettingsTest, StoredValuesOutsideTheTablesChangeNothing) {
    // 50 is not a rate the panel offers, so finding it unchanged proves that no rate was set.
    world().System<Application>().SetTargetFrameRate(50);
    // Without this key the start would use the defaults and never look at the bad values.
    prefs().SetInt(keys::kDefaultSettings, 1);
    prefs().SetInt(keys::kGraphicQuality, 2);
    // 3 is one past the last Fps button and 2 is one past the last shadow state. The valid quality
    // 2 beside them is still applied, so one bad value does not spoil the others.
    prefs().SetInt(keys::kFpsValueControl, 3);
    prefs().SetInt(keys::kShadowActiveControl, 2);
    MainMenuSettingsManager* m = Load();
    EXPECT_EQ(world().System<QualitySettings>().GetQualityLevel(), 2);
    EXPECT_EQ(Fps(), 50);
    // The counter stays at 0 and does not take over the stored 3.
    EXPECT_EQ(m->fpsValueControlIndexCounter, 0);
    EXPECT_EQ(Shadows(), LightShadows::None);
    EXPECT_EQ(m->shadowActiveControlIndexCounter, 0);
    EXPECT_FALSE(m->bShadowActive);
    // A name that neither icon has, so any write to the picture on opening would be seen.
    Get<ui::Image>("Canvas/Shadow")->sprite.name = "as-left";
    PressDirectly("Canvas/Open");
    EXPECT_EQ(ShadowIcon(), "as-left");
}

// The counter goes 1, 0, 1 and the picture on, off, on.
TEST_F(V1SettingsTest, ShadowToggleTwiceReturnsToTheStart) {
    MainMenuSettingsManager* m = Load();
    PressDirectly("Canvas/Open");
    PressDirectly("Canvas/Shadow");
    EXPECT_EQ(ShadowIcon(), "off");
    EXPECT_EQ(m->shadowActiveControlIndexCounter, 0);
    EXPECT_EQ(Shadows(), LightShadows::Soft);  // only saving changes the light
    PressDirectly("Canvas/Shadow");
    EXPECT_EQ(ShadowIcon(), "on");
    EXPECT_EQ(m->shadowActiveControlIndexCounter, 1);
}

TEST_F(V1SettingsTest, OlderPanelStoresAndReselectsWithoutApplyingTheResolution) {
    Application& app = world().System<Application>();
    // Two known resolutions make the dropdown's content predictable, and the current one is kept
    // to compare with at the end.
    app.SetResolutions({{800, 600, 60}, {1920, 1080, 60}});
    const Resolution before = app.CurrentResolution();
    ASSERT_TRUE(LoadSceneText(R"({"objects": [
      {"name": "Panel"},
      {"name": "Quality", "components": [{"type": "Dropdown", "fields": {"options": [
        {"text": "0"}, {"text": "1"}, {"text": "2"}, {"text": "3"}, {"text": "4"}]}}]},
      {"name": "Resolution", "components": [{"type": "Dropdown"}]},
      {"name": "Volume", "components": [{"type": "Slider"}]},
      {"name": "Settings", "components": [{"type": "mainSettings", "fields": {
        "mainSettings_Panel_Object": "Panel", "graphicSettingsSelection_Dropdown": "Quality",
        "resolutionSettingsSelection_Dropdown": "Resolution", "volumeControlSettings_Slider": "Volume"}}]}]})"));
    // Set before the first Step, so the 0 read below must come from the panel's start, which puts
    // the stored level over the scene's value.
    Get<ui::Slider>("Volume")->SetValue(0.7f);
    Step();
    EXPECT_FALSE(Active("Panel"));
    EXPECT_EQ(Get<ui::Slider>("Volume")->value(), 0.0f);  // no "soundLevelSettings" yet
    EXPECT_TRUE(log().Contains("Ayarlanan Ses Seviyesi: 0"));
    auto* res = Get<ui::Dropdown>("Resolution");
    // ASSERT, because the next line reads options[1] and would go out of bounds in a shorter list.
    ASSERT_EQ(res->options.size(), 2u);
    EXPECT_EQ(res->options[1].text, "1920x1080");

    auto* settings = Get<mainSettings>("Settings");
    settings->mainMenuSettingsButton_OnClick();
    res->SetValue(1);
    Get<ui::Slider>("Volume")->SetValue(0.5f);
    settings->mainSettingsApplyButton_OnClick();
    // The dropdown's index is stored, not the size, so its meaning depends on the order of the
    // resolution list.
    EXPECT_EQ(prefs().GetInt(keys::kResolutionQuality), 1);
    EXPECT_EQ(prefs().GetFloat(keys::kSoundLevelSettings), 0.5f);
    EXPECT_TRUE(log().Contains("Seçilen Çözünürlük Kalitesi: 1"));
    EXPECT_TRUE(log().Contains("Ayarlanan Ses Seviyesi: 0.5"));
    // Apply stores the choice of resolution but leaves the screen as it was.
    EXPECT_EQ(app.CurrentResolution(), before);

    // An unapplied choice: Back selects the stored index 1 again.
    res->SetValue(0);
    settings->mainSettingsBackButton_OnClick();
    EXPECT_EQ(res->value(), 1);
}

}  // namespace
}  // namespace cordon::game
