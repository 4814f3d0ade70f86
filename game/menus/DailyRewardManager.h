#pragma once
// The main menu's daily ladder of four money rewards, claimed in order: the
// first is free, the others pay after a rewarded advert; the third and the
// fourth open only after a cooldown that starts when the step before them is
// claimed. At a fixed local time of day the ladder starts again.
//
// The state lives in the encrypted store: the next step, the step whose
// cooldown runs, the cooldown's end (UTC ticks) and the last reset (local
// ticks), so both clocks run on while the game is closed. The step is saved
// when it is claimed; its money arrives with the last flying icon.
//
// Keep this component on an object that stays active for the whole visit:
// its reset check and countdown are started once, before the first frame,
// and would stop with a hidden object.

#include <random>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

namespace cordon {
class AudioSource;
namespace l10n {
class LocalizeStringEvent;
}
namespace ui {
class Button;
class Canvas;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace cordon

namespace cordon::game {

class DailyRewardManager : public Component {
    CORDON_COMPONENT(DailyRewardManager)
public:
    static constexpr std::string_view StepKey = "DailyReward_Step";
    static constexpr std::string_view WaitingKey = "DailyReward_Waiting";
    static constexpr std::string_view WaitingTimeKey = "DailyReward_WaitTime";
    static constexpr std::string_view LastResetKey = "DailyReward_LastReset";

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void OnButtonClicked(int index);
    void RestoreUI();
    void GrantReward(int index);
    void StartWaiting(int step);
    void PerformDailyReset();
    // Credits the wallet and writes it; the caller commits.
    void GivePlayerReward(int amount);
    void PlayMultipleMoneyFly(ui::RectTransform* startPoint, int totalAmount, std::function<void()> onComplete);
    static std::string FormatMoney(int value);
    void UpdateCurrentMoneyText();
    bool HasInternet();
    void LoadState();
    void StartTimerIfNeeded();
    void ResetInfoAndTimers();
    void DisableAllLoadingIcons();
    void DisableInfoAndTimerForIndex(int index);
    void ShowWaitingTimer();

    int CurrentStep() const { return _currentStep; }
    int WaitingStep() const { return _waitingStep; }
    int CurrentMoney() const { return _currentMoney; }
    // The wallet as the money text shows it: behind CurrentMoney while icons fly.
    int ShownMoney() const { return _shownMoney; }
    // Icons a claim of `amount` flies with at most `maxIcons`.
    static int IconCount(int amount, int maxIcons);

private:
    Routine ResetCheckRoutine();
    Routine TimerRoutine();
    Routine HandleDailyRewardNextFrame(int index);
    ui::Text* InfoText(int step) const;
    ui::Text* TimerText(int step) const;

    Handle<ui::RectTransform> _moneyTarget;
    TemplateRef _moneyIconPrefab;
    Handle<ui::Canvas> _canvas;
    Handle<AudioSource> _audioSource;
    int _maxFlyingIcons = 8;
    Handle<ui::Text> _currentMoneyText;
    int _currentMoney = 0;
    int _shownMoney = 0;
    std::vector<int> _rewardMoney;
    std::vector<Handle<ui::Button>> _rewardButtons;
    std::vector<Handle<GameObject>> _rewardButtonsObjects;
    Handle<ui::Text> _rewardButton2InfoText;
    Handle<ui::Text> _rewardButton3InfoText;
    Handle<ui::Text> _rewardButton4InfoText;
    Handle<ui::Text> _rewardButton3TimerText;
    Handle<ui::Text> _rewardButton4TimerText;
    Color _activeColor{0, 1, 0, 1};
    Color _inactiveColor{1, 1, 1, 1};
    int _resetHour = 0;
    int _resetMinute = 0;
    int _waitSeconds = 0;
    Handle<l10n::LocalizeStringEvent> resetTimeLocalizedEvent;
    Handle<GameObject> _warningIcon;
    std::vector<Handle<GameObject>> _loadingIcon;
    int _currentStep = 0;
    int _waitingStep = -1;

    RoutineHandle _timerRoutine;
    RoutineHandle _resetRoutine;
    bool _lastInternetState = false;
    std::mt19937 _random{std::random_device{}()};
};

}  // namespace cordon::game
