/*
 * Turns the siren panel's button events into playback on a set of audio sources, with two separate
 * ways of silencing. Wail and tone clicks start and stop sources, while the horn and the
 * announcements only set the siren volumes to zero and later put them back. The tone flags record
 * which tone is on, so a second click can be told from a first. An announcement sets its own flag,
 * starts a routine that waits for that clip's lock time, and locks the buttons until the wait is
 * over. The shared flag anonsControl_bool keeps a horn release from unmuting the sirens during
 * that wait.
 */
#include "game/v1/gameplay/rcvSirenManager.h"

#include <string>

#include "game/v1/gameplay/V1PanelHelpers.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"

namespace cordon::game {

namespace {
void PlayIf(const Handle<AudioSource>& s) {
    if (AudioSource* a = s.Get()) a->Play();
}
void StopIf(const Handle<AudioSource>& s) {
    if (AudioSource* a = s.Get()) a->Stop();
}
}  // namespace

void rcvSirenManager::Describe(FieldVisitor& v) {
    v.Required("policeHorn", policeHorn);
    v.Required("sirenWail", sirenWail);
    v.Required("siren2", siren2);
    v.Required("siren3", siren3);
    v.Required("siren4", siren4);
    v.Field("sirenSoundVolume", sirenSoundVolume);
    v.Required("anons1", anons1);
    v.Required("anons2", anons2);
    v.Required("anons3", anons3);
    v.Required("anons4", anons4);
    v.Required("anons5", anons5);
    v.Required("anons1_Button", anons1_Button);
    v.Required("anons2_Button", anons2_Button);
    v.Required("anons3_Button", anons3_Button);
    v.Required("anons4_Button", anons4_Button);
    v.Required("anons5_Button", anons5_Button);

    v.Method("policeHornButtonClick", this, &rcvSirenManager::policeHornButtonClick);
    v.Method("policeHornButtonNoClick", this, &rcvSirenManager::policeHornButtonNoClick);
    v.Method("sirenWailButtonClick", this, &rcvSirenManager::sirenWailButtonClick);
    v.Method("sirenWailButtonNoClick", this, &rcvSirenManager::sirenWailButtonNoClick);
    v.Method("siren2ButtonClick", this, &rcvSirenManager::siren2ButtonClick);
    v.Method("siren3ButtonClick", this, &rcvSirenManager::siren3ButtonClick);
    v.Method("siren4ButtonClick", this, &rcvSirenManager::siren4ButtonClick);
    v.Method("anons1ButtonClick", this, &rcvSirenManager::anons1ButtonClick);
    v.Method("anons2ButtonClick", this, &rcvSirenManager::anons2ButtonClick);
    v.Method("anons3ButtonClick", this, &rcvSirenManager::anons3ButtonClick);
    v.Method("anons4ButtonClick", this, &rcvSirenManager::anons4ButtonClick);
    v.Method("anons5ButtonClick", this, &rcvSirenManager::anons5ButtonClick);
}

void rcvSirenManager::Start() {
    // Must be true before the first horn release, which restores the siren volume only while this
    // flag is set.
    anonsControl_bool = true;
    LogUnsetReferences(*this);
}

float rcvSirenManager::AnnouncementLockTime(int n) {
    // Indexed by n - 1, so announcement 2 locks for 6 seconds. A number outside 1 to 5 gives 0.
    static constexpr float kLock[5] = {5, 6, 5, 4, 3};
    return n >= 1 && n <= 5 ? kLock[n - 1] : 0;
}

void rcvSirenManager::policeHornButtonClick() {
    PlayIf(policeHorn);
    // Only the volume drops, so a tone that was on keeps its flag and its place under the horn.
    sirenVolumeDisabledFunction();
}

void rcvSirenManager::policeHornButtonNoClick() {
    StopIf(policeHorn);
    // During an announcement the lock's end restores the sirens.
    if (anonsControl_bool) sirenVolumeEnabledFunction();
}

void rcvSirenManager::sirenWailButtonClick() {
    // With the flags cleared, the next click on any tone counts as switching it on, which matches
    // the sources stopped below.
    siren2Control_bool = siren3Control_bool = siren4Control_bool = false;
    PlayIf(sirenWail);
    StopIf(siren2);
    StopIf(siren3);
    StopIf(siren4);
}

void rcvSirenManager::sirenWailButtonNoClick() {
    if (AudioSource* w = sirenWail.Get()) {
        w->Stop();
        w->loop = false;
    }
}

bool& rcvSirenManager::ToneFlag(int tone) {
    // Any value other than 2 or 3 falls through to tone 4, as it does in Tone, so a flag and its
    // source stay paired.
    return tone == 2 ? siren2Control_bool : tone == 3 ? siren3Control_bool : siren4Control_bool;
}

Handle<AudioSource>& rcvSirenManager::Tone(int tone) { return tone == 2 ? siren2 : tone == 3 ? siren3 : siren4; }

void rcvSirenManager::ToggleTone(int tone) {
    // Read before any flag changes, since it decides the branch below. With tone 2 on, a click on
    // 3 finds false here, clears flag 2, sets flag 3, plays siren3 and stops siren2, siren4 and
    // the wail.
    const bool wasOn = ToneFlag(tone);
    for (int other : {2, 3, 4})
        if (other != tone) ToneFlag(other) = false;
    ToneFlag(tone) = !wasOn;

    if (wasOn) {
        StopIf(Tone(tone));
        // Tones 2 and 3 end with one wail; tone 4 stops silently.
        if (tone != 4) {
            if (AudioSource* w = sirenWail.Get()) {
                w->Play();
                w->loop = false;
            }
        }
        return;
    }
    PlayIf(Tone(tone));
    for (int other : {2, 3, 4})
        if (other != tone) StopIf(Tone(other));
    StopIf(sirenWail);
}

bool& rcvSirenManager::AnnouncementFlag(int n) {
    switch (n) {
        case 1: return anons1Control_bool;
        case 2: return anons2Control_bool;
        case 3: return anons3Control_bool;
        case 4: return anons4Control_bool;
        default: return anons5Control_bool;
    }
}

std::array<Handle<ui::Button>*, 5> rcvSirenManager::AnnouncementButtons() {
    return {&anons1_Button, &anons2_Button, &anons3_Button, &anons4_Button, &anons5_Button};
}

void rcvSirenManager::StartAnnouncement(int n) {
    // Exactly one flag ends up set, and the routine finds its wait through it, so this has to come
    // before StartRoutine. The number must be 1 to 5, because it also indexes the clip table.
    for (int i = 1; i <= 5; ++i) AnnouncementFlag(i) = (i == n);
    anonsControl_bool = false;
    StartRoutine(anonsButtonInteractableTimeFunction());
    const Handle<AudioSource>* clips[5] = {&anons1, &anons2, &anons3, &anons4, &anons5};
    PlayIf(*clips[n - 1]);
    anonsButtonInteractableFalseFunction();
    sirenVolumeDisabledFunction();
}

// One click sets exactly one flag and the buttons stay locked meanwhile, so
// one announcement gives one wait.
Routine rcvSirenManager::anonsButtonInteractableTimeFunction() {
    for (int n = 1; n <= 5; ++n) {
        if (!AnnouncementFlag(n)) continue;
        // Announcement 4, for example, waits 4 seconds here. The flag stays set afterwards and is
        // replaced by the next StartAnnouncement.
        co_await WaitForSeconds(AnnouncementLockTime(n));
        anonsButtonInteractableTrueFunction();
        sirenVolumeEnabledFunction();
        anonsControl_bool = true;
    }
}

void rcvSirenManager::sirenVolumeDisabledFunction() {
    for (auto* s : {&sirenWail, &siren2, &siren3, &siren4})
        if (AudioSource* a = s->Get()) a->volume = 0;
}

void rcvSirenManager::sirenVolumeEnabledFunction() {
    // All four sources get the one configured volume, whatever they had before the mute.
    for (auto* s : {&sirenWail, &siren2, &siren3, &siren4})
        if (AudioSource* a = s->Get()) a->volume = sirenSoundVolume;
}

void rcvSirenManager::anonsButtonInteractableFalseFunction() {
    for (auto* b : AnnouncementButtons()) v1panel::SetInteractable(*b, false);
}

void rcvSirenManager::anonsButtonInteractableTrueFunction() {
    for (auto* b : AnnouncementButtons()) v1panel::SetInteractable(*b, true);
}

}  // namespace cordon::game
