// The OpenAL back end on a loopback device: what the audio model plays is
// heard, with its volume, mute, pauses and place, and the first mission
// sounds and goes quiet on pause through its own buttons.
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/openal/OpenAlOutput.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "tests/support/TempDir.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon {
namespace {

std::unique_ptr<OpenAlOutput> OpenLoopback() {
    std::string error;
    auto out = OpenAlOutput::Open({.loopback = true, .loopbackRate = 22050}, error);
    EXPECT_NE(out, nullptr) << error;
    return out;
}

struct Level {
    double left = 0, right = 0;
    double both() const { return left + right; }
};

// Root mean square of each channel over the next `seconds`.
Level Listen(OpenAlOutput& out, float seconds) {
    const int frames = static_cast<int>(seconds * static_cast<float>(out.LoopbackRate()));
    const auto s = out.Render(frames);
    Level l;
    for (int i = 0; i < frames; ++i) {
        l.left += s[2 * i] * s[2 * i];
        l.right += s[2 * i + 1] * s[2 * i + 1];
    }
    l.left = std::sqrt(l.left / frames);
    l.right = std::sqrt(l.right / frames);
    return l;
}

constexpr double kHeard = 0.02, kSilent = 1e-4;

class OpenAlTest : public ::testing::Test {
protected:
    OpenAlTest() {
        std::ofstream(dir.Path() / "clips.json") << R"({"Hum": 2.0, "Tick": 0.5})";
        std::ofstream(dir.Path() / "recipes.json")
            << R"({"Hum": {"layers": [{"tone": "sine", "from": 300}]}, "Tick": {"layers": [{"noise": "white"}]}})";
        audio.SetDirectory(dir.Path());
        GameObject* ear = world.CreateObject("Ear");
        ear->AddComponent<AudioListener>();
        src = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->SetClip(audio.FindClip("Hum"));
    }
    // One frame of the game, then the device catches up.
    void Frame() {
        world.Step(0.05f);
        out->Sync(world);
    }
    // Both channels' level after one more frame, once the change has settled.
    double NextLevel() {
        Frame();
        Listen(*out, 0.05f);
        return Listen(*out, 0.1f).both();
    }

    test::TempDir dir;
    World world;
    AudioSystem& audio = world.System<AudioSystem>();
    AudioSource* src;
    std::unique_ptr<OpenAlOutput> out = OpenLoopback();
};

TEST_F(OpenAlTest, PlaysWhatTheModelPlaysAndStopsWithIt) {
    ASSERT_TRUE(out);
    Frame();
    EXPECT_LT(Listen(*out, 0.1f).both(), kSilent);
    src->Play();
    Frame();
    EXPECT_GT(Listen(*out, 0.1f).both(), kHeard);
    src->Stop();
    Frame();
    Listen(*out, 0.02f);  // the fade of the stop
    EXPECT_LT(Listen(*out, 0.1f).both(), kSilent);
    EXPECT_EQ(out->VoiceCount(), 0u);

    // One-shots are voices of their own, and end with their clip.
    src->PlayOneShot(audio.FindClip("Tick"));
    src->PlayOneShot(audio.FindClip("Tick"), 0.5f);
    Frame();
    EXPECT_EQ(out->VoiceCount(), 2u);
    EXPECT_GT(Listen(*out, 0.1f).both(), kHeard);
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(out->VoiceCount(), 0u);
}

TEST_F(OpenAlTest, MuteVolumeAndBothPausesSilenceIt) {
    ASSERT_TRUE(out);
    src->loop = true;
    src->Play();
    const double full = NextLevel();
    ASSERT_GT(full, kHeard);

    src->volume = 0.25f;
    Frame();
    Listen(*out, 0.05f);
    EXPECT_NEAR(Listen(*out, 0.1f).both() / full, 0.25, 0.05);
    src->volume = 1;

    const auto expectSilentThenBack = [&](const char* what, auto silence, auto restore) {
        silence();
        Frame();
        Listen(*out, 0.05f);
        EXPECT_LT(Listen(*out, 0.1f).both(), kSilent) << what;
        restore();
        Frame();
        Listen(*out, 0.05f);
        EXPECT_GT(Listen(*out, 0.1f).both(), kHeard) << what;
    };
    expectSilentThenBack(
        "mute", [&] { src->mute = true; }, [&] { src->mute = false; });
    expectSilentThenBack(
        "global pause", [&] { AudioListener::SetPause(world, true); }, [&] { AudioListener::SetPause(world, false); });
    expectSilentThenBack(
        "source pause", [&] { src->Pause(); }, [&] { src->UnPause(); });
    expectSilentThenBack(
        "global volume", [&] { AudioListener::SetVolume(world, 0); }, [&] { AudioListener::SetVolume(world, 1); });

    // A source that ignores the listener's pause goes on through it.
    src->ignoreListenerPause = true;
    AudioListener::SetPause(world, true);
    Frame();
    EXPECT_GT(Listen(*out, 0.1f).both(), kHeard);
}

TEST_F(OpenAlTest, ItsMixerGroupsVolumeIsHeardOnAPlayingSource) {
    ASSERT_TRUE(out);
    AudioMixer& mixer = audio.AddMixer("Game");
    mixer.Expose("volume", 0);
    ASSERT_TRUE(mixer.AddGroup({"Master", "", 0, "volume"}));
    src->SetOutput(&mixer);
    src->loop = true;
    src->Play();
    const double full = NextLevel();
    ASSERT_GT(full, kHeard);

    mixer.SetFloat("volume", -12);
    EXPECT_NEAR(NextLevel() / full, DecibelsToGain(-12), 0.05);
    mixer.SetFloat("volume", kMixerMinDb);
    EXPECT_LT(NextLevel(), kSilent);
}

TEST_F(OpenAlTest, SpatialSourcesAreHeardFromTheirSide) {
    ASSERT_TRUE(out);
    src->loop = true;
    src->spatialBlend = 1;
    // The listener faces +z; +x is to its right in this left-handed world.
    src->transform().SetPosition({4, 0, 0});
    src->Play();
    Frame();
    Listen(*out, 0.05f);
    Level l = Listen(*out, 0.1f);
    EXPECT_GT(l.right, 2 * l.left);

    // Turned around, the same source is on the left.
    world.Find("Ear")->transform().SetEulerAngles({0, 180, 0});
    Frame();
    Listen(*out, 0.05f);
    l = Listen(*out, 0.1f);
    EXPECT_GT(l.left, 2 * l.right);

    // Further away, quieter.
    const double near = l.both();
    src->transform().SetPosition({40, 0, 0});
    Frame();
    Listen(*out, 0.05f);
    EXPECT_LT(Listen(*out, 0.1f).both(), near / 4);

    // A flat source is heard the same from both sides wherever it is.
    src->spatialBlend = 0;
    Frame();
    Listen(*out, 0.05f);
    l = Listen(*out, 0.1f);
    EXPECT_NEAR(l.left, l.right, 0.1 * l.both());
}

// The first mission as shipped: the city and the crowd are heard once the
// briefing is closed; the pause button silences them and resume brings them back.
class MissionSoundTest : public test::SceneFixture {};

TEST_F(MissionSoundTest, MissionIsHeardAndPauseSilencesIt) {
    auto out = OpenLoopback();
    ASSERT_TRUE(out);
    prefs().SetInt("SelectedVehicleIndex", 0);
    prefs().SetInt("SelectedLevel", 1);
    ASSERT_TRUE(LoadSceneByName("Mission01"));
    const auto frame = [&](int n = 1) {
        for (int i = 0; i < n; ++i) {
            Step();
            out->Sync(world());
        }
    };
    frame(2);
    Click("Canvas/MissionBriefingPanel/MissionStartButton");
    frame(3);
    EXPECT_GT(Listen(*out, 0.2f).both(), kHeard);

    Click("Canvas/HUD/PauseButton");
    frame(2);
    Listen(*out, 0.05f);
    EXPECT_LT(Listen(*out, 0.2f).both(), kSilent);

    Click("Canvas/PausePanel/ResumeButton");
    frame(2);
    Listen(*out, 0.05f);
    EXPECT_GT(Listen(*out, 0.2f).both(), kHeard);
    for (const auto& line : log().Lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
}

}  // namespace
}  // namespace cordon
