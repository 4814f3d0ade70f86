// The version-1 siren panel: horn and wail held, the three exclusive tones,
// and the announcements that mute the sirens and lock their buttons.

#include <nlohmann/json.hpp>

#include "game/v1/gameplay/rcvSirenManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Selectable.h"
#include "tests/game/v1gameplay/b_V1PanelFixture.h"

namespace cordon::game::test {
namespace {

using json = nlohmann::json;

// Presses the siren panel's buttons by calling its methods and checks which sources play, at what
// volume, and whether the announcement buttons accept input. Horn and announcements silence the
// sirens through their volume, while the tones start and stop one another. An announcement also
// starts a timed lock, and its end brings back both the buttons and the volume. Load builds a
// source for each sound with nothing playing at first.
class SirenTest : public V1PanelFixture {
protected:
    rcvSirenManager* Load() {
        // The clips are registered before the scene is loaded, because the sources name them. The
        // looping clip lasts far longer than a test listens, and the speech is longer than the 6 s
        // lock checked below.
        auto& audio = world().System<AudioSystem>();
        audio.AddClip("loop", 60);
        audio.AddClip("speech", 10);
        json objects = json::array();
        // Each object is named after the panel field it fills, so one string serves for both. The
        // 0.8 is the volume the sirens return to after a mute.
        json fields = {{"sirenSoundVolume", 0.8}};
        for (const char* s : {"policeHorn", "sirenWail", "siren2", "siren3", "siren4"}) {
            objects.push_back({{"name", s},
                               {"components",
                                {{{"type", "AudioSource"},
                                  {"fields", {{"clip", "loop"}, {"loop", true}, {"playOnAwake", false}}}}}}});
            fields[s] = s;
        }
        for (int i = 1; i <= 5; ++i) {
            const std::string clip = "anons" + std::to_string(i), button = clip + "_Button";
            objects.push_back(
                {{"name", clip},
                 {"components",
                  {{{"type", "AudioSource"}, {"fields", {{"clip", "speech"}, {"playOnAwake", false}}}}}}});
            objects.push_back({{"name", button}, {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}});
            fields[clip] = clip;
            fields[button] = button;
        }
        objects.push_back({{"name", "Panel"}, {"components", {{{"type", "rcvSirenManager"}, {"fields", fields}}}}});
        EXPECT_TRUE(LoadSceneText(json{{"objects", objects}}.dump()));
        Step();
        return Get<rcvSirenManager>("Panel");
    }
    AudioSource* Src(std::string_view name) { return Get<AudioSource>(name); }
    float SirenVolume() { return Src("siren2")->volume; }
    // True needs all five buttons locked, so a false result proves no more than that at least one
    // is free.
    bool ButtonsLocked() {
        for (int i = 1; i <= 5; ++i)
            if (Get<ui::Button>("anons" + std::to_string(i) + "_Button")->interactable) return false;
        return true;
    }
};

// The horn sets volumes to 0 and stops nothing, so siren2 keeps advancing while it cannot be
// heard. Stopping it would lose the position.
TEST_F(SirenTest, HornMutesTheSirensWhichPlayOnSilently) {
    auto* p = Load();
    p->siren2ButtonClick();
    Step(30);
    const float position = Src("siren2")->time();
    p->policeHornButtonClick();
    EXPECT_TRUE(Src("policeHorn")->isPlaying());
    for (const char* s : {"sirenWail", "siren2", "siren3", "siren4"}) EXPECT_EQ(Src(s)->volume, 0) << s;
    Step(30);
    EXPECT_TRUE(Src("siren2")->isPlaying());
    p->policeHornButtonNoClick();  // no announcement yet: restored at once
    EXPECT_FALSE(Src("policeHorn")->isPlaying());
    EXPECT_FLOAT_EQ(SirenVolume(), 0.8f);
    EXPECT_GT(Src("siren2")->time(), position);  // heard again from where it got to
}

TEST_F(SirenTest, TonesExcludeEachOtherAndEndWithAWailExceptTone4) {
    auto* p = Load();
    p->siren3ButtonClick();
    EXPECT_TRUE(p->siren3Control_bool);
    EXPECT_TRUE(Src("siren3")->isPlaying());
    // Switching straight to another tone plays no wail; that is kept for turning a tone off.
    p->siren2ButtonClick();
    EXPECT_FALSE(p->siren3Control_bool);
    EXPECT_FALSE(Src("siren3")->isPlaying());
    EXPECT_TRUE(Src("siren2")->isPlaying());
    EXPECT_FALSE(Src("sirenWail")->isPlaying());

    p->siren2ButtonClick();  // off: one wail, not looping
    EXPECT_FALSE(p->siren2Control_bool);
    EXPECT_FALSE(Src("siren2")->isPlaying());
    EXPECT_TRUE(Src("sirenWail")->isPlaying());
    EXPECT_FALSE(Src("sirenWail")->loop);

    // Clears the wail left over from siren2, which would otherwise hide whether siren4 starts one.
    Src("sirenWail")->Stop();
    p->siren4ButtonClick();
    p->siren4ButtonClick();  // off without the wail
    EXPECT_FALSE(Src("siren4")->isPlaying());
    EXPECT_FALSE(Src("sirenWail")->isPlaying());
}

TEST_F(SirenTest, WailPressStopsATone) {
    auto* p = Load();
    p->siren3ButtonClick();
    p->sirenWailButtonClick();
    EXPECT_FALSE(p->siren3Control_bool);
    EXPECT_FALSE(Src("siren3")->isPlaying());
    EXPECT_TRUE(Src("sirenWail")->isPlaying());
    EXPECT_TRUE(Src("sirenWail")->loop);
    p->sirenWailButtonNoClick();
    EXPECT_FALSE(Src("sirenWail")->isPlaying());
    // Were loop left on, the single wail that follows a tone being turned off would never end.
    EXPECT_FALSE(Src("sirenWail")->loop);  // never loops again
    p->siren3ButtonClick();                // on again, no wail tail
    EXPECT_TRUE(p->siren3Control_bool);
    EXPECT_FALSE(Src("sirenWail")->isPlaying());
}

TEST_F(SirenTest, AnnouncementLocksForItsOwnTime) {
    for (int n = 1; n <= 5; ++n) {
        auto* p = Load();
        SCOPED_TRACE(n);
        // Invoke takes the method by name, which lets one loop cover the five buttons. The call is
        // made during the next Step, even with a delay of 0.
        p->Invoke("anons" + std::to_string(n) + "ButtonClick", 0);
        Step();
        EXPECT_TRUE(Src("anons" + std::to_string(n))->isPlaying());
        EXPECT_TRUE(ButtonsLocked());
        EXPECT_FALSE(p->anonsControl_bool);
        EXPECT_EQ(SirenVolume(), 0);
        const float lock = rcvSirenManager::AnnouncementLockTime(n);
        // The two waits close in on the end of the lock from both sides: for number 5, with 3 s,
        // the buttons are checked at about 2.9 s and again just past 3 s.
        StepSeconds(lock - 0.1f);
        EXPECT_TRUE(ButtonsLocked());
        StepSeconds(0.12f);
        EXPECT_FALSE(ButtonsLocked());
        EXPECT_TRUE(p->anonsControl_bool);
        EXPECT_FLOAT_EQ(SirenVolume(), 0.8f);
    }
    EXPECT_EQ(rcvSirenManager::AnnouncementLockTime(2), 6);
    EXPECT_EQ(rcvSirenManager::AnnouncementLockTime(5), 3);
}

TEST_F(SirenTest, HornAndAnnouncementLock) {
    auto* p = Load();
    p->anons4ButtonClick();  // 4 s
    p->policeHornButtonClick();
    Step(10);
    // Releasing the horn restores the volume only if no announcement lock is running; here 0.2 s
    // of 4 have passed.
    p->policeHornButtonNoClick();  // lock running: stays muted
    EXPECT_EQ(SirenVolume(), 0);
    p->policeHornButtonClick();  // held through the end of the lock
    // The end of the lock restores the sirens without regard to the horn, which goes on playing
    // over them.
    StepSeconds(4.1f);
    EXPECT_FLOAT_EQ(SirenVolume(), 0.8f);
    EXPECT_TRUE(Src("policeHorn")->isPlaying());
}

TEST_F(SirenTest, LockStandsStillAtTimeScaleZero) {
    auto* p = Load();
    p->anons5ButtonClick();
    world().time().SetTimeScale(0);
    // 5 s of frames would outlast the 3 s lock if it ran on unscaled time. Once the scale is 1
    // again, the wait of 3.1 s covers the full lock.
    StepSeconds(5);
    EXPECT_TRUE(ButtonsLocked());
    world().time().SetTimeScale(1);
    StepSeconds(3.1f);
    EXPECT_FALSE(ButtonsLocked());
}

}  // namespace
}  // namespace cordon::game::test
