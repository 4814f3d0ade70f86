// Null audio back end: unscaled playback, global pause, one-shots, muting,
// play on enable, and the clip and mixer lists.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/support/TempDir.h"

namespace cordon {
namespace {

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        audio.SetDirectory("/nonexistent");  // every clip comes from code here
        boom = audio.AddClip("Boom", 1.0f);
        step = audio.AddClip("Step", 0.5f);
        src = world.CreateObject("Sounds")->AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->SetClip(boom);
    }

    World world;
    AudioSystem& audio = world.System<AudioSystem>();
    AudioClipPtr boom, step;
    AudioSource* src;
};

TEST_F(AudioTest, PlaysForTheClipLengthInUnscaledTime) {
    world.time().SetTimeScale(0);  // the failure sound plays after time stops
    src->Play();
    world.StepFrames(3, 0.25f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0.75f);
    world.Step(0.25f);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(audio.CountPlays("Boom"), 1u);

    src->loop = true;
    src->Play();
    world.StepFrames(5, 0.25f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0.25f);
}

TEST_F(AudioTest, GlobalPauseFreezesSourcesThatDoNotIgnoreIt) {
    auto* menu = world.CreateObject("MenuMusic")->AddComponent<AudioSource>();
    menu->playOnAwake = false;
    menu->ignoreListenerPause = true;
    menu->SetClip(boom);
    src->Play();
    menu->Play();
    world.Step(0.25f);
    AudioListener::SetPause(world, true);
    world.StepFrames(8, 0.25f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0.25f);
    EXPECT_FALSE(menu->isPlaying());  // went on and finished

    AudioListener::SetPause(world, false);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(src->time(), 0.5f);

    // A source's own pause stops it reporting that it plays.
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    world.Step(0.25f);
    src->UnPause();
    EXPECT_FLOAT_EQ(src->time(), 0.5f);
}

TEST_F(AudioTest, OneShotsOverlapAndEachPlaysOut) {
    src->PlayOneShot(step);
    world.Step(0.25f);
    src->PlayOneShot(step, 0.5f);
    EXPECT_EQ(src->OneShotCount(), 2u);
    world.Step(0.25f);  // the first ends
    EXPECT_EQ(src->OneShotCount(), 1u);
    EXPECT_TRUE(src->isPlaying());
    world.Step(0.25f);
    EXPECT_FALSE(src->isPlaying());
    ASSERT_EQ(audio.CountPlays("Step"), 2u);
    EXPECT_FLOAT_EQ(audio.PlayLog().back().volume, 0.5f);
    EXPECT_EQ(audio.PlayLog().back().source, "Sounds");

    LogCapture log;
    src->PlayOneShot(AudioClipPtr{});
    EXPECT_TRUE(log.Contains("'Sounds': PlayOneShot was called with no clip"));
}

TEST_F(AudioTest, MutingAndZeroVolumeKeepThePosition) {
    src->Play();
    world.Step(0.25f);
    src->mute = true;
    world.Step(0.25f);
    src->mute = false;
    src->volume = 0;
    world.Step(0.25f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0.75f);
}

TEST_F(AudioTest, PlayOnAwakePlaysOnEveryEnableAndDisableStops) {
    GameObject* water = world.CreateObject("WaterSound");
    water->SetActive(false);
    auto* s = water->AddComponent<AudioSource>();
    s->SetClip(boom);
    s->loop = true;
    EXPECT_FALSE(s->isPlaying());
    water->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    world.StepFrames(6, 0.25f);
    EXPECT_TRUE(s->isPlaying());
    water->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    water->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    EXPECT_EQ(audio.CountPlays("Boom"), 2u);

    LogCapture log;
    water->SetActive(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains("'WaterSound': Play on a disabled source does nothing"));
}

TEST(AudioAssets, ClipAndMixerListsLoadFromTheDataFolder) {
    test::TempDir dir;
    std::ofstream(dir.Path() / "clips.json") << R"({"Siren": 2.5})";
    std::ofstream(dir.Path() / "mixers.json") << R"({"MainMixer": {"volume": 0}})";
    World world;
    auto& audio = world.System<AudioSystem>();
    audio.SetDirectory(dir.Path());
    ASSERT_NE(audio.FindClip("Siren"), nullptr);
    EXPECT_FLOAT_EQ(audio.FindClip("Siren")->length, 2.5f);
    AudioMixer* mixer = audio.FindMixer("MainMixer");
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(mixer->SetFloat("volume", -20));
    float v = 0;
    EXPECT_TRUE(mixer->GetFloat("volume", v));
    EXPECT_FLOAT_EQ(v, -20);
    EXPECT_FALSE(mixer->SetFloat("pitch", 1));  // not exposed

    LogCapture log;
    EXPECT_EQ(audio.FindClip("Horn"), nullptr);
    EXPECT_TRUE(log.Contains("audio clip 'Horn' is not in"));
}

TEST(AudioAssets, BrokenListsNameTheFileAndEntry) {
    test::TempDir dir;
    const auto path = dir.Path() / "clips.json";
    std::ofstream(path) << R"({"Siren": "long"})";
    std::map<std::string, float> clips;
    std::string error;
    EXPECT_FALSE(LoadClipList(path, clips, &error));
    EXPECT_NE(error.find(path.string() + ": clip 'Siren'"), std::string::npos) << error;

    std::ofstream(path) << R"({"Siren": )";
    EXPECT_FALSE(LoadClipList(path, clips, &error));
    EXPECT_NE(error.find("parse error at line"), std::string::npos) << error;
}

}  // namespace
}  // namespace cordon
