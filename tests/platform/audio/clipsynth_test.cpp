// Clip samples from recipes: pitch, length and level of what is made, speech
// files, and the errors a broken recipe or WAV file gives.
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/audio/ClipSynth.h"
#include "tests/support/TempDir.h"

namespace cordon {
namespace {

// Lowest byte first, as RIFF stores its numbers: Le(4000, 4) gives A0 0F 00 00. `bytes` must not
// exceed 4, since shifting a 32-bit value by 32 or more is undefined.
std::string Le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}

// A mono 8-bit WAV; `dataSize` may lie about the samples that follow.
std::string Wav8(int rate, const std::string& samples, uint32_t dataSize) {
    // Format 1 is plain PCM with one channel. One byte holds a whole sample frame, so the byte
    // rate equals the sample rate and the block size is 1.
    const std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(rate, 4) + Le(rate, 4) + Le(1, 2) + Le(8, 2);
    const std::string data = "data" + Le(dataSize, 4) + samples;
    // The RIFF size counts "WAVE" and the bytes really present, so it stays true even when
    // `dataSize` does not; only the data chunk's own size is then wrong.
    return "RIFF" + Le(static_cast<uint32_t>(4 + fmt.size() + data.size()), 4) + "WAVE" + fmt + data;
}

// Takes a recipe through both stages, loading and synthesis, and returns false with `error` from
// whichever fails. `clip` has to be a key of the JSON, because at() throws for an unknown name.
// `dir` also serves as the root under which speech files are looked up.
bool Synth(const std::string& recipesJson, const std::string& clip, float length, PcmClip& out,
           const std::filesystem::path& dir, std::string* error) {
    test::WriteFile(dir / "recipes.json", recipesJson);
    std::map<std::string, ClipRecipe> recipes;
    if (!LoadClipRecipes(dir / "recipes.json", recipes, error)) return false;
    return SynthesizeClip(recipes.at(clip), length, dir, out, error);
}

// Counts sign changes between neighbours within [from, to); `to` may be at most the size. Zero
// counts as positive, so silence has no crossings and a sample of exactly 0 on the way down is not
// counted twice: 5, 0, -3, 2 gives 2.
int ZeroCrossings(const std::vector<int16_t>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

TEST(ClipSynthTest, ToneHasItsPitchLengthAndLevel) {
    test::TempDir dir;
    PcmClip pcm;
    std::string error;
    ASSERT_TRUE(Synth(R"({"Beep": {"gain": 0.5, "layers": [{"tone": "sine", "from": 441}]}})", "Beep", 1.0f, pcm,
                      dir.Path(), &error))
        << error;
    ASSERT_EQ(pcm.samples.size(), static_cast<size_t>(kClipSampleRate));
    // A sine crosses zero twice per cycle, so 441 Hz over one second gives 882. The tolerance
    // covers crossings that fall on either end.
    EXPECT_NEAR(ZeroCrossings(pcm.samples, 0, pcm.samples.size()), 882, 2);
    int peak = 0;
    for (int16_t v : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_NEAR(peak, 0.5 * 32767, 40);

    // A step sweep alternates its two pitches; a layer's start leaves silence before it.
    ASSERT_TRUE(Synth(R"({"HiLo": {"layers": [{"tone": "square", "from": 1000, "to": 500, "sweep": "step",
                                                 "period": 1, "start": 0.5}]}})",
                      "HiLo", 2.0f, pcm, dir.Path(), &error))
        << error;
    // One second of samples. The layer starts at 0.5 s and its sweep period runs from there, so
    // 0.5 to 1 s holds the first pitch and 1 to 1.5 s the second. Half a second of 1000 Hz is 500
    // cycles, or 1000 crossings.
    const size_t r = kClipSampleRate;
    EXPECT_TRUE(std::all_of(pcm.samples.begin(), pcm.samples.begin() + r / 2, [](int16_t v) { return v == 0; }));
    EXPECT_NEAR(ZeroCrossings(pcm.samples, r / 2, r), 1000, 4);     // first half period: `from`
    EXPECT_NEAR(ZeroCrossings(pcm.samples, r, r * 3 / 2), 500, 4);  // second half: `to`
}

TEST(ClipSynthTest, SpeechIsResampledAndCutToTheClipLength) {
    test::TempDir dir;
    // 0.5 s of a loud square at 8 kHz, 8 bit.
    std::string samples;
    // 8-bit WAV samples are unsigned around 128, so 28 and 228 are 100 below and above the middle,
    // about 25600 in 16 bits and clear of the 20000 checked below. Eight samples per level make a
    // 500 Hz wave.
    for (int i = 0; i < 4000; ++i) samples += static_cast<char>((i / 8) % 2 ? 228 : 28);
    test::WriteFile(dir.Path() / "speech" / "Line.wav", Wav8(8000, samples, 4000));
    PcmClip pcm;
    std::string error;
    ASSERT_TRUE(Synth(R"({"Line": {"speech": "Line.wav"}})", "Line", 1.0f, pcm, dir.Path(), &error)) << error;
    // The clip length decides the size, not the speech: half a second of speech in a one-second
    // clip is filled up with silence.
    ASSERT_EQ(pcm.samples.size(), static_cast<size_t>(kClipSampleRate));
    // The speech ends here. The checks keep 100 samples before and 10 after out of it, so that
    // resampling may blur the edge.
    const auto half = pcm.samples.begin() + kClipSampleRate / 2;
    EXPECT_TRUE(std::any_of(pcm.samples.begin(), half - 100, [](int16_t v) { return std::abs(v) > 20000; }));
    EXPECT_TRUE(std::all_of(half + 10, pcm.samples.end(), [](int16_t v) { return v == 0; }));
}

TEST(ClipSynthTest, BrokenRecipesNameTheClipAndField) {
    // Each message is only a part of the expected error, so some rows leave out the clip's name.
    // The huge and tiny numbers are valid JSON and must fail on their range, and a speech name may
    // neither climb out with `..` nor be absolute.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"A": {"layers": [{"tone": "sine"}]}})", "clip 'A'.layers[0].from: missing"},
        {R"({"A": {"layers": [{"tone": "kazoo", "from": 1}]}})", "clip 'A'.layers[0].tone: expected one of sine"},
        {R"({"A": {"layers": [{"noise": "white", "tone": "sine", "from": 1}]}})",
         "needs exactly one of 'tone' and 'noise'"},
        {R"({"A": {"layers": [{"noise": "white", "lowpas": 100}]}})", "clip 'A'.layers[0].lowpas: unknown field"},
        {R"({"A": {"layers": [{"noise": "white", "decay": -1}]}})",
         "clip 'A'.layers[0].decay: expected a number from 0 to 600"},
        {R"({"A": {"layers": [{"noise": "white", "length": 1e9}]}})",
         "clip 'A'.layers[0].length: expected a number from 0 to 600"},
        {R"({"A": {"layers": [{"tone": "sine", "from": 1e30}]}})",
         "clip 'A'.layers[0].from: expected a number from 0 to 22050"},
        {R"({"A": {"layers": [{"noise": "white", "tremoloDepth": 2}]}})",
         "tremoloDepth: expected a number from 0 to 1"},
        {R"({"A": {"layers": [{"noise": "white", "repeat": 1e-30}]}})",
         "clip 'A'.layers[0].repeat: must be 0 (no repeat) or at least"},
        {R"({"A": {"layers": [{"tone": "sine", "from": 5, "period": 0}]}})", "period: must be at least 0.001 s"},
        {R"({"A": {"speech": "../../x.wav"}})", "clip 'A'.speech: expected the name of a WAV file in speech/"},
        {R"({"A": {"speech": "/etc/x.wav"}})", "clip 'A'.speech: expected the name of a WAV file in speech/"},
        {R"({"A": {}})", "clip 'A': needs 'layers' or 'speech'"},
        {R"({"A": {"volume": 1, "layers": []}})", "clip 'A'.volume: unknown field"},
        {R"([1])", "expected an object of recipes"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        test::WriteFile(dir.Path() / "recipes.json", c.json);
        // Fresh for each case, so an error left by the previous one cannot satisfy the checks.
        std::map<std::string, ClipRecipe> recipes;
        std::string error;
        EXPECT_FALSE(LoadClipRecipes(dir.Path() / "recipes.json", recipes, &error)) << c.json;
        EXPECT_NE(error.find("recipes.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ClipSynthTest, BrokenWavFilesAreRefusedWithTheirName) {
    test::TempDir dir;
    const auto file = dir.Path() / "x.wav";
    // The second file claims 4000 data bytes but holds 3. The third is cut after "RIFF", the size
    // and "WAVE", 12 bytes in all, so its header is valid but no chunk follows.
    const struct {
        std::string bytes;
        const char* message;
    } cases[] = {
        {"not a wav", "not a RIFF WAVE file"},
        {Wav8(8000, "abc", 4000), "chunk 'data' runs past the end"},
        {Wav8(8000, "", 0).substr(0, 12), "no data chunk"},
    };
    for (const auto& c : cases) {
        test::WriteFile(file, c.bytes);
        PcmClip pcm;
        std::string error;
        EXPECT_FALSE(ReadWav(file, pcm, &error));
        EXPECT_NE(error.find("x.wav: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ClipSynthTest, CheckFindsClipsWithoutSoundAndStrayRecipes) {
    test::TempDir dir;
    // "Loud" is the one sound entry and must add no error. "Mute" has a valid recipe, but its gain
    // of 0 makes every sample zero.
    test::WriteFile(dir.Path() / "clips.json", R"({"Loud": 0.5, "Missing": 1.0, "Mute": 0.5, "Speech": 1.0})");
    test::WriteFile(dir.Path() / "recipes.json", R"({
        "Loud": {"layers": [{"noise": "white"}]},
        "Mute": {"layers": [{"tone": "sine", "from": 100, "gain": 0}]},
        "Speech": {"speech": "none.wav"},
        "Stray": {"layers": [{"noise": "white"}]}})");
    const auto errors = CheckClipRecipes(dir.Path());
    // All problems are collected instead of stopping at the first. This has to be an ASSERT, as
    // the lines below index the list; clips come first, then recipes that no clip uses.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("clip 'Missing': no recipe"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("clip 'Mute': the recipe makes only silence"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("speech/none.wav: cannot open"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("clip 'Stray': not in"), std::string::npos) << errors[3];
}

}  // namespace
}  // namespace cordon
