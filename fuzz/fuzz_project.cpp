// project.json.
#include "fuzz/FuzzSupport.h"
#include "platform/scene/ProjectSettings.h"

using namespace cordon;

// Feeds raw fuzz bytes to the project settings parser and, when they parse, steps a world
// configured from them once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProjectSettings settings;
    std::vector<std::string> errors;
    if (ParseProjectSettings(fuzz::Text(data, size), "project.json", settings, errors)) {
        World world(MakeWorldConfig(settings));
        world.Step(0.02f);
    }
    return 0;
}
