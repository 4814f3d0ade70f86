// audio/clips.json.
#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioAssets.h"

using namespace cordon;

// Passes the input to ParseClipList with an empty map; a rejected input is an ordinary outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, float> clips;
    std::string error;
    ParseClipList(fuzz::Text(data, size), "audio/clips.json", clips, &error);
    return 0;
}
