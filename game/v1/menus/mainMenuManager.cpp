/*
 * Connects the menu's hints, buttons and stored preferences to the four inputs owned by the
 * scene's personalizedSettings instance. Start attaches the change listeners, and from then on two
 * paths run side by side: change events switch the hints, while Update reads the texts each frame
 * to decide on the apply button. The filter handlers rewrite a field's text in place, and the
 * apply handler copies the controls into the preferences before it refreshes the card. The
 * instance is looked up afresh in each method and may be null, so nothing here keeps a pointer to
 * it.
 */
#include "game/v1/menus/mainMenuManager.h"

#include "game/SceneHelpers.h"
#include "game/mission/PrefsKeys.h"
#include "game/v1/menus/V1MenuSupport.h"
#include "game/v1/menus/personalizedSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::game {

namespace {
// A missing input counts as length 0. As every minimum is above zero, one unassigned field is
// enough to keep the apply button hidden.
int LengthOf(const Handle<ui::InputField>& f) {
    const ui::InputField* in = f.Get();
    return in ? v1menu::Utf16Length(in->text()) : 0;
}

// The min hint below the minimum, the good hint from it on.
void ShowHints(const std::string& text, int minimum, const Handle<ui::Text>& minText,
               const Handle<ui::Text>& goodText) {
    // Exactly one of the two hints is shown after a change. With the name's minimum of 5, four
    // letters give the min hint and the fifth swaps it for the good one.
    const bool reached = v1menu::Utf16Length(text) >= minimum;
    SetShown(minText, !reached);
    SetShown(goodText, reached);
}
}  // namespace

// The quoted names tie scene data to the members, so they keep their spelling,
// "personelizedSettings" included, even if a member is renamed. A handler left out here cannot be
// reached by name.
void mainMenuManager::Describe(FieldVisitor& v) {
    v.Field("personelizedSettings_Panel_Object", personelizedSettings_Panel_Object);
    v.Field("username_Min_Text", username_Min_Text);
    v.Field("vehicleNumberPlate_Min_Text", vehicleNumberPlate_Min_Text);
    v.Field("vehicleCode_Min_Text", vehicleCode_Min_Text);
    v.Field("vehicleInventoryCode_Min_Text", vehicleInventoryCode_Min_Text);
    v.Field("username_Good_Text", username_Good_Text);
    v.Field("vehicleNumberPlate_Good_Text", vehicleNumberPlate_Good_Text);
    v.Field("vehicleCode_Good_Text", vehicleCode_Good_Text);
    v.Field("vehicleInventoryCode_Good_Text", vehicleInventoryCode_Good_Text);
    v.Field("personalizedSettingsApply_Button", personalizedSettingsApply_Button);
    v.Field("playerProfileData_Object", playerProfileData_Object);
    v.Field("profileDataValue", profileDataValue);
    v.Field("levelSelection", levelSelection);
    v.Field("shop", shop);
    v.Field("personalizedSettingsArrow", personalizedSettingsArrow);
    v.Method("mainMenuPersonalizeButton_OnClick", this, &mainMenuManager::mainMenuPersonalizeButton_OnClick);
    v.Method("personalizedSettingsBackButton_OnClick", this, &mainMenuManager::personalizedSettingsBackButton_OnClick);
    v.Method("personalizedSettingsApplyButton_OnClick", this,
             &mainMenuManager::personalizedSettingsApplyButton_OnClick);
    v.Method("userNameDisableCharacters", this, &mainMenuManager::userNameDisableCharacters);
    v.Method("vehicleNumberPlateDisableCharacters", this, &mainMenuManager::vehicleNumberPlateDisableCharacters);
    v.Method("vehicleCodeDisableCharacters", this, &mainMenuManager::vehicleCodeDisableCharacters);
    v.Method("vehicleInventoryCodeDisableCharacters", this, &mainMenuManager::vehicleInventoryCodeDisableCharacters);
}

void mainMenuManager::Start() {
    // The good hints start hidden, but the min hints are not touched: they stay as the scene has
    // them until the first change event of their field.
    SetShown(personelizedSettings_Panel_Object, false);
    SetShown(username_Good_Text, false);
    SetShown(vehicleNumberPlate_Good_Text, false);
    SetShown(vehicleCode_Good_Text, false);
    SetShown(vehicleInventoryCode_Good_Text, false);
    SetShown(personalizedSettingsApply_Button, false);
    SetShown(personalizedSettingsArrow, false);

    AttachInputHandling();
    EvaluateApplyButton();

    // Pause and volume belong to the world's audio system, not to this component, so values set
    // elsewhere before the menu started are overwritten here.
    AudioSystem& audio = world().System<AudioSystem>();
    audio.pause = false;
    audio.volume = 1;

    // A stored 0 means that no profile has been applied yet: the card is shown and the instance
    // stores its defaults. Any other number is taken over as the current profile value.
    const int profile = Prefs(world()).GetInt(keys::kProfileData, keys::kV1IntDefault);
    if (profile == 0) {
        SetShown(playerProfileData_Object, true);
        if (personalizedSettings* p = personalizedSettings::Instance()) p->personalizedSettingsStoreSet();
    } else {
        profileDataValue = profile;
    }
}

void mainMenuManager::AttachInputHandling() {
    // A second call must not add the listeners again. The flag is set only once the instance has
    // been found, so a call that failed for lack of one can be repeated.
    if (inputAttached_) return;
    personalizedSettings* p = personalizedSettings::Instance();
    if (!p) {
        Log::Error(gameObject().Path() +
                   ": mainMenuManager: no personalizedSettings in the scene; "
                   "profile inputs not attached");
        return;
    }
    inputAttached_ = true;
    // The validator captures the world rather than this component, so it does not depend on the
    // menu's lifetime. It asks for the culture at each typed character; under Turkish rules "i"
    // becomes "İ", which FilterUserName later folds to "I".
    World* w = &world();
    if (ui::InputField* name = p->username_InputField.Get()) {
        name->onValidateInput = [w](const std::u32string&, int, char32_t ch) -> char32_t {
            return v1menu::CurrentCulture(*w).ToUpper(ch);
        };
    }
    // Listeners hold handles, so a hint destroyed with its object is skipped.
    const auto listen = [](const Handle<ui::InputField>& field, int minimum, Handle<ui::Text> minText,
                           Handle<ui::Text> goodText) {
        // The listener copies the minimum and both handles, because the parameters of this lambda
        // are gone by the time a change event arrives.
        if (ui::InputField* f = field.Get())
            f->onValueChanged.AddListener(
                [minimum, minText, goodText](std::string text) { ShowHints(text, minimum, minText, goodText); });
    };
    listen(p->username_InputField, kUserNameMin, username_Min_Text, username_Good_Text);
    listen(p->vehicleNumberPlate_InputField, kVehicleNumberPlateMin, vehicleNumberPlate_Min_Text,
           vehicleNumberPlate_Good_Text);
    listen(p->vehicleCode_InputField, kVehicleCodeMin, vehicleCode_Min_Text, vehicleCode_Good_Text);
    listen(p->vehicleInventoryCode_InputField, kVehicleInventoryCodeMin, vehicleInventoryCode_Min_Text,
           vehicleInventoryCode_Good_Text);
}

void mainMenuManager::EvaluateApplyButton() {
    personalizedSettings* p = personalizedSettings::Instance();
    // The null test comes first, as the later terms dereference p. Lengths 5, 4, 4 and 1 still
    // give false: the inventory code needs 2.
    const bool ready = p && LengthOf(p->username_InputField) >= kUserNameMin &&
                       LengthOf(p->vehicleNumberPlate_InputField) >= kVehicleNumberPlateMin &&
                       LengthOf(p->vehicleCode_InputField) >= kVehicleCodeMin &&
                       LengthOf(p->vehicleInventoryCode_InputField) >= kVehicleInventoryCodeMin;
    SetShown(personalizedSettingsApply_Button, ready);
}

void mainMenuManager::Update() {
    // Polling reads the texts themselves, so text put in by a filter or by loading the profile
    // counts just as typed text does.
    EvaluateApplyButton();
    if (personalizedSettings* p = personalizedSettings::Instance()) p->playerProfileDataManagerFunction();
}

void mainMenuManager::mainMenuPersonalizeButton_OnClick() {
    SetShown(personelizedSettings_Panel_Object, true);
    if (personalizedSettings* p = personalizedSettings::Instance()) p->personalizedSettingsStoreGet();
}

void mainMenuManager::personalizedSettingsBackButton_OnClick() {
    // The panel closes in a routine, so this handler returns before the panel is hidden. Nothing
    // is stored; opening the panel again reloads the saved profile over unsaved edits.
    StartRoutine(v1menu::ClosePanelAfterDelay(personelizedSettings_Panel_Object));
}

void mainMenuManager::personalizedSettingsApplyButton_OnClick(int profileDataIndex) {
    // This number is stored below as the profile marker. It has to be nonzero, or the next Start
    // takes the player for a new one and stores the defaults over this profile.
    profileDataValue = profileDataIndex;
    StartRoutine(v1menu::ClosePanelAfterDelay(personelizedSettings_Panel_Object));

    personalizedSettings* p = personalizedSettings::Instance();
    if (!p) {
        Log::Error(gameObject().Path() + ": mainMenuManager: no personalizedSettings in the scene; profile not saved");
        return;
    }
    // A missing input is saved as an empty text and a missing dropdown as index 0, replacing what
    // was stored before.
    const auto text = [](const Handle<ui::InputField>& f) {
        const ui::InputField* in = f.Get();
        return in ? in->text() : std::string();
    };
    const auto index = [](const Handle<ui::Dropdown>& d) {
        const ui::Dropdown* dd = d.Get();
        return dd ? dd->value() : 0;
    };
    // The minimum lengths are not tested again here; they are kept by showing the apply button
    // only while all four are reached.
    PreferencesStore& prefs = Prefs(world());
    prefs.SetInt(keys::kSelectedGender, index(p->genderSelection_Dropdown));
    prefs.SetString(keys::kUserName, text(p->username_InputField));
    prefs.SetInt(keys::kSelectedCity, index(p->citySelection_Dropdown));
    prefs.SetString(keys::kVehicleNumberPlate, text(p->vehicleNumberPlate_InputField));
    prefs.SetString(keys::kVehicleCode, text(p->vehicleCode_InputField));
    prefs.SetString(keys::kVehicleInventoryCode, text(p->vehicleInventoryCode_InputField));
    prefs.SetInt(keys::kProfileData, profileDataValue);

    p->personalizedSettingsView();
    SetShown(playerProfileData_Object, true);
}

// ---- filters

std::string mainMenuManager::FilterUserName(std::string_view text) {
    // These letters take two bytes each in UTF-8, so they are replaced as strings before the loop
    // below, which looks at single bytes. Only capitals are listed, since the input's validator
    // has already raised typed letters.
    static constexpr std::pair<std::string_view, std::string_view> kFold[] = {
        {"Ç", "C"}, {"Ğ", "G"}, {"İ", "I"}, {"Ö", "O"}, {"Ş", "S"}, {"Ü", "U"},
    };
    std::string s(text);
    for (const auto& [from, to] : kFold) s = v1menu::ReplaceAll(s, from, to);
    // Pairs of spaces go before the removals, so a symbol between two spaces
    // leaves both of them.
    s = v1menu::ReplaceAll(s, "  ", " ");
    // All of these are ASCII, so removing them byte by byte cannot cut a longer UTF-8 character in
    // half. "ŞÜKRÜ-61" is folded to "SUKRU-61" and leaves here as "SUKRU".
    static constexpr std::string_view kRemoved = "0123456789`!@#$%^&*()_+|-=\\{}[]:\";'<>?,./";
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (kRemoved.find(c) == std::string_view::npos) out.push_back(c);
    return out;
}

// Only a run of four zeros is taken out, wherever it stands: "34000012" becomes "3412", "00000"
// becomes "0" and "000" stays.
std::string mainMenuManager::FilterVehicleCode(std::string_view text) { return v1menu::ReplaceAll(text, "0000", ""); }

// Pairs go, a single zero stays: "1007" becomes "17" and "000" becomes "0".
std::string mainMenuManager::FilterVehicleInventoryCode(std::string_view text) {
    return v1menu::ReplaceAll(text, "00", "");
}

// The filter is a plain function from text to text, which keeps the rules usable without a field.
// The result is written back even when nothing was removed.
void mainMenuManager::Filter(const Handle<ui::InputField>& field, std::string (*filter)(std::string_view)) {
    if (ui::InputField* f = field.Get()) f->SetText(filter(f->text()));
}

void mainMenuManager::userNameDisableCharacters() {
    if (personalizedSettings* p = personalizedSettings::Instance()) Filter(p->username_InputField, FilterUserName);
}
void mainMenuManager::vehicleNumberPlateDisableCharacters() {
    if (personalizedSettings* p = personalizedSettings::Instance())
        Filter(p->vehicleNumberPlate_InputField, FilterVehicleCode);
}
void mainMenuManager::vehicleCodeDisableCharacters() {
    if (personalizedSettings* p = personalizedSettings::Instance())
        Filter(p->vehicleCode_InputField, FilterVehicleCode);
}
void mainMenuManager::vehicleInventoryCodeDisableCharacters() {
    if (personalizedSettings* p = personalizedSettings::Instance())
        Filter(p->vehicleInventoryCode_InputField, FilterVehicleInventoryCode);
}

}  // namespace cordon::game
