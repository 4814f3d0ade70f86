/*
 * Runs a ladder of rewards that are claimed in order and start over once a day. Step 0 pays at
 * once and later steps pay after a rewarded advert; paying step 1 or 2 also puts a cooldown on the
 * step after it. The state is _currentStep, the next step to claim, and _waitingStep, the step on
 * cooldown or -1; both are kept in the preferences, and RestoreUI redraws the buttons from them
 * and from the connection state. A press goes through OnButtonClicked to GrantReward, which
 * commits the payment before the icons fly. Two routines tick once a second beside this: one ends
 * the cooldown, the other performs the daily reset.
 */
#include "game/menus/DailyRewardManager.h"

#include <algorithm>
#include <string>

#include "game/ads/RewardedAdManager.h"
#include "game/menus/MenuHelpers.h"
#include "game/mission/PrefsKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/prefs/PrefsService.h"
#include "platform/text/ClockService.h"
#include "platform/text/DateTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::game {

// Stops the build if the class's key names drift from the shared ones; otherwise the state could
// be written under one key and looked up under another.
static_assert(DailyRewardManager::StepKey == keys::kDailyRewardStep);
static_assert(DailyRewardManager::WaitingKey == keys::kDailyRewardWaiting);
static_assert(DailyRewardManager::WaitingTimeKey == keys::kDailyRewardWaitTime);
static_assert(DailyRewardManager::LastResetKey == keys::kDailyRewardLastReset);

void DailyRewardManager::Describe(FieldVisitor& v) {
    v.Field("_moneyTarget", _moneyTarget);
    v.Field("_moneyIconPrefab", _moneyIconPrefab);
    v.Field("_canvas", _canvas);
    v.Field("_audioSource", _audioSource);
    v.Field("_maxFlyingIcons", _maxFlyingIcons);
    v.Field("_currentMoneyText", _currentMoneyText);
    v.Field("_rewardMoney", _rewardMoney);
    v.Field("_rewardButtons", _rewardButtons);
    v.Field("_rewardButtonsObjects", _rewardButtonsObjects);
    v.Field("_rewardButton2InfoText", _rewardButton2InfoText);
    v.Field("_rewardButton3InfoText", _rewardButton3InfoText);
    v.Field("_rewardButton4InfoText", _rewardButton4InfoText);
    v.Field("_rewardButton3TimerText", _rewardButton3TimerText);
    v.Field("_rewardButton4TimerText", _rewardButton4TimerText);
    v.Field("_activeColor", _activeColor);
    v.Field("_inactiveColor", _inactiveColor);
    v.Field("_resetHour", _resetHour);
    v.Field("_resetMinute", _resetMinute);
    v.Field("_waitSeconds", _waitSeconds);
    v.Field("resetTimeLocalizedEvent", resetTimeLocalizedEvent);
    v.Field("_warningIcon", _warningIcon);
    v.Field("_loadingIcon", _loadingIcon);
}

// The step and the cooldown have to be loaded before Start, which draws the buttons and resumes
// the timer from them.
void DailyRewardManager::Awake() { LoadState(); }

void DailyRewardManager::LoadState() {
    PreferencesStore& prefs = Prefs(world());
    _currentStep = prefs.GetInt(StepKey, keys::kDailyRewardStepDefault);
    _waitingStep = prefs.GetInt(WaitingKey, keys::kDailyRewardWaitingDefault);
}

void DailyRewardManager::Start() {
    // _currentMoney is the real balance and _shownMoney the figure on screen, which lags behind
    // while reward icons are in flight.
    _currentMoney = _shownMoney = Prefs(world()).GetInt(keys::kMoney, keys::kMoneyDefault);
    UpdateCurrentMoneyText();
    if (_resetHour < 0 || _resetHour > 23 || _resetMinute < 0 || _resetMinute > 59) {
        Log::Error(gameObject().Path() + ": DailyRewardManager._resetHour/_resetMinute: " + std::to_string(_resetHour) +
                   ":" + std::to_string(_resetMinute) + " is not a time of day; the daily reset is off");
    } else {
        // Stopping an earlier routine first keeps a single reset check running.
        StopRoutine(_resetRoutine);
        _resetRoutine = StartRoutine(ResetCheckRoutine());
    }
    _lastInternetState = HasInternet();
    RestoreUI();
    // Picks up a cooldown that was stored in an earlier session.
    StartTimerIfNeeded();
}

// Redraws on a change of connection and not each frame, since RestoreUI also rebuilds the button
// listeners.
void DailyRewardManager::Update() {
    const bool online = HasInternet();
    if (online != _lastInternetState) {
        _lastInternetState = online;
        RestoreUI();
    }
}

bool DailyRewardManager::HasInternet() { return game::HasInternet(world()); }

std::string DailyRewardManager::FormatMoney(int value) { return FormatMoneyText(value); }

void DailyRewardManager::UpdateCurrentMoneyText() {
    if (ui::Text* t = _currentMoneyText.Get()) ShowMoneyText(*t, _shownMoney);
}

// Steps count from 0 while the field names count from 1, so step 1 belongs to
// _rewardButton2InfoText. Step 0 has no info text and gives null.
ui::Text* DailyRewardManager::InfoText(int step) const {
    switch (step) {
        case 1: return _rewardButton2InfoText.Get();
        case 2: return _rewardButton3InfoText.Get();
        case 3: return _rewardButton4InfoText.Get();
        default: return nullptr;
    }
}

// Only steps 2 and 3 can be on cooldown, so the others have no timer text.
ui::Text* DailyRewardManager::TimerText(int step) const {
    switch (step) {
        case 2: return _rewardButton3TimerText.Get();
        case 3: return _rewardButton4TimerText.Get();
        default: return nullptr;
    }
}

// Sets the starting point for a redraw, info shown and timers hidden; RestoreUI then hides what
// doesn't fit the current state.
void DailyRewardManager::ResetInfoAndTimers() {
    for (int step = 1; step <= 3; ++step) {
        SetShown(InfoText(step), true);
        SetShown(TimerText(step), false);
    }
}

void DailyRewardManager::DisableAllLoadingIcons() {
    for (const auto& icon : _loadingIcon) SetShown(icon.Get(), false);
}

void DailyRewardManager::DisableInfoAndTimerForIndex(int index) {
    SetShown(InfoText(index), false);
    SetShown(TimerText(index), false);
}

// Swaps the info text of the waiting step for its timer. It has to run after ResetInfoAndTimers,
// which would undo the swap.
void DailyRewardManager::ShowWaitingTimer() {
    if (_waitingStep != 2 && _waitingStep != 3) return;
    SetShown(InfoText(_waitingStep), false);
    SetShown(TimerText(_waitingStep), true);
}

// Rebuilds the whole display from the current state, so it can be called after any change. With
// _currentStep 2 and _waitingStep 2, the content of steps 0 and 1 is hidden, steps 2 and 3 are
// shown but inactive, and step 2 shows its timer in place of the info text.
void DailyRewardManager::RestoreUI() {
    ResetInfoAndTimers();
    DisableAllLoadingIcons();
    const int n = static_cast<int>(_rewardButtons.size());
    // The warning stays on while any step is unclaimed, even one that is on cooldown or needs a
    // connection.
    SetShown(_warningIcon.Get(), _currentStep < n);
    const bool online = HasInternet();
    Handle<DailyRewardManager> self(this);

    for (int i = 0; i < n; ++i) {
        ui::Button* button = _rewardButtons[static_cast<size_t>(i)].Get();
        GameObject* content = i < static_cast<int>(_rewardButtonsObjects.size())
                                  ? _rewardButtonsObjects[static_cast<size_t>(i)].Get()
                                  : nullptr;
        // Each redraw adds a listener to the claimable button; without this, one press would call
        // OnButtonClicked several times.
        if (button) button->onClick.RemoveAllListeners();

        if (i < _currentStep) {
            SetButtonLook(button, false, _inactiveColor);
            SetShown(content, false);
        } else if (i == _currentStep && _waitingStep == -1 && (i == 0 || online)) {
            // The claimable step. Step 0 gets here offline too, because it needs no advert.
            SetButtonLook(button, true, _activeColor);
            SetShown(content, true);
            if (button)
                button->onClick.AddListener([self, i] {
                    // The handle is resolved at the time of the press, so the listener does
                    // nothing once the manager is gone.
                    if (DailyRewardManager* m = self.Get()) m->OnButtonClicked(i);
                });
        } else if (i == _currentStep && _waitingStep == -1) {  // an advert step, offline
            SetButtonLook(button, false, _inactiveColor);
            SetShown(content, true);
            // _loadingIcon starts at step 1, hence i - 1. The index can't be negative, since step
            // 0 without a cooldown is handled by the branch above.
            if (i - 1 < static_cast<int>(_loadingIcon.size()))
                SetShown(_loadingIcon[static_cast<size_t>(i - 1)].Get(), true);
            DisableInfoAndTimerForIndex(i);
        } else {
            // Steps still ahead and the current step during its cooldown: visible, but without a
            // listener.
            SetButtonLook(button, false, _inactiveColor);
            SetShown(content, true);
        }
    }
    ShowWaitingTimer();
}

void DailyRewardManager::OnButtonClicked(int index) {
    // Tests the state again at the press, as it may have changed since the listener was added.
    if (index != _currentStep || _waitingStep != -1) return;
    if (index == 0) {
        GrantReward(0);
        return;
    }
    RewardedAdManager* ads = RewardedAdManager::Instance();
    if (!ads) {
        Log::Error(gameObject().Path() + ": DailyRewardManager: no RewardedAdManager in the scene; step " +
                   std::to_string(index) + " cannot be paid");
        return;
    }
    Handle<DailyRewardManager> self(this);
    // The advert's callback doesn't pay; it starts a routine that pays later, and only if the
    // manager still exists.
    ads->ShowRewardedAdDailyReward(RewardedAdManager::RewardType::DailyReward, [self, index] {
        if (DailyRewardManager* m = self.Get()) m->StartRoutine(m->HandleDailyRewardNextFrame(index));
    });
}

Routine DailyRewardManager::HandleDailyRewardNextFrame(int index) {
    // Moves the payment out of the advert's callback to the end of a later frame.
    co_await NextFrame();
    co_await WaitForEndOfFrame();
    // The ladder may have moved while the advert ran (a daily reset, a
    // second payment of the same showing): a grant for a step that is no
    // longer the claimable one is void, or the step would be paid twice.
    if (index != _currentStep || _waitingStep != -1) co_return;
    GrantReward(index);
}

// Pays a step and moves the ladder on. Both callers have checked that `index` is the current step
// and that no cooldown runs; the increment and the rollback below depend on that.
void DailyRewardManager::GrantReward(int index) {
    const size_t i = static_cast<size_t>(index);
    GameObject* content = i < _rewardButtonsObjects.size() ? _rewardButtonsObjects[i].Get() : nullptr;
    int amount = 0;
    if (i < _rewardMoney.size()) {
        amount = _rewardMoney[i];
    } else {
        Log::Error(gameObject().Path() + ": DailyRewardManager._rewardMoney: no entry for step " +
                   std::to_string(index) + "; it pays 0");
    }
    // The money, the step and the next step's cooldown are one commit: a
    // scene change or a kill at any point leaves either none or all of them,
    // never a paid step without its money or a step claimable without its
    // cooldown. The flying icons only bring the shown value up.
    const int moneyBefore = _currentMoney;
    // Kept for the rollback, because StartWaiting overwrites _waitingStep inside the commit.
    const int waitingBefore = _waitingStep;
    // Raised before the commit because the step is stored from this field, and StartWaiting
    // redraws the buttons from it.
    ++_currentStep;
    PreferencesStore& prefs = Prefs(world());
    if (!CommitAct(world(), [&] {
            GivePlayerReward(amount);
            prefs.SetInt(StepKey, _currentStep);
            // The cooldown falls on the step after the one paid: step 1 locks 2 and step 2 locks
            // 3. Steps 0 and 3 start none.
            if (index == 1)
                StartWaiting(2);
            else if (index == 2)
                StartWaiting(3);
        })) {
        // Not stored: the step stays claimable, unpaid and without a cooldown.
        --_currentStep;
        _currentMoney = moneyBefore;
        _waitingStep = waitingBefore;
        // StartWaiting may already have started the timer for a cooldown that has just been rolled
        // back.
        StopRoutine(_timerRoutine);
        RestoreUI();
        return;
    }

    ui::RectTransform* start = content ? content->GetComponentInChildren<ui::RectTransform>(true) : nullptr;
    Handle<DailyRewardManager> self(this);
    // The balance is already stored here; the callback raises just the shown figure. It adds the
    // amount instead of copying _currentMoney, so two overlapping flights each bring up their own
    // share.
    PlayMultipleMoneyFly(start, amount, [self, amount] {
        if (DailyRewardManager* m = self.Get()) {
            m->_shownMoney += amount;
            m->UpdateCurrentMoneyText();
        }
    });
    SetShown(content, false);
    RestoreUI();
}

// Leaves _shownMoney alone, so the display doesn't jump ahead of the icons. GrantReward calls it
// inside its commit and restores _currentMoney if that fails.
void DailyRewardManager::GivePlayerReward(int amount) {
    _currentMoney += amount;
    Prefs(world()).SetInt(keys::kMoney, _currentMoney);
}

// One icon for each full 100, up to maxIcons, and three for amounts below 300. With a maximum of
// 10, 299 gives 3, 750 gives 7 and 5000 gives 10.
int DailyRewardManager::IconCount(int amount, int maxIcons) {
    if (amount < 300) return 3;
    return std::min(amount / 100, maxIcons);
}

void DailyRewardManager::PlayMultipleMoneyFly(ui::RectTransform* startPoint, int totalAmount,
                                              std::function<void()> onComplete) {
    IconFlight flight;
    flight.icon = _moneyIconPrefab;
    flight.canvas = _canvas.Get();
    flight.start = startPoint;
    flight.target = _moneyTarget.Get();
    flight.audio = _audioSource.Get();
    flight.count = IconCount(totalAmount, _maxFlyingIcons);
    flight.onLanded = std::move(onComplete);
    PlayIconFlight(world(), flight, _random);
}

// Locks `step` until a stored moment in UTC. Because an end time is kept and not a remaining time,
// the cooldown runs on while the game is closed, and a change of time zone doesn't shift it.
void DailyRewardManager::StartWaiting(int step) {
    _waitingStep = step;
    PreferencesStore& prefs = Prefs(world());
    // The seconds are widened to 64 bits before they are multiplied, as tick counts soon outgrow
    // an int.
    const std::int64_t end =
        world().System<ClockService>().UtcNowTicks() + static_cast<std::int64_t>(_waitSeconds) * text::kTicksPerSecond;
    // The two keys belong together: a waiting step without an end time would start no timer in
    // StartTimerIfNeeded and stay locked until the daily reset.
    prefs.Atomically([&] {
        prefs.SetInt(WaitingKey, _waitingStep);
        prefs.SetString(WaitingTimeKey, text::WriteTicks(end));
    });
    prefs.Save();
    RestoreUI();
    StartTimerIfNeeded();
}

void DailyRewardManager::StartTimerIfNeeded() {
    if (_waitingStep == -1 || !Prefs(world()).HasKey(WaitingTimeKey)) return;
    // A timer left from an earlier call would run beside the new one and could clear its cooldown.
    StopRoutine(_timerRoutine);
    _timerRoutine = StartRoutine(TimerRoutine());
}

Routine DailyRewardManager::TimerRoutine() {
    // Capped at one step's wait: an end further ahead (the device clock ran
    // ahead when it was stored) would lock the step for longer than its wait.
    const std::optional<std::int64_t> end =
        ReadCooldownEnd(world(), WaitingTimeKey, static_cast<std::int64_t>(_waitSeconds) * text::kTicksPerSecond);
    if (!end) co_return;
    for (;;) {
        // The clock is read on each pass instead of counting the waits, so late or skipped frames
        // don't lengthen the cooldown.
        const std::int64_t now = world().System<ClockService>().UtcNowTicks();
        if (now >= *end) {
            // The step is freed in memory and in the preferences before the redraw, which then
            // finds it claimable.
            _waitingStep = -1;
            PreferencesStore& prefs = Prefs(world());
            prefs.SetInt(WaitingKey, -1);
            prefs.DeleteKey(WaitingTimeKey);
            prefs.Save();
            RestoreUI();
            co_return;
        }
        if (ui::Text* t = TimerText(_waitingStep)) ShowMinutesSeconds(*t, *end - now);
        co_await WaitForSeconds(1.0f);
    }
}

// Looks once a second whether a reset is due and refreshes the countdown to the next one. It works
// in local time, so the reset falls at the player's own hour, unlike the cooldown, which is kept
// in UTC.
Routine DailyRewardManager::ResetCheckRoutine() {
    for (;;) {
        const std::int64_t now = world().System<ClockService>().LocalNowTicks();
        std::int64_t nextReset =
            text::StartOfDayTicks(now) + _resetHour * text::kTicksPerHour + _resetMinute * text::kTicksPerMinute;
        // Past today's reset time the next one is tomorrow's. With a reset at 06:00, 05:00 leads
        // to today 06:00 and 07:00 to tomorrow 06:00.
        if (now >= nextReset) nextReset += text::kTicksPerDay;

        // A stored value that is not a tick count of the calendar (not a
        // number, negative, past the year 9999) reads as the earliest
        // instant: the ladder resets and the value is written anew.
        const std::string stored = Prefs(world()).GetString(LastResetKey, keys::kDailyRewardLastResetDefault);
        const std::int64_t lastReset = ParseStoredTicks(stored).value_or(0);
        // nextReset less one day is the latest reset moment already passed. At 07:00 with a 06:00
        // reset, a last reset at 20:00 yesterday is older than that, so the ladder starts over.
        // Several missed days still cause a single reset, because the current time is stored.
        if (lastReset < nextReset - text::kTicksPerDay) {
            PerformDailyReset();
            RestoreUI();
        }
        if (l10n::LocalizeStringEvent* e = resetTimeLocalizedEvent.Get()) {
            const text::TimeSpan remaining = text::TimeSpan::FromTicks(nextReset - now);
            e->SetArguments({static_cast<std::int64_t>(remaining.Hours()),
                             static_cast<std::int64_t>(remaining.Minutes()),
                             static_cast<std::int64_t>(remaining.Seconds())});
            e->RefreshString();
        }
        co_await WaitForSeconds(1.0f);
    }
}

// Clears the ladder in memory and in the preferences but doesn't redraw; the caller does that.
void DailyRewardManager::PerformDailyReset() {
    _currentStep = 0;
    _waitingStep = -1;
    PreferencesStore& prefs = Prefs(world());
    // The reset time is written together with the cleared state. If the state were cleared without
    // it, the next check would find the reset still due and wipe any progress made since.
    prefs.Atomically([&] {
        prefs.SetInt(StepKey, 0);
        prefs.SetInt(WaitingKey, -1);
        prefs.DeleteKey(WaitingTimeKey);
        for (size_t i = 0; i < _rewardButtons.size(); ++i) prefs.DeleteKey(keys::ButtonTime(static_cast<int>(i)));
        // The present moment lies at or after the reset time just passed, so the next check finds
        // nothing to do until tomorrow's.
        prefs.SetString(LastResetKey, text::WriteTicks(world().System<ClockService>().LocalNowTicks()));
    });
    prefs.Save();
}

}  // namespace cordon::game
