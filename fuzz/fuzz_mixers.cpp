// audio/mixers.json, then each mixer built from what parsed and every group's
// gain taken.
#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioAssets.h"

using namespace cordon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, AudioMixerDef> mixers;
    std::string error;
    if (!ParseMixerList(fuzz::Text(data, size), "audio/mixers.json", mixers, &error)) return 0;
    for (const auto& [name, def] : mixers) {
        AudioMixer mixer(name);
        for (const auto& [p, v] : def.parameters) mixer.Expose(p, v);
        for (const AudioMixerGroupDef& g : def.groups)
            if (!mixer.AddGroup(g)) __builtin_trap();  // the reader puts parents first
        for (const AudioMixerGroupDef& g : def.groups) (void)mixer.GroupGain(mixer.FindGroup(g.name));
    }
    return 0;
}
