#pragma once
// The garage's advert button for tokens: available when online and not
// cooling down; a paid advert stores the cooldown's end (UTC ticks, so it
// runs on while the game is closed and ignores time-zone changes), then flies
// token icons to the wallet and adds the tokens when the last one lands.

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

namespace cordon {
class AudioSource;
namespace ui {
class Button;
class Canvas;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace cordon

namespace cordon::game {

class VehicleRewardManager : public Component {
    CORDON_COMPONENT(VehicleRewardManager)
public:
    static constexpr std::string_view WaitingTimeKey = "VehicleReward_WaitTime";

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void WatchRewardedAd();
    bool IsWaiting();
    // The stored cooldown end, capped to one full wait from now.
    std::optional<std::int64_t> CooldownEnd();
    bool HasInternet();
    // Icons one reward of `tokens` flies with at most `maxIcons`.
    static int IconCount(int tokens, int maxIcons);

private:
    void OnRewardCompleted();
    void RefreshUI();
    void StartTimerIfNeeded();
    void GrantReward();
    void GivePlayerToken();
    void PlayMultipleTokenFly(ui::RectTransform* startPoint, int totalToken, std::function<void()> onComplete);
    Routine HandleRewardNextFrame();
    Routine TimerRoutine();

    Handle<ui::RectTransform> _rewardStartPoint;
    Handle<ui::RectTransform> _tokenTarget;
    TemplateRef _tokenIconPrefab;
    Handle<ui::Canvas> _canvas;
    Handle<AudioSource> _audioSource;
    int _maxFlyingIcons = 8;
    int _rewardToken = 0;
    int _waitMinutes = 0;
    Handle<ui::Button> _watchAdButton;
    Handle<ui::Text> _infoText;
    Handle<ui::Text> _timerText;
    Handle<GameObject> _loadingIcon;
    Handle<GameObject> _notEnoughTokenPanel;
    Color _activeColor{0, 1, 0, 1};
    Color _inactiveColor{1, 1, 1, 1};

    RoutineHandle _timerRoutine;
    bool _lastInternetState = false;
    std::mt19937 _random{std::random_device{}()};
};

}  // namespace cordon::game
