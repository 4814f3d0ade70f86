/*
 * Plays a fixed list of steps against a headless world. RunDemo starts the world and builds the
 * Pilot and its steps; PlaySteps then polls the current step each frame, lets the Pilot send its
 * pending events, advances the world and has the Narrator report what changed. Steps read the
 * game's state and act through the Pilot, whose Inject shows each event to the optional
 * ScriptRecorder before the InputSystem gets it. The step functions hold a reference to the Pilot,
 * so it has to outlive the list.
 */
#include "app/Console.h"
#include "app/Demo.h"
#include "app/Narrator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/autopilot/Autopilot.h"
#include "game/boot/GameBoot.h"
#include "game/mission/LevelManager.h"
#include "game/mission/SceneReferences.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PrefsService.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace cordon::app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One step of the pilot: called every frame until it reports done; false
// from `failed` ends the demo.
struct Step {
    // Doubles as the name that `until` is matched against and as the end of "could not ... in
    // time", so it should stay unique and read as a verb phrase.
    std::string what;
    // Seconds of unscaled time from the moment the step becomes current, its own wait included:
    // "open the garage" spends 1.5 of its 5 seconds waiting.
    float timeout;
    // Polled again each frame while it returns false, so an action that must happen once belongs
    // on the call that returns true.
    std::function<bool(World&)> run;
};

// Writes what the pilot does as a window script (`cordon play --input`):
// a click becomes a press and release at the centre of the object's screen
// rectangle, pointer events keep their place, both in window points of a
// window the size of the screen; keys keep their names. Each entry carries
// the game time at which the pilot made it, so that the window, stepping
// the same fixed frames, hands it to the game at the same frame.
class ScriptRecorder {
public:
    ScriptRecorder(World& world, Vector2 screen) : world_(world), screen_(screen) {}

    void Record(const input::InputEvent& e) {
        // Unscaled time goes on while the time scale is 0, so input made during a pause still gets
        // distinct times.
        const double t = world_.time().unscaledTime();
        using T = input::InputEventType;
        switch (e.type) {
            case T::KeyDown:
            case T::KeyUp:
                entries_.push_back(
                    {{"time", t}, {"type", e.type == T::KeyDown ? "key_down" : "key_up"}, {"key", e.name}});
                break;
            case T::PointerDown:
            case T::PointerUp:
            case T::PointerMove:
                Mouse(t,
                      e.type == T::PointerDown ? "mouse_down"
                      : e.type == T::PointerUp ? "mouse_up"
                                               : "mouse_move",
                      e.position);
                break;
            case T::Click: {
                // Works because Inject records before it hands the event on: the object is
                // measured where it stands before the game reacts to the click.
                GameObject* o = world_.FindByPathIncludingInactive(e.name);
                auto* rect = o ? o->GetComponent<ui::RectTransform>() : nullptr;
                if (!rect) break;
                const Vector2 at = rect->ScreenRect().center();
                // The three entries share one time, so their order in the array is what puts the
                // press after the move and the release last.
                Mouse(t, "mouse_move", at);
                Mouse(t, "mouse_down", at);
                Mouse(t, "mouse_up", at);
                break;
            }
            default: break;
        }
    }
    bool Write(const std::filesystem::path& file) const {
        std::ofstream out(file);
        out << "[\n";
        // A comma follows every entry but the last; with no entries the file is still a valid,
        // empty array.
        for (size_t i = 0; i < entries_.size(); ++i)
            out << "  " << entries_[i].dump() << (i + 1 < entries_.size() ? ",\n" : "\n");
        out << "]\n";
        // Also false when the file could not be opened, since a stream that failed to open stays
        // failed through the writes.
        return static_cast<bool>(out);
    }

private:
    void Mouse(double t, const char* type, Vector2 p) {
        // Screen y counts up from the bottom and window y down from the top: on a 720 high screen,
        // y 700 becomes 20. Both coordinates are rounded to whole points.
        entries_.push_back({{"time", t}, {"type", type}, {"x", std::lround(p.x)}, {"y", std::lround(screen_.y - p.y)}});
    }
    World& world_;
    // Has to match the size given to the UiSystem, or the flipped y would be off by the
    // difference.
    Vector2 screen_;
    std::vector<nlohmann::json> entries_;
};

class Pilot {
public:
    explicit Pilot(World& world, ScriptRecorder* recorder = nullptr)
        : world_(world), input_(world.System<input::InputSystem>()), recorder_(recorder) {}

    void Click(const std::string& path, const std::string& what) {
        Say(world_, "clicks " + what);
        Inject(input::InputEvent::Click(path));
    }
    // Down now, up `hold` seconds later (the frame after, at the least).
    void Press(const std::string& key, float hold = 0) {
        Say(world_, "presses " + key + Action(key));
        Inject(input::InputEvent::KeyDown(key));
        // The one-frame minimum keeps press and release apart. With hold 0 at 2.000 s the release
        // is due at about 2.017, so BeforeFrame in the same frame leaves it alone and the game
        // steps once with the key down.
        releases_.push_back({key, world_.time().unscaledTime() + std::max(hold, kFrame)});
    }
    // Holds exactly these keys, letting go of the others held before.
    void HoldOnly(const std::vector<std::string>& keys) {
        // Only the difference from the last call is sent, releases first. Going from {W} to {W, A}
        // injects just A down, so calling this every frame does not repeat key events. Keys sent
        // by Press are not tracked here.
        for (const auto& k : held_)
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) Inject(input::InputEvent::KeyUp(k));
        for (const auto& k : keys)
            if (std::find(held_.begin(), held_.end(), k) == held_.end()) Inject(input::InputEvent::KeyDown(k));
        held_ = keys;
    }
    // A mouse drag across `path`'s centre, `dx` pixels to the right over `moves` frames' worth of events.
    void Drag(const std::string& path, float dx) {
        GameObject* o = world_.FindByPathIncludingInactive(path);
        auto* rect = o ? o->GetComponent<ui::RectTransform>() : nullptr;
        if (!rect) return;
        const Vector2 at = rect->ScreenRect().center();
        Say(world_, "drags the view " + std::to_string(static_cast<int>(std::lround(dx))) + " px to aim");
        // One event a frame, as a hand moves.
        queued_.push_back(input::InputEvent::PointerDown(input::kMousePointerId, at));
        // With the press and the release a drag is 22 events, so it takes 22 frames, a little over
        // a third of a second. Each move is worked out from the start point, not added to the
        // last: for dx 100 they land at 5, 10 and so on up to exactly 100.
        constexpr int kMoves = 20;
        for (int i = 1; i <= kMoves; ++i)
            queued_.push_back(input::InputEvent::PointerMove(input::kMousePointerId, at + Vector2{dx * i / kMoves, 0}));
        queued_.push_back(input::InputEvent::PointerUp(input::kMousePointerId, at + Vector2{dx, 0}));
    }
    // True until the final pointer-up has been injected. Steps check it so that a new drag or the
    // spray key does not come in the middle of one.
    bool Dragging() const { return !queued_.empty(); }
    // Called once before each world step. At most one drag event goes out per call, while all key
    // releases that are due go together.
    void BeforeFrame() {
        if (!queued_.empty()) {
            Inject(queued_.front());
            queued_.pop_front();
        }
        const float now = world_.time().unscaledTime();
        std::erase_if(releases_, [&](const auto& r) {
            // The small slack absorbs float rounding in the summed frame times; without it a
            // release could slip to the next frame.
            if (r.second > now + 1e-4f) return false;
            Inject(input::InputEvent::KeyUp(r.first));
            return true;
        });
    }

private:
    // Gives the narration the action bound to the key, in brackets, from the first button that
    // matches; an unbound key adds nothing.
    std::string Action(const std::string& key) const {
        if (const auto* keys = world_.FindSystem<ui::KeyBindingSystem>())
            for (const auto& b : keys->Bindings().buttons)
                if (b.key == key) return " (" + b.action + ")";
        return "";
    }
    void Inject(input::InputEvent e) {
        // The recorder has to come first, since the next line moves the event away.
        if (recorder_) recorder_->Record(e);
        input_.Inject(std::move(e));
    }
    World& world_;
    input::InputSystem& input_;
    // Not owned, and null when nothing is being recorded.
    ScriptRecorder* recorder_;
    // Each key still down from Press, with the unscaled time at which it is due up.
    std::vector<std::pair<std::string, float>> releases_;
    std::vector<std::string> held_;
    std::deque<input::InputEvent> queued_;
};

bool InScene(World& world, const char* name) { return world.System<SceneManager>().ActiveSceneName() == name; }

// Walks the officer to the vehicle's door with the direction keys.
bool WalkToDoor(World& world, Pilot& pilot) {
    // Three outcomes: no value means there is no way to tell yet, and the held keys stay as they
    // are; an empty string means arrived, so every key is let go and the step is done; anything
    // else is the key to hold for this frame.
    const auto key = game::WalkKeyTowardVehicleDoor(world);
    if (!key) return false;
    pilot.HoldOnly(key->empty() ? std::vector<std::string>{} : std::vector<std::string>{*key});
    return key->empty();
}

// Drops the height, so that distances are measured along the ground.
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
GameObject* Vehicle() {
    // There may be no scene references, so callers that can run without them have to check for
    // null.
    auto* refs = game::SceneReferences::Instance();
    return refs ? refs->PlayerVehicle.Get() : nullptr;
}
GameObject* Officer() {
    auto* refs = game::SceneReferences::Instance();
    return refs ? refs->PlayerCharacter.Get() : nullptr;
}

// Drives up to the nearest activist still standing and stops `within` metres of it.
bool DriveToActivist(World& world, Pilot& pilot, float within) {
    GameObject* car = Vehicle();
    // Chosen afresh on each call, so the target can change on the way if another activist becomes
    // the nearest.
    GameObject* activist = car ? game::NearestActivist(world, car->transform().position()) : nullptr;
    if (!activist) return false;
    const float dist = math::Magnitude(Flat(activist->transform().position() - car->transform().position()));
    pilot.HoldOnly(game::DriveKeysToward(world, activist->transform().position(), within));
    // Being close is not enough; the vehicle must also have nearly stopped, in either direction.
    // With `within` 9, a distance of 8 at speed 3 keeps the step going and the keys updated.
    if (dist > within || std::abs(game::VehicleSpeed(world)) > 1) return false;
    pilot.HoldOnly({});
    return true;
}

bool AimAtActivist(World& world, Pilot& pilot) {
    GameObject* car = Vehicle();
    GameObject* activist = car ? game::NearestActivist(world, car->transform().position()) : nullptr;
    // Without an activist or a drag value this returns false and the step tries again next frame.
    // True means that the drag was handed to the pilot, not that it has finished, which is why the
    // spray step waits for it.
    const auto drag = activist ? game::TurretDragToward(world, activist->transform().position()) : std::nullopt;
    if (!drag) return false;
    pilot.Drag(car->Path() + "/DrivingCanvas/ScreenDrag", *drag);
    return true;
}

// Walks to `target` with the direction keys until `done`.
bool WalkUntil(World& world, Pilot& pilot, const Vector3& target, bool done) {
    // `done` is worked out by the caller before the call. Once it is true no key is chosen, so
    // HoldOnly lets go of everything and the officer does not walk on into the next step.
    const auto key = done ? std::optional<std::string>() : game::WalkKeyToward(world, target);
    pilot.HoldOnly(key ? std::vector<std::string>{*key} : std::vector<std::string>{});
    return done;
}

std::vector<Step> DemoSteps(Pilot& pilot) {
    // A step that waits `seconds` of game time after it starts, then acts once.
    auto after = [](float seconds, std::function<bool(World&)> act) {
        // Shared, because std::function copies its target when the step list is built and the
        // start time has to persist from one call to the next. -1 stands for not started.
        auto start = std::make_shared<float>(-1);
        return [=](World& w) {
            // The wait counts from the first poll, when the step becomes current, not from when
            // the list was built.
            if (*start < 0) *start = w.time().unscaledTime();
            // `act` is not called before the wait is over; if it then returns false, it is called
            // again each frame until it returns true or the step times out.
            return w.time().unscaledTime() - *start >= seconds - 1e-4f && act(w);
        };
    };
    auto click = [&pilot, after](const char* scene, float wait, std::string path, std::string what) {
        return after(wait, [=, &pilot](World& w) {
            // A click before the scene is active could miss its button, so the step holds it back
            // until then.
            if (!InScene(w, scene)) return false;
            pilot.Click(path, what);
            return true;
        });
    };
    auto key = [&pilot, after](float wait, std::string k, float hold = 0) {
        return after(wait, [=, &pilot](World&) {
            pilot.Press(k, hold);
            return true;
        });
    };
    // Asks for the manager as well as the scene name, since later steps use
    // LevelManager::Instance() without a null check.
    auto inMission = [](World& w) { return game::LevelManager::Instance() != nullptr && InScene(w, "Mission01"); };
    // The order is part of the script, as each step relies on the state the one before left. Some
    // keys are pressed twice for opposite effects: F starts and stops the spray, Escape pauses and
    // resumes, E boards and leaves.
    return {
        {"reach the main menu", 15, [](World& w) { return InScene(w, "MainMenu"); }},
        {"open the garage", 5, click("MainMenu", 1.5f, "Canvas/GarageButton", "the garage button")},
        {"reach the garage", 15, [](World& w) { return InScene(w, "Garage"); }},
        {"take the vehicle", 5, click("Garage", 1.5f, "Canvas/NextButton", "next, with the first vehicle")},
        {"reach the level map", 15, [](World& w) { return InScene(w, "LevelMap"); }},
        {"pick level 1", 5, click("LevelMap", 1.0f, "Canvas/Level1", "level 1")},
        {"play level 1", 5, click("LevelMap", 0.5f, "Canvas/LevelPanel/PlayButton", "play")},
        {"reach the mission", 15, inMission},
        {"close the briefing", 5, key(1.0f, "Return")},
        {"walk to the vehicle", 30, [&pilot](World& w) { return WalkToDoor(w, pilot); }},
        {"board", 5, key(0.3f, "E")},
        {"check the officer drives", 2, [](World&) { return game::LevelManager::Instance()->EnterVehicle(); }},
        {"flashing lights", 5, key(0.5f, "L")},
        {"siren", 5, key(0.5f, "Q")},
        {"drive up to the activists", 40, [&pilot](World& w) { return DriveToActivist(w, pilot, 9); }},
        {"aim at the nearest activist", 5, after(0.5f, [&pilot](World& w) { return AimAtActivist(w, pilot); })},
        {"spray", 5,
         after(1.0f,
               [&pilot](World&) {
                   // The aiming drag is spread over many frames, so F waits until its last event
                   // has gone out.
                   if (pilot.Dragging()) return false;
                   pilot.Press("F");
                   return true;
               })},
        {"make the activist surrender", 25,
         [&pilot, lastAim = std::make_shared<float>(0)](World& w) {
             // One surrender is enough; the steps after this one deal with a single activist.
             if (game::LevelManager::Instance()->CurrentActivist() > 0) return true;
             // Follow the activist as it moves, as a player would, once a second.
             if (!pilot.Dragging() && w.time().unscaledTime() - *lastAim > 1.0f) {
                 *lastAim = w.time().unscaledTime();
                 GameObject* car = Vehicle();
                 GameObject* a = car ? game::NearestActivist(w, car->transform().position()) : nullptr;
                 const auto drag = a ? game::TurretDragToward(w, a->transform().position()) : std::nullopt;
                 // Small corrections are skipped: 8 px off leaves the turret alone, 30 px starts a
                 // new drag.
                 if (drag && std::abs(*drag) > 12) pilot.Drag(car->Path() + "/DrivingCanvas/ScreenDrag", *drag);
             }
             return false;
         }},
        {"stop spraying", 5, key(0.5f, "F")},
        {"pause", 5, key(1.0f, "Escape")},
        {"resume", 5, key(1.0f, "Escape")},
        {"leave the vehicle", 5, key(0.5f, "E")},
        {"check the officer is out", 2, [](World&) { return !game::LevelManager::Instance()->EnterVehicle(); }},
        {"walk round the vehicle", 15,
         [&pilot](World& w) {
             GameObject* car = Vehicle();
             // A point up to 5 units behind the vehicle: on level ground at z 10 and facing +z, it
             // is z 5. It is worked out anew each frame, and arrival is tested along the ground
             // only.
             const Vector3 behind = car->transform().position() - Flat(car->transform().forward()) * 5.0f;
             return WalkUntil(w, pilot, behind, math::Magnitude(Flat(Officer()->transform().position() - behind)) < 1);
         }},
        {"cuff the activist", 30,
         [&pilot](World& w) {
             GameObject* a = game::NearestActivist(w, Officer()->transform().position(), true);
             const bool done = game::LevelManager::Instance()->HasDetainedPerson();
             // When the detained flag is set there may be no activist left to find; the zero
             // vector is then never used as a target, since `done` already stops the walk. With
             // neither, the step just waits.
             return a || done ? WalkUntil(w, pilot, a ? a->transform().position() : Vector3{}, done) : false;
         }},
        {"hand the activist in", 60,
         [&pilot](World& w) {
             GameObject* point = w.Find("ActivistDetentionPoint");
             return point && WalkUntil(w, pilot, point->transform().position(),
                                       game::LevelManager::Instance()->CurrentActivistDetention() > 0);
         }},
        {"look around", 5, after(1.0f, [](World&) { return true; })},
    };
}

// Walks the steps, one frame at a time, until the last is done or one runs out of time.
int PlaySteps(World& world, const DemoOptions& opt, Pilot& pilot, std::vector<Step>& steps) {
    Narrator narrator;
    size_t step = 0;
    float stepStart = 0;
    while (step < steps.size()) {
        const float now = world.time().unscaledTime();
        // Two limits: the whole demo's and the current step's. They are checked before the step
        // runs, so a step that would succeed on a frame past its limit still fails.
        if (now > opt.maxSeconds || now - stepStart > steps[step].timeout) {
            Say(world, "demo: could not " + steps[step].what + " in time");
            return 1;
        }
        if (steps[step].run(world)) {
            // Stops after the named step has succeeded; this counts as a full success and returns
            // 0.
            if (steps[step].what == opt.until) break;
            ++step;
            stepStart = now;
            continue;  // the next step may act in the same frame
        }
        // Input goes in before the world steps, so the game handles it in this frame; the narrator
        // looks afterwards, at the result.
        pilot.BeforeFrame();
        world.Step(kFrame);
        narrator.Watch(world);
    }
    Say(world, "demo: done");
    return 0;
}

}  // namespace

int RunDemo(const DemoOptions& opt) {
    // The game's own log lines go out as they come, indented under the narration.
    LogToStdout("             ");
    // Fresh preferences: the demo is the same every time and leaves the player's saves alone.
    std::optional<TempFolder> ownPrefs;
    // Declared before `run`, so it is destroyed after it: the world is gone before its preferences
    // folder is removed.
    if (opt.prefs.empty()) ownPrefs.emplace("cordon-demo-");
    std::printf(
        "demo: the menus and the first mission, played from the keyboard and by clicks (fixed 1/60 s frames)\n");
    int exitCode = 0;
    const auto run =
        StartRun({.scene = {}, .prefs = ownPrefs ? ownPrefs->path().string() : opt.prefs, .prepare = {}}, exitCode);
    // StartRun has already printed the reason and set the code.
    if (!run) return exitCode;
    std::optional<ScriptRecorder> recorder;
    if (!opt.record.empty()) {
        // The screen of the window the script is for.
        const Vector2 screen{static_cast<float>(opt.width), static_cast<float>(opt.height)};
        // Set before the pilot acts, so that the rectangles it clicks and drags are laid out for
        // the same size the recorder flips y with.
        run->world->System<ui::UiSystem>().SetScreenSize(screen);
        recorder.emplace(*run->world, screen);
    }
    Pilot pilot(*run->world, recorder ? &*recorder : nullptr);
    auto steps = DemoSteps(pilot);
    // Checked before playing, since a misspelt name would otherwise never match and the demo would
    // run to its end.
    if (!opt.until.empty() &&
        std::none_of(steps.begin(), steps.end(), [&](const Step& st) { return st.what == opt.until; })) {
        std::fprintf(stderr, "demo: --until: no step '%s'\n", opt.until.c_str());
        return 2;
    }
    const int result = PlaySteps(*run->world, opt, pilot, steps);
    // The script is written even when a step failed, so it holds the input up to that point. A
    // failed write returns 1 even if the demo itself got through.
    if (recorder && !recorder->Write(opt.record)) {
        std::fprintf(stderr, "demo: --record: %s cannot be written\n", opt.record.c_str());
        return 1;
    }
    return result;
}

}  // namespace cordon::app
