// Speech WAV files (audio/speech/*.wav), read as a recipe's `speech` is.
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/audio/ClipSynth.h"

using namespace cordon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    PcmClip pcm;
    std::string error;
    ParseWav(bytes, "audio/speech/x.wav", pcm, &error);
    return 0;
}
