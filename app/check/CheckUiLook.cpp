// Every shipped scene is readable as it stands once started: each sprite it
// names has a picture (and is a plain name under images/), and every text
// stands out from what it is drawn on (game/look). Each scene is run for one
// frame in a world of its own, as the game runs it, with preferences in a
// scratch folder so the user's own are never touched.
#include "app/check/DataCheck.h"

#include <chrono>

#include "game/boot/GameBoot.h"
#include "game/look/UiLook.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsService.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/ClockService.h"

namespace cordon::check {

namespace {

// A folder under the system's temporary folder, removed with this.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path = std::filesystem::temp_directory_path() / ("cordon-check-" + std::to_string(stamp));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

void CheckUiLook(const DataSet& data, Report& report) {
    look::UiLookCheck look{data.dir / "images"};
    ScratchFolder prefs;
    for (const std::string& scene : data.settings.scenes) {
        // Load errors are the loading part's to report; the log would only say them twice.
        LogCapture quiet;
        World world(MakeWorldConfig(data.settings));
        world.System<Application>().SetSystemLanguage(SystemLanguage::English);
        game::InstallSystems(world, data.dir, data.settings);
        std::filesystem::create_directories(prefs.path / scene);
        world.System<PrefsService>().UseFolder(prefs.path / scene);
        world.System<ClockService>().UseFakeClock(639040752000000000LL);  // 2026-01-15 12:00 UTC
        if (!world.System<SceneManager>().LoadSceneNow(scene)) continue;
        world.StepFrames(1, 1.0f / 60.0f);
        for (auto& problem : look.Check(world, (data.dir / "scenes" / (scene + ".json")).string()))
            report.Error(std::move(problem));
    }
}

}  // namespace cordon::check
