// Null audio back end: unscaled playback, global pause, one-shots, muting,
// play on enable, mixer groups and their gain, and the clip and mixer lists.
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/support/TempDir.h"

namespace cordon {
namespace {

// Gives each test one source with a one-second clip, and a half-second clip for one-shots. Most
// steps are 0.25 s, so Boom lasts four of them and Step two.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        audio.SetDirectory("/nonexistent");  // every clip comes from code here
        boom = audio.AddClip("Boom", 1.0f);
        step = audio.AddClip("Step", 0.5f);
        src = world.CreateObject("Sounds")->AddComponent<AudioSource>();
        // Off, so that the plays counted are those the tests ask for.
        src->playOnAwake = false;
        src->SetClip(boom);
    }

    World world;
    // Must stay below world, from which the reference is taken during construction.
    AudioSystem& audio = world.System<AudioSystem>();
    AudioClipPtr boom, step;
    AudioSource* src;
};

TEST_F(AudioTest, PlaysForTheClipLengthInUnscaledTime) {
    // Scaled time stands still from here on, so any progress of the source comes from unscaled
    // time.
    world.time().SetTimeScale(0);  // the failure sound plays after time stops
    src->Play();
    world.StepFrames(3, 0.25f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0.75f);
    // The fourth quarter reaches the clip's full length of 1 s, and a source that does not loop
    // stops there.
    world.Step(0.25f);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(audio.CountPlays("Boom"), 1u);

    src->loop = true;
    src->Play();
    // Five steps make 1.25 s, which wraps to 0.25 in the one-second clip.
    world.StepFrames(5, 0.25f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0.25f);

    // Paused, it holds its place for any number of frames, then goes on.
    src->Pause();
    world.StepFrames(3, 0.25f);
    EXPECT_FLOAT_EQ(src->time(), 0.25f);
    src->UnPause();
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(src->time(), 0.5f);
}

TEST_F(AudioTest, GlobalPauseFreezesSourcesThatDoNotIgnoreIt) {
    auto* menu = world.CreateObject("MenuMusic")->AddComponent<AudioSource>();
    menu->playOnAwake = false;
    // The only setting in which the two sources differ, so it alone accounts for the different
    // results below.
    menu->ignoreListenerPause = true;
    menu->SetClip(boom);
    src->Play();
    menu->Play();
    world.Step(0.25f);
    AudioListener::SetPause(world, true);
    // Two seconds pass, more than the menu clip has left, while src stays at 0.25.
    world.StepFrames(8, 0.25f);
    // A source frozen by the global pause still reports that it plays, unlike one paused by its
    // own Pause, checked further down.
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0.25f);
    EXPECT_FALSE(menu->isPlaying());  // went on and finished

    AudioListener::SetPause(world, false);
    // Goes on from 0.25 without making up for the two seconds it missed.
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(src->time(), 0.5f);

    // A source's own pause stops it reporting that it plays.
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    world.Step(0.25f);
    src->UnPause();
    EXPECT_FLOAT_EQ(src->time(), 0.5f);
}

// The first half-second shot runs from 0 to 0.5 and the second from 0.25 to 0.75, so both sound
// during the second step only.
TEST_F(AudioTest, OneShotsOverlapAndEachPlaysOut) {
    src->PlayOneShot(step);
    world.Step(0.25f);
    src->PlayOneShot(step, 0.5f);
    EXPECT_EQ(src->OneShotCount(), 2u);
    world.Step(0.25f);  // the first ends
    EXPECT_EQ(src->OneShotCount(), 1u);
    // isPlaying counts one-shots too: the source's own clip was not started here.
    EXPECT_TRUE(src->isPlaying());
    world.Step(0.25f);
    EXPECT_FALSE(src->isPlaying());
    ASSERT_EQ(audio.CountPlays("Step"), 2u);
    // The log keeps the volume given to the single shot, and the name of the object that played
    // it.
    EXPECT_FLOAT_EQ(audio.PlayLog().back().volume, 0.5f);
    EXPECT_EQ(audio.PlayLog().back().source, "Sounds");

    LogCapture log;
    // A null clip is logged and nothing is played.
    src->PlayOneShot(AudioClipPtr{});
    EXPECT_TRUE(log.Contains("'Sounds': PlayOneShot was called with no clip"));
}

// Three steps of 0.25 s, one audible, one muted and one at volume 0, all count towards the
// position. A source that stood still while silent would come back in the wrong place.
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
    // Inactive before the source is added, so that clip and loop are set before the first enable.
    // playOnAwake keeps its default, which is on.
    water->SetActive(false);
    auto* s = water->AddComponent<AudioSource>();
    s->SetClip(boom);
    s->loop = true;
    EXPECT_FALSE(s->isPlaying());
    water->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // 1.5 s is longer than the clip, so the source is still playing only because it loops.
    world.StepFrames(6, 0.25f);
    EXPECT_TRUE(s->isPlaying());
    water->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    water->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // Starts again from the beginning instead of going on at the place where it was stopped.
    EXPECT_FLOAT_EQ(s->time(), 0);
    // One record for each enable. Running round the loop adds none.
    EXPECT_EQ(audio.CountPlays("Boom"), 2u);

    LogCapture log;
    water->SetActive(false);
    // Play on an inactive object is logged and not kept for later.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains("'WaterSound': Play on a disabled source does nothing"));
}

TEST(AudioAssets, ClipAndMixerListsLoadFromTheDataFolder) {
    test::TempDir dir;
    std::ofstream(dir.Path() / "clips.json") << R"({"Siren": 2.5})";
    // The short form of a mixer: a number directly under its name is an exposed parameter with its
    // starting value.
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
    // Only parameters listed in the file can be set; others return false.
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

    // Opening the file again replaces its content, so only the cut-off text is read this time.
    std::ofstream(path) << R"({"Siren": )";
    EXPECT_FALSE(LoadClipList(path, clips, &error));
    EXPECT_NE(error.find("parse error at line"), std::string::npos) << error;
}

// The gain is 10^(dB/20): -6 gives 10^-0.3, about 0.501. Input is held to the range first, so the
// quietest gain is 1e-4 and not 0.
TEST(AudioMixerGain, DecibelsAreHeardAsTenToTheTwentiethWithinTheRange) {
    EXPECT_FLOAT_EQ(DecibelsToGain(0), 1);
    EXPECT_FLOAT_EQ(DecibelsToGain(-6), 0.50118723f);
    EXPECT_FLOAT_EQ(DecibelsToGain(kMixerMinDb), 1e-4f);
    EXPECT_FLOAT_EQ(DecibelsToGain(kMixerMaxDb), 10);
    EXPECT_FLOAT_EQ(DecibelsToGain(-200), 1e-4f) << "below the range: its bottom";
    EXPECT_FLOAT_EQ(DecibelsToGain(60), 10) << "above the range: its top";
    // NaN compares false with both limits, so a plain clamp would let it through. It has to become
    // the bottom of the range.
    EXPECT_FLOAT_EQ(DecibelsToGain(std::nanf("")), 1e-4f);
}

// A source routed to a group hears every group above it, and a change of an
// exposed parameter reaches a source that is already playing.
TEST_F(AudioTest, ARoutedSourceFollowsItsMixerGroupsAtOnce) {
    test::TempDir dir;
    // A group's volume is either a fixed number, as in Band, or the name of an exposed parameter.
    // Band lies under Music, which lies under Master, so the levels along the way add up.
    std::ofstream(dir.Path() / "mixers.json") << R"({"Game": {"parameters": {"volume": 0, "music": -6},
        "groups": {"Master": {"volume": "volume"}, "Music": {"parent": "Master", "volume": "music"},
                   "Band": {"parent": "Music", "volume": -20}}}})";
    audio.SetDirectory(dir.Path());
    // Made the way a scene makes one: fields first, then the create step.
    const auto routed = [&](const char* name, const char* group) {
        GameObject* o = world.CreateObject(name);
        o->SetActive(false);
        auto* s = o->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->SetClip(boom);
        // Written as mixer/group and looked up when the object becomes active, so it has to be set
        // before that.
        s->outputAudioMixerGroup.name = group;
        o->SetActive(true);
        return s;
    };
    AudioSource* band = routed("Band", "Game/Band");
    ASSERT_NE(band->outputMixer(), nullptr);
    // -20 for Band, -6 for Music and 0 for Master make -26 dB.
    EXPECT_NEAR(band->mixerGain(), DecibelsToGain(-26), 1e-6);

    band->volume = 0.5f;
    band->loop = true;
    band->Play();
    // The recorded gain is the source's own volume times the mixer gain: 0.5 times about 0.0501,
    // or 0.0251.
    EXPECT_NEAR(audio.PlayLog().back().gain, 0.5f * DecibelsToGain(-26), 1e-6);
    AudioMixer* mixer = audio.FindMixer("Game");
    // The parameter drives Master, two levels above Band: -20 - 6 - 40 makes -66 dB. No Step is
    // needed before the source hears it.
    ASSERT_TRUE(mixer->SetFloat("volume", -40));
    EXPECT_NEAR(band->mixerGain(), DecibelsToGain(-66), 1e-7);
    // Copied, because the calls below add to the log.
    const AudioPlayRecord r = audio.PlayLog().back();
    EXPECT_EQ(r.kind, AudioEventKind::Gain);
    EXPECT_EQ(r.source, "Band");
    EXPECT_NEAR(r.gain, 0.5f * DecibelsToGain(-66), 1e-7);
    // Of the three calls that follow, only Stop adds a record, hence the one more at the end.
    const size_t records = audio.PlayLog().size();
    mixer->SetFloat("volume", -40);  // no change, nothing recorded
    band->Stop();
    mixer->SetFloat("volume", 0);  // a silent source gets no record either
    EXPECT_EQ(audio.PlayLog().size(), records + 1);

    // The mixer alone is its Master group; an unknown group plays straight out.
    AudioSource* plain = routed("Plain", "Game");
    mixer->SetFloat("volume", -20);
    // Only Master's -20 dB applies here, giving 10^-1; the levels of Music and Band play no part.
    EXPECT_FLOAT_EQ(plain->mixerGain(), 0.1f);
    LogCapture log;
    AudioSource* lost = routed("Lost", "Game/Choir");
    // The source is not silenced: it has no mixer and a gain of 1. One message names the mixer and
    // its missing group, the other the source that asked for it.
    EXPECT_EQ(lost->outputMixer(), nullptr);
    EXPECT_FLOAT_EQ(lost->mixerGain(), 1);
    EXPECT_TRUE(log.Contains("audio mixer 'Game' has no group 'Choir'"));
    EXPECT_TRUE(log.Contains("'Lost': outputAudioMixerGroup 'Game/Choir' is not a mixer group"));
}

TEST(AudioAssets, BrokenMixerGroupsNameTheMixerAndTheGroup) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Unknown keys are errors too, so a misspelt field does not go unnoticed. A slash is refused
    // in a mixer's name because it separates mixer and group in a source's setting.
    const Case cases[] = {
        {R"({"M": {"groups": {"A": {"parent": "B"}}}})", "mixer 'M'.groups.A.parent: no group 'B'"},
        {R"({"M": {"groups": {"A": {"parent": "B"}, "B": {"parent": "A"}}}})", "go round in a loop"},
        {R"({"M": {"groups": {"Master": {"volume": "loud"}}}})", "groups.Master.volume: 'loud' is not an exposed"},
        {R"({"M": {"groups": {"Master": {"parent": "A"}}}})", "groups.Master.parent: Master is the top group"},
        {R"({"M": {"groups": {"A": {"gain": 1}}}})", "groups.A.gain: unknown field"},
        {R"({"M": {"parameters": {"volume": 0}, "sends": {}}})", "mixer 'M'.sends: unknown field"},
        {R"({"M": {"volume": "loud"}})", "mixer 'M'.volume: expected a number"},
        {R"({"M/N": {"volume": 0}})", "mixer 'M/N': a mixer's name may not"},
    };
    for (const Case& c : cases) {
        // Map and message are new for each row, so nothing is left over from the one before.
        std::map<std::string, AudioMixerDef> mixers;
        std::string error;
        EXPECT_FALSE(ParseMixerList(c.json, "mixers.json", mixers, &error)) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << " -> " << error;
    }
    // Children may come before their parents in the file.
    std::map<std::string, AudioMixerDef> mixers;
    std::string error;
    ASSERT_TRUE(ParseMixerList(R"({"M": {"groups": {"A": {"parent": "B"}, "B": {}}}})", "mixers.json", mixers, &error))
        << error;
    // Exactly the two groups from the file; no Master is added to the list. The check also guards
    // the index below.
    ASSERT_EQ(mixers["M"].groups.size(), 2u);
    // Parents are placed before their children: B is first although the file lists A first.
    EXPECT_EQ(mixers["M"].groups[0].name, "B");
    EXPECT_TRUE(mixers["M"].HasGroup("A"));
    EXPECT_FALSE(mixers["M"].HasGroup("C"));
}

}  // namespace
}  // namespace cordon
