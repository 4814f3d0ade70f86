#pragma once
// The version-1 player profile of one scene (main menu or mission): loads the
// saved profile into the panel's controls, writes the profile card (name,
// city, mission points) and paints the vehicle's decal texts on the plate view
// ("VehiclePersonalizedSettingsView", eight slots). The first instance of a
// scene is Instance; a later one removes its own component.
//
// The city lists are parallel and indexed by the city dropdown; the card has
// three texts (0 name, 1 city, 2 points). Both are scene-data obligations: an
// index outside them is reported and the text left as it was.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Singleton.h"

namespace cordon::ui {
class Dropdown;
class Image;
class InputField;
class Text;
}  // namespace cordon::ui

namespace cordon::game {

class personalizedSettings : public Component, public Singleton<personalizedSettings> {
    CORDON_COMPONENT(personalizedSettings)
public:
    Handle<ui::Dropdown> genderSelection_Dropdown;
    Handle<ui::Dropdown> citySelection_Dropdown;
    Handle<ui::InputField> username_InputField;
    Handle<ui::InputField> vehicleNumberPlate_InputField;
    Handle<ui::InputField> vehicleCode_InputField;
    Handle<ui::InputField> vehicleInventoryCode_InputField;
    std::vector<std::string> cities;
    std::vector<std::string> citiesCodes;
    std::vector<std::string> citiesPlateCodes;
    Handle<ui::Image> playerGender_Image;
    AssetRef male_Sprite;
    AssetRef female_Sprite;
    std::vector<Handle<ui::Text>> playerProfileData_Text;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void personalizedSettingsStoreSet();
    void personalizedSettingsStoreGet();
    void personalizedSettingsView();
    void playerProfileDataManagerFunction();

private:
    // The city dropdown's index when all three lists hold it, else -1 (logged).
    int CityIndex();
    ui::Text* CardText(size_t index);
};

}  // namespace cordon::game
