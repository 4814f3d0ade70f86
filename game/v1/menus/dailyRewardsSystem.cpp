/*
 * Runs the reward button's waiting period from a start time kept in the plain preferences store.
 * Update derives the button, icon and texts from the key's presence each frame, and restarts the
 * countdown routine when the key exists but no routine runs. StartCountdown writes the key, and
 * WaitForCompletion removes it at the end, which makes the button ready again on a later Update.
 */
#include "game/v1/menus/dailyRewardsSystem.h"

#include <algorithm>

#include "game/SceneHelpers.h"
#include "game/v1/menus/V1MenuSupport.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/text/ClockService.h"
#include "platform/text/Compose.h"
#include "platform/text/DateTime.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/TimeSpan.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::game {

void dailyRewardsSystem::Describe(FieldVisitor& v) {
    v.Field("actionKey", actionKey);
    v.Field("durationSeconds", durationSeconds);
    v.Field("reward_Button", reward_Button);
    v.Field("rewardButtonsIcons", rewardButtonsIcons);
    v.Field("timer_Text", timer_Text);
    v.Field("ready_Text", ready_Text);
    v.Field("OnComplete", OnComplete);
    v.Method("StartCountdown", this, &dailyRewardsSystem::StartCountdown);
}

// 3725 seconds are 1 h 2 min 5 s and give "02:05", so a period of an hour or more shows only its
// minute and second parts.
std::string dailyRewardsSystem::FormatRemaining(std::int64_t seconds) {
    const text::TimeSpan span = text::TimeSpan::FromTicks(seconds * text::kTicksPerSecond);
    return text::FormatInt(span.Minutes(), "D2") + ":" + text::FormatInt(span.Seconds(), "D2");
}

void dailyRewardsSystem::Update() {
    PlainPreferencesStore& plain = PlainPrefs(world());
    const bool waiting = plain.HasKey(actionKey);
    ui::Button* button = reward_Button.Get();
    if (button) button->interactable = !waiting;
    SetShown(ready_Text, !waiting);
    SetShown(timer_Text, waiting);
    v1menu::SetControlIcon(button, rewardButtonsIcons, waiting ? 1 : 0);

    // A countdown also stops with its object (a hidden menu page); it then
    // resumes from the stored start time, as after a restart of the game.
    if (waiting && (!_startTime || !countdown_.IsRunning())) {
        if (auto stored = text::ParseTicks(plain.GetString(actionKey))) {
            _startTime = *stored;
        } else {
            Log::Warning(
                text::Compose("Indecipherable countdown start time for {0}, restarting countdown.", actionKey));
            _startTime = world().System<ClockService>().LocalNowTicks();
        }
        countdown_ = StartRoutine(WaitForCompletion());
    }
}

void dailyRewardsSystem::StartCountdown() {
    if (_startTime) {
        Log::Warning(text::Compose("Restarted the countdown for {0} when one was already running!", actionKey));
        // The old routine must end first; two of them would both reach the end and raise
        // OnComplete twice.
        StopRoutine(countdown_);
    }
    _startTime = world().System<ClockService>().LocalNowTicks();
    PlainPreferencesStore& plain = PlainPrefs(world());
    plain.SetString(actionKey, text::WriteTicks(*_startTime));
    // Saved at once, so the period survives the game being closed right after the claim.
    plain.Save();
    countdown_ = StartRoutine(WaitForCompletion());
}

Routine dailyRewardsSystem::WaitForCompletion() {
    for (;;) {
        const std::int64_t now = world().System<ClockService>().LocalNowTicks();
        const std::int64_t start = _startTime.value_or(now);
        // Whole seconds elapsed, truncated toward zero (a clock set back gives
        // a negative count, so more than the period remains).
        const std::int64_t elapsed = (now - start) / text::kTicksPerSecond;
        // With a period of 60, 75 elapsed seconds give 0 rather than -15, and a clock set back by
        // 10 seconds gives 70. A zero or negative period with no time elapsed ends after one
        // frame.
        const std::int64_t remaining = std::max<std::int64_t>(durationSeconds - elapsed, 0);
        if (ui::Text* t = timer_Text.Get()) t->text = FormatRemaining(remaining);
        co_await NextFrame();
        // Tested after the yield, so "00:00" stays on screen for a frame before completion.
        if (remaining == 0) break;
    }
    Log::Info(text::Compose("Action {0} has completed!", actionKey));
    // Start time and key are cleared before the event, so a handler may call StartCountdown
    // directly: it sees no running countdown, and its new key is not deleted afterwards.
    _startTime.reset();
    PlainPrefs(world()).DeleteKey(actionKey);
    OnComplete.Invoke();
}

}  // namespace cordon::game
