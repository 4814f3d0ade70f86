// audio/recipes.json, then every recipe that loads made into a short clip
// (speech files are looked up in a folder that does not exist).
#include "fuzz/FuzzSupport.h"
#include "platform/audio/ClipSynth.h"

using namespace cordon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, ClipRecipe> recipes;
    std::string error;
    if (!ParseClipRecipes(fuzz::Text(data, size), "audio/recipes.json", recipes, &error)) return 0;
    for (const auto& [name, recipe] : recipes) {
        PcmClip pcm;
        SynthesizeClip(recipe, 0.05f, "/nonexistent-audio", pcm, &error);
    }
    return 0;
}
