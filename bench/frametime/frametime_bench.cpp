// Frame times of the first mission in the desktop window at 1280 x 720 with
// 30 activists: the briefing is closed through its button, the scene runs a
// fixed 1/60 s a frame, and the wall time of each frame (step, HUD, scene,
// swap) is recorded after a warm-up. Prints the median, p95 and worst frame;
// with SCREENSHOT, the last frame is also written there as a PNG.
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24"
//       build/bench/frametime/bench_frametime [FRAMES] [ACTIVISTS] [WIDTH HEIGHT [SCREENSHOT]]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/desktop/Desktop.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"

using namespace cordon;

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(120, std::atoi(argv[1])) : 600;
    const int activists = argc > 2 ? std::max(0, std::atoi(argv[2])) : 30;
    constexpr int kWarmUp = 60;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_frametime: no display; run it under xvfb-run -a\n");
        return 2;
    }
    const auto prefs = std::filesystem::temp_directory_path() / ("cordon-frametime-" + std::to_string(::getpid()));

    app::PlayOptions opt;
    opt.scene = "Mission01";
    opt.frames = frames;
    opt.width = argc > 3 ? std::atoi(argv[3]) : 1280;
    opt.height = argc > 4 ? std::atoi(argv[4]) : 720;
    opt.prefs = prefs.string();
    if (argc > 5) opt.screenshot = argv[5];
    int spawned = 0, present = 0;
    input::InputSystem* input = nullptr;
    opt.onStart = [&](World& world) {
        present = static_cast<int>(world.FindGameObjectsWithTag("Activist").size());
        // The rest of the crowd in rows in front of the officer's start.
        for (int i = present; i < activists; ++i) {
            const float x = -12.0f + 3.0f * static_cast<float>(i % 9);
            const float z = 12.0f + 3.0f * static_cast<float>(i / 9);
            if (world.Instantiate(TemplateRef{"Activist01"}, Vector3(x, 0, z), Quaternion(1, 0, 0, 0))) ++spawned;
        }
        input = &world.System<input::InputSystem>();
    };
    std::vector<double> times;
    int frame = 0;
    opt.onFrameTime = [&](double seconds) {
        // The briefing's button answers once the scene has run its first
        // frames, as a player's click does.
        if (++frame == 2) input->Inject(input::InputEvent::Click("Canvas/MissionBriefingPanel/MissionStartButton"));
        if (frame > kWarmUp) times.push_back(seconds * 1000);
    };
    const int rc = app::RunPlay(opt);
    std::filesystem::remove_all(prefs);
    if (rc != 0 || times.empty()) {
        std::fprintf(stderr, "bench_frametime: the window run failed (%d)\n", rc);
        return 1;
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) {
        return times[std::min(times.size() - 1, static_cast<size_t>(q * static_cast<double>(times.size())))];
    };
    std::printf("bench_frametime: Mission01 1280x720, %d activists (%d spawned), %zu frames after %d warm-up\n",
                present + spawned, spawned, times.size(), kWarmUp);
    std::printf("  median %.2f ms, p95 %.2f ms, worst %.2f ms (target: p95 under 16.7 ms)\n", at(0.5), at(0.95),
                times.back());
    return 0;
}
