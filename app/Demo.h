#pragma once
// `cordon demo`: a short headless play-through for a machine without a
// display. A pilot goes through the menus and the first mission the way a
// player would, only through input (clicks on the shipped buttons, the keys
// of data/controls.json, a drag to aim), while a narrator prints what
// happens: scenes, the officer at the door, boarding and leaving, the
// objective counts, cuffing, pause, and how the mission ends. The pilot
// walks to the vehicle, drives up to the nearest activist, aims and sprays
// until it surrenders, gets out, cuffs it and hands it in. It runs at a fixed 1/60 s per frame, as
// fast as the machine allows, on fresh preferences of its own unless
// `prefs` names a folder.

#include <string>

namespace cordon::app {

struct DemoOptions {
    std::string prefs;
    double maxSeconds = 90;  // game time; the demo stops by then whatever happens
    std::string until;       // a step's description: a shorter demo ends once it is done
    // A window script of the pilot's input (`cordon play --input`), for a
    // window of width x height; the demo's screen takes that size.
    std::string record;
    int width = 1280;
    int height = 720;
};

// 0 when the pilot got through every step, 1 when one failed (it says which),
// 2 for a broken project.
int RunDemo(const DemoOptions& options);

}  // namespace cordon::app
