/*
 * Describes activists, fires and volumes as JSON objects, which LoadWith passes to the mission
 * loader as extra scene objects. Parts refer to each other by scene path, such as
 * "Activist/Meter/Bar", so the names given to child objects and the paths in component fields must
 * change together. Once a scene is loaded, a test reaches its components through the fixture's
 * accessors, changes flags or positions, and steps time. The accessors dereference what they find,
 * so a load has to succeed before they are used.
 */
#pragma once
// Activist and hazard scenes on top of the mission fixture: activists with
// their trigger children and meter bar, fires, zones, and tagged volumes
// that stand in for the water jet, the aim volume, gas clouds and kill
// volumes. Contacts are either sent straight to a component (to pin a rule)
// or made by moving volumes through the physics world.

#include <string>

#include "game/activists/ActivistDeterredManagerV2.h"
#include "game/activists/ActivistTriggers.h"
#include "game/activists/ActivistsModule.h"
#include "game/activists/EnemyAI.h"
#include "game/activists/EnemyMovement.h"
#include "game/activists/FireExtinguishingManagerV2.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/mission/MissionFixture.h"

namespace cordon::game::test {

// Replaces the whole "transform" entry, so a rotation or scale set on the object earlier would be
// lost.
inline json At(json o, Vector3 p) {
    o["transform"] = {{"position", {p.x, p.y, p.z}}};
    return o;
}

// A volume tagged `tag` with a trigger box and a kinematic body, so that it
// reports against static triggers too.
inline json Volume(std::string name, std::string tag, Vector3 p, Vector3 size = {1, 1, 1}) {
    return At(Tagged(Obj(std::move(name),
                         json::array({Comp("Rigidbody", {{"isKinematic", true}}),
                                      Comp("BoxCollider", {{"isTrigger", true}, {"size", {size.x, size.y, size.z}}})})),
                     std::move(tag)),
              p);
}

// The bar starts inactive, so a test that finds it active knows that something switched it on.
// ActivistJson and FireJson both build paths from these child names; renaming one here breaks the
// fields in both. Fires refer to the icons and the value, and leave the four labels unreferenced.
inline json MeterBar() {
    return Inactive(Obj(
        "Bar", json::array(),
        json::array({Obj("WaterIcon", json::array({Comp("Image")})), Obj("GasIcon", json::array({Comp("Image")})),
                     Obj("Value", json::array({Comp("Image", {{"type", "Filled"}})})),
                     Obj("ValueText", json::array({Comp("Text", {{"text", "100"}})})), TextObj("SurrenderLabel", false),
                     TextObj("DiedLabel", false), TextObj("CuffedLabel", false), TextObj("DetainedLabel", false)})));
}

// The three JSON members are laid over the defaults key by key, so a test names just the fields it
// cares about.
struct ActivistSpec {
    std::string name = "Activist";
    Vector3 position{0, 0, 10};
    json ai = json::object();  // EnemyAI fields over the defaults below
    json movement = json::object();
    json meter = json::object();
    bool agent = false;
};

// The default ranges keep an activist passive: 0 for throwing cannot be met from 10 m away, and no
// distance can fall to -1, so flight stays off even at the same spot.
inline json ActivistJson(const ActivistSpec& s) {
    const std::string& n = s.name;
    json ai = {{"_characterThrowAttackDetectionRange", 0},
               {"_vehicleThrowAttackDetectionRange", 0},
               {"_characterEscapeDetectionRange", -1},
               {"_vehicleEscapeDetectionRange", -1},
               {"_enemyHandRig", n + "/Hand"},
               {"_detentionTrigger", n + "/DetentionTrigger"},
               {"_deathTrigger", n + "/DeathTrigger"},
               {"CuffetSound", n + "/CuffetSound"}};
    // A null given here replaces the default and does not remove the key. The throw test uses that
    // to take the hand away.
    ai.update(s.ai);
    // The durations are seconds for the full 100 points. Water at 4 s falls 25 a second, or 0.5
    // per 0.02 s step, and gas at 2 s falls 50. Recovery over 8 s and 16 s gives 12.5 and 6.25 a
    // second.
    json meter = {{"_enemyAI", n},
                  {"_bar", n + "/Meter/Bar"},
                  {"_waterTriggerImage", n + "/Meter/Bar/WaterIcon"},
                  {"_gasTriggerImage", n + "/Meter/Bar/GasIcon"},
                  {"_valueImage", n + "/Meter/Bar/Value"},
                  {"_valueText", n + "/Meter/Bar/ValueText"},
                  {"_activistSurrenderWarningText", n + "/Meter/Bar/SurrenderLabel"},
                  {"_activistDiedWarningText", n + "/Meter/Bar/DiedLabel"},
                  {"_activistCuffedWarningText", n + "/Meter/Bar/CuffedLabel"},
                  {"_activistDetainedWarningText", n + "/Meter/Bar/DetainedLabel"},
                  {"_waterDeterredDuration", 4},
                  {"_gasBombDeterredDuration", 2},
                  {"_waterDeterredIncreaseDuration", 8},
                  {"_gasBombDeterredIncreaseDuration", 16},
                  {"_cuffetDuration", 1}};
    meter.update(s.meter);
    // Without gravity the activist keeps the height it is placed at, which the throw test needs
    // when it puts one at y = 10 with nothing below.
    json comps = json::array({Comp("Rigidbody", {{"useGravity", false}, {"constraints", 112}}),
                              Comp("CapsuleCollider", {{"radius", 0.3}, {"height", 1.8}}),
                              Comp("Animator", {{"controller", "Activist"}}), Comp("EnemyAI", ai),
                              Comp("EnemyMovement", s.movement)});
    if (s.agent) comps.push_back(Comp("NavMeshAgent", {{"radius", 0.3}, {"acceleration", 20}}));
    // DetentionTrigger starts inactive and DeathTrigger active, so tests can see surrender open
    // the first and cuffing close both. The tag sits on the root alone; the child triggers do not
    // carry it.
    json o = Tagged(
        Obj(n, comps,
            json::array(
                {Obj("Hand"),
                 Inactive(Obj("DetentionTrigger",
                              json::array({Comp("SphereCollider", {{"isTrigger", true}, {"radius", 1}}),
                                           Comp("ActivistDetentionManagerV2", {{"_enemyAI", n}})}))),
                 Obj("DeathTrigger", json::array({Comp("SphereCollider", {{"isTrigger", true}, {"radius", 0.5}}),
                                                  Comp("ActivistDeathManagerV2", {{"_enemyAI", n},
                                                                                  {"_deathSound", n + "/DeathSound"},
                                                                                  {"_yuhSlogan", n + "/Slogan"}})})),
                 Obj("Meter",
                     json::array({Comp("CapsuleCollider", {{"isTrigger", true}, {"radius", 0.4}, {"height", 1.8}}),
                                  Comp("ActivistDeterredManagerV2", meter)}),
                     json::array({MeterBar()})),
                 Sound("CuffetSound", "slogan"), Sound("DeathSound", "boom"), Sound("Slogan", "slogan")})),
        "Activist");
    return At(o, s.position);
}

// The manager sits on Extinguisher, a sibling of Flames, so switching the flames off leaves the
// manager and its bar running.
inline json FireJson(std::string name, Vector3 p, json fields = json::object()) {
    json f = {{"_bar", name + "/Extinguisher/Bar"},
              {"_waterTriggerImage", name + "/Extinguisher/Bar/WaterIcon"},
              {"_gasTriggerImage", name + "/Extinguisher/Bar/GasIcon"},
              {"_valueImage", name + "/Extinguisher/Bar/Value"},
              {"_valueText", name + "/Extinguisher/Bar/ValueText"},
              {"_fire", name + "/Flames"},
              {"_waterExtinguishingDuration", 5},
              {"_gasBombExtinguishingDuration", 2},
              {"_waterExtinguishingIncreaseDuration", 10},
              {"_gasBombExtinguishingIncreaseDuration", 20}};
    f.update(fields);
    json extinguisher = Obj("Extinguisher",
                            json::array({Comp("SphereCollider", {{"isTrigger", true}, {"radius", 1.5}}),
                                         Comp("FireExtinguishingManagerV2", f)}),
                            json::array({MeterBar()}));
    json flames =
        Tagged(Obj("Flames", json::array({Comp("SphereCollider", {{"isTrigger", true}, {"radius", 1}})})), "Fire");
    // The name is moved from here and not earlier, because the paths and fields above still read
    // it.
    return At(Obj(std::move(name), json::array(), json::array({extinguisher, flames})), p);
}

class ActivistsFixture : public MissionFixture {
protected:
    // Registration comes before any load, since scene data names its components by string.
    ActivistsFixture() { RegisterActivistsComponents(ComponentRegistry::Global()); }

    // Overwrites any extraObjects already in the options. Tests assert the result, as the
    // accessors below have nothing to point at after a failed load.
    bool LoadWith(json extra, MissionOptions o = {}) {
        o.extraObjects = std::move(extra);
        return LoadMission(o);
    }

    EnemyAI& ai(const std::string& n = "Activist") { return *Get<EnemyAI>(n); }
    EnemyMovement& movement(const std::string& n = "Activist") { return *Get<EnemyMovement>(n); }
    // Takes the activist's name, not a path, and adds the "/Meter" child itself.
    ActivistDeterredManagerV2& meter(const std::string& n = "Activist") {
        return *Get<ActivistDeterredManagerV2>(n + "/Meter");
    }
    Animator& animator(const std::string& n = "Activist") { return *Get<Animator>(n); }
    // Unlike its neighbours this takes a full path, and it finds a collider of whatever shape
    // through the base type.
    Collider& collider(const std::string& path) { return *Obj(path)->GetComponent<Collider>(); }

    void PlaceOfficer(Vector3 p) { refs().PlayerCharacter->transform().SetPosition(p); }
    void PlaceVehicle(Vector3 p) { refs().PlayerVehicle->transform().SetPosition(p); }
    // Fixed steps of 0.02 s: frames of exactly one step each.
    void FixedSteps(int n) {
        // The frame time stays at 0.02 s afterwards, so a plain Step() that follows also runs at
        // that length. Fifty steps make one second.
        SetFrameTime(0.02f);
        Step(n);
    }
};

}  // namespace cordon::game::test
