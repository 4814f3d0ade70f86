/*
 * Turns JSON recipes into 16-bit mono samples. The parser checks each recipe strictly and hands
 * over a map only when the whole text is valid. SynthesizeClip then adds an optional WAV recording
 * and the generated layers into one float buffer, scales its peak to the recipe's gain and
 * converts it to integers. ClipBank does this on demand and remembers both results and failures by
 * name, while CheckClipRecipes runs the same synthesis over the clip list to collect errors.
 * Problems travel as a false return plus a message that names the file and field.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioAssets.h"
#include "platform/core/DataName.h"
#include "platform/core/Log.h"
#include "platform/core/StrictJson.h"

namespace cordon {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Lets callers report and return false in one statement; a null `error` drops the message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// One field of a layer or recipe: a number in [min, max], when present.
// Every field has an upper bound, so no recipe can ask for hours of samples
// or a pitch no speaker plays.
bool ReadNumber(const nlohmann::json& j, const char* key, float& out, float min, float max, const std::string& where,
                std::string* error) {
    auto it = j.find(key);
    // An absent field leaves `out` alone, so the caller's default stands.
    if (it == j.end()) return true;
    // The range is tested on the double, before narrowing to float, and the negated comparisons
    // would turn down NaN too.
    if (!it->is_number() || !(it->get<double>() >= min) || !(it->get<double>() <= max)) {
        std::ostringstream range;
        range << "expected a number from " << min << " to " << max;
        return Fail(error, where + "." + key + ": " + range.str());
    }
    out = it->get<float>();
    return true;
}

template <class E>
bool ReadChoice(const nlohmann::json& j, const char* key, E& out,
                std::initializer_list<std::pair<const char*, E>> names, const std::string& where, std::string* error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (it->is_string())
        for (const auto& [name, value] : names)
            if (it->get<std::string>() == name) {
                out = value;
                return true;
            }
    // Reached both by a value that is not a string and by an unknown name; `out` is unchanged in
    // either case.
    std::string list;
    for (const auto& n : names) list += std::string(list.empty() ? "" : ", ") + n.first;
    return Fail(error, where + "." + key + ": expected one of " + list);
}

// Fills `l` field by field over its defaults, so after a failure it may be half written and must
// be dropped, as ParseClipRecipes does.
bool ParseLayer(const nlohmann::json& j, const std::string& where, ClipLayer& l, std::string* error) {
    using K = ClipLayer;
    if (!j.is_object()) return Fail(error, where + ": expected an object");
    static const std::initializer_list<const char*> kKnown = {
        "tone",  "noise",  "from",   "to",     "sweep",   "period", "vibrato", "vibratoDepth", "lowpass", "highpass",
        "start", "length", "repeat", "attack", "release", "decay",  "tremolo", "tremoloDepth", "gain"};
    // Unknown keys are errors, so a misspelt field can't silently fall back to its default.
    for (const auto& [key, value] : j.items())
        if (!strictjson::IsOneOf(key, kKnown)) return Fail(error, where + "." + key + ": unknown field");
    const bool tone = j.contains("tone"), noise = j.contains("noise");
    // Equal flags mean that both or neither are present.
    if (tone == noise) return Fail(error, where + ": needs exactly one of 'tone' and 'noise'");
    if (tone) {
        l.kind = K::Kind::Tone;
        if (!ReadChoice(j, "tone", l.wave,
                        {{"sine", K::Wave::Sine},
                         {"square", K::Wave::Square},
                         {"saw", K::Wave::Saw},
                         {"triangle", K::Wave::Triangle}},
                        where, error))
            return false;
        if (!j.contains("from")) return Fail(error, where + ".from: missing (the tone's pitch in Hz)");
    } else {
        l.kind = K::Kind::Noise;
        bool brown = false;
        if (!ReadChoice(j, "noise", brown, {{"white", false}, {"brown", true}}, where, error)) return false;
        l.brown = brown;
    }
    // Seconds, hertz and fractions each have their own range.
    const auto seconds = [&](const char* key, float& out) {
        return ReadNumber(j, key, out, 0, kMaxClipSeconds, where, error);
    };
    const auto hertz = [&](const char* key, float& out) {
        return ReadNumber(j, key, out, 0, kMaxClipHertz, where, error);
    };
    const auto fraction = [&](const char* key, float& out) { return ReadNumber(j, key, out, 0, 1, where, error); };
    if (!hertz("from", l.from)) return false;
    // `to` defaults to `from`, so `from` has to be read first. A tone with only `from` 440 has
    // both ends at 440, and no sweep shape moves its pitch.
    l.to = l.from;
    // ReadNumber accepts nothing below 0, so -1 still here afterwards means the field was absent.
    // An explicit 0 is kept and gives a layer that adds nothing.
    float length = -1;
    if (!hertz("to", l.to) ||
        !ReadChoice(j, "sweep", l.sweep,
                    {{"linear", K::Sweep::Linear},
                     {"triangle", K::Sweep::Triangle},
                     {"saw", K::Sweep::Saw},
                     {"step", K::Sweep::Step}},
                    where, error) ||
        !seconds("period", l.period) || !hertz("vibrato", l.vibrato) || !fraction("vibratoDepth", l.vibratoDepth) ||
        !hertz("lowpass", l.lowpass) || !hertz("highpass", l.highpass) || !seconds("start", l.start) ||
        !seconds("length", length) || !seconds("repeat", l.repeat) || !seconds("attack", l.attack) ||
        !seconds("release", l.release) || !seconds("decay", l.decay) || !hertz("tremolo", l.tremolo) ||
        !fraction("tremoloDepth", l.tremoloDepth) || !ReadNumber(j, "gain", l.gain, 0, kMaxLayerGain, where, error))
        return false;
    if (length >= 0) l.length = length;
    // Pitch divides by the period. The check covers every layer, even one whose sweep doesn't use
    // it.
    if (l.period < kMinClipPeriod) return Fail(error, where + ".period: must be at least 0.001 s");
    if (l.repeat > 0 && l.repeat < kMinClipPeriod)
        return Fail(error, where + ".repeat: must be 0 (no repeat) or at least 0.001 s");
    return true;
}

// The pitch of a tone layer `t` seconds into it, of `span` seconds.
float Pitch(const ClipLayer& l, float t, float span) {
    float f = l.from;
    switch (l.sweep) {
        // Moves once from `from` to `to` over the span: 200 to 400 Hz over 2 s gives 250 Hz at 0.5
        // s.
        case ClipLayer::Sweep::Linear: f = l.from + (l.to - l.from) * (span > 0 ? std::min(t / span, 1.0f) : 0); break;
        case ClipLayer::Sweep::Triangle: {
            // `p` is the fraction of the current period. The pitch rises in the first half and
            // returns in the second: at p = 0.75 the factor is 2 - 1.5 = 0.5, halfway back.
            const float p = std::fmod(t / l.period, 1.0f);
            f = l.from + (l.to - l.from) * (p < 0.5f ? 2 * p : 2 - 2 * p);
            break;
        }
        // Climbs like the linear sweep but jumps back to `from` at each new period.
        case ClipLayer::Sweep::Saw: f = l.from + (l.to - l.from) * std::fmod(t / l.period, 1.0f); break;
        case ClipLayer::Sweep::Step: f = std::fmod(t / l.period, 1.0f) < 0.5f ? l.from : l.to; break;
    }
    // Vibrato scales the swept pitch, so its width follows the pitch: a depth of 0.1 swings it
    // between 0.9 and 1.1 times its value.
    if (l.vibrato > 0) f *= 1 + l.vibratoDepth * std::sin(kTwoPi * l.vibrato * t);
    return f;
}

float Wave(ClipLayer::Wave w, float phase) {  // phase in [0, 1)
    switch (w) {
        case ClipLayer::Wave::Sine: return std::sin(kTwoPi * phase);
        case ClipLayer::Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case ClipLayer::Wave::Saw: return 2 * phase - 1;
        // Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then back down through 0 at 0.75.
        case ClipLayer::Wave::Triangle: return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
    }
    return 0;
}

// One-pole filter coefficient for a cutoff in Hz.
float PoleCoefficient(float cutoff, float rate) { return 1 - std::exp(-kTwoPi * cutoff / rate); }

// Adds one layer on top of what `mix` already holds. Sums may pass 1 here, since SynthesizeClip
// scales the finished mix.
void AddLayer(const ClipLayer& l, uint32_t seed, float clipLength, std::vector<float>& mix) {
    const float rate = static_cast<float>(kClipSampleRate);
    // `length` bounds the whole layer, repeats included, and the clip's end cuts it off. With
    // start 0.2, length 1 and repeat 0.25 in a 2 s clip, `end` is 1.2 and `span` 0.25, which makes
    // four repeats.
    const float end = std::min(clipLength, l.length ? l.start + *l.length : clipLength);
    const float span = l.repeat > 0 ? std::min(l.repeat, end - l.start) : end - l.start;
    // A layer that starts at or after the clip's end adds nothing.
    if (span <= 0) return;
    // A coefficient of 0 marks the filter as off in the loop below.
    const float lp = l.lowpass > 0 ? PoleCoefficient(l.lowpass, rate) : 0;
    const float hp = l.highpass > 0 ? PoleCoefficient(l.highpass, rate) : 0;
    // The state comes from the seed alone, so a recipe gives the same noise on every run, and
    // layers with different seeds start from different states.
    uint32_t noise = seed * 2654435761u + 1;
    // These live outside the loop and carry on across repeats: only `t`, and with it the envelope
    // and sweep, starts over.
    float phase = 0, brown = 0, low = 0, high = 0;
    const auto first = static_cast<size_t>(l.start * rate);
    const auto last = std::min(mix.size(), static_cast<size_t>(end * rate));
    for (size_t i = first; i < last; ++i) {
        // Time within the current repeat. The huge divisor stands for no repeat and leaves the
        // time as it is.
        const float t = std::fmod(static_cast<float>(i - first) / rate, l.repeat > 0 ? l.repeat : 1e9f);
        if (t >= span) continue;
        float v;
        if (l.kind == ClipLayer::Kind::Tone) {
            // The phase is accumulated sample by sample instead of computed from `t`, so a sweep
            // or vibrato bends the pitch without a jump in the waveform.
            phase = std::fmod(phase + Pitch(l, t, span) / rate, 1.0f);
            v = Wave(l.wave, phase);
        } else {
            // A xorshift generator: the three shifts must stay in this order to give the same
            // sequence.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // Maps the 32-bit state onto the range -1 to 1.
            const float white = static_cast<float>(noise) / 2147483648.0f - 1.0f;
            if (l.brown) {
                // A random walk in small steps. The clamp bounds it, and the factor just below 1
                // pulls it back towards 0 so that it doesn't stay at one side.
                brown = std::clamp(brown + white * 0.05f, -1.0f, 1.0f) * 0.998f;
                v = brown * 4;
            } else {
                v = white;
            }
        }
        // `low` moves a fraction of the way to each input, which smooths fast changes. The
        // smoothed value becomes the output.
        if (lp > 0) v = low += lp * (v - low);
        if (hp > 0) {
            // Tracks the slow part of the signal and subtracts it. With both filters set, this one
            // works on the low-passed signal, leaving a band between the cutoffs.
            high += hp * (v - high);
            v -= high;
        }
        float env = 1;
        // The envelope factors multiply, so attack and release may overlap in a short span. An
        // attack of 0.1 s gives 0.5 at 0.05 s.
        if (l.attack > 0 && t < l.attack) env *= t / l.attack;
        if (l.release > 0 && span - t < l.release) env *= (span - t) / l.release;
        // Falls to about 0.37 after `decay` seconds and keeps falling at that rate.
        if (l.decay > 0) env *= std::exp(-t / l.decay);
        // Tremolo only lowers the level: a depth of 0.5 moves it between 1 and 0.5.
        if (l.tremolo > 0) env *= 1 - l.tremoloDepth * 0.5f * (1 + std::sin(kTwoPi * l.tremolo * t));
        mix[i] += v * env * l.gain;
    }
}

// Reads little-endian bytes from the last to the first, whatever the host's byte order: 34 12
// gives 0x1234. The result holds at most 4 bytes.
uint32_t ReadLe(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

}  // namespace

bool LoadClipRecipes(const std::filesystem::path& path, std::map<std::string, ClipRecipe>& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, path.string() + ": cannot open");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseClipRecipes(text, path.string(), out, error);
}

bool ParseClipRecipes(std::string_view text, const std::string& label, std::map<std::string, ClipRecipe>& out,
                      std::string* error) {
    std::string parseError;
    auto parsed = strictjson::Parse(text, label, parseError);
    if (!parsed) return Fail(error, parseError);
    const nlohmann::json& root = *parsed;
    if (!root.is_object()) return Fail(error, label + ": expected an object of recipes by clip name");
    // Recipes gather in a local map, so an error in one of them rejects the whole text and leaves
    // `out` as it was.
    std::map<std::string, ClipRecipe> recipes;
    for (const auto& [name, j] : root.items()) {
        const std::string where = label + ": clip '" + name + "'";
        if (!j.is_object()) return Fail(error, where + ": expected an object");
        for (const auto& [key, value] : j.items())
            if (key != "layers" && key != "speech" && key != "gain")
                return Fail(error, where + "." + key + ": unknown field");
        ClipRecipe r;
        if (!ReadNumber(j, "gain", r.gain, 0, 1, where, error)) return false;
        if (auto s = j.find("speech"); s != j.end()) {
            if (!s->is_string() || !IsPlainDataName(s->get<std::string>()))
                return Fail(error, where + ".speech: expected the name of a WAV file in speech/ (no folders)");
            r.speech = s->get<std::string>();
        }
        if (auto layers = j.find("layers"); layers != j.end()) {
            if (!layers->is_array()) return Fail(error, where + ".layers: expected an array");
            for (size_t i = 0; i < layers->size(); ++i) {
                ClipLayer l;
                if (!ParseLayer((*layers)[i], where + ".layers[" + std::to_string(i) + "]", l, error)) return false;
                r.layers.push_back(l);
            }
        }
        // An empty `layers` array counts as none, so a recipe with just a gain is refused here.
        if (r.layers.empty() && r.speech.empty()) return Fail(error, where + ": needs 'layers' or 'speech'");
        recipes[name] = std::move(r);
    }
    out = std::move(recipes);
    return true;
}

bool ReadWav(const std::filesystem::path& path, PcmClip& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, path.string() + ": cannot open");
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseWav(data, path.string(), out, error);
}

bool ParseWav(const std::vector<unsigned char>& data, const std::string& name, PcmClip& out, std::string* error) {
    // The size test comes first, because the comparisons read up to byte 12.
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0)
        return Fail(error, name + ": not a RIFF WAVE file");
    int channels = 0, bits = 0, rate = 0;
    bool haveFormat = false;
    // Walks the chunks, each an 8-byte header and a body. Kinds other than fmt and data are
    // skipped.
    for (size_t pos = 12; pos + 8 <= data.size();) {
        const unsigned char* chunk = data.data() + pos;
        const size_t size = ReadLe(chunk + 4, 4);
        const size_t body = pos + 8;
        // Compared by subtraction, which can't wrap: the loop condition ensures that `body` is at
        // most the data size.
        if (size > data.size() - body)
            return Fail(error, name + ": chunk '" + std::string(chunk, chunk + 4) + "' runs past the end");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return Fail(error, name + ": fmt chunk too short");
            const uint32_t format = ReadLe(data.data() + body, 2);
            channels = static_cast<int>(ReadLe(data.data() + body + 2, 2));
            rate = static_cast<int>(ReadLe(data.data() + body + 4, 4));
            bits = static_cast<int>(ReadLe(data.data() + body + 14, 2));
            if (format != 1)
                return Fail(error, name + ": fmt: only PCM is read (format " + std::to_string(format) + ")");
            if (channels != 1)
                return Fail(error, name + ": fmt: expected mono, found " + std::to_string(channels) + " channels");
            if (bits != 8 && bits != 16)
                return Fail(error, name + ": fmt: expected 8 or 16 bits, found " + std::to_string(bits));
            // A rate too large for int turns negative in the cast and is refused here as well.
            if (rate < 1000 || rate > 192000)
                return Fail(error, name + ": fmt: sample rate " + std::to_string(rate) + " out of range");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Without a format `bits` would still be 0, and the sample count below would divide by
            // zero.
            if (!haveFormat) return Fail(error, name + ": data chunk before the fmt chunk");
            PcmClip clip;
            clip.sampleRate = rate;
            // A leftover byte is dropped: 5 bytes of 16-bit data give 2 samples.
            const size_t count = size / static_cast<size_t>(bits / 8);
            clip.samples.resize(count);
            // 8-bit samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255
            // becomes 32512. 16-bit samples are already signed and only need their bytes joined.
            for (size_t i = 0; i < count; ++i)
                clip.samples[i] = bits == 8 ? static_cast<int16_t>((static_cast<int>(data[body + i]) - 128) * 256)
                                            : static_cast<int16_t>(ReadLe(data.data() + body + 2 * i, 2));
            // The first data chunk ends the reading; anything after it is ignored.
            out = std::move(clip);
            return true;
        }
        // Chunk bodies are padded to an even size, so a body of 5 bytes is stepped over as 6.
        pos = body + size + (size & 1);
    }
    return Fail(error, name + ": no data chunk");
}

bool SynthesizeClip(const ClipRecipe& recipe, float length, const std::filesystem::path& audioDir, PcmClip& out,
                    std::string* error) {
    // Written as a negated range so that NaN fails too, before the length decides how much memory
    // to allocate.
    if (!(length >= 0 && length <= kMaxClipSeconds))
        return Fail(error, "a clip of " + std::to_string(length) + " s; clips are at most " +
                               std::to_string(static_cast<int>(kMaxClipSeconds)) + " s");
    const auto count = static_cast<size_t>(std::max(length, 0.0f) * kClipSampleRate);
    std::vector<float> mix(count, 0.0f);
    if (!recipe.speech.empty()) {
        PcmClip voice;
        // A recipe can be passed in without going through the parser, so the name is checked again
        // before it becomes part of a path.
        if (!IsPlainDataName(recipe.speech))
            return Fail(error,
                        "speech '" + recipe.speech + "': not a plain file name in " + (audioDir / "speech").string());
        if (!ReadWav(audioDir / "speech" / recipe.speech, voice, error)) return false;
        // Linear resampling to the clip rate.
        const double step = static_cast<double>(voice.sampleRate) / kClipSampleRate;
        for (size_t i = 0; i < count; ++i) {
            // `at` is the position in the recording. For one at half the clip rate `step` is 0.5,
            // so output sample 3 reads position 1.5, the mean of samples 1 and 2.
            const double at = static_cast<double>(i) * step;
            const auto j = static_cast<size_t>(at);
            // Interpolation needs a following sample. Past the recording's end the rest of the
            // clip holds just the layers, while a recording longer than the clip is cut.
            if (j + 1 >= voice.samples.size()) break;
            const auto f = static_cast<float>(at - static_cast<double>(j));
            mix[i] += (voice.samples[j] * (1 - f) + voice.samples[j + 1] * f) / 32768.0f;
        }
    }
    // The seed is the layer's place in the list, counted from 1, so reordering noise layers
    // changes how they sound.
    for (size_t i = 0; i < recipe.layers.size(); ++i)
        AddLayer(recipe.layers[i], static_cast<uint32_t>(i + 1), length, mix);
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    // The loudest sample ends up at the recipe's gain: a peak of 2 with gain 0.5 gives a scale of
    // 0.25. Layer gains therefore set only the balance within the mix. A silent mix takes 0 to
    // avoid dividing by zero.
    const float scale = peak > 0 ? recipe.gain / peak : 0;
    PcmClip clip;
    clip.samples.resize(count);
    // The clamp catches rounding just above 1 before the value is narrowed to 16 bits. A value of
    // 0.5 becomes 16384.
    for (size_t i = 0; i < count; ++i)
        clip.samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0f, 1.0f) * 32767.0f));
    out = std::move(clip);
    return true;
}

std::vector<std::string> CheckClipRecipes(const std::filesystem::path& audioDir) {
    std::vector<std::string> errors;
    std::map<std::string, float> clips;
    std::map<std::string, ClipRecipe> recipes;
    std::string error;
    // Without both files there is nothing to compare, so a load error is returned alone. Later
    // problems are collected, one bad clip not hiding the next.
    if (!LoadClipList(audioDir / "clips.json", clips, &error)) return {error};
    if (!LoadClipRecipes(audioDir / "recipes.json", recipes, &error)) return {error};
    const std::string recipeFile = (audioDir / "recipes.json").string();
    for (const auto& [name, length] : clips) {
        auto r = recipes.find(name);
        if (r == recipes.end()) {
            errors.push_back(recipeFile + ": clip '" + name + "': no recipe, so it would play silent");
            continue;
        }
        PcmClip pcm;
        if (!SynthesizeClip(r->second, length, audioDir, pcm, &error)) {
            errors.push_back(recipeFile + ": clip '" + name + "': " + error);
            continue;
        }
        // Also true for a clip with no samples, so one of length 0 is reported here.
        if (std::none_of(pcm.samples.begin(), pcm.samples.end(), [](int16_t v) { return v != 0; }))
            errors.push_back(recipeFile + ": clip '" + name + "': the recipe makes only silence");
    }
    // The reverse check finds recipes whose clip is missing from the list.
    for (const auto& [name, recipe] : recipes)
        if (!clips.count(name))
            errors.push_back(recipeFile + ": clip '" + name + "': not in " + (audioDir / "clips.json").string());
    return errors;
}

std::shared_ptr<const PcmClip> ClipBank::Get(const std::string& name, float length) {
    // Results are kept by name alone: a later call with another length gets the clip made for the
    // first one.
    if (auto it = made_.find(name); it != made_.end()) return it->second;
    // A failed clip isn't tried or logged again, so playing it repeatedly gives a single error.
    if (failed_.count(name)) return nullptr;
    const auto fail = [&](const std::string& why) -> std::shared_ptr<const PcmClip> {
        failed_[name] = true;
        Log::Error("audio clip '" + name + "': " + why);
        return nullptr;
    };
    if (!loaded_) {
        // Set before loading, so an unreadable recipe file is read once. `recipes_` then stays
        // empty and each name fails below as having no recipe.
        loaded_ = true;
        std::string error;
        if (!LoadClipRecipes(dir_ / "recipes.json", recipes_, &error)) Log::Error(error);
    }
    auto r = recipes_.find(name);
    if (r == recipes_.end()) return fail("no recipe in " + (dir_ / "recipes.json").string() + ", it plays silent");
    auto pcm = std::make_shared<PcmClip>();
    std::string error;
    if (!SynthesizeClip(r->second, length, dir_, *pcm, &error)) return fail(error);
    // The bank and the caller share the samples, which stay alive as long as either holds them.
    made_[name] = pcm;
    return pcm;
}

}  // namespace cordon
