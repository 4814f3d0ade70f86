/*
 * Carries the player's profile between the form, the preferences, the vehicle's decal texts and
 * the profile card. City and gender are drawn from the dropdowns, but plate, codes and name from
 * the preferences, so personalizedSettingsStoreGet has to fill the dropdowns before
 * personalizedSettingsView draws, as Start does. Saving an edited form is left to mainMenuManager,
 * which reads these widgets through the registered instance and then calls the view again.
 */
#include "game/v1/menus/personalizedSettings.h"

#include "game/mission/PrefsKeys.h"
#include "game/v1/menus/V1MenuSupport.h"
#include "platform/core/Handlers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace cordon::game {

namespace {
// The view and its text list are found by name at run time, so renaming either one shows up only
// as a logged error, not when compiling.
constexpr std::string_view kPlateView = "VehiclePersonalizedSettingsView";
constexpr std::string_view kPlateViewTexts = "PersonalizedSettingsView_Text";
// The view writes slots 0 to 7, so a shorter list is rejected as a whole.
constexpr size_t kPlateSlots = 8;

std::string FieldText(const Handle<ui::InputField>& f) {
    const ui::InputField* in = f.Get();
    return in ? in->text() : std::string();
}
void SetFieldText(const Handle<ui::InputField>& f, std::string value) {
    if (ui::InputField* in = f.Get()) in->SetText(std::move(value));
}
// A missing dropdown reads as 0, the same as its first entry: the view then uses the first city
// and the male picture.
int DropdownValue(const Handle<ui::Dropdown>& d) {
    const ui::Dropdown* dd = d.Get();
    return dd ? dd->value() : 0;
}
}  // namespace

void personalizedSettings::Describe(FieldVisitor& v) {
    v.Field("genderSelection_Dropdown", genderSelection_Dropdown);
    v.Field("citySelection_Dropdown", citySelection_Dropdown);
    v.Field("username_InputField", username_InputField);
    v.Field("vehicleNumberPlate_InputField", vehicleNumberPlate_InputField);
    v.Field("vehicleCode_InputField", vehicleCode_InputField);
    v.Field("vehicleInventoryCode_InputField", vehicleInventoryCode_InputField);
    v.Field("cities", cities);
    v.Field("citiesCodes", citiesCodes);
    v.Field("citiesPlateCodes", citiesPlateCodes);
    v.Field("playerGender_Image", playerGender_Image);
    v.Field("male_Sprite", male_Sprite);
    v.Field("female_Sprite", female_Sprite);
    v.Field("playerProfileData_Text", playerProfileData_Text);
    v.Method("personalizedSettingsStoreSet", this, &personalizedSettings::personalizedSettingsStoreSet);
    v.Method("personalizedSettingsStoreGet", this, &personalizedSettings::personalizedSettingsStoreGet);
    v.Method("personalizedSettingsView", this, &personalizedSettings::personalizedSettingsView);
    v.Method("playerProfileDataManagerFunction", this, &personalizedSettings::playerProfileDataManagerFunction);
}

// Registered this early because mainMenuManager looks the instance up in its own Start.
void personalizedSettings::Awake() { RegisterInstance(this); }

void personalizedSettings::Start() {
    personalizedSettingsStoreGet();
    personalizedSettingsView();
}

// Plate and codes pass through their inputs and are read back, so the store gets what the inputs
// hold; a missing input stores an empty string. Name, gender and city go to the store only, and
// their widgets follow at the next personalizedSettingsStoreGet.
void personalizedSettings::personalizedSettingsStoreSet() {
    SetFieldText(vehicleNumberPlate_InputField, std::string(keys::kVehicleNumberPlateFirstRun));
    SetFieldText(vehicleCode_InputField, std::string(keys::kVehicleCodeFirstRun));
    SetFieldText(vehicleInventoryCode_InputField, std::string(keys::kVehicleInventoryCodeFirstRun));
    PreferencesStore& prefs = Prefs(world());
    prefs.SetInt(keys::kSelectedGender, keys::kSelectedGenderFirstRun);
    prefs.SetString(keys::kUserName, keys::kUserNameFirstRun);
    prefs.SetInt(keys::kSelectedCity, keys::kSelectedCityFirstRun);
    prefs.SetString(keys::kVehicleNumberPlate, FieldText(vehicleNumberPlate_InputField));
    prefs.SetString(keys::kVehicleCode, FieldText(vehicleCode_InputField));
    prefs.SetString(keys::kVehicleInventoryCode, FieldText(vehicleInventoryCode_InputField));
}

void personalizedSettings::personalizedSettingsStoreGet() {
    PreferencesStore& prefs = Prefs(world());
    const int gender = prefs.GetInt(keys::kSelectedGender, keys::kV1IntDefault);
    Log::Info("Seçilen Karakter : " + std::to_string(gender));
    if (ui::Dropdown* d = genderSelection_Dropdown.Get()) d->SetValue(gender);

    std::string name = prefs.GetString(keys::kUserName, keys::kV1StringDefault);
    // Logged before the move on the next line, after which the string's content can no longer be
    // relied on. The plate and both codes below keep the same order.
    Log::Info("Kaydedilen Kullanıcı Adı: " + name);
    SetFieldText(username_InputField, std::move(name));

    const int city = prefs.GetInt(keys::kSelectedCity, keys::kV1IntDefault);
    Log::Info("Seçilen Şehir: " + std::to_string(city));
    if (ui::Dropdown* d = citySelection_Dropdown.Get()) d->SetValue(city);

    std::string plate = prefs.GetString(keys::kVehicleNumberPlate, keys::kV1StringDefault);
    Log::Info("Araç Plakası: " + plate);
    SetFieldText(vehicleNumberPlate_InputField, std::move(plate));
    std::string code = prefs.GetString(keys::kVehicleCode, keys::kV1StringDefault);
    Log::Info("Araç Zimmet Kodu: " + code);
    SetFieldText(vehicleCode_InputField, std::move(code));
    std::string inventory = prefs.GetString(keys::kVehicleInventoryCode, keys::kV1StringDefault);
    Log::Info("Araç Envanter Kodu: " + inventory);
    SetFieldText(vehicleInventoryCode_InputField, std::move(inventory));

    // The points are only logged here; playerProfileDataManagerFunction puts them on the card.
    Log::Info("Mevcut Puan: " + std::to_string(prefs.GetInt(keys::kMissionPoints, keys::kV1IntDefault)));
}

// Returns the selected city only if all three parallel lists reach that far, because the view
// indexes them without another test. With lists of 5, 5 and 4 entries, index 3 is returned and
// index 4 gives -1.
int personalizedSettings::CityIndex() {
    const int i = DropdownValue(citySelection_Dropdown);
    const auto fits = [i](const std::vector<std::string>& list) {
        // The sign is tested before the cast, which would make a negative index huge.
        return i >= 0 && static_cast<size_t>(i) < list.size();
    };
    if (fits(cities) && fits(citiesCodes) && fits(citiesPlateCodes)) return i;
    Log::Error(gameObject().Path() + ": personalizedSettings: city index " + std::to_string(i) +
               " is outside cities/citiesCodes/citiesPlateCodes; city texts left as they were");
    return -1;
}

// Null covers both a short list and an empty handle. By use, entry 0 is the name, 1 the city and 2
// the points.
ui::Text* personalizedSettings::CardText(size_t index) {
    return index < playerProfileData_Text.size() ? playerProfileData_Text[index].Get() : nullptr;
}

// Draws in two independent parts, the decal texts and then the card's picture and city. A missing
// or unusable decal view is logged and disables only the first part.
void personalizedSettings::personalizedSettingsView() {
    PreferencesStore& prefs = Prefs(world());
    const int city = CityIndex();

    std::vector<ui::Text*> slots;
    Component* view = FindComponentByTypeName(world(), kPlateView);
    if (!view) {
        Log::Error(gameObject().Path() + ": personalizedSettings: no " + std::string(kPlateView) +
                   " in the scene; decal texts not written");
    } else if (!v1menu::ReadTextList(*view, kPlateViewTexts, slots) || slots.size() < kPlateSlots) {
        Log::Error(view->gameObject().Path() + ": " + std::string(kPlateView) + "." + std::string(kPlateViewTexts) +
                   ": needs " + std::to_string(kPlateSlots) + " texts; decal texts not written");
        // Drops a list that was read but is too short, so the decals are not written halfway.
        slots.clear();
    }
    // With slots empty, the calls below do nothing; a null entry in a full list is skipped on its
    // own.
    const auto put = [&slots](size_t i, const std::string& s) {
        if (i < slots.size() && slots[i]) slots[i]->text = s;
    };

    // Without a valid city, slots 0 to 3 keep their texts. That includes the plate, because it is
    // built from the city's plate code: "34" and a stored "A 1234" give "34 A 1234".
    if (city >= 0) {
        put(0, cities[city]);
        put(1, cities[city]);
        put(2, citiesCodes[city]);
        put(3, citiesPlateCodes[city] + " " + prefs.GetString(keys::kVehicleNumberPlate, keys::kV1StringDefault));
    }
    put(4, prefs.GetString(keys::kVehicleCode, keys::kV1StringDefault));
    const std::string inventory = prefs.GetString(keys::kVehicleInventoryCode, keys::kV1StringDefault);
    // The selected vehicle decides the prefix. For inventory code "12", selection 1 writes "T12"
    // twice and then "TOMA-12", while selection 2 writes "S12" in all three slots. Other
    // selections leave slots 5 to 7 as they were.
    switch (prefs.GetInt(keys::kVehicleSelectionPointer, keys::kV1IntDefault)) {
        case 0:
            put(5, "P" + inventory);
            put(6, "P" + inventory);
            put(7, "PANZER-" + inventory);
            break;
        case 1:
            put(5, "T" + inventory);
            put(6, "T" + inventory);
            put(7, "TOMA-" + inventory);
            break;
        case 2:
            put(5, "S" + inventory);
            put(6, "S" + inventory);
            put(7, "S" + inventory);
            break;
        default: break;
    }

    // Gender 0 picks the male sprite and any other value the female one.
    if (ui::Image* img = playerGender_Image.Get())
        img->sprite = DropdownValue(genderSelection_Dropdown) == 0 ? male_Sprite : female_Sprite;
    if (city >= 0)
        if (ui::Text* t = CardText(1)) t->text = cities[city];
}

// Runs from mainMenuManager's Update, so the card follows the stored name and points without being
// told of a change. Missing card texts are skipped.
void personalizedSettings::playerProfileDataManagerFunction() {
    PreferencesStore& prefs = Prefs(world());
    if (ui::Text* t = CardText(0)) t->text = prefs.GetString(keys::kUserName, keys::kV1StringDefault);
    if (ui::Text* t = CardText(2)) {
        const int points = prefs.GetInt(keys::kMissionPoints, keys::kV1IntDefault);
        t->text = std::to_string(points);
        // Zero still counts as white; only a negative balance such as -5 turns red.
        t->color = points < 0 ? Color::Red() : Color::White();
    }
}

}  // namespace cordon::game
