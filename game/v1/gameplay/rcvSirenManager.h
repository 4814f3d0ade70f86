#pragma once
// The vehicle's siren panel: a horn and a wail that sound while held, three
// siren tones that toggle and exclude one another, and five loudspeaker
// announcements. An announcement mutes the sirens (they play on silently, so
// they resume where they have got to) and locks the five announcement
// buttons for a fixed time per clip, in game time.
//
// Tone state: none, 2, 3 or 4 on. Announcement state: idle (anonsControl_bool)
// or locked (buttons not interactable, sirens muted).

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon {
class AudioSource;
namespace ui {
class Button;
}
}  // namespace cordon

namespace cordon::game {

class rcvSirenManager : public Component {
    CORDON_COMPONENT(rcvSirenManager)
public:
    Handle<AudioSource> policeHorn;
    Handle<AudioSource> sirenWail;
    Handle<AudioSource> siren2;
    Handle<AudioSource> siren3;
    Handle<AudioSource> siren4;
    float sirenSoundVolume = 0;
    Handle<AudioSource> anons1, anons2, anons3, anons4, anons5;
    Handle<ui::Button> anons1_Button, anons2_Button, anons3_Button, anons4_Button, anons5_Button;

    bool siren2Control_bool = false;
    bool siren3Control_bool = false;
    bool siren4Control_bool = false;
    bool anons1Control_bool = false;
    bool anons2Control_bool = false;
    bool anons3Control_bool = false;
    bool anons4Control_bool = false;
    bool anons5Control_bool = false;
    bool anonsControl_bool = false;  // no announcement lock running; set before the first frame

    void Describe(FieldVisitor& v) override;
    void Start() override;

    void policeHornButtonClick();
    void policeHornButtonNoClick();
    void sirenWailButtonClick();
    void sirenWailButtonNoClick();
    void siren2ButtonClick() { ToggleTone(2); }
    void siren3ButtonClick() { ToggleTone(3); }
    void siren4ButtonClick() { ToggleTone(4); }
    void anons1ButtonClick() { StartAnnouncement(1); }
    void anons2ButtonClick() { StartAnnouncement(2); }
    void anons3ButtonClick() { StartAnnouncement(3); }
    void anons4ButtonClick() { StartAnnouncement(4); }
    void anons5ButtonClick() { StartAnnouncement(5); }

    // Lock time of announcement n (1..5), in game seconds.
    static float AnnouncementLockTime(int n);

private:
    void sirenVolumeDisabledFunction();
    void sirenVolumeEnabledFunction();
    void anonsButtonInteractableFalseFunction();
    void anonsButtonInteractableTrueFunction();
    Routine anonsButtonInteractableTimeFunction();

    void ToggleTone(int tone);
    void StartAnnouncement(int n);
    bool& ToneFlag(int tone);
    Handle<AudioSource>& Tone(int tone);
    bool& AnnouncementFlag(int n);
    std::array<Handle<ui::Button>*, 5> AnnouncementButtons();
};

}  // namespace cordon::game
