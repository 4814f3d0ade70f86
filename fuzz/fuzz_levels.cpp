// Level files (data/levels/*.json): read in key order by the strict reader,
// then applied to a small base mission whose root objects carry the names
// the shipped level files replace and set fields on, and the scene written.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/FuzzSupport.h"
#include "game/levels/LevelScenes.h"

using namespace cordon;

namespace {

std::filesystem::path g_dir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "cordon-fuzz-levels-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    g_dir = pattern;
    std::filesystem::create_directories(g_dir / "scenes");
    std::filesystem::create_directories(g_dir / "levels");
    std::ofstream(g_dir / "scenes" / "Mission01.json") << R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "ActivistEscapePoints", "children": [{"name": "Point1"}]},
        {"template": "Activist01", "name": "Activist_1"},
        {"name": "Fire_1"}, {"name": "Barricade_1"}, {"name": "BarricadeZone"},
        {"name": "LevelManager", "components": [{"type": "LevelManager", "fields": {"MaxFire": 1, "RewardMoney": 10}}],
         "children": [{"name": "Inner", "components": [{"type": "Other"}]}]}]})";
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(g_dir / "levels" / "Fuzz.json", std::ios::binary | std::ios::trunc) << fuzz::Text(data, size);
    std::vector<std::string> errors;
    game::MakeLevelScene(g_dir, "Fuzz", errors);
    return 0;
}
