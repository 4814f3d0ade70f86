/*
 * Runs a button that trades a watched advert for tokens, with a wait between rewards. Start and
 * Update keep the button in step with the connection and the stored wait. A completed advert leads
 * through a short deferral to the grant, which commits the wait's end and the tokens together,
 * then starts the countdown and sends the icons off. The stored end is the record of the wait: the
 * countdown shows it and deletes it once it has passed.
 */
#include "game/menus/VehicleRewardManager.h"

#include <algorithm>

#include "game/ads/RewardedAdManager.h"
#include "game/menus/MenuHelpers.h"
#include "game/menus/TokenManager.h"
#include "game/mission/PrefsKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/text/ClockService.h"
#include "platform/text/DateTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::game {

// The key is spelled in the header and again among the shared keys; if just one of them changes,
// the build stops here.
static_assert(VehicleRewardManager::WaitingTimeKey == keys::kVehicleRewardWaitTime);

void VehicleRewardManager::Describe(FieldVisitor& v) {
    v.Field("_rewardStartPoint", _rewardStartPoint);
    v.Field("_tokenTarget", _tokenTarget);
    v.Field("_tokenIconPrefab", _tokenIconPrefab);
    v.Field("_canvas", _canvas);
    v.Field("_audioSource", _audioSource);
    v.Field("_maxFlyingIcons", _maxFlyingIcons);
    v.Field("_rewardToken", _rewardToken);
    v.Field("_waitMinutes", _waitMinutes);
    v.Field("_watchAdButton", _watchAdButton);
    v.Field("_infoText", _infoText);
    v.Field("_timerText", _timerText);
    v.Field("_loadingIcon", _loadingIcon);
    v.Field("_notEnoughTokenPanel", _notEnoughTokenPanel);
    v.Field("_activeColor", _activeColor);
    v.Field("_inactiveColor", _inactiveColor);
    v.Method("WatchRewardedAd", this, &VehicleRewardManager::WatchRewardedAd);
}

void VehicleRewardManager::Start() {
    // Set before the first Update, which would otherwise compare with the default false and
    // refresh a second time when online.
    _lastInternetState = HasInternet();
    RefreshUI();
    StartTimerIfNeeded();
}

void VehicleRewardManager::Update() {
    const bool online = HasInternet();
    // Refreshes on a change of connection, not every frame. The end of the wait is not watched
    // here: TimerRoutine does its own refresh.
    if (online != _lastInternetState) {
        _lastInternetState = online;
        RefreshUI();
    }
}

bool VehicleRewardManager::HasInternet() { return game::HasInternet(world()); }

std::optional<std::int64_t> VehicleRewardManager::CooldownEnd() {
    return ReadCooldownEnd(world(), WaitingTimeKey, static_cast<std::int64_t>(_waitMinutes) * text::kTicksPerMinute);
}

// No stored end means no wait. The comparison is strict, so the wait is over at the very tick of
// the end, matching the test in TimerRoutine.
bool VehicleRewardManager::IsWaiting() {
    const std::optional<std::int64_t> end = CooldownEnd();
    return end && world().System<ClockService>().UtcNowTicks() < *end;
}

// Hides all three hints, then shows the one that fits. Being offline comes before waiting: offline
// during a wait shows the loading icon, not the timer.
void VehicleRewardManager::RefreshUI() {
    const bool online = HasInternet();
    const bool waiting = IsWaiting();
    const bool available = online && !waiting;
    SetButtonLook(_watchAdButton.Get(), available, available ? _activeColor : _inactiveColor);
    SetShown(_infoText.Get(), false);
    SetShown(_timerText.Get(), false);
    SetShown(_loadingIcon.Get(), false);
    if (!online)
        SetShown(_loadingIcon.Get(), true);
    else if (waiting)
        SetShown(_timerText.Get(), true);
    else
        SetShown(_infoText.Get(), true);
}

// Serves a wait left from an earlier run as well as a fresh grant. The old routine is stopped
// first, so that two countdowns never write the same text.
void VehicleRewardManager::StartTimerIfNeeded() {
    if (!IsWaiting()) return;
    StopRoutine(_timerRoutine);
    _timerRoutine = StartRoutine(TimerRoutine());
}

Routine VehicleRewardManager::TimerRoutine() {
    // Read once for the whole countdown: the end is capped relative to now, so reading it every
    // second could move an end stored too far ahead along with the clock.
    const std::optional<std::int64_t> end = CooldownEnd();
    if (!end) co_return;
    for (;;) {
        const std::int64_t now = world().System<ClockService>().UtcNowTicks();
        if (now >= *end) {
            PreferencesStore& prefs = Prefs(world());
            // The key goes before the refresh, because RefreshUI asks IsWaiting, which reads it
            // again.
            prefs.DeleteKey(WaitingTimeKey);
            prefs.Save();
            RefreshUI();
            co_return;
        }
        // Written even while the text is hidden offline, so it is current when the connection
        // returns.
        if (ui::Text* t = _timerText.Get()) ShowMinutesSeconds(*t, *end - now);
        co_await WaitForSeconds(1.0f);
    }
}

void VehicleRewardManager::WatchRewardedAd() {
    if (!HasInternet() || IsWaiting()) return;
    RewardedAdManager* ads = RewardedAdManager::Instance();
    if (!ads) {
        Log::Error(gameObject().Path() + ": VehicleRewardManager: no RewardedAdManager in the scene");
        return;
    }
    // The advert may finish after this component is gone; the handle then gives null and the
    // callback does nothing.
    Handle<VehicleRewardManager> self(this);
    ads->ShowRewardedAdDailyReward(RewardedAdManager::RewardType::VehicleToken, [self] {
        if (VehicleRewardManager* m = self.Get()) m->OnRewardCompleted();
    });
}

void VehicleRewardManager::OnRewardCompleted() { StartRoutine(HandleRewardNextFrame()); }

// Nothing is granted inside the advert's callback: the routine waits for the next frame, then for
// that frame's end.
Routine VehicleRewardManager::HandleRewardNextFrame() {
    co_await NextFrame();
    co_await WaitForEndOfFrame();
    GrantReward();
}

void VehicleRewardManager::GrantReward() {
    // The tokens and the cooldown are one commit, made at the grant: a scene
    // change or a kill while the icons fly loses nothing. The icons only
    // bring the wallet's text up.
    const std::int64_t end =
        world().System<ClockService>().UtcNowTicks() + static_cast<std::int64_t>(_waitMinutes) * text::kTicksPerMinute;
    PreferencesStore& prefs = Prefs(world());
    if (!CommitAct(world(), [&] {
            prefs.SetString(WaitingTimeKey, text::WriteTicks(end));
            GivePlayerToken();
        })) {
        // CreditToken has already raised the count in memory, so it is read back from the store.
        // The wallet's text needs no refresh, as the credit was not shown yet.
        if (TokenManager* wallet = TokenManager::Instance()) wallet->LoadToken();
        RefreshUI();
        return;
    }
    RefreshUI();
    // Needs the end committed above: without it IsWaiting is false and no countdown starts.
    StartTimerIfNeeded();

    Handle<VehicleRewardManager> self(this);
    PlayMultipleTokenFly(_rewardStartPoint.Get(), _rewardToken, [self] {
        if (VehicleRewardManager* m = self.Get()) {
            if (TokenManager* wallet = TokenManager::Instance()) wallet->RefreshUI();
            SetShown(m->_notEnoughTokenPanel.Get(), false);
        }
    });
}

void VehicleRewardManager::GivePlayerToken() {
    if (TokenManager* wallet = TokenManager::Instance()) {
        // Runs inside GrantReward's commit. CreditToken rather than AddToken, so that the new
        // count is not shown until the icons land.
        wallet->CreditToken(_rewardToken);
    } else {
        Log::Error(gameObject().Path() + ": VehicleRewardManager: no TokenManager in the scene; " +
                   std::to_string(_rewardToken) + " tokens not added");
    }
}

// With a maximum of 8, 3 tokens fly 3 icons and 20 tokens fly 8; 0 tokens still give one.
int VehicleRewardManager::IconCount(int tokens, int maxIcons) {
    if (tokens < 1) return 1;
    return std::min(tokens, maxIcons);
}

void VehicleRewardManager::PlayMultipleTokenFly(ui::RectTransform* startPoint, int totalToken,
                                                std::function<void()> onComplete) {
    IconFlight flight;
    flight.icon = _tokenIconPrefab;
    flight.canvas = _canvas.Get();
    flight.start = startPoint;
    flight.target = _tokenTarget.Get();
    flight.audio = _audioSource.Get();
    flight.count = IconCount(totalToken, _maxFlyingIcons);
    flight.onLanded = std::move(onComplete);
    PlayIconFlight(world(), flight, _random);
}

}  // namespace cordon::game
