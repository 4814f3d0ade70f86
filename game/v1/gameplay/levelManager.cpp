/*
 * Judges the mission each frame and runs both of its endings. Update compares the four objective
 * counts and the vehicle's health, starts the completion routine once, and repeats the
 * result-panel code for as long as a result stands. The counts and death flags are only read here,
 * while the vehicle's health is shared with VehiclesHealthManager, whose drain is applied in this
 * code. gameManager hides the HUD and supplies the stopped time scale. Points and the level unlock
 * are stored through CommitAct, behind flags that keep the per-frame calls from charging twice.
 */
#include "game/v1/gameplay/levelManager.h"

#include <string>

#include "game/SceneHelpers.h"
#include "game/mission/PrefsKeys.h"
#include "game/v1/gameplay/GasGrenadeShotManager.h"
#include "game/v1/gameplay/V1PanelHelpers.h"
#include "game/v1/gameplay/V1Support.h"
#include "game/v1/gameplay/V1VehicleManagers.h"
#include "game/v1/gameplay/gameManager.h"
#include "game/v1/gameplay/rcvTomaItemsControls.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handlers.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::game {

namespace {
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

// Health and the count-up print as a rounded float ("57", not "57.0").
std::string Rounded(float v) { return text::FormatFloat(static_cast<float>(math::RoundHalfEven(v))); }

void SetText(const Handle<ui::Text>& t, const std::string& s) {
    if (ui::Text* p = t.Get()) p->text = s;
}
void SetColor(const Handle<ui::Text>& t, const Color& c) {
    if (ui::Text* p = t.Get()) p->color = c;
}
}  // namespace

void levelManager::Describe(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("timeTitle_Text", timeTitle_Text);
    v.Field("timeInformation_Text", timeInformation_Text);
    v.Field("timeCountdown_Sound", timeCountdown_Sound);
    v.Field("CountdownSoundActiveTime", CountdownSoundActiveTime);
    v.Field("allSlogansSound_Object", allSlogansSound_Object);
    v.Field("earnedPoints", earnedPoints);
    v.Field("earnedPointsCounter", earnedPointsCounter);
    v.Field("earnedPointsInformation_Text", earnedPointsInformation_Text);
    v.Field("levelLockedManager", levelLockedManager);
    v.Field("maxFire", maxFire);
    v.Field("fireTitle_text", fireTitle_text);
    v.Field("fireInformation_text", fireInformation_text);
    v.Field("maxActivistBarricade", maxActivistBarricade);
    v.Field("activistBarricadeTitle_text", activistBarricadeTitle_text);
    v.Field("activistBarricadeInformation_text", activistBarricadeInformation_text);
    v.Field("maxActivist", maxActivist);
    v.Field("activistTitle_text", activistTitle_text);
    v.Field("activistInformation_text", activistInformation_text);
    v.Field("activistSounds", activistSounds);
    v.Field("maxActivistDetention", maxActivistDetention);
    v.Field("activistDetentionTitle_text", activistDetentionTitle_text);
    v.Field("activistDetentionInformation_text", activistDetentionInformation_text);
    v.Field("missionBriefingPanel", missionBriefingPanel);
    v.Field("missionStart_Button", missionStart_Button);
    v.Field("missionCompletedVignettePanel", missionCompletedVignettePanel);
    v.Field("missionCompletedPanel", missionCompletedPanel);
    v.Field("scoreCalculationSoundEffect", scoreCalculationSoundEffect);
    v.Field("levelWinSoundEffect", levelWinSoundEffect);
    v.Field("missionCompletedScreen_Image", missionCompletedScreen_Image);
    v.Field("scoreCounterTime", scoreCounterTime);
    v.Field("missionFailedPanel", missionFailedPanel);
    v.Field("timesUP_Text", timesUP_Text);
    v.Field("healthIsOver_Text", healthIsOver_Text);
    v.Field("playerCharacterHealthIsOver_Text", playerCharacterHealthIsOver_Text);
    v.Field("killed_Text", killed_Text);
    v.Field("punishmentPointsTitle_text", punishmentPointsTitle_text);
    v.Field("healthIsOverPunishmentPointsInformation_text", healthIsOverPunishmentPointsInformation_text);
    v.Field("killedPunishmentPointsInformation_text", killedPunishmentPointsInformation_text);
    v.Field("levelLoseSoundEffect", levelLoseSoundEffect);
    v.Field("denemeActive", denemeActive);

    v.Method("missionStartControlFunction", this, &levelManager::missionStartControlFunction);
    v.Method("timeCountdownSoundActiveTimeFunction", this, &levelManager::timeCountdownSoundActiveTimeFunction);
}

void levelManager::Awake() { RegisterInstance(this); }

void levelManager::Start() {
    // Kept so that the slogans can be stopped from several places; if the object is unset the
    // handle stays empty and those stops are skipped.
    if (GameObject* o = allSlogansSound_Object.Get()) allSlogansSound_AudioSource.Reset(o->GetComponent<AudioSource>());
    const int stored = Prefs(world()).GetInt(keys::kLevelLockedManager);
    Log::Info("Son Oynanan Level: " + std::to_string(stored));
    // Keeps the higher of the scene's own value and the stored one: a scene value of 4 with 7
    // stored becomes 7, with 2 stored it stays 4. Replaying an early level therefore can't lower
    // the unlock that levelLockedManagerFunction writes back.
    if (stored >= levelLockedManager) levelLockedManager = stored;
}

void levelManager::Update() {
    // The conditions go on holding in later frames, so without this latch every frame would start
    // another completion routine.
    if (!completionStarted_ && CompletionConditionsHold()) {
        completionStarted_ = true;
        StartRoutine(missionCompletedControlFunction());
    }
    if (missionCompleted_bool) missionCompletedFunction();
    missionFailedFunction();
    // Runs after the failure check, so a drain that empties the health here fails the mission on
    // the next frame.
    VehicleHealthFunction();
    ObjectiveTextsFunction();
}

void levelManager::missionStartControlFunction() {
    // gameManager::pausedPanelFunction also reads this flag and keeps the pause button hidden
    // until it is set.
    missionBriefingControl_bool = true;
    SetShown(missionBriefingPanel, false);
}

void levelManager::timeCountdownSoundActiveTimeFunction() { Play(timeCountdown_Sound); }

// A count must equal its maximum exactly: 3 of 3 holds, 4 of 3 does not, and an objective with a
// maximum of 0 is met at a count of 0. Without a VehiclesHealthManager the mission can't complete.
bool levelManager::CompletionConditionsHold() const {
    const VehiclesHealthManager* health = VehiclesHealthManager::Instance();
    return health && health->currentHealth > 0 && !activistDeath_bool && currentFire == maxFire &&
           currentActivistBarricade == maxActivistBarricade && currentActivist == maxActivist &&
           currentActivistDetention == maxActivistDetention;
}

// Counted from the start, the waits add up to the vignette at 5 s, the result panel at 6.5 s, the
// win sound at 10.5 s, and the buttons, reward and ad request at 13 s. The gap after
// missionCompleted_bool is set leaves time for the points to count up.
Routine levelManager::missionCompletedControlFunction() {
    co_await WaitForSeconds(5);
    SetShown(missionCompletedVignettePanel, true);
    co_await WaitForSeconds(1.5f);
    missionCompleted_bool = true;
    co_await WaitForSeconds(4);
    if (AudioSource* win = levelWinSoundEffect.Get(); win && !win->isPlaying()) win->Play();
    co_await WaitForSeconds(2.5f);
    if (AudioSource* win = levelWinSoundEffect.Get()) win->volume = 0;
    // missionCompletedFunction keeps the main menu and restart buttons disabled until this reads
    // 1. It is set ahead of the commit, so the player can leave the level even if storing the
    // reward fails.
    buttonInteractableActive_Counter = 1;
    if (!missionCompletedReward_bool) {
        // The unlock and the points are one commit; not stored, neither is
        // paid and the player is told.
        PreferencesStore& prefs = Prefs(world());
        // The flag takes the result of the commit, so it reads true only when the reward was
        // really stored.
        missionCompletedReward_bool = CommitAct(world(), [&] {
            levelLockedManagerFunction();
            // The stored total is read inside the commit and added to: 500 stored and 300 earned
            // give 800.
            prefs.SetInt(keys::kMissionPoints, prefs.GetInt(keys::kMissionPoints) + earnedPoints);
        });
    }
    if (!missionFinalShowAd_bool) {
        CallHandlerByName(world(), "interstitialADManager", "reklam_goster");
        missionFinalShowAd_bool = true;
    }
}

// Shared by both endings and repeated each frame, which also silences slogans or vehicle sounds
// that something starts after the mission has ended.
void levelManager::missionPanelsFunction() {
    if (AudioSource* s = allSlogansSound_AudioSource.Get()) s->Stop();
    if (gameManager* gm = gameManager::Instance()) gm->missionPanelsManagerFunction();
}

void levelManager::missionCompletedFunction() {
    missionPanelsFunction();
    // The water tank belongs to the vehicles without gas grenades, so its controls are switched
    // off only when the flag rules the gas-grenade vehicle out.
    if (const ShortlandSoundsControlManager* sh = ShortlandSoundsControlManager::Instance();
        sh && !sh->ShortlandDriving_bool)
        if (rcvTomaItemsControls* tank = rcvTomaItemsControls::Instance()) tank->rcv_WaterTankControls_bool = false;
    SetShown(missionCompletedScreen_Image, true);
    SetShown(missionCompletedPanel, true);
    if (gameManager* gm = gameManager::Instance()) {
        v1panel::SetInteractable(gm->mainMenu_Button, buttonInteractableActive_Counter == 1);
        v1panel::SetInteractable(gm->restart_Button, buttonInteractableActive_Counter == 1);
    }
    AudioSource* count = scoreCalculationSoundEffect.Get();
    // Tested first because this runs every frame: a bare Play would restart the sound each time,
    // and it would never get past its opening.
    if (count && !count->isPlaying()) count->Play();

    // Once past the reward the counter is put back on it, so the next frame
    // counts past again: the text stays on the reward and the count sound
    // keeps restarting, silenced.
    if (earnedPointsCounter <= static_cast<float>(earnedPoints)) {
        // The text is written before the step is added, so it never shows more than the reward.
        // With 300 points, a counter at 299.2 prints +299 and may step to 301; the next frame sets
        // it back to 300, and the one after prints +300.
        SetText(earnedPointsInformation_Text, "+" + Rounded(earnedPointsCounter));
        earnedPointsCounter += scoreCounterTime * world().time().deltaTime();
    } else {
        earnedPointsCounter = static_cast<float>(earnedPoints);
        if (count) {
            count->Stop();
            count->volume = 0;
        }
    }
}

// missionFailedFunction calls this on every frame of a failure, so the caller's flag is what
// limits the charge to one. Each cause passes a flag of its own.
void levelManager::TakePenalty(int points, bool& onceFlag) {
    if (onceFlag) return;
    // One attempt: a commit that fails leaves the points as they were and
    // tells the player so.
    PreferencesStore& prefs = Prefs(world());
    CommitAct(world(), [&] { prefs.SetInt(keys::kMissionPoints, prefs.GetInt(keys::kMissionPoints) - points); });
    onceFlag = true;
}

// Works from the live causes, not from missionFailed_bool, and returns at once when none holds.
// While one does, the whole panel is set up again every frame, with the penalty alone guarded
// against repeats.
void levelManager::missionFailedFunction() {
    const VehiclesHealthManager* health = VehiclesHealthManager::Instance();
    const bool vehicleDestroyed = health && health->currentHealth <= 0;
    if (!vehicleDestroyed && !bPlayerCharacterDied_OLD && !activistDeath_bool) return;

    missionFailed_bool = true;
    missionPanelsFunction();
    gameManager* gm = gameManager::Instance();
    if (gm) SetShown(gm->uIBlurMissionFailedPanel, true);
    // gameManager does not touch the scale once the mission is over, so the value set here stays.
    // Without a gameManager the scene simply stops.
    world().time().SetTimeScale(gm ? gm->StoppedTimeScale() : 0.0f);
    SetShown(missionFailedPanel, true);
    // All cause texts are hidden first, so that the branches below need only show their own and no
    // text is left from another cause.
    for (const Handle<ui::Text>* t : {&timesUP_Text, &killed_Text, &killedPunishmentPointsInformation_text,
                                      &healthIsOver_Text, &playerCharacterHealthIsOver_Text,
                                      &punishmentPointsTitle_text, &healthIsOverPunishmentPointsInformation_text})
        SetShown(*t, false);

    // The order decides when causes coincide: with the vehicle destroyed and an activist dead in
    // the same frame, only the vehicle's texts are shown and only its penalty is taken.
    if (vehicleDestroyed) {
        SetShown(healthIsOver_Text, true);
        SetShown(healthIsOverPunishmentPointsInformation_text, true);
        TakePenalty(kVehiclePenalty, vehicleDeathPunishment_bool);
    } else if (bPlayerCharacterDied_OLD) {
        SetShown(playerCharacterHealthIsOver_Text, true);
        SetShown(healthIsOverPunishmentPointsInformation_text, true);
        TakePenalty(kPlayerCharacterPenalty, bPlayerCharacterDiedPunishment);
    } else {
        SetShown(killed_Text, true);
        SetShown(killedPunishmentPointsInformation_text, true);
        TakePenalty(kActivistPenalty, activistDeathPunishment_bool);
    }
    SetShown(punishmentPointsTitle_text, true);
}

void levelManager::VehicleHealthFunction() {
    VehiclesHealthManager* health = VehiclesHealthManager::Instance();
    if (!health) return;
    // Rounding goes half to even, so 56.5 reads 56/100 and 57.5 reads 58/100. A health of 0.4
    // already reads 0/100, though the mission fails only at 0 or below.
    SetText(health->healthInformation_text, Rounded(health->currentHealth) + "/100");
    if (!health->playerReduceHealth_bool) return;
    // Scaling by the frame time makes the loss per second the same at any frame rate. The text
    // above was written before this step, so it trails the bar by one frame.
    health->currentHealth -= kFireDrainPerSecond * world().time().deltaTime();
    // The bar takes a fraction of the full 100: a health of 57 fills 0.57 of it.
    if (ui::Image* bar = health->rcv_HealthBar_Amount_Image.Get()) bar->SetFillAmount(health->currentHealth / 100);
    // Clearing the flag together with the clamp makes the explosion play once, since
    // rcv_HealthManager sets the flag again only while health is above 0.
    if (health->currentHealth < 0) {
        health->currentHealth = 0;
        health->playerReduceHealth_bool = false;
        Play(health->boomSoundEffect);
    }
}

void levelManager::ObjectiveTextsFunction() {
    auto count = [](int current, int max) { return std::to_string(current) + "/" + std::to_string(max); };
    SetText(fireInformation_text, count(currentFire, maxFire));
    SetText(activistBarricadeInformation_text, count(currentActivistBarricade, maxActivistBarricade));
    SetText(activistInformation_text, count(currentActivist, maxActivist));
    SetText(activistDetentionInformation_text, count(currentActivistDetention, maxActivistDetention));

    // Green is only ever set here, never taken back, so a title that has turned green stays so
    // even if its count changes later.
    if (currentFire == maxFire) {
        SetColor(fireTitle_text, kGreen);
        SetColor(fireInformation_text, kGreen);
    }
    if (currentActivist == maxActivist) {
        SetColor(activistTitle_text, kGreen);
        SetColor(activistInformation_text, kGreen);
        // With every activist dealt with the slogans have no source left; the stop is repeated
        // each frame, so they can't start up again.
        if (AudioSource* s = allSlogansSound_AudioSource.Get()) s->Stop();
    }
    if (currentActivistDetention == maxActivistDetention) {
        SetColor(activistDetentionTitle_text, kGreen);
        SetColor(activistDetentionInformation_text, kGreen);
    }
    // Unlike the other three, this colour is chosen anew each frame, so the barricade texts turn
    // red again if the count moves off its maximum.
    const Color barricade = currentActivistBarricade == maxActivistBarricade ? kGreen : kRed;
    SetColor(activistBarricadeTitle_text, barricade);
    SetColor(activistBarricadeInformation_text, barricade);
}

// Called inside the reward's commit, so the unlock is stored together with the points.
void levelManager::levelLockedManagerFunction() {
    Prefs(world()).SetInt(keys::kLevelLockedManager, levelLockedManager);
    Log::Info(std::to_string(levelLockedManager));
}

}  // namespace cordon::game
