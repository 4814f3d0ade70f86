#pragma once
// The version-1 mission manager: the four objective counters and their HUD
// texts, the vehicle's health text and fire drain, the completion sequence and
// its reward, the failure panel with its penalty, and the level-unlock value.
//
// Version 1 has no events: the other version-1 scripts raise the counters and
// set the flags below through Instance(), and this component polls them every
// frame, in the fixed order completion test, completed state, failure,
// vehicle health, objective texts.
//
// States: briefing -> under way -> completing (the timed sequence) ->
// completed. Failed can be entered from any of them; nothing clears
// missionCompleted_bool or missionFailed_bool, and both may be set at once.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Singleton.h"

namespace cordon {
class AudioSource;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace cordon

namespace cordon::game {

class levelManager : public Component, public Singleton<levelManager> {
    CORDON_COMPONENT(levelManager)
public:
    // A time-limit group that nothing but timeCountdownSoundActiveTimeFunction uses.
    float time = 0;
    Handle<ui::Text> timeTitle_Text;
    Handle<ui::Text> timeInformation_Text;
    Handle<AudioSource> timeCountdown_Sound;
    int CountdownSoundActiveTime = 0;

    Handle<GameObject> allSlogansSound_Object;
    Handle<AudioSource> allSlogansSound_AudioSource;  // fetched before the first frame

    int earnedPoints = 0;
    float earnedPointsCounter = 0;  // the count-up; starts at its scene value
    Handle<ui::Text> earnedPointsInformation_Text;
    int levelLockedManager = 0;
    bool missionFinalShowAd_bool = false;

    int maxFire = 0;
    int currentFire = 0;
    Handle<ui::Text> fireTitle_text;
    Handle<ui::Text> fireInformation_text;

    int maxActivistBarricade = 0;
    int currentActivistBarricade = 0;
    Handle<ui::Text> activistBarricadeTitle_text;
    Handle<ui::Text> activistBarricadeInformation_text;

    int maxActivist = 0;
    int currentActivist = 0;
    Handle<ui::Text> activistTitle_text;
    Handle<ui::Text> activistInformation_text;
    std::vector<Handle<AudioSource>> activistSounds;  // entry 0: an activist died

    int maxActivistDetention = 0;
    int currentActivistDetention = 0;
    Handle<ui::Text> activistDetentionTitle_text;
    Handle<ui::Text> activistDetentionInformation_text;

    bool bhasDetainedPerson = false;  // the officer carries a cuffed activist

    Handle<GameObject> missionBriefingPanel;
    Handle<ui::Button> missionStart_Button;
    bool missionBriefingControl_bool = false;  // the briefing is closed

    Handle<GameObject> missionCompletedVignettePanel;
    Handle<GameObject> missionCompletedPanel;
    Handle<AudioSource> scoreCalculationSoundEffect;
    Handle<AudioSource> levelWinSoundEffect;
    Handle<ui::Image> missionCompletedScreen_Image;
    float scoreCounterTime = 0;  // count-up points per second
    bool missionCompleted_bool = false;
    bool missionCompletedReward_bool = false;
    int buttonInteractableActive_Counter = 0;

    Handle<GameObject> missionFailedPanel;
    Handle<ui::Text> timesUP_Text;
    Handle<ui::Text> healthIsOver_Text;
    Handle<ui::Text> playerCharacterHealthIsOver_Text;
    Handle<ui::Text> killed_Text;
    Handle<ui::Text> punishmentPointsTitle_text;
    Handle<ui::Text> healthIsOverPunishmentPointsInformation_text;
    Handle<ui::Text> killedPunishmentPointsInformation_text;
    Handle<AudioSource> levelLoseSoundEffect;
    bool activistDeath_bool = false;
    bool activistDeathPunishment_bool = false;
    bool vehicleDeathPunishment_bool = false;
    bool bPlayerCharacterDiedPunishment = false;
    bool missionFailed_bool = false;
    bool denemeActive = false;
    bool bPlayerCharacterDied_OLD = false;

    static constexpr int kVehiclePenalty = 500;
    static constexpr int kPlayerCharacterPenalty = 500;
    static constexpr int kActivistPenalty = 750;
    static constexpr float kFireDrainPerSecond = 8;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // Scene-bound handlers.
    void missionStartControlFunction();
    void timeCountdownSoundActiveTimeFunction();

    Routine missionCompletedControlFunction();
    void missionCompletedFunction();
    void missionFailedFunction();
    void missionPanelsFunction();
    void levelLockedManagerFunction();

    // The completion sequence has been started (it runs once per mission).
    bool CompletionSequenceStarted() const { return completionStarted_; }

private:
    bool CompletionConditionsHold() const;
    void VehicleHealthFunction();
    void ObjectiveTextsFunction();
    void TakePenalty(int points, bool& onceFlag);

    bool completionStarted_ = false;
};

}  // namespace cordon::game
