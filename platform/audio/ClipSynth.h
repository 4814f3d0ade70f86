#pragma once
// Sample data for the audio clips. Every clip of clips.json has a recipe in
// recipes.json beside it, from which its samples are made when a back end
// that plays sound first needs them (the null back end never does):
//
//   "V1SirenWail": {"gain": 0.8, "layers": [
//       {"tone": "sine", "from": 650, "to": 1500, "sweep": "triangle", "period": 4}]},
//   "WaterJet": {"layers": [{"noise": "white", "lowpass": 3500, "attack": 0.08}]},
//   "V1Anons1": {"speech": "V1Anons1.wav"}
//
// A recipe is a sum of layers, scaled so that its loudest sample is `gain`
// (default 0.8) of full scale, and exactly the clip's length long (cut or
// padded with silence). A layer is one of:
//   tone  "sine" | "square" | "saw" | "triangle", from `from` Hz to `to` Hz
//         (default: `from`) by `sweep`: "linear" over the layer (default),
//         "triangle" (up and back down every `period` s), "saw" (up every
//         `period` s) or "step" (`from` and `to` alternating every half `period`);
//         `vibrato` Hz at `vibratoDepth` (fraction of the pitch).
//   noise "white" | "brown", shaped by one-pole `lowpass` and `highpass` (Hz).
// and shares these: `start` and `length` (s, default: to the clip's end),
// `repeat` (restart the layer every so many seconds), `attack` and `release`
// (linear ramps, s), `decay` (exponential fall, time constant in s),
// `tremolo` Hz at `tremoloDepth` (0..1), `gain` (default 1).
// `speech` names a mono PCM WAV file (8 or 16 bit, any rate) in the audio
// folder's speech/ (a plain file name, no folders), rendered by
// tools/render-speech; it is resampled and summed with the layers, if any.
// Times are 0 to kMaxClipSeconds, frequencies 0 to kMaxClipHertz, depths 0
// to 1, a recipe's gain 0 to 1 and a layer's 0 to kMaxLayerGain; a repeat is
// 0 (none) or at least kMinClipPeriod, as is a period.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cordon {

inline constexpr int kClipSampleRate = 22050;
// Bounds of a recipe's fields: a clip's length and every time in it, every
// frequency, a layer's gain, and the shortest repeat or sweep period.
inline constexpr float kMaxClipSeconds = 600;
inline constexpr float kMaxClipHertz = 22050;
inline constexpr float kMaxLayerGain = 16;
inline constexpr float kMinClipPeriod = 0.001f;

struct PcmClip {
    int sampleRate = kClipSampleRate;
    std::vector<int16_t> samples;  // mono
};

struct ClipLayer {
    enum class Kind { Tone, Noise } kind = Kind::Tone;
    enum class Wave { Sine, Square, Saw, Triangle } wave = Wave::Sine;
    enum class Sweep { Linear, Triangle, Saw, Step } sweep = Sweep::Linear;
    bool brown = false;  // noise colour
    float from = 440, to = 440, period = 1;
    float vibrato = 0, vibratoDepth = 0;
    float lowpass = 0, highpass = 0;  // 0: off
    float start = 0;
    std::optional<float> length;
    float repeat = 0;
    float attack = 0, release = 0, decay = 0;
    float tremolo = 0, tremoloDepth = 0;
    float gain = 1;
};

struct ClipRecipe {
    std::vector<ClipLayer> layers;
    std::string speech;  // WAV file in <audio folder>/speech/
    float gain = 0.8f;
};

// Reads recipes.json. On failure returns false with `error` naming the file,
// the clip and the field.
bool LoadClipRecipes(const std::filesystem::path& path, std::map<std::string, ClipRecipe>& out, std::string* error);

// The clip's samples, `length` seconds long. `audioDir` is where a speech file
// is looked up. A speech file that cannot be read gives false and an error
// naming it.
bool SynthesizeClip(const ClipRecipe& recipe, float length, const std::filesystem::path& audioDir, PcmClip& out,
                    std::string* error);

// A mono PCM WAV file (8-bit unsigned or 16-bit signed).
bool ReadWav(const std::filesystem::path& path, PcmClip& out, std::string* error);
// The same for WAV bytes in memory; `label` names them in `error`.
bool ParseWav(const std::vector<unsigned char>& data, const std::string& label, PcmClip& out, std::string* error);
// recipes.json's text; `label` names it in `error`.
bool ParseClipRecipes(std::string_view text, const std::string& label, std::map<std::string, ClipRecipe>& out,
                      std::string* error);

// For `cordon check`: every clip of <audioDir>/clips.json has a recipe that
// gives it sound, and every recipe belongs to a clip. One line per fault.
std::vector<std::string> CheckClipRecipes(const std::filesystem::path& audioDir);

// The clips of one audio folder, made on first use and kept. Recipes come
// from <dir>/recipes.json, read when the first clip is asked for.
class ClipBank {
public:
    explicit ClipBank(std::filesystem::path audioDir) : dir_(std::move(audioDir)) {}
    // nullptr, with the error logged once per clip, for a clip without a
    // usable recipe.
    std::shared_ptr<const PcmClip> Get(const std::string& name, float length);

private:
    std::filesystem::path dir_;
    bool loaded_ = false;
    std::map<std::string, ClipRecipe> recipes_;
    std::map<std::string, std::shared_ptr<const PcmClip>> made_;
    std::map<std::string, bool> failed_;
};

}  // namespace cordon
