/*
 * Builds the vehicle templates and the mission scene as JSON text: the base helpers' text is
 * parsed, objects and component fields are added to the parsed document, and it is dumped again.
 * LoadVehicleMission passes a VehicleSetup through these builders, registers the results as
 * templates and loads the scene. Objects are tied together by name paths, so a renamed object must
 * also be renamed in the component fields and in the accessors at the end. The accessors look
 * their object up at each call and need a mission loaded before.
 */
#pragma once
// The mission scene of the mission tests with a fuller vehicle: a water
// cannon (tank, jet, hit volume, sound, turret and barrel), a grenade
// launcher with a grenade template, the vehicle's damage receiver with two
// flames, a drag area and a chosen number of cameras, and the HUD objects
// that these write. Fields given in VehicleSetup override the defaults.

#include <stdexcept>
#include <string>

#include "game/mission/WarningManager.h"
#include "game/vehicle/GasGrenadeControl.h"
#include "game/vehicle/NozzleMovementV3.h"
#include "game/vehicle/PlayerVehicleDamageReceiverManager.h"
#include "game/vehicle/WaterControl.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "tests/game/mission/MissionFixture.h"

namespace cordon::game::test {

// The four json members hold field overrides for one component each, keyed by the component's own
// field names; left empty, they keep the defaults. The mission options go to the scene, not to the
// vehicle.
struct VehicleSetup {
    bool gas = false;  // the gas-grenade vehicle instead of the water cannon
    int cameras = 3;
    json water = json::object();
    json grenades = json::object();
    json damage = json::object();
    json nozzle = json::object();
    MissionOptions mission;
};

// Merges the top level only: an override of "_flames" replaces the whole list rather than adding
// to it, and a key the base lacks is added. The base comes in by value, so the caller's object
// stays as it was.
inline json Merged(json base, const json& overrides) {
    base.update(overrides);
    return base;
}

// Searches direct children only and returns the first match. The reference points into the
// children array, so adding a child to that array afterwards can leave it dangling. A missing
// child throws, which stops the test at the setup and names the child.
inline json& ChildNamed(json& obj, const std::string& name) {
    for (auto& c : obj["children"])
        if (c["name"] == name) return c;
    throw std::runtime_error("fixture: no child " + name);
}

// Returns the first component of the type, again as a reference into the document, so that writing
// to its fields changes the template.
inline json& ComponentOf(json& obj, const std::string& type) {
    for (auto& c : obj["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("fixture: no component " + type);
}

inline std::string FullVehicleTemplate(const VehicleSetup& s) {
    json doc = json::parse(VehicleTemplate(s.gas, !s.gas, s.gas ? "TTZPT" : "TTRCV"));
    json& root = doc["objects"][0];
    json& children = root["children"];

    json cams = json::array();
    // Objects are created from index 2 on; Cam0 and Cam1 are listed by name only and must come
    // from the base template. With four cameras the list is Cam0 to Cam3, and Cam2 and Cam3 are
    // added here.
    for (int i = 0; i < s.cameras; ++i) {
        const std::string name = "Cam" + std::to_string(i);
        if (i >= 2) children.push_back(Obj(name, json::array({Comp("Camera")})));
        cams.push_back(name);
    }
    // Looked up after the cameras are added, and written before ScreenDrag is: each push into
    // children may move its elements and would leave this reference dangling.
    json& switcher = ComponentOf(ChildNamed(root, "Switcher"), "VehicleCameraSwitcher");
    switcher["fields"]["cameras"] = cams;
    switcher["fields"]["ScreenDrag"] = "ScreenDrag";
    children.push_back(Obj("ScreenDrag"));

    // These paths start below the vehicle's root and must match the names in the Cannon tree built
    // further down. The tank starts full, 500 of 500.
    json water = Merged({{"_waterPS", "Cannon/Barrel/Jet"},
                         {"_waterTrigger", "Cannon/Barrel/Jet/Hit"},
                         {"_waterSound", "Cannon/Sound"},
                         {"_waterMaxCapacity", 500},
                         {"_waterCapacity", 500},
                         {"_waterReductionDuration", 10},
                         {"_waterFillingDuration", 30}},
                        s.water);
    json nozzle = Merged({{"MainCam", "Cam0"},
                          {"MainNozzle", "Cannon"},
                          {"MainNozzleX", "Cannon/Barrel"},
                          {"SliderMinValue", -10},
                          {"SliderMaxValue", 30},
                          {"SliderValue", 5}},
                         s.nozzle);
    // The hit volume starts inactive and sits below the jet, which sits below the barrel, so it
    // moves with both.
    json jet = Obj("Jet",
                   json::array({Comp("ParticleSystem", {{"maxParticles", 4500},
                                                        {"emission", {{"rateOverTime", 3000}}},
                                                        {"collision", {{"enabled", true}}}})}),
                   json::array({Tagged(Inactive(Obj("Hit", json::array({Comp("BoxCollider", {{"isTrigger", true}})}))),
                                       "rcv_WaterContact")}));
    children.push_back(
        {{"name", "Cannon"},
         {"transform", {{"position", {0, 3, 0}}}},
         {"components", json::array({Comp("WaterControl", water), Comp("NozzleMovementV3", nozzle)})},
         {"children", json::array({Obj("Barrel", json::array(), json::array({jet})), Inactive(Obj("Sound"))})}});

    // The two fire rates run in opposite directions. By the damage tests, a health rate of 10
    // takes 1 point in a step of 0.1 s, while an armour rate of 5 takes 2 points and one of 1.25
    // takes 8: the smaller armour rate does more damage. A molotov rate of 30 gives a burn of 10
    // s, and 3 gives 1 s.
    json damage = Merged({{"_health", 100},
                          {"_armor", 100},
                          {"_fireHealthDamageRate", 10},
                          {"_fireArmorDamageRate", 5},
                          {"_fireRecheckRadius", 5},
                          {"_molotovHitCounterMax", 3},
                          {"_molotovArmorDamageRate", 30},
                          {"_molotovHealthDamage", 10},
                          {"_flames", {"Damage/Flame0", "Damage/Flame1"}}},
                         s.damage);
    children.push_back(Obj(
        "Damage",
        json::array({Comp("PlayerVehicleDamageReceiverManager", damage), Comp("BoxCollider", {{"isTrigger", true}})}),
        json::array({Inactive(Obj("Flame0")), Inactive(Obj("Flame1"))})));

    // Fetched once the last child has been added, so the reference stays valid to the end.
    json& grenadesObj = ChildNamed(root, "Grenades");
    // Replaces all fields of the first component, found by its position; values from the base
    // template are dropped, not merged.
    grenadesObj["components"][0]["fields"] = Merged({{"_gasGrenade", "GasGrenade"},
                                                     {"_shotPoint", "Grenades/ShotPoint"},
                                                     {"_shotSpeed", 20},
                                                     {"_gasGrenadeMax", 3},
                                                     {"_gasGrenadeCurrent", 3},
                                                     {"_ammunitionLoadingDuration", 6},
                                                     {"_shotSound", "Grenades/ShotSound"}},
                                                    s.grenades);
    grenadesObj["children"] =
        json::array({{{"name", "ShotPoint"}, {"transform", {{"position", {0, 4, 1}}, {"rotation", {0, 90, 0}}}}},
                     Sound("ShotSound", "launch")});
    return doc.dump();
}

inline std::string FullMissionSceneJson(const MissionOptions& o) {
    json doc = json::parse(MissionSceneJson(o));
    // Both will point into doc. They stay valid because only the HUD's own children array grows
    // afterwards; adding to the scene's objects or to the Canvas would put them at risk.
    json* hud = nullptr;
    json* ui = nullptr;
    for (auto& obj : doc["objects"]) {
        if (obj["name"] == "Canvas") hud = &ChildNamed(obj, "HUD");
        if (obj["name"] == "Systems") ui = &ComponentOf(obj, "UIManager")["fields"];
    }
    auto image = [](std::string name) {
        return Obj(std::move(name), json::array({Comp("RectTransform"), Comp("Image")}));
    };
    json& kids = (*hud)["children"];
    for (const char* t :
         {"WaterBarText", "WaterDurationText", "AmmoDurationText", "VehicleHealthText", "VehicleArmorText"})
        kids.push_back(TextObj(t));
    // The three Ammo images match the launcher's default maximum of 3 grenades.
    for (const char* i : {"WaterBarImage", "WaterFillingBarImage", "AmmoBarImage", "VehicleHealthBar",
                          "VehicleArmorBar", "Ammo0", "Ammo1", "Ammo2"})
        kids.push_back(image(i));
    kids.push_back(Inactive(Obj("WaterFillingPanel")));
    kids.push_back(Inactive(Obj("AmmunitionLoadingPanel")));
    kids.push_back(Obj("NozzleSlider", json::array({Comp("RectTransform"), Comp("Slider")})));
    // Sets these fields and leaves the manager's other ones alone. Some field names differ from
    // the object they point to: WaterFillingDurationText is bound to WaterDurationText, and
    // AmmunitionLoadingBarImage to AmmoBarImage.
    ui->update({{"WaterBarText", "Canvas/HUD/WaterBarText"},
                {"WaterBarImage", "Canvas/HUD/WaterBarImage"},
                {"WaterFillingPanel", "Canvas/HUD/WaterFillingPanel"},
                {"WaterFillingBarImage", "Canvas/HUD/WaterFillingBarImage"},
                {"WaterFillingDurationText", "Canvas/HUD/WaterDurationText"},
                {"GasAmmoImages", {"Canvas/HUD/Ammo0", "Canvas/HUD/Ammo1", "Canvas/HUD/Ammo2"}},
                {"AmmunitionLoadingPanel", "Canvas/HUD/AmmunitionLoadingPanel"},
                {"AmmunitionLoadingBarImage", "Canvas/HUD/AmmoBarImage"},
                {"AmmunitionLoadingDurationText", "Canvas/HUD/AmmoDurationText"},
                {"MainNozzleXMovementSlider", "Canvas/HUD/NozzleSlider"},
                {"VehicleHealthBarImage", "Canvas/HUD/VehicleHealthBar"},
                {"VehicleArmorBarImage", "Canvas/HUD/VehicleArmorBar"},
                {"VehicleHealthBarText", "Canvas/HUD/VehicleHealthText"},
                {"VehicleArmorBarText", "Canvas/HUD/VehicleArmorText"}});
    return doc.dump();
}

class VehicleFixture : public MissionFixture {
protected:
    // The launcher's ShotSound names this clip, so it is added before a test can load a vehicle.
    VehicleFixture() { world().System<AudioSystem>().AddClip("launch", 0.5f); }

    // May be called several times in one test; tests that do so fetch their objects again after
    // each load.
    bool LoadVehicleMission(const VehicleSetup& s = {}) {
        prefs().SetInt("SelectedVehicleIndex", s.gas ? 1 : 0);
        // Both templates are registered whichever vehicle is selected, each from a copy with its
        // own gas flag and the same overrides. The preference above makes the choice: 1 for gas, 0
        // for water.
        VehicleSetup water = s, gas = s;
        water.gas = false;
        gas.gas = true;
        AddTemplateText("WaterVehicle", FullVehicleTemplate(water));
        AddTemplateText("GasVehicle", FullVehicleTemplate(gas));
        AddTemplateText("GasGrenade", R"({"objects": [{"name": "GasGrenade", "components": [
            {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "SphereCollider"}]}]})");
        // The list includes the tag of the hit volume and the tags that tests give their extra
        // objects, such as Stone, Fire and Molotov.
        return LoadMissionScene(
            FullMissionSceneJson(s.mission),
            {"RPMalePlayer", "SirenSoundsManager", "PlayerVehicle", "DriveVehicle", "VehicleCameraSwitcher",
             "GasGrenadeControl", "Fire", "Molotov", "Stone", "rcv_WaterContact"});
    }

    WaterControl& water() { return *Get<WaterControl>("Vehicle/Cannon"); }
    GasGrenadeControl& grenades() { return *Get<GasGrenadeControl>("Vehicle/Grenades"); }
    PlayerVehicleDamageReceiverManager& damage() { return *Get<PlayerVehicleDamageReceiverManager>("Vehicle/Damage"); }
    ui::Button& shotButton() { return *Get<ui::Button>("Canvas/Shot"); }
    float Fill(std::string_view path) { return Get<ui::Image>(path)->fillAmount(); }
    // Reads the emission setting, 3000 in the template, not the number of live particles.
    float JetRate() { return Get<ParticleSystem>("Vehicle/Cannon/Barrel/Jet")->emission.rateOverTime; }
    EnumTypes::WarningType Warning() { return WarningManager::Instance()->CurrentWarning; }
};

}  // namespace cordon::game::test
