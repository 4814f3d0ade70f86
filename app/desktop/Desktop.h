#pragma once
// `cordon play`: the game in a desktop window. SDL2 makes the window and the
// OpenGL context, the scene is drawn from the main camera, and the HUD, the
// full-screen ad placeholder and the debug overlay go through Dear ImGui.
// Mouse and keyboard become the same injected input events a script makes
// (app/desktop/WindowInput.h); `input` names a timed script of window events
// fed through that same path (app/desktop/WindowScript.h). The loop runs in
// four phases a frame: events, frame (one game step), draw, present.
//
// With `frames` set, the loop runs exactly that many frames at a fixed 1/60 s
// each (so a capture is the same on a slow software renderer as on a fast
// GPU), optionally writes the last frame to `screenshot` as a PNG, and ends.

#include <functional>
#include <string>

#include "platform/core/World.h"

namespace cordon::app {

struct PlayOptions {
    std::string scene;       // empty: the first scene of the project's list
    std::string prefs;       // preferences folder; empty: the user's data folder
    int frames = -1;         // < 0: until the window closes or the game quits
    std::string screenshot;  // PNG written after the last frame (needs frames)
    std::string input;       // timed window-event script; empty: none
    bool narrate = false;    // print what happens, as `cordon demo` does
    int width = 1280;
    int height = 720;
    // For benchmarks: called once the start scene has loaded, and at the
    // start of every later frame with the wall time the previous frame took.
    std::function<void(World&)> onStart;
    std::function<void(double seconds)> onFrameTime;
};

// The process exit code: 0 on a normal end, 1 when the scene does not load or
// the screenshot cannot be written, 2 for a broken project or no display.
int RunPlay(const PlayOptions& options);

}  // namespace cordon::app
