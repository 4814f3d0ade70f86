/*
 * Builds a whole level as JSON text and gives tests a fixture that loads it and reads the result.
 * LevelOptions holds the values that vary, LevelSceneJson writes them into one scene whose
 * components refer to other objects by slash-separated path, and V1Level registers the components
 * and clips that such a scene needs before it is loaded. After Load, the accessors reach the
 * managers through their singletons and other objects by path. The object names are therefore
 * shared between the scene text and the tests, and a rename has to be made in both.
 */
#pragma once
// A small version-1 level built from code: the mission manager with its HUD
// texts and panels, gameManager, the vehicle's health and sound singletons,
// and the officer. Tests add the objects they need (activists, fires...)
// through LevelOptions::extra and drive trigger contacts by calling the
// receiving component's callback with the other side's collider, as the
// physics step does.

#include <nlohmann/json.hpp>

#include <string>

#include "game/v1/gameplay/V1GameplayModule.h"
#include "game/v1/gameplay/V1VehicleManagers.h"
#include "game/v1/gameplay/gameManager.h"
#include "game/v1/gameplay/levelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "tests/support/game/SceneFixture.h"
#include "tests/support/game/SceneJson.h"

namespace cordon::game::v1test {

using json = nlohmann::json;

using cordon::test::Comp;
using cordon::test::Node;
using cordon::test::Sound;
using cordon::test::Tagged;

// Takes the node by value and replaces its whole "transform" entry, so anything set there earlier
// is lost. For a child node the position is relative to the parent.
inline json At(json o, float x, float y, float z) {
    o["transform"] = {{"position", {x, y, z}}};
    return o;
}
inline json TextObj(std::string name) {
    return Node(std::move(name), json::array({Comp("RectTransform"), Comp("Text")}));
}
// A trigger volume that tests hand to OnTrigger* callbacks.
inline json Volume(std::string name, std::string tag) {
    return Tagged(Node(std::move(name), json::array({Comp("BoxCollider", {{"isTrigger", true}})})), std::move(tag));
}

// The defaults ask for one of each objective, with health at 100 and no Shortland manager, so a
// test states just the values it depends on.
struct LevelOptions {
    int maxFire = 1, maxBarricade = 1, maxActivist = 1, maxDetention = 1;
    int earnedPoints = 300;
    float scoreCounterTime = 100;
    int levelLocked = 2;
    float health = 100;
    int gameTimeScaleControl = 0;
    bool shortland = false;  // a ShortlandSoundsControlManager in the scene (before gameManager)
    // Complete root objects, added after the built-in ones. They may refer to built-in objects
    // such as "Sounds/Lose" by path.
    json extra = json::array();
};

// Lets a test change some options inside an expression, for example Load(With([](LevelOptions& o)
// { o.shortland = true; })). The change runs once on a fresh set of defaults.
template <class Fn>
LevelOptions With(Fn&& change) {
    LevelOptions o;
    change(o);
    return o;
}

// The text depends on the options alone and touches no world state. Objects are written in a
// chosen order, so a new one should be inserted with care rather than sorted in.
inline std::string LevelSceneJson(const LevelOptions& o) {
    json hud = json::array();
    // Each of these names is the target of a "Canvas/..." reference in the Level object below.
    for (const char* t : {"FireTitle", "FireInfo", "BarTitle", "BarInfo", "ActTitle", "ActInfo", "DetTitle", "DetInfo",
                          "Earned", "TimesUp", "HealthOver", "OfficerOver", "Killed", "PenaltyTitle", "HealthPenalty",
                          "KilledPenalty", "HealthText"})
        hud.push_back(TextObj(t));
    hud.push_back(Node("HealthBar", json::array({Comp("RectTransform"), Comp("Image", {{"type", "Filled"}})})));
    hud.push_back(Node("Screen", json::array({Comp("RectTransform"), Comp("Image")})));
    // The buttons start active. When a test finds Canvas/MainMenu hidden after the first step, a
    // component has hidden it, not the scene.
    for (const char* b : {"MainMenu", "Restart", "Pause", "Settings"})
        hud.push_back(Node(b, json::array({Comp("RectTransform"), Comp("Image"), Comp("Button")})));
    hud.push_back(Node("Briefing"));
    hud.push_back(Node("Hud"));
    // These panels start inactive, so a later check that one is active proves that running code
    // opened it. Briefing and Hud above start active for the opposite reason.
    for (const char* p : {"Vignette", "Completed", "Failed", "PausedPanel", "SettingsPanel", "Blur", "FailedBlur"}) {
        json panel = Node(p);
        panel["active"] = false;
        hud.push_back(panel);
    }

    json objects = json::array();
    // Written ahead of the Level object that carries gameManager. Tests read ShortlandDriving_bool
    // directly after Load without a step, so its value has to be settled while the scene loads.
    if (o.shortland)
        objects.push_back(Node(
            "Shortland", json::array({Comp("ShortlandSoundsControlManager", {{"sirenManager_Object", "Sirens"}})})));
    objects.push_back(Node("Canvas", json::array({Comp("RectTransform"), Comp("Canvas")}), hud));
    // Some sources are shared: activists use Sounds/Lose as their death sound and
    // Sounds/ActivistDied as their CuffetSound. A count of "lose" plays can therefore include
    // deaths as well as a lost mission.
    objects.push_back(Node(
        "Sounds", json::array(),
        json::array({Sound("Slogans", "slogans"), Sound("ActivistDied"), Sound("Count", "count"), Sound("Win", "win"),
                     Sound("Lose", "lose"), Sound("Boom", "boom"), Sound("WaterSound", "water")})));
    objects.push_back(Node("Sirens"));
    // No reference in this scene points here, so the exact name matters. The game manager tests
    // expect the object to be switched off when the mission ends.
    objects.push_back(Node("All Audio Sources"));
    // All four managers sit on one object. Their object references are paths from the scene root,
    // while pause_on and pause_off are sprite names that tests compare with the image's sprite.
    objects.push_back(Node(
        "Level",
        json::array({Comp("levelManager", {{"allSlogansSound_Object", "Sounds/Slogans"},
                                           {"earnedPoints", o.earnedPoints},
                                           {"earnedPointsCounter", 0},
                                           {"earnedPointsInformation_Text", "Canvas/Earned"},
                                           {"levelLockedManager", o.levelLocked},
                                           {"maxFire", o.maxFire},
                                           {"fireTitle_text", "Canvas/FireTitle"},
                                           {"fireInformation_text", "Canvas/FireInfo"},
                                           {"maxActivistBarricade", o.maxBarricade},
                                           {"activistBarricadeTitle_text", "Canvas/BarTitle"},
                                           {"activistBarricadeInformation_text", "Canvas/BarInfo"},
                                           {"maxActivist", o.maxActivist},
                                           {"activistTitle_text", "Canvas/ActTitle"},
                                           {"activistInformation_text", "Canvas/ActInfo"},
                                           {"activistSounds", {"Sounds/ActivistDied"}},
                                           {"maxActivistDetention", o.maxDetention},
                                           {"activistDetentionTitle_text", "Canvas/DetTitle"},
                                           {"activistDetentionInformation_text", "Canvas/DetInfo"},
                                           {"missionBriefingPanel", "Canvas/Briefing"},
                                           {"missionCompletedVignettePanel", "Canvas/Vignette"},
                                           {"missionCompletedPanel", "Canvas/Completed"},
                                           {"scoreCalculationSoundEffect", "Sounds/Count"},
                                           {"levelWinSoundEffect", "Sounds/Win"},
                                           {"missionCompletedScreen_Image", "Canvas/Screen"},
                                           {"scoreCounterTime", o.scoreCounterTime},
                                           {"missionFailedPanel", "Canvas/Failed"},
                                           {"timesUP_Text", "Canvas/TimesUp"},
                                           {"healthIsOver_Text", "Canvas/HealthOver"},
                                           {"playerCharacterHealthIsOver_Text", "Canvas/OfficerOver"},
                                           {"killed_Text", "Canvas/Killed"},
                                           {"punishmentPointsTitle_text", "Canvas/PenaltyTitle"},
                                           {"healthIsOverPunishmentPointsInformation_text", "Canvas/HealthPenalty"},
                                           {"killedPunishmentPointsInformation_text", "Canvas/KilledPenalty"},
                                           {"levelLoseSoundEffect", "Sounds/Lose"}}),
                     Comp("gameManager", {{"uIBlurInterfacePanel", "Canvas/Blur"},
                                          {"uIBlurMissionFailedPanel", "Canvas/FailedBlur"},
                                          {"hudSystem_Object", "Canvas/Hud"},
                                          {"gameTimeScaleControl", o.gameTimeScaleControl},
                                          {"mainMenu_Button", "Canvas/MainMenu"},
                                          {"restart_Button", "Canvas/Restart"},
                                          {"pausedPanel", "Canvas/PausedPanel"},
                                          {"pause_Button", "Canvas/Pause"},
                                          {"pauseActive_Sprite", "pause_on"},
                                          {"pauseDeactive_Sprite", "pause_off"},
                                          {"settingsPanel", "Canvas/SettingsPanel"},
                                          {"settings_Button", "Canvas/Settings"}}),
                     Comp("VehiclesHealthManager", {{"currentHealth", o.health},
                                                    {"rcv_HealthBar_Amount_Image", "Canvas/HealthBar"},
                                                    {"healthInformation_text", "Canvas/HealthText"},
                                                    {"boomSoundEffect", "Sounds/Boom"}}),
                     Comp("VehicleSoundsControlManager",
                          {{"waterSound_Object", "Sounds/WaterSound"}, {"sirenManager_Object", "Sirens"}})})));
    // The officer's collider is solid, unlike the trigger volumes. Carry sits 1 up and 3 forward,
    // so with the officer at (4, 0, 4) a carried activist ends at (4, 1, 7).
    objects.push_back(
        Tagged(Node("PlayerRiotPoliceMale", json::array({Comp("CapsuleCollider"), Comp("ThirdPersonUserControl")}),
                    json::array({At(Node("Carry"), 0, 1, 3)})),
               "RPMalePlayer"));
    for (const auto& e : o.extra) objects.push_back(e);
    return json{{"objects", objects}}.dump();
}

class V1Level : public cordon::test::SceneFixture {
protected:
    // GoogleTest builds a new fixture for every test, so this registration runs repeatedly against
    // the same global registry and has to tolerate that. It must come before a load, because the
    // scene names its components by type string.
    V1Level() {
        RegisterV1GameplayComponents(ComponentRegistry::Global());
        auto& audio = world().System<AudioSystem>();
        for (const char* c : {"beep", "slogans", "count", "win", "lose", "boom", "water", "shot"})
            audio.AddClip(c, 100);
    }

    // Loads without stepping, so a test can still move objects or set flags before the first
    // frame. Wrap the call in ASSERT_TRUE: the accessors below dereference their result and need a
    // loaded level.
    bool Load(const LevelOptions& o = {}) { return LoadSceneText(LevelSceneJson(o)); }

    // Looks up the singleton on each call instead of caching it, so the accessor stays correct
    // when a test loads a second scene.
    levelManager& lm() { return *levelManager::Instance(); }
    gameManager& gm() { return *gameManager::Instance(); }
    VehiclesHealthManager& health() { return *VehiclesHealthManager::Instance(); }
    std::string TextOf(std::string_view path) { return Get<ui::Text>(path)->text; }
    // Asks for the base type, so the same helper returns the officer's capsule and a volume's box.
    Collider& ColliderOf(std::string_view path) { return *SceneFixture::Obj(path)->GetComponent<Collider>(); }
    size_t Plays(std::string_view clip) { return world().System<AudioSystem>().CountPlays(clip); }
    // Reads the stored preference, not the levelManager field, so it shows what has been saved.
    int Points() { return prefs().GetInt("missionPoints"); }
    // Writes the counters without stepping. The caller has to step the world before it can expect
    // the level to react. Maximums are read from the loaded level, so this works for any
    // LevelOptions.
    void MeetAllObjectives() {
        lm().currentFire = lm().maxFire;
        lm().currentActivistBarricade = lm().maxActivistBarricade;
        lm().currentActivist = lm().maxActivist;
        lm().currentActivistDetention = lm().maxActivistDetention;
    }
};

}  // namespace cordon::game::v1test
