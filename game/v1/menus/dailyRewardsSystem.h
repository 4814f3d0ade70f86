#pragma once
// The version-1 reward button's waiting period. Claiming stores the local
// start time (ticks as decimal text) under actionKey in the PLAIN preferences
// store; while the key exists the button waits and shows the countdown
// ("mm:ss" from the remaining time's minute and second parts), and the period
// goes on while the game is closed. One frame after the remaining time reached
// 0 the key is deleted and OnComplete raised, once per period.
//
// States: ready (no key) -> waiting (key, countdown routine) -> ready.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/mission/PrefsKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/PersistentEvent.h"

namespace cordon::ui {
class Button;
class Text;
}  // namespace cordon::ui

namespace cordon::game {

class dailyRewardsSystem : public Component {
    CORDON_COMPONENT(dailyRewardsSystem)
public:
    std::string actionKey{keys::kDailyRewardsActionKeyDefault};
    int durationSeconds = 0;
    Handle<ui::Button> reward_Button;
    std::vector<AssetRef> rewardButtonsIcons;  // 0 ready, 1 waiting
    Handle<ui::Text> timer_Text;
    Handle<ui::Text> ready_Text;
    PersistentEvent<> OnComplete;

    void Describe(FieldVisitor& v) override;
    void Update() override;

    void StartCountdown();
    Routine WaitForCompletion();

    bool CountdownRunning() const { return _startTime.has_value(); }
    // "mm:ss" of a remaining time in whole seconds (hours and days dropped).
    static std::string FormatRemaining(std::int64_t seconds);

private:
    std::optional<std::int64_t> _startTime;  // local ticks
    RoutineHandle countdown_;
};

}  // namespace cordon::game
