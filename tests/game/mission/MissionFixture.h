/*
 * Turns a MissionOptions value into scene JSON, loads it and gives tests short access to the
 * result. LoadMission adds the vehicle templates and passes the text from MissionSceneJson to
 * LoadMissionScene, which sets up tags and scene list, loads the scene and runs one frame.
 * Components refer to objects by path, so a renamed node must be renamed in the component fields
 * too. The accessors at the end reach into the loaded scene and are of use only after a load has
 * succeeded.
 */
#pragma once
// A mission scene built from code: the mission singletons, the officer, the
// police base, a HUD canvas with every gameplay button (one per button type,
// in type order, so entry 8 is the shot button, each placed apart so that
// pointers can hit it), and two vehicle templates (water cannon, gas
// grenades). Options pick what a test varies.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/ads/BannerAdManager.h"
#include "game/ads/GameAdsModule.h"
#include "game/ads/RewardedAdManager.h"
#include "game/mission/ButtonManager.h"
#include "game/mission/GameManager.h"
#include "game/mission/GamePlayButtonActionHandler.h"
#include "game/mission/LevelManager.h"
#include "game/mission/MissionModule.h"
#include "game/mission/PoliceBase.h"
#include "game/mission/SceneReferences.h"
#include "game/mission/UIManager.h"
#include "game/mission/WarningManager.h"
#include "game/vehicle/GameVehicleModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleModule.h"
#include "tests/support/game/SceneFixture.h"
#include "tests/support/game/SceneJson.h"

namespace cordon::game::test {

using json = nlohmann::json;
using ButtonType = EnumTypes::ButtonType;

// The numbers end up in the LevelManager fields of the scene. buttonTypes and extraObjects instead
// change which objects the scene contains.
struct MissionOptions {
    // Targets: fire, barricade, activist, detention.
    int maxFire = 1, maxBarricade = 2, maxActivist = 1, maxDetention = 1;
    int reward = 500;
    float scoreCounterDuration = 2;
    // Three different amounts, so the money that is taken tells which of the penalties was
    // applied.
    int characterPenalty = 100, vehiclePenalty = 200, activistPenalty = 300;
    // Types of the ButtonManager list, in order; empty: every type in order.
    std::vector<int> buttonTypes;
    // Further root objects for the scene, added after the standard ones.
    json extraObjects = json::array();
};

// MissionOptions with some fields changed: With([&](MissionOptions& o) { o.reward = 0; }).
template <class Fn>
MissionOptions With(Fn&& change) {
    MissionOptions o;
    // The callback has to take the options by reference; one that takes them by value would change
    // a copy, and the defaults would be returned.
    change(o);
    return o;
}

using cordon::test::Comp;
using cordon::test::Inactive;
using cordon::test::Node;
using cordon::test::Sound;
using cordon::test::Tagged;

// Node under the name the mission scenes are written with. Inside a fixture
// the fixture's own Obj (an object lookup) hides it; use Node there.
inline json Obj(std::string name, json components = json::array(), json children = json::array()) {
    return Node(std::move(name), std::move(components), std::move(children));
}
inline json TextObj(std::string name, bool active = true) {
    // The "active" key is written only for an inactive object; without it the object starts
    // active.
    json o = Obj(std::move(name), json::array({Comp("RectTransform"), Comp("Text")}));
    if (!active) o["active"] = false;
    return o;
}

inline std::string VehicleTemplate(bool gas, bool armour, const std::string& name) {
    // Paths are relative to the template's root and "." is the root itself, which is why
    // CarController points there. Both vehicles get the same objects, the grenade control
    // included; only the two flags and the name differ. The tags used here must be known to the
    // project settings, which LoadMission sees to.
    json root = Tagged(
        Obj("Vehicle",
            json::array(
                {Comp("SceneReferencesVehicle"), Comp("AudioListener"), Comp("CarController"), Comp("BoxCollider")}),
            json::array({
                Tagged(Obj("Drive", json::array({Comp("VehicleMovementControlV2", {{"MainCam", "Cam0"},
                                                                                   {"CarController", "."},
                                                                                   {"VehicleCamera", "ChaseCam"},
                                                                                   {"DrivingCanvas", "DrivingCanvas"},
                                                                                   {"VehicleExitPoint", "ExitPoint"},
                                                                                   {"Vehicle", "."},
                                                                                   {"HasArmorMechanics", armour},
                                                                                   {"bZptDriveActive", gas},
                                                                                   {"VehicleName", name}})})),
                       "DriveVehicle"),
                Tagged(Obj("Switcher", json::array({Comp("VehicleCameraSwitcher", {{"cameras", {"Cam0", "Cam1"}},
                                                                                   {"VehicleCamera", "ChaseCam"},
                                                                                   {"Vehicle", "."}})})),
                       "VehicleCameraSwitcher"),
                Obj("Cam0", json::array({Comp("Camera")})),
                Obj("Cam1", json::array({Comp("Camera")})),
                Obj("ChaseCam", json::array({Comp("VehicleCamera")})),
                Obj("DrivingCanvas", json::array({Comp("DrivingCanvas")})),
                {{"name", "ExitPoint"}, {"transform", {{"position", {3, 0, 0}}}}},
                Obj("ActivistVehicleTarget_Object"),
                Tagged(Obj("Grenades", json::array({Comp("GasGrenadeControl")})), "GasGrenadeControl"),
            })),
        "PlayerVehicle");
    return json{{"objects", json::array({root})}}.dump();
}

// The lookup result is dereferenced unchecked, so the type must be a known one; the default list
// in MissionSceneJson runs from 0 to 17.
inline std::string TypeName(int type) { return *EnumTypes::ButtonTypeNames().NameOf(type); }

inline std::string MissionSceneJson(const MissionOptions& o) {
    std::vector<int> types = o.buttonTypes;
    if (types.empty())
        for (int t = 0; t <= 17; ++t) types.push_back(t);

    // Filled side by side in the loop below: buttons holds the scene objects, entries the
    // ButtonManager list that points to them by path.
    json buttons = json::array();
    json entries = json::array();
    std::vector<std::string> used;
    for (size_t i = 0; i < types.size(); ++i) {
        // A repeated type gets its position appended: "FlashingLights1".
        std::string name = TypeName(types[i]);
        // Paths must be unique, or two entries would lead to the same button. The suffix is the
        // position in the list, not a count of repeats: in {4, 7, 4} the last one gets a 2. The
        // entry's type keeps the plain name.
        if (std::find(used.begin(), used.end(), name) != used.end()) name += std::to_string(i);
        used.push_back(name);
        const std::string path = "Canvas/" + name;
        // The centres are 100 apart and the buttons 90 wide, which leaves a gap of 10. The default
        // 18 buttons run from x = -900 to x = 800.
        json rect = {{"anchoredPosition", {-900.0 + 100.0 * static_cast<double>(i), 0}}, {"sizeDelta", {90, 90}}};
        buttons.push_back(Obj(name, json::array({Comp("RectTransform", rect), Comp("Image"), Comp("Button")})));
        // Types 0 to 3 are entered as Trigger, the rest as Click.
        json entry = {{"button", path}, {"type", TypeName(types[i])}, {"mode", types[i] <= 3 ? "Trigger" : "Click"}};
        // These three types also get a normal and an active icon. The icon image is the button's
        // own Image, so a test can read the state from the button object.
        if (types[i] == 4 || types[i] == 8 || types[i] == 11)
            entry.update({{"iconImage", path}, {"normalIcon", "off"}, {"activeIcon", "on"}});
        entries.push_back(entry);
    }

    // The start states are those of an officer on foot in the first mission: Mission1 and
    // UIPlayerCharacter are active, while Mission2, the vehicle part, the ammo displays and the
    // warnings are off. A test can therefore see each of them being switched on.
    json hud = Obj("HUD", json::array({Comp("RectTransform")}),
                   json::array({TextObj("MoneyText"),
                                TextObj("VehicleInfo"),
                                TextObj("FireText"),
                                TextObj("BarricadeText"),
                                TextObj("ActivistText"),
                                TextObj("DetentionText"),
                                Obj("Mission1"),
                                Inactive(Obj("Mission2")),
                                Inactive(Obj("DriveButton")),
                                Inactive(Obj("UIPlayerVehicle")),
                                Obj("UIPlayerCharacter"),
                                Inactive(Obj("WaterBar")),
                                Inactive(Obj("GasAmmoBar")),
                                TextObj("CurrentAmmoText", false),
                                TextObj("TTRCV", false),
                                TextObj("TTZPT", false),
                                Obj("MovingMechanics"),
                                Inactive(Obj("WarningPanel")),
                                TextObj("Warn1", false),
                                TextObj("Warn2", false),
                                TextObj("Warn3", false)}));
    // The briefing starts open, while the pause, settings, failed and completed panels start
    // closed.
    json canvasChildren = json::array(
        {hud, Inactive(Obj("PausePanel")), Inactive(Obj("SettingsPanel")), Inactive(Obj("EndButtons")), Obj("Briefing"),
         Inactive(Obj("FailedPanel")), TextObj("CharacterDied", false), TextObj("VehicleDied", false),
         TextObj("EnemyDied", false), TextObj("TimesUp", false), TextObj("PenaltyTitle", false),
         TextObj("HealthPenalty", false), TextObj("KilledPenalty", false), Inactive(Obj("CompletedPanel")),
         Inactive(Obj("Vignette")), TextObj("Earned"), Inactive(Obj("RewardButton"))});
    // The buttons are direct children of the canvas, not of the HUD, because their entries and
    // ClickButton use the path "Canvas/" plus the name.
    for (auto& b : buttons) canvasChildren.push_back(b);

    // Keys are UIManager's field names, values are paths into the canvas built above. MoneyText is
    // missing here because GameManager holds it.
    json ui = {{"HudObject", "Canvas/HUD"},
               {"VehicleInformationText", "Canvas/HUD/VehicleInfo"},
               {"FireInformationText", "Canvas/HUD/FireText"},
               {"ActivistBarricadeInformationText", "Canvas/HUD/BarricadeText"},
               {"ActivistInformationText", "Canvas/HUD/ActivistText"},
               {"ActivistDetentionInformationText", "Canvas/HUD/DetentionText"},
               {"Mission1Object", "Canvas/HUD/Mission1"},
               {"Mission2Object", "Canvas/HUD/Mission2"},
               {"VehicleDriveButtonObject", "Canvas/HUD/DriveButton"},
               {"UIPlayerVehicleObject", "Canvas/HUD/UIPlayerVehicle"},
               {"UIPlayerCharacterObject", "Canvas/HUD/UIPlayerCharacter"},
               {"WaterBar", "Canvas/HUD/WaterBar"},
               {"GasAmmoBar", "Canvas/HUD/GasAmmoBar"},
               {"CurrentAmmoText", "Canvas/HUD/CurrentAmmoText"},
               {"TTRCVInformationText", "Canvas/HUD/TTRCV"},
               {"TTZPTInformationText", "Canvas/HUD/TTZPT"},
               {"MovingMechanicsControlObject", "Canvas/HUD/MovingMechanics"},
               {"WarningPanel", "Canvas/HUD/WarningPanel"},
               {"WarningVehicleFire1Text", "Canvas/HUD/Warn1"},
               {"WarningVehicleFire2Text", "Canvas/HUD/Warn2"},
               {"WarningVehicleFire3Text", "Canvas/HUD/Warn3"},
               {"PausePanel", "Canvas/PausePanel"},
               {"SettingsPanel", "Canvas/SettingsPanel"},
               {"MissionEndButtonsObject", "Canvas/EndButtons"},
               {"MissionBriefingPanel", "Canvas/Briefing"},
               {"MissionFailedPanel", "Canvas/FailedPanel"},
               {"PlayerCharacterHealthIsOverText", "Canvas/CharacterDied"},
               {"PlayerVehicleHealthIsOverText", "Canvas/VehicleDied"},
               {"EnemyHealthIsOverText", "Canvas/EnemyDied"},
               {"TimesUPText", "Canvas/TimesUp"},
               {"PunishmentPointsTitleText", "Canvas/PenaltyTitle"},
               {"HealthIsOverPunishmentPointsText", "Canvas/HealthPenalty"},
               {"KilledPunishmentPointsText", "Canvas/KilledPenalty"},
               {"MissionCompletedPanel", "Canvas/CompletedPanel"},
               {"MissionCompletedVignettePanel", "Canvas/Vignette"},
               {"EarnedPointsInformationText", "Canvas/Earned"},
               {"MissionCompletedRewardedAdButtonObject", "Canvas/RewardButton"}};

    // The sound fields point to children of the Sounds object below, whose clips the fixture's
    // constructor adds. ResultCamera is created inactive.
    json level = {{"MaxFire", o.maxFire},
                  {"MaxActivistBarricade", o.maxBarricade},
                  {"MaxActivist", o.maxActivist},
                  {"MaxActivistDetention", o.maxDetention},
                  {"SloganSound", "Sounds/Slogan"},
                  {"MissionFailedSound", "Sounds/Failed"},
                  {"BoomSound", "Sounds/Boom"},
                  {"CityAmbienceSound", "Sounds/Ambience"},
                  {"MissionCompletedSound", "Sounds/Completed"},
                  {"RewardMoneyCounterSound", "Sounds/Counter"},
                  {"_playerCharacterDiedPunishmentMoney", o.characterPenalty},
                  {"_playerVehicleDiedPunishmentMoney", o.vehiclePenalty},
                  {"_activisteDiedPunishmentMoney", o.activistPenalty},
                  {"RewardMoney", o.reward},
                  {"ScoreCounterDuration", o.scoreCounterDuration},
                  {"MissionCompletedSceneCamera", "ResultCamera"}};

    // GameManager gets the map and the vehicles as template names, not paths, so those templates
    // must be added before the scene loads. The water vehicle is at index 0, the gas vehicle at
    // index 1.
    json objects = json::array({
        Obj("Systems", json::array({Comp("GameManager", {{"_map", "TestMap"},
                                                         {"_vehicles", {"WaterVehicle", "GasVehicle"}},
                                                         {"_currentMoneyText", "Canvas/HUD/MoneyText"}}),
                                    Comp("LevelManager", level), Comp("UIManager", ui),
                                    Comp("ButtonManager", {{"Buttons", entries}}), Comp("GamePlayButtonActionHandler"),
                                    Comp("WarningManager"), Comp("BannerAdManager"), Comp("RewardedAdManager"),
                                    Comp("TimeScaleControl")})),
        // Listed after GameManager on purpose: the execution order, not the
        // scene order, must put the registry first.
        Obj("References", json::array({Comp("SceneReferences")})),
        Tagged(
            Obj("PlayerCharacter", json::array({Comp("ThirdPersonUserControl"),
                                                Comp("PlayerCharacterDamageReceiverManager"), Comp("AudioListener")})),
            "RPMalePlayer"),
        Obj("ActivistPoliceTarget_Object"),
        Obj("ActivistDetentionTarget_Object"),
        Tagged(Obj("Siren"), "SirenSoundsManager"),
        Obj("FreeLook", json::array({Comp("FreeLookCamera")})),
        Inactive(Obj("ResultCamera", json::array({Comp("Camera")}))),
        Obj("Base", json::array({Comp("MissionReturnController")})),
        Obj("Sounds", json::array(),
            json::array({Sound("Slogan", "slogan"), Sound("Failed", "failed"), Sound("Boom", "boom"),
                         Sound("Ambience", "ambience"), Sound("Completed", "completed"), Sound("Counter", "counter")})),
        Obj("Canvas", json::array({Comp("Canvas")}), canvasChildren),
    });
    for (const auto& extra : o.extraObjects) objects.push_back(extra);
    return json{{"objects", objects}}.dump();
}

class MissionFixture : public cordon::test::SceneFixture {
protected:
    // Scene text names components by type, so the types must be registered before a load. The
    // constructor runs for each test, while the global registry is shared, so the same
    // registrations are repeated.
    MissionFixture() {
        ComponentRegistry& r = ComponentRegistry::Global();
        RegisterMissionComponents(r);
        RegisterGameVehicleComponents(r);
        RegisterGameAdsComponents(r);
        RegisterVehicleComponents(r);
        auto& audio = world().System<AudioSystem>();
        // The names have to match the clips that MissionSceneJson gives to the Sound objects.
        for (const char* clip : {"slogan", "failed", "boom", "ambience", "completed", "counter"})
            audio.AddClip(clip, 1.0f);
    }

    bool LoadMission(const MissionOptions& options = {}) {
        // Template names must match GameManager's vehicle list. The water vehicle has armour and
        // no gas flag, the gas vehicle the reverse, so both flags are covered in both states.
        AddTemplateText("WaterVehicle", VehicleTemplate(false, true, "TTRCV"));
        AddTemplateText("GasVehicle", VehicleTemplate(true, false, "TTZPT"));
        // These are the tags given through Tagged in the scene and the vehicle template; a new
        // tagged object needs its tag added here.
        return LoadMissionScene(MissionSceneJson(options),
                                {"RPMalePlayer", "SirenSoundsManager", "PlayerVehicle", "DriveVehicle",
                                 "VehicleCameraSwitcher", "GasGrenadeControl"});
    }

    // Loads `sceneJson` at once as the scene "Mission", the project's tags
    // extended by `tags`, and runs its first frame (the Start steps). The map
    // template "TestMap" is added here; the vehicle templates the scene
    // spawns are the caller's to add before.
    bool LoadMissionScene(std::string sceneJson, std::initializer_list<const char*> tags = {}) {
        // Works on a copy, which takes effect only through SetProjectSettings and therefore has to
        // be complete before the load. The HasTag check keeps a tag from being listed twice.
        ProjectSettings s = settings();
        for (const char* tag : tags)
            if (!s.HasTag(tag)) s.tags.push_back(tag);
        s.scenes.push_back("Mission");
        auto& scenes = world().System<SceneManager>();
        scenes.SetProjectSettings(s);
        AddTemplateText("TestMap", R"({"objects": [{"name": "Map"}]})");
        scenes.AddSceneText("Mission", std::move(sceneJson));
        const bool ok = scenes.LoadSceneNow("Mission");
        // A failed load turns the log lines into test failures, so the reason shows in the test
        // output. The frame still runs, and the caller gets false.
        if (!ok)
            for (const auto& line : log().Lines()) ADD_FAILURE() << line;
        Step();
        return ok;
    }

    // These accessors dereference without a check, so they need a loaded mission. Ask for them
    // again after another load instead of keeping the reference.
    LevelManager& level() { return *LevelManager::Instance(); }
    UIManager& hud() { return *UIManager::Instance(); }
    SceneReferences& refs() { return *SceneReferences::Instance(); }
    GamePlayButtonActionHandler& actions() { return *GamePlayButtonActionHandler::Instance(); }
    VehicleMovementControlV2& vehicle() { return *refs().VehicleMovementControlV2; }
    int Money() { return prefs().GetInt("money", 0); }

    // Builds the plain type name, so with a repeated type it reaches the first button and not the
    // one with a suffix.
    void ClickButton(ButtonType type) { Click("Canvas/" + TypeName(static_cast<int>(type))); }
    // For tests that move or hold a pointer themselves instead of using a whole click.
    Vector2 ButtonCentre(ButtonType type) {
        auto* rect = Get<ui::RectTransform>("Canvas/" + TypeName(static_cast<int>(type)));
        return rect->ScreenRect().center();
    }
    std::string TextOf(std::string_view path) { return Get<ui::Text>(path)->text; }

    // Meets all four objectives through the counters, as the gameplay would.
    void MeetObjectives() { level().CompleteMissionForTest(); }
    // Calls the trigger handler directly with the vehicle's collider, the BoxCollider on the
    // template's root, so nothing has to be driven to the base and no physics step is needed. The
    // vehicle must have been spawned and set in SceneReferences.
    void VehicleEntersBase() {
        auto* base = Get<MissionReturnController>("Base");
        base->OnTriggerEnter(*refs().PlayerVehicle->GetComponent<Collider>());
    }
};

}  // namespace cordon::game::test
