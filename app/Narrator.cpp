/*
 * Prints a running account of the game by comparing its state with that of the previous call.
 * Watch is meant to run after each world step: it reports scene and pause changes first, then
 * takes a snapshot from the LevelManager, prints how it differs from `level_` and keeps it for
 * next time. A scene change empties `level_`, so the first snapshot afterwards announces the
 * mission instead of being compared. Whatever changes and changes back between two calls goes
 * unseen.
 */
#include "app/Narrator.h"

#include <cstdio>

#include "game/mission/LevelManager.h"
#include "platform/scene/SceneManager.h"

namespace cordon::app {

void Say(const World& world, const std::string& line) {
    // The time is padded to six characters so that lines stay aligned: 7.5 prints as "[  7.50 s]".
    std::printf("[%6.2f s] %s\n", world.time().unscaledTime(), line.c_str());
    std::fflush(stdout);
}

void Narrator::Watch(World& world) {
    const std::string& scene = world.System<SceneManager>().ActiveSceneName();
    if (scene != scene_) {
        scene_ = scene;
        Say(world, "scene " + scene);
        level_ = {};
    }
    // Only a scale of exactly 0 counts as paused; slow motion does not.
    const bool paused = world.time().timeScale() == 0;
    if (paused != paused_) {
        paused_ = paused;
        Say(world, paused ? "time stands still" : "time runs");
    }
    auto* level = game::LevelManager::Instance();
    if (!level) return;
    // Filled by position, so the order must match State's fields; two counts swapped here would
    // compile and be reported under each other's name.
    State now{level->VehicleDoorContact(),       level->EnterVehicle(),
              level->HasDetainedPerson(),        level->CurrentFire(),
              level->CurrentActivistBarricade(), level->CurrentActivist(),
              level->CurrentActivistDetention(), level->ObjectivesCompleted(),
              level->MissionCompleted(),         level->MissionFaied()};
    if (!level_) {
        // Progress already made by this first look becomes the baseline and is not printed.
        level_ = now;
        const auto many = [](int n, const char* one, const char* more) {
            return std::to_string(n) + " " + (n == 1 ? one : more);
        };
        Say(world, "mission " + std::to_string(level->CurrentLevel) + ": put out " +
                       many(level->MaxFire, "fire", "fires") + ", bring " +
                       many(level->MaxActivistBarricade, "barricade", "barricades") + " to their zone, make " +
                       many(level->MaxActivist, "activist", "activists") + " surrender and hand in " +
                       std::to_string(level->MaxActivistDetention));
        return;
    }
    State& was = *level_;
    // Reported only when the officer was on foot in both snapshots, so stepping out beside the
    // door is not announced as arriving there.
    if (now.door != was.door && now.door && !now.inVehicle && !was.inVehicle)
        Say(world, "the officer is at the vehicle's door");
    if (now.inVehicle != was.inVehicle)
        Say(world, now.inVehicle ? "the officer boards the vehicle" : "the officer leaves the vehicle");
    if (now.carrying && !was.carrying) Say(world, "the officer cuffs an activist and carries it");
    // Prints on any change, up or down: from 1 to 2 with a maximum of 3 gives "fires put out: 2 of
    // 3".
    const auto count = [&](int a, int b, int max, const char* what) {
        if (a != b) Say(world, std::string(what) + ": " + std::to_string(a) + " of " + std::to_string(max));
    };
    count(now.fires, was.fires, level->MaxFire, "fires put out");
    count(now.barricades, was.barricades, level->MaxActivistBarricade, "barricades in their zone");
    count(now.surrendered, was.surrendered, level->MaxActivist, "activists surrendered");
    count(now.detained, was.detained, level->MaxActivistDetention, "activists handed in");
    if (now.objectives && !was.objectives) Say(world, "every objective met: back to the police base");
    if (now.completed && !was.completed) Say(world, "MISSION COMPLETED");
    if (now.failed && !was.failed) Say(world, "MISSION FAILED");
    // Has to stay last: `was` refers into `level_`, and the comparisons above need the old values.
    was = now;
}

}  // namespace cordon::app
