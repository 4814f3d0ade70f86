// Every shipped scene run headless and put through the HUD states a player
// meets (as it starts; in a mission also on foot, at the vehicle's door,
// driving, paused and in the settings; in a version-1 level also driving),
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
#include "game/mission/UIManager.h"
#include "game/v1/gameplay/VehicleMovementControl.h"
#include "platform/core/Log.h"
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
}

void V1LevelStates(World& world, const std::string& file, std::set<std::string>& seen, Report& report) {
    auto* vehicle = game::VehicleMovementControl::Find(world);
    if (!vehicle) return;
    vehicle->DriveVehicleButtonClicked();
    world.StepFrames(1, kFrame);
    Audit(world, file + ": driving", seen, report);
}

// One run of the scene with the vehicle choice `vehicle` (both generations'
// garages store it under their own key).
void RunScene(const DataSet& data, const BuiltFile& b, int vehicle, std::set<std::string>& seen, Report& report) {
    std::error_code ec;
    const auto prefsDir = std::filesystem::temp_directory_path(ec) / ("cordon-check-prefs-" + std::to_string(::getpid()));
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
            Audit(world, b.file + ": as it starts", seen, report);
            MissionStates(world, b.file, seen, report);
            V1LevelStates(world, b.file, seen, report);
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
        for (int vehicle = 0; vehicle < 3; ++vehicle) RunScene(data, b, vehicle, seen, report);
    }
}

}  // namespace cordon::check
