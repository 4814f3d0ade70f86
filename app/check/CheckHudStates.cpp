// Every shipped scene run headless and put through the HUD states a player
// meets (as it starts; in a mission also on foot, at the vehicle's door,
// driving, paused, in the settings, completed and failed; in a version-1
// level also driving, completed and failed),
// each judged at 1280 x 720, 1024 x 768 and 2560 x 1080 across all of its
// canvases: a shown press target that a pointer at its centre cannot reach,
// or a look area laid over one, is reported with the state and the screen.
// The states are switched by the game's own button events and handlers,
// exactly as a press would switch them; each scene runs once per vehicle
// a garage can choose.
#include <cstdio>
#include <filesystem>
#include <set>

#include <unistd.h>

#include "app/check/DataCheck.h"

#include "game/boot/GameBoot.h"
#include "game/look/HudAudit.h"
#include "game/mission/ButtonManager.h"
#include "game/mission/LevelManager.h"
#include "game/mission/PoliceBase.h"
#include "game/mission/SceneReferences.h"
#include "game/mission/UIManager.h"
#include "game/vehicle/PlayerCharacterDamageReceiverManager.h"
#include "game/v1/gameplay/VehicleMovementControl.h"
#include "game/v1/gameplay/levelManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefsService.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"

namespace cordon::check {

namespace {

constexpr Vector2 kScreens[] = {{1280, 720}, {1024, 768}, {2560, 1080}};
constexpr float kFrame = 1.0f / 60;

void Audit(World& world, const std::string& where, std::set<std::string>& seen, Report& report) {
    auto& ui = world.System<ui::UiSystem>();
    for (const Vector2 screen : kScreens) {
        ui.SetScreenSize(screen);
        char size[32];
        std::snprintf(size, sizeof size, "%.0f x %.0f", static_cast<double>(screen.x), static_cast<double>(screen.y));
        for (const std::string& fault : look::CoveredPressTargets(world))
            if (seen.insert(where + fault).second)
                report.Error(where + ": " + fault + " (" + size + "); a press there does not reach it");
    }
}

void Press(World& world, game::EnumTypes::ButtonType type) {
    if (auto* buttons = game::ButtonManager::Instance()) buttons->OnButtonClicked(type);
    world.StepFrames(1, kFrame);
}

void StepSeconds(World& world, float seconds) { world.StepFrames(static_cast<int>(seconds / kFrame), kFrame); }

// Completion as the game reaches it: the objectives met through the
// counters' own setters, then the vehicle's arrival at the police base; the
// result panel, its double reward and the end buttons follow on their delays.
void CompletedState(World& world, const std::string& file, std::set<std::string>& seen, Report& report) {
    game::LevelManager* level = game::LevelManager::Instance();
    auto* base = world.FindObjectOfType<game::MissionReturnController>();
    game::SceneReferences* refs = game::SceneReferences::Instance();
    Collider* body = refs && refs->PlayerVehicle ? refs->PlayerVehicle->GetComponent<Collider>() : nullptr;
    if (!level || !base || !body) return;
    level->CompleteMissionForTest();
    base->OnTriggerEnter(*body);
    StepSeconds(world, 7);
    if (!level->MissionCompleted()) {
        report.Error(file + ": the mission does not complete with every objective met and the vehicle at the base");
        return;
    }
    Audit(world, file + ": mission completed", seen, report);
}

// Failure as the game reaches it, on foot: the officer's delayed death report.
void FailedState(World& world, const std::string& file, std::set<std::string>& seen, Report& report) {
    game::SceneReferences* refs = game::SceneReferences::Instance();
    auto* officer = refs && refs->PlayerCharacter
                        ? refs->PlayerCharacter->GetComponent<game::PlayerCharacterDamageReceiverManager>()
                        : nullptr;
    game::LevelManager* level = game::LevelManager::Instance();
    if (!level || !officer) return;
    Press(world, game::EnumTypes::ButtonType::MissionStart);
    officer->LevelManagerPlayerCharacterDiedControl();
    StepSeconds(world, 1);
    if (!level->MissionFaied()) {
        report.Error(file + ": the mission does not fail when the officer's death is reported");
        return;
    }
    Audit(world, file + ": mission failed", seen, report);
}

void MissionStates(World& world, const std::string& file, std::set<std::string>& seen, Report& report) {
    using Type = game::EnumTypes::ButtonType;
    game::UIManager* hud = game::UIManager::Instance();
    if (!hud) return;
    Press(world, Type::MissionStart);
    Audit(world, file + ": on foot", seen, report);
    hud->HandleVehicleDoorContact(true);
    Audit(world, file + ": at the vehicle's door", seen, report);
    Press(world, Type::DriveVehicle);
    hud->HandleVehicleDoorContact(false);  // the officer left the door's trigger by boarding
    Audit(world, file + ": driving", seen, report);
    Press(world, Type::Pause);
    Audit(world, file + ": paused", seen, report);
    Press(world, Type::Settings);
    Audit(world, file + ": settings", seen, report);
    Press(world, Type::ReturnToPausePanel);
    Press(world, Type::Pause);
    CompletedState(world, file, seen, report);
}

// Version 1 reaches its result panels through its own per-frame checks of
// the level's counters and flags, which its other scripts set: here they are
// set the same way, and the level's own sequence does the rest.
void V1CompletedState(World& world, const std::string& file, std::set<std::string>& seen, Report& report) {
    game::levelManager* level = game::levelManager::Instance();
    if (!level) return;
    level->currentFire = level->maxFire;
    level->currentActivistBarricade = level->maxActivistBarricade;
    level->currentActivist = level->maxActivist;
    level->currentActivistDetention = level->maxActivistDetention;
    StepSeconds(world, 15);  // the completion sequence's delays, its end buttons included
    if (!level->missionCompleted_bool) {
        report.Error(file + ": the level does not complete with every objective met");
        return;
    }
    Audit(world, file + ": mission completed", seen, report);
}

// Failure on foot, after the briefing: the officer's death.
void V1FailedState(World& world, const std::string& file, std::set<std::string>& seen, Report& report) {
    game::levelManager* level = game::levelManager::Instance();
    if (!level) return;
    level->missionStartControlFunction();
    world.StepFrames(1, kFrame);
    level->bPlayerCharacterDied_OLD = true;
    StepSeconds(world, 1);
    if (!level->missionFailed_bool) {
        report.Error(file + ": the level does not fail when the officer dies");
        return;
    }
    Audit(world, file + ": mission failed", seen, report);
}

void V1LevelStates(World& world, const std::string& file, std::set<std::string>& seen, Report& report) {
    auto* vehicle = game::VehicleMovementControl::Find(world);
    if (!vehicle) return;
    if (game::levelManager* level = game::levelManager::Instance()) level->missionStartControlFunction();
    vehicle->DriveVehicleButtonClicked();
    world.StepFrames(1, kFrame);
    Audit(world, file + ": driving", seen, report);
    V1CompletedState(world, file, seen, report);
}

void FailedStates(World& world, const std::string& file, std::set<std::string>& seen, Report& report) {
    FailedState(world, file, seen, report);
    V1FailedState(world, file, seen, report);
}

// The states of one run of a scene, from its start.
using States = void (*)(World&, const std::string& file, std::set<std::string>& seen, Report&);

void PlayedStates(World& world, const std::string& file, std::set<std::string>& seen, Report& report) {
    Audit(world, file + ": as it starts", seen, report);
    MissionStates(world, file, seen, report);
    V1LevelStates(world, file, seen, report);
}

// One run of the scene with the vehicle choice `vehicle` (both generations'
// garages store it under their own key) through `states`.
void RunScene(const DataSet& data, const BuiltFile& b, int vehicle, States states, std::set<std::string>& seen,
              Report& report) {
    std::error_code ec;
    const auto prefsDir =
        std::filesystem::temp_directory_path(ec) / ("cordon-check-prefs-" + std::to_string(::getpid()));
    {
        const LogCapture quiet;  // what the running scenes print is not the check's to tell
        World world(MakeWorldConfig(data.settings));
        game::InstallSystems(world, data.dir, data.settings);
        world.System<PrefsService>().UseFolder(prefsDir);
        PreferencesStore& prefs = world.System<PrefsService>().Store();
        prefs.SetInt("SelectedLevel", 1);
        prefs.SetInt("SelectedVehicleIndex", vehicle);
        prefs.SetInt("vehicleSelectionPointer", vehicle);
        if (world.System<SceneManager>().LoadSceneNow(b.name)) {
            world.StepFrames(2, kFrame);
            states(world, b.file, seen, report);
        }
    }
    std::filesystem::remove_all(prefsDir, ec);
}

}  // namespace

void CheckHudStates(const DataSet& data, Report& report) {
    if (!data.settingsOk) return;
    for (const BuiltFile& b : data.built) {
        if (b.isTemplate) continue;
        std::set<std::string> seen;  // a fault found in several states or vehicles is told once
        for (int vehicle = 0; vehicle < 3; ++vehicle) RunScene(data, b, vehicle, PlayedStates, seen, report);
        RunScene(data, b, 0, FailedStates, seen, report);  // on foot: the same screen whichever vehicle waits
    }
}

}  // namespace cordon::check
