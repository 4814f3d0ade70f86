// The cordon executable:
//   cordon sim --scene NAME [--input FILE] [--frames N | --seconds S] [--dt X]
//   cordon check [DIR]
//   cordon levels
//   cordon play [--scene NAME] [--input FILE] [--frames N] [--screenshot FILE] [--width W --height H]
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Console.h"
#include "app/Demo.h"
#include "app/InputScript.h"
#include "app/check/DataCheck.h"
#if CORDON_DESKTOP
#include "app/desktop/Desktop.h"
#endif
#include "game/boot/GameBoot.h"
#include "game/boot/NavBake.h"
#include "game/levels/LevelScenes.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PrefsService.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/SceneManager.h"

namespace cordon::app {
namespace {

// Holds what the sim subcommand was given. A negative frames or seconds means the option was left
// out, and RunSim then picks the limit.
struct SimOptions {
    std::string scene;
    std::string input;
    std::string prefs;
    int frames = -1;
    double seconds = -1;
    float dt = 1.0f / 60.0f;
};

// Steps the world without a window until a frame limit, a time limit or a quit request ends the
// loop. Returns 2 for an input script that fails to load, the code from StartRun when there is no
// run, and 0 otherwise, so a quit by the game also counts as success.
int RunSim(const SimOptions& opt) {
    // The game's log goes to stdout, one line per message, for scripts to read.
    LogToStdout();

    std::vector<TimedInput> script;
    if (!opt.input.empty()) {
        std::vector<std::string> errors;
        // Loaded before the run starts, so a bad script ends the command with its errors on stderr
        // and no world stepped.
        if (!LoadInputScript(opt.input, script, errors)) {
            for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            return 2;
        }
    }

    int exitCode = 0;
    const auto run = StartRun({.scene = opt.scene, .prefs = opt.prefs, .prepare = {}}, exitCode);
    if (!run) return exitCode;
    World& world = *run->world;

    auto& input = world.System<input::InputSystem>();
    auto& app = world.System<Application>();
    // Index of the first event not yet injected. It only moves forward, so the script has to be in
    // time order: a later event placed first would hold back the ones behind it. With dt 1/60, an
    // event at 0.01 s goes in before the first step, one at 0.02 s before the second.
    size_t next = 0;
    const int frames = opt.frames >= 0 ? opt.frames : -1;
    // The 10 s default applies only when neither limit was given. With --frames 100 this becomes
    // -1, which turns the time test off; with no options the run ends at 10 s.
    const double seconds = opt.seconds >= 0 ? opt.seconds : (frames < 0 ? 10.0 : -1);
    for (int frame = 0;; ++frame) {
        // Tested before stepping, so --frames 0 steps nothing.
        if (frames >= 0 && frame >= frames) break;
        // The small tolerance keeps a clock that rounding left just short of the limit from
        // running one more frame.
        if (seconds >= 0 && world.time().unscaledTime() >= seconds - 1e-9) break;
        if (app.IsQuitRequested()) break;
        // Events due by the end of this frame are applied at its start.
        const double frameEnd = world.time().unscaledTime() + opt.dt;
        while (next < script.size() && script[next].time <= frameEnd + 1e-9) input.Inject(script[next++].event);
        world.Step(opt.dt);
    }
    return 0;
}

// Returns 1 if the check found any error and 0 if not. An empty dir means the default data folder.
int RunCheck(const std::string& dir) {
    game::RegisterAllComponents();
    const std::filesystem::path dataDir = dir.empty() ? DataDirectory() : std::filesystem::path(dir);
    const check::Result result = check::RunDataCheck(dataDir);
    for (const auto& e : result.errors) std::printf("%s\n", e.c_str());
    std::printf("check: checked %s\n", result.checked.c_str());
    if (!result.errors.empty()) {
        std::printf("check: %zu error(s) in %s\n", result.errors.size(), dataDir.string().c_str());
        return 1;
    }
    std::printf("check: %s is valid\n", dataDir.string().c_str());
    return 0;
}

int RunLevels() {
    std::vector<std::string> errors;
    // Scenes are written before the baking. The bake call stands left of the && below, so it runs
    // even when writing failed and the errors of both end up in one list.
    bool ok = game::WriteLevelScenes(DataDirectory(), errors);
    // The missions' maps are read baked at their start.
    ok = game::BakeNavMeshes(DataDirectory(), errors) && ok;
    for (const auto& e : errors) std::printf("%s\n", e.c_str());
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace cordon::app

int main(int argc, char** argv) {
    using namespace cordon::app;
    CLI::App cli{"Cordon"};
    // Exactly one subcommand is required, so a command line without one fails in parsing.
    cli.require_subcommand(1);

    // The options below write straight into these locals during parsing. An option left out keeps
    // the member's default.
    SimOptions sim;
    auto* simCmd = cli.add_subcommand("sim", "run the game headless and print its log");
    simCmd->add_option("--scene", sim.scene, "scene to start, from the project's scene list")->required();
    simCmd->add_option("--input", sim.input, "timed input script (JSON)");
    auto* framesOpt = simCmd->add_option("--frames", sim.frames, "frames to run");
    // Excluding --frames means the command line can set only one of the two limits.
    simCmd->add_option("--seconds", sim.seconds, "unscaled seconds to run (default 10)")->excludes(framesOpt);
    // Zero has to be refused: time would stand still and a run limited by seconds would not reach
    // its end.
    simCmd->add_option("--dt", sim.dt, "frame time in seconds (default 1/60)")->check(CLI::PositiveNumber);
    simCmd->add_option("--prefs", sim.prefs, "preferences folder (default: the user's data folder)");

    std::string checkDir;
    auto* checkCmd = cli.add_subcommand("check", "validate every file under data/ and the links between them");
    checkCmd->add_option("DIR", checkDir, "data folder to check (default: $CORDON_DATA_DIR or the shipped data/)");
    cli.add_subcommand("levels", "write the mission scenes made from data/levels/");

    DemoOptions demo;
    auto* demoCmd = cli.add_subcommand("demo", "play a short scripted demo headless and print what happens");
    demoCmd->add_option("--prefs", demo.prefs, "preferences folder (default: a fresh one, removed afterwards)");
    demoCmd->add_option("--until", demo.until, "end after the step so described (a shorter demo)");
    demoCmd->add_option("--record", demo.record, "write the pilot's input as a window script for play --input");
    demoCmd->add_option("--width", demo.width, "the recorded window's width in points (default 1280)")
        ->check(CLI::Range(64, 16384));
    demoCmd->add_option("--height", demo.height, "the recorded window's height in points (default 720)")
        ->check(CLI::Range(64, 16384));

    // Registered in every build, so that a plain play without desktop support gets the message at
    // the end instead of a parse error. Its options exist only in desktop builds.
    auto* playCmd = cli.add_subcommand("play", "play in a desktop window");
#if CORDON_DESKTOP
    PlayOptions play;
    playCmd->add_option("--scene", play.scene, "scene to start (default: the first of the project's list)");
    auto* playFrames = playCmd->add_option("--frames", play.frames, "frames to run at 1/60 s each, then exit")
                           ->check(CLI::NonNegativeNumber);
    playCmd->add_option("--screenshot", play.screenshot, "PNG of the last frame (needs --frames)")->needs(playFrames);
    playCmd->add_option("--width", play.width, "window width in points (default 1280)")->check(CLI::Range(64, 16384));
    playCmd->add_option("--height", play.height, "window height in points (default 720)")->check(CLI::Range(64, 16384));
    playCmd->add_option("--input", play.input, "timed script of window events (JSON: mouse in window points, keys)");
    playCmd->add_flag("--narrate", play.narrate, "print what happens (scenes, boarding, the objective counts)");
    playCmd->add_option("--prefs", play.prefs, "preferences folder (default: the user's data folder)");
#endif

    // On a parse error or --help this macro prints the text and returns from main with CLI11's
    // exit code.
    CLI11_PARSE(cli, argc, argv);
    if (simCmd->parsed()) return RunSim(sim);
    if (checkCmd->parsed()) return RunCheck(checkDir);
    if (cli.got_subcommand("levels")) return RunLevels();
    if (demoCmd->parsed()) return RunDemo(demo);
#if CORDON_DESKTOP
    if (playCmd->parsed()) return RunPlay(play);
#else
    if (playCmd->parsed()) {
        std::fprintf(stderr, "play: this build has no desktop window (SDL2, OpenGL or Dear ImGui was missing)\n");
        return 2;
    }
#endif
    return 2;
}
