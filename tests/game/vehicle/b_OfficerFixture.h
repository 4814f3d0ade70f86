/*
 * Builds the whole mission scene as JSON text and loads it in one go. OfficerMissionSceneJson
 * parses the base scene from MissionSceneJson, looks objects up by name, replaces the officer's
 * parts, adds to the HUD, and then writes the paths of the new elements into the UIManager fields.
 * OfficerFixture registers the component types before any load, and its accessors find objects by
 * the same paths the builder used, so renaming an object means changing the builder, the UIManager
 * fields and the accessors together.
 */
#pragma once
// The mission scene of the mission tests with the officer made whole: a main
// camera, the character controller and its body, the touch feed, an animator,
// a death sound, and the on-foot HUD (joystick, jump button, look area, pause
// button, the three meters). Fields given in OfficerSetup override the
// defaults; `camera` false leaves the scene without a main camera.

#include <string>

#include "game/vehicle/FixedButton.h"
#include "game/vehicle/FixedTouchField.h"
#include "game/vehicle/PlayerCharacterDamageReceiverManager.h"
#include "game/vehicle/ThirdPersonInputV2.h"
#include "game/vehicle/ThirdPersonUserControl.h"
#include "platform/anim/Animator.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraRigs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "tests/game/mission/MissionFixture.h"

namespace cordon::game::test {

// The two JSON objects are merged over the defaults key by key, so a test names just the fields it
// changes: damage = {{"_armor", 0}} still leaves `_health` at 100.
struct OfficerSetup {
    bool camera = true;
    bool animated = false;  // the shipped animator controller and footsteps
    json damage = json::object();
    json input = json::object();
};

// Searches the given list alone and does not descend into children, so a nested object needs one
// call per level, as with Canvas and then HUD. The result is a reference into the array: adding to
// that array afterwards can leave it dangling. A missing name throws, so a changed base scene
// fails here and not later in a test.
inline json& NamedIn(json& list, const std::string& name) {
    for (auto& o : list)
        if (o["name"] == name) return o;
    throw std::runtime_error("fixture: no object " + name);
}

inline json& FirstComponent(json& obj, const std::string& type) {
    for (auto& c : obj["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("fixture: no component " + type);
}

// Components in `more` come after the RectTransform and Image, so those two are there for the
// added behaviour, such as a Joystick or FixedButton.
inline json Rect(std::string name, Vector2 pos, Vector2 size, json more = json::array()) {
    json comps =
        json::array({Comp("RectTransform", {{"anchoredPosition", {pos.x, pos.y}}, {"sizeDelta", {size.x, size.y}}}),
                     Comp("Image")});
    for (auto& c : more) comps.push_back(c);
    return Obj(std::move(name), comps);
}

inline std::string OfficerMissionSceneJson(const OfficerSetup& s) {
    json doc = json::parse(MissionSceneJson({}));
    json& objects = doc["objects"];

    json damage = {{"_diedSound", "PlayerCharacter/DiedSound"},
                   {"_health", 100},
                   {"_armor", 100},
                   {"_gasMask", 100},
                   {"_fireHealthDamageRate", 10},
                   {"_gasHealthDamageRate", 20},
                   {"_armorDamageRate", 5},
                   {"_gasMaskDamageRate", 4},
                   {"_stoneHealthDamage", 10},
                   {"_stoneArmorDamage", 20},
                   {"_fireworkHealthDamage", 15},
                   {"_fireworkArmorDamage", 25},
                   {"_molotovHealthDamage", 30},
                   {"_molotovArmorDamage", 40}};
    // Merging after the defaults makes the test's value win where both have the key; a key unknown
    // to the defaults is added.
    damage.update(s.damage);
    json input = {{"thirdPersonUserControl", "PlayerCharacter"},
                  {"cineCam", "FreeLook"},
                  {"sensitivityX", 0.5},
                  {"sensitivityY", 0.25}};
    input.update(s.input);
    // This reference must be finished with before the camera and ground are added below, because
    // growing `objects` can move its elements.
    json& officer = NamedIn(objects, "PlayerCharacter");
    // Assigning the array drops the components the base scene gave the officer; nothing from there
    // is merged in.
    officer["components"] = json::array({
        Comp("Rigidbody", {{"mass", 80}, {"constraints", 112}}),
        Comp("CapsuleCollider", {{"radius", 0.35}, {"height", 1.8}, {"center", {0, 0.9, 0}}}),
        Comp("ThirdPersonCharacter"),
        s.animated ? Comp("Animator", {{"controller", "Officer"}}) : Comp("Animator"),
        Comp("ThirdPersonUserControl", {{"mobile", true}}),
        Comp("ThirdPersonInputV2", input),
        Comp("PlayerCharacterDamageReceiverManager", damage),
        Comp("AudioListener"),
    });
    // This replaces the child list, so the Footsteps child has to be pushed afterwards or it would
    // be lost.
    officer["children"] = json::array({Sound("DiedSound", "died")});
    if (s.animated) {
        officer["components"].push_back(Comp("FootstepSystem", {{"_audioSource", "PlayerCharacter/Footsteps"},
                                                                {"_leftClip", "OfficerFootstepLeft"},
                                                                {"_rightClip", "OfficerFootstepRight"}}));
        officer["children"].push_back(Obj("Footsteps", json::array({Comp("AudioSource", {{"playOnAwake", false}})})));
    }
    if (s.camera)
        objects.insert(objects.begin(), Tagged({{"name", "Main Camera"},
                                                {"transform", {{"position", {0, 2, -5}}}},
                                                {"components", json::array({Comp("Camera")})}},
                                               "MainCamera"));
    // The box is 1 high and centred at -0.5, which puts its top at height 0. The officer's
    // capsule, 1.8 high with its centre at 0.9, has its lower end at the same height.
    objects.push_back({{"name", "Ground"},
                       {"transform", {{"position", {0, -0.5, 0}}}},
                       {"components", json::array({Comp("BoxCollider", {{"size", {100, 1, 100}}})})}});

    // Looked up only now, after the insertions into `objects`, so that the references to Canvas,
    // HUD and its children stay valid while elements are added.
    json& canvas = NamedIn(objects, "Canvas");
    json& hud = NamedIn(canvas["children"], "HUD");
    json& kids = hud["children"];
    kids.push_back(Obj("PlayerCharacterControl", json::array({Comp("RectTransform")}),
                       json::array({Rect("Joystick", {-600, -300}, {200, 200}, json::array({Comp("Joystick")})),
                                    Rect("JumpButton", {600, -300}, {100, 100}, json::array({Comp("FixedButton")}))})));
    kids.push_back(Rect("TouchField", {0, 300}, {600, 300}, json::array({Comp("FixedTouchField")})));
    kids.push_back(Rect("PauseButton", {800, 450}, {60, 60}));
    for (const char* bar : {"HealthBar", "ArmorBar", "GasMaskBar"}) kids.push_back(Rect(bar, {0, 480}, {10, 10}));
    for (const char* text : {"HealthText", "ArmorText", "GasMaskText"}) kids.push_back(TextObj(text));

    // The update keeps the UIManager fields already in the base scene and adds or replaces these.
    // Each path must match the names and nesting pushed just above.
    json& ui = FirstComponent(NamedIn(objects, "Systems"), "UIManager")["fields"];
    ui.update({{"LeftJoystick", "Canvas/HUD/PlayerCharacterControl/Joystick"},
               {"JumpButton", "Canvas/HUD/PlayerCharacterControl/JumpButton"},
               {"TouchField", "Canvas/HUD/TouchField"},
               {"PlayerCharacterControlObject", "Canvas/HUD/PlayerCharacterControl"},
               {"PauseButton", "Canvas/HUD/PauseButton"},
               {"HealthBarImage", "Canvas/HUD/HealthBar"},
               {"ArmorBarImage", "Canvas/HUD/ArmorBar"},
               {"GasMaskBarImage", "Canvas/HUD/GasMaskBar"},
               {"HealthBarText", "Canvas/HUD/HealthText"},
               {"ArmorBarText", "Canvas/HUD/ArmorText"},
               {"GasMaskBarText", "Canvas/HUD/GasMaskText"}});
    // Volumes and thrown objects well away from him: tests hand him their
    // enters and leaves directly.
    float x = 20;
    // Captures x by reference and moves it on by 5 per call, so the objects do not overlap:
    // FireThing stands at x = 20, GasThing at 25, and Fire2, the sixth, at 45.
    const auto thing = [&](std::string name, std::string tag) {
        json o =
            Tagged(Obj(std::move(name), json::array({Comp("BoxCollider", {{"isTrigger", true}})})), std::move(tag));
        o["transform"] = {{"position", {x, 0, 20}}};
        x += 5;
        return o;
    };
    for (const char* tag : {"Fire", "Gas", "Stone", "Firework", "Molotov"})
        objects.push_back(thing(std::string(tag) + "Thing", tag));
    // A second object with the Fire tag lets a test enter two fires and leave just one of them.
    objects.push_back(thing("Fire2", "Fire"));
    return doc.dump();
}

class OfficerFixture : public MissionFixture {
protected:
    // Registration belongs in the constructor because the scene loader needs the component types
    // by the time a test calls LoadOfficerMission.
    OfficerFixture() {
        RegisterCharacterComponents();
        world().System<AudioSystem>().AddClip("died", 2.0f);
    }

    // Both vehicle templates are added before the scene text is loaded. The result must be
    // checked, since the accessors below dereference what they find without a test of their own.
    bool LoadOfficerMission(const OfficerSetup& s = {}) {
        AddTemplateText("WaterVehicle", VehicleTemplate(false, true, "TTRCV"));
        AddTemplateText("GasVehicle", VehicleTemplate(true, false, "TTZPT"));
        return LoadMissionScene(OfficerMissionSceneJson(s));
    }

    ThirdPersonUserControl& control() { return *Get<ThirdPersonUserControl>("PlayerCharacter"); }
    PlayerCharacterDamageReceiverManager& officer() {
        return *Get<PlayerCharacterDamageReceiverManager>("PlayerCharacter");
    }
    ui::Joystick& joystick() { return *Get<ui::Joystick>("Canvas/HUD/PlayerCharacterControl/Joystick"); }
    FixedButton& jump() { return *Get<FixedButton>("Canvas/HUD/PlayerCharacterControl/JumpButton"); }
    FixedTouchField& field() { return *Get<FixedTouchField>("Canvas/HUD/TouchField"); }
    FreeLookCamera& rig() { return *Get<FreeLookCamera>("FreeLook"); }
    Vector2 Centre(std::string_view path) { return Get<ui::RectTransform>(path)->ScreenRect().center(); }

    // Calls the trigger handler directly, without moving the officer or running physics. `thing`
    // is an object name such as "GasThing", not a tag, and a test ends the contact itself with
    // Leave.
    void Enter(const char* thing) { officer().OnTriggerEnter(*Obj(thing)->GetComponent<Collider>()); }
    void Leave(const char* thing) { officer().OnTriggerExit(*Obj(thing)->GetComponent<Collider>()); }
    // Sends the tilt as an input event addressed by path, instead of writing to the joystick
    // component.
    void Tilt(Vector2 v) { Inject(input::InputEvent::Joystick("Canvas/HUD/PlayerCharacterControl/Joystick", v)); }
};

}  // namespace cordon::game::test
