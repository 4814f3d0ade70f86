// The version-1 main menu's player profile: first-run defaults, typing and
// the input filters, apply, the card and the vehicle decals.
#include <gtest/gtest.h>

#include "game/mission/PrefsKeys.h"
#include "game/v1/menus/mainMenuManager.h"
#include "game/v1/menus/personalizedSettings.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "tests/game/v1menus/V1Fixture.h"

namespace cordon::game {
namespace {

using test::FakePlateView;

// Each edit of the field calls the named filter on the object "Menu", so the scene must contain an
// object of that name with a mainMenuManager.
std::string Field(const std::string& name, const std::string& filter) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "InputField", "fields": {"onValueChanged": [
        {"target": "Menu", "component": "mainMenuManager", "method": ")" +
           filter + R"("}]}}]})";
}
std::string TextObj(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Text"}]})";
}

std::string ProfileScene() {
    // cities, citiesCodes and citiesPlateCodes are read with the same dropdown index: 1 gives
    // "ANKARA", "ANK" and "06". Keep their order and length equal. The card starts inactive, so a
    // test can tell whether the start switched it on.
    return R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        )" +
           test::ButtonJson("Personalize", "Menu", "mainMenuManager", "mainMenuPersonalizeButton_OnClick") + R"(,
        {"name": "Panel", "children": [
          )" +
           Field("Name", "userNameDisableCharacters") + "," + Field("Plate", "vehicleNumberPlateDisableCharacters") +
           "," + Field("Code", "vehicleCodeDisableCharacters") + "," +
           Field("Inventory", "vehicleInventoryCodeDisableCharacters") + R"(,
          {"name": "Gender", "components": [{"type": "Dropdown", "fields": {"options": [{"text": "M"}, {"text": "F"}]}}]},
          {"name": "City", "components": [{"type": "Dropdown", "fields": {"options": [{"text": "A"}, {"text": "B"}]}}]},
          )" +
           TextObj("NameMin") + "," + TextObj("NameGood") + "," + TextObj("PlateMin") + "," + TextObj("PlateGood") +
           "," + TextObj("CodeMin") + "," + TextObj("CodeGood") + "," + TextObj("InvMin") + "," + TextObj("InvGood") +
           R"(,
          )" +
           test::ButtonJson("Apply", "Menu", "mainMenuManager", "personalizedSettingsApplyButton_OnClick", "1") + "," +
           test::ButtonJson("Back", "Menu", "mainMenuManager", "personalizedSettingsBackButton_OnClick") + R"(]},
        {"name": "Card", "active": false, "children": [)" +
           TextObj("Name") + "," + TextObj("City") + "," + TextObj("Points") + R"(]},
        {"name": "Picture", "components": [{"type": "Image"}]},
        {"name": "Arrow", "components": [{"type": "Image"}]}]},
      {"name": "Menu", "components": [{"type": "mainMenuManager", "fields": {
        "personelizedSettings_Panel_Object": "Canvas/Panel",
        "username_Min_Text": "Canvas/Panel/NameMin", "username_Good_Text": "Canvas/Panel/NameGood",
        "vehicleNumberPlate_Min_Text": "Canvas/Panel/PlateMin", "vehicleNumberPlate_Good_Text": "Canvas/Panel/PlateGood",
        "vehicleCode_Min_Text": "Canvas/Panel/CodeMin", "vehicleCode_Good_Text": "Canvas/Panel/CodeGood",
        "vehicleInventoryCode_Min_Text": "Canvas/Panel/InvMin", "vehicleInventoryCode_Good_Text": "Canvas/Panel/InvGood",
        "personalizedSettingsApply_Button": "Canvas/Panel/Apply", "playerProfileData_Object": "Canvas/Card",
        "personalizedSettingsArrow": "Canvas/Arrow"}}]},
      {"name": "Profile", "components": [{"type": "personalizedSettings", "fields": {
        "genderSelection_Dropdown": "Canvas/Panel/Gender", "citySelection_Dropdown": "Canvas/Panel/City",
        "username_InputField": "Canvas/Panel/Name", "vehicleNumberPlate_InputField": "Canvas/Panel/Plate",
        "vehicleCode_InputField": "Canvas/Panel/Code", "vehicleInventoryCode_InputField": "Canvas/Panel/Inventory",
        "cities": ["ISTANBUL", "ANKARA"], "citiesCodes": ["IST", "ANK"], "citiesPlateCodes": ["34", "06"],
        "playerGender_Image": "Canvas/Picture", "male_Sprite": "male", "female_Sprite": "female",
        "playerProfileData_Text": ["Canvas/Card/Name", "Canvas/Card/City", "Canvas/Card/Points"]}}]}
    ]})";
}

class ProfileTest : public test::V1Fixture {
protected:
    // The plate view is added between the load and the first Step, so that it exists when the
    // components start and fill it. EXPECT_TRUE is used because ASSERT_TRUE cannot leave a
    // function that returns a value.
    FakePlateView* Load() {
        EXPECT_TRUE(LoadSceneText(ProfileScene()));
        FakePlateView* view = AddPlateView();
        Step();
        return view;
    }
    ui::InputField* Input(const char* name) { return Get<ui::InputField>(std::string("Canvas/Panel/") + name); }
};

// The defaults hang on kProfileData alone. As long as that key is missing, each start writes them
// again over whatever name is stored.
TEST_F(ProfileTest, FirstStartStoresTheDefaultsAgainUntilAProfileIsApplied) {
    // Paused and quiet are set on purpose, so that the unpaused state and volume of 1 below can
    // only come from the menu's start.
    world().System<AudioSystem>().pause = true;
    world().System<AudioSystem>().volume = 0.3f;
    Load();
    EXPECT_EQ(prefs().GetString(keys::kUserName), "PLAYER");
    EXPECT_EQ(prefs().GetString(keys::kVehicleNumberPlate), "0001");
    EXPECT_EQ(prefs().GetString(keys::kVehicleCode), "0001");
    EXPECT_EQ(prefs().GetString(keys::kVehicleInventoryCode), "01");
    EXPECT_TRUE(prefs().HasKey(keys::kSelectedGender));
    EXPECT_TRUE(prefs().HasKey(keys::kSelectedCity));
    // Storing the defaults must not create this key, or the next start would take them for an
    // applied profile.
    EXPECT_FALSE(prefs().HasKey(keys::kProfileData));
    EXPECT_TRUE(Active("Canvas/Card"));
    EXPECT_EQ(Get<ui::Text>("Canvas/Card/Name")->text, "PLAYER");
    EXPECT_FALSE(Active("Canvas/Panel"));
    EXPECT_FALSE(Active("Canvas/Arrow"));
    EXPECT_FALSE(world().System<AudioSystem>().pause);
    EXPECT_EQ(world().System<AudioSystem>().volume, 1.0f);
    EXPECT_TRUE(log().Contains("Kaydedilen Kullanıcı Adı: PLAYER"));
    EXPECT_TRUE(log().Contains("Seçilen Karakter : 0"));

    // A stored name without an applied profile does not count: the second start puts "PLAYER"
    // back.
    prefs().SetString(keys::kUserName, "SOMEONE");
    Load();
    EXPECT_EQ(prefs().GetString(keys::kUserName), "PLAYER");
}

// Follows one name from the keyboard to the plate. Typing upper-cases "çağrı" to "ÇAĞRI" and the
// filter folds that to "CAGRI". The filter alone leaves lower case as it is, as the "çağ" case
// further down shows.
TEST_F(ProfileTest, TypedTurkishNameIsUpperCasedAndFoldedThenApplied) {
    world().System<Application>().SetSystemLanguage(SystemLanguage::Turkish);
    // Vehicle 1 supplies the decals "T01" and "TOMA-01" expected below.
    prefs().SetInt(keys::kVehicleSelectionPointer, 1);
    FakePlateView* view = Load();
    PressDirectly("Canvas/Personalize");
    EXPECT_TRUE(Active("Canvas/Panel"));

    ui::InputField* name = Input("Name");
    // The start has filled in a name, so it is emptied first to see the short-name state. The hint
    // texts and the Apply button change at the next Step, while the filtered text is there at once
    // after typing.
    name->SetText("");
    Step();
    EXPECT_FALSE(Active("Canvas/Panel/Apply"));
    EXPECT_TRUE(Active("Canvas/Panel/NameMin"));
    name->TypeText("çağrı");
    EXPECT_EQ(name->text(), "CAGRI");
    Step();
    EXPECT_TRUE(Active("Canvas/Panel/NameGood"));
    EXPECT_FALSE(Active("Canvas/Panel/NameMin"));
    EXPECT_TRUE(Active("Canvas/Panel/Apply"));

    // Index 1 picks the second entry of each list: "ANKARA" and the female picture.
    Get<ui::Dropdown>("Canvas/Panel/City")->SetValue(1);
    Get<ui::Dropdown>("Canvas/Panel/Gender")->SetValue(1);
    PressDirectly("Canvas/Panel/Apply");
    EXPECT_EQ(prefs().GetString(keys::kUserName), "CAGRI");
    EXPECT_EQ(prefs().GetInt(keys::kSelectedCity), 1);
    // Applying writes the key that the defaults leave out, which is what makes the next start keep
    // this profile.
    EXPECT_EQ(prefs().GetInt(keys::kProfileData), 1);
    EXPECT_EQ(Slot(view, 0), "ANKARA");
    EXPECT_EQ(Slot(view, 2), "ANK");
    // The city's plate code "06", a space and the stored plate number, still the default "0001".
    EXPECT_EQ(Slot(view, 3), "06 0001");
    EXPECT_EQ(Slot(view, 5), "T01");
    EXPECT_EQ(Slot(view, 7), "TOMA-01");
    EXPECT_EQ(Get<ui::Image>("Canvas/Picture")->sprite.name, "female");
    EXPECT_EQ(Get<ui::Text>("Canvas/Card/City")->text, "ANKARA");
    // Apply does not close the panel at once. It is still active right after the press and gone
    // after 0.3 seconds, so code that follows Apply cannot count on a closed panel.
    EXPECT_TRUE(Active("Canvas/Panel"));
    StepSeconds(0.3f);
    EXPECT_FALSE(Active("Canvas/Panel"));

    // An applied profile is kept by the next start.
    Load();
    EXPECT_EQ(prefs().GetString(keys::kUserName), "CAGRI");
    EXPECT_EQ(Input("Name")->text(), "CAGRI");
}

// A code made up only of zeros filters down to nothing, and an empty code blocks Apply.
TEST_F(ProfileTest, ZeroRunsEmptyTheCodesAndHideApply) {
    Load();
    PressDirectly("Canvas/Personalize");
    // With the defaults in place Apply is offered, so its absence below is due to the emptied
    // plate alone.
    EXPECT_TRUE(Active("Canvas/Panel/Apply"));
    Input("Plate")->SetText("0000");
    Step();
    EXPECT_EQ(Input("Plate")->text(), "");
    EXPECT_TRUE(Active("Canvas/Panel/PlateMin"));
    EXPECT_FALSE(Active("Canvas/Panel/PlateGood"));
    EXPECT_FALSE(Active("Canvas/Panel/Apply"));
    // Inventory codes lose zeros in pairs: "000" gives up one pair and keeps the last "0". No Step
    // is needed, because the filter runs on the change itself.
    Input("Inventory")->SetText("000");
    EXPECT_EQ(Input("Inventory")->text(), "0");
}

// The filters are called on the class, without a scene or a menu object.
TEST(ProfileFilters, NamesAndCodes) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Double spaces are joined before digits and signs are removed. "A   B" has one pair joined
    // and keeps two spaces, and "A 1 B" gets its double space only when the "1" goes, too late to
    // be joined. Letters outside the Turkish set, such as Greek or Cyrillic, pass unchanged.
    const Case names[] = {
        {"ÇAĞRI", "CAGRI"},
        {"ÖZGÜR ŞİŞ", "OZGUR SIS"},
        {"A   B", "A  B"},  // one pass over pairs
        {"A 1 B", "A  B"},
        {"A @ B", "A  B"},
        {"x`!@#$%^&*()_+|-=\\{}[]:\";'<>?,./y", "xy"},
        {"ΩMEGA ЖУК", "ΩMEGA ЖУК"},
        {"çağ", "çağ"},
        {"R2D2", "RD"},
    };
    for (const Case& c : names) EXPECT_EQ(mainMenuManager::FilterUserName(c.in), c.out) << c.in;
    // Runs of exactly four zeros are cut from left to right: five leave one, eight leave none, and
    // "10000" leaves "1". The default "0001" has no such run and survives.
    const Case codes[] = {{"0000", ""}, {"00000", "0"}, {"10000", "1"}, {"00000000", ""}, {"0001", "0001"}};
    for (const Case& c : codes) EXPECT_EQ(mainMenuManager::FilterVehicleCode(c.in), c.out) << c.in;
    // The same rule with runs of two: "0100" loses its last two zeros, and the default "01" is
    // untouched.
    const Case inventory[] = {{"00", ""}, {"000", "0"}, {"0100", "01"}, {"01", "01"}};
    for (const Case& c : inventory) EXPECT_EQ(mainMenuManager::FilterVehicleInventoryCode(c.in), c.out) << c.in;
}

// An applied profile of 7 shows that the menu takes over the stored number as it is, and that the
// start then leaves the inactive card alone, unlike a first start.
TEST_F(ProfileTest, PointsColourAndUnknownVehicleKeepsDecals) {
    prefs().SetInt(keys::kProfileData, 7);
    // The menu has no decals for vehicle 3, so slots 5 to 7 must keep the texts the fake view
    // began with.
    prefs().SetInt(keys::kVehicleSelectionPointer, 3);
    prefs().SetInt(keys::kMissionPoints, -1);
    FakePlateView* view = Load();
    EXPECT_EQ(Get<ui::Text>("Canvas/Card/Points")->text, "-1");
    EXPECT_EQ(Get<ui::Text>("Canvas/Card/Points")->color, Color::Red());
    EXPECT_EQ(Get<mainMenuManager>("Menu")->profileDataValue, 7);
    EXPECT_FALSE(Active("Canvas/Card"));  // as the scene left it
    for (size_t i = 5; i < 8; ++i) EXPECT_EQ(Slot(view, i), "slot" + std::to_string(i));
    EXPECT_EQ(Get<ui::Image>("Canvas/Picture")->sprite.name, "male");

    // Only the preference changes, with no reload, so the card has to read the points again at the
    // next Step. Zero is shown white; red is for a negative balance.
    prefs().SetInt(keys::kMissionPoints, 0);
    Step();
    EXPECT_EQ(Get<ui::Text>("Canvas/Card/Points")->text, "0");
    EXPECT_EQ(Get<ui::Text>("Canvas/Card/Points")->color, Color::White());
}

TEST_F(ProfileTest, SecondProfileComponentRemovesItself) {
    Load();
    GameObject* extra = world().CreateObject("Extra");
    // A handle is used because the component goes away during the Step. A raw pointer would
    // dangle, while the handle then yields null.
    Handle<personalizedSettings> second(extra->AddComponent<personalizedSettings>());
    Step();
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(extra->GetComponent<personalizedSettings>(), nullptr);
    // The newcomer gives way: the instance stays with the component that was loaded first.
    EXPECT_EQ(personalizedSettings::Instance(), Get<personalizedSettings>("Profile"));
}

}  // namespace
}  // namespace cordon::game
