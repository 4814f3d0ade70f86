#pragma once
// The largest shipped mission (Mission05) made for a benchmark: the level's
// activists, or N of them (the level's first N, then more on random open
// street points, at least 3 m apart and out of throwing range of the
// officer, with the level's escape points). Shared by bench_mission and
// bench_fx. Only one can live at a time: the game's singletons are
// process-wide.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace cordon::bench {

constexpr float kMissionStep = 0.02f;  // the project's fixed step
constexpr float kGroundTolerance = 0.3f;

struct MissionScene {
    std::unique_ptr<World> world;
    std::filesystem::path prefs;

    // activists < 0: as shipped.
    explicit MissionScene(int activists = -1);
    ~MissionScene();
    MissionScene(const MissionScene&) = delete;
    MissionScene& operator=(const MissionScene&) = delete;

    Vector3 OfficerPosition() const;
    int ActivistCount() const;
    int RunningCount() const;
    // Activists whose bodies sleep: a standing crowd costs less once it does.
    int SleepingCount() const;
    // Tells every activist to flee to its escape point, as when the officer
    // comes near; then, after each step, FleeOn sends the ones that arrived
    // on to their next escape point, so the crowd runs for the whole run.
    void Flee();
    void FleeOn();
    // Empty when the world is still a fair measure; else what went wrong
    // (a failed mission stops time; a figure wedged under the street is in
    // deep contact every step; a standing one stays on the street surface).
    std::string Fault(bool running = false) const;

private:
    bool OnOpenStreet(const Vector3& at);
    void SetActivists(int n);
};

}  // namespace cordon::bench
