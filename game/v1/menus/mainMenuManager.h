#pragma once
// The version-1 main menu: starts the menu (audio on, first-run profile), runs
// the profile panel, filters the four profile inputs and saves the profile.
// The inputs themselves belong to personalizedSettings::Instance.
//
// Minimum lengths, in UTF-16 units as the inputs count them: name 5, plate 4,
// assignment code 4, inventory code 2. The apply button is shown exactly while
// all four are reached; each field's min or good hint follows its own length.

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon::ui {
class Button;
class Image;
class InputField;
class Text;
}  // namespace cordon::ui

namespace cordon::game {

class mainMenuManager : public Component {
    CORDON_COMPONENT(mainMenuManager)
public:
    static constexpr int kUserNameMin = 5;
    static constexpr int kVehicleNumberPlateMin = 4;
    static constexpr int kVehicleCodeMin = 4;
    static constexpr int kVehicleInventoryCodeMin = 2;

    Handle<GameObject> personelizedSettings_Panel_Object;
    Handle<ui::Text> username_Min_Text, vehicleNumberPlate_Min_Text, vehicleCode_Min_Text,
        vehicleInventoryCode_Min_Text;
    Handle<ui::Text> username_Good_Text, vehicleNumberPlate_Good_Text, vehicleCode_Good_Text,
        vehicleInventoryCode_Good_Text;
    Handle<ui::Button> personalizedSettingsApply_Button;
    Handle<GameObject> playerProfileData_Object;
    int profileDataValue = 0;
    Handle<ui::Button> levelSelection, shop;  // kept for the scene data; unused
    Handle<ui::Image> personalizedSettingsArrow;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void mainMenuPersonalizeButton_OnClick();
    void personalizedSettingsBackButton_OnClick();
    void personalizedSettingsApplyButton_OnClick(int profileDataIndex);
    void userNameDisableCharacters();
    void vehicleNumberPlateDisableCharacters();
    void vehicleCodeDisableCharacters();
    void vehicleInventoryCodeDisableCharacters();

    // The filters on their own.
    static std::string FilterUserName(std::string_view text);
    static std::string FilterVehicleCode(std::string_view text);  // plate and assignment code
    static std::string FilterVehicleInventoryCode(std::string_view text);

private:
    void AttachInputHandling();
    void EvaluateApplyButton();
    void Filter(const Handle<ui::InputField>& field, std::string (*filter)(std::string_view));

    bool inputAttached_ = false;
};

}  // namespace cordon::game
