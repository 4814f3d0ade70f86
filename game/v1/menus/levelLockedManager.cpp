/*
 * Decides which level buttons can be pressed and takes mission points for opening a level. Start
 * reads progress and balance from the preferences store, sets up each button and connects it to
 * DecreasePoints. A per-level key records a payment; it overrides the progress and price tests at
 * the next start and stops a second charge. The parallel lists share the level index, and the
 * balance in missionPoints follows the store only after a successful commit.
 */
#include "game/v1/menus/levelLockedManager.h"

#include <limits>
#include <string>

#include "game/mission/PrefsKeys.h"
#include "game/v1/menus/V1MenuSupport.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::game {

void levelLockedManager::Describe(FieldVisitor& v) {
    v.Field("levelButtons", levelButtons);
    v.Field("levelNumbers", levelNumbers);
    v.Field("levelUnlockedPoints", levelUnlockedPoints);
    v.Field("levelUnlockedPoints_Text", levelUnlockedPoints_Text);
    // The array is described by hand through callbacks on levelOpenedStatus. They capture this, so
    // the reference must not be used after the component is gone.
    FieldRef opened;
    opened.kind = FieldKind::Array;
    opened.ptr = &levelOpenedStatus;
    opened.size = [this] { return levelOpenedStatus.size(); };
    opened.resize = [this](size_t n) { levelOpenedStatus.resize(n); };
    opened.element = [this](size_t i) { return MakeFieldRef(levelOpenedStatus[i]); };
    v.Visit("levelOpenedStatus", opened);
    v.Field("levelButtonsIcons", levelButtonsIcons);
    v.Field("missionPoints", missionPoints);
    v.Method("DecreasePoints", this, &levelLockedManager::DecreasePoints);
}

// A short list and an unset reference both come back as null, so callers need a single test.
ui::Button* levelLockedManager::ButtonAt(size_t i) const {
    return i < levelButtons.size() ? levelButtons[i].Get() : nullptr;
}

ui::Text* levelLockedManager::TextAt(const std::vector<Handle<ui::Text>>& list, size_t i) const {
    return i < list.size() ? list[i].Get() : nullptr;
}

// A level without a price entry is never affordable by accident: it costs
// more than any balance.
int levelLockedManager::PriceOf(size_t i) const {
    return i < levelUnlockedPoints.size() ? levelUnlockedPoints[i] : std::numeric_limits<int>::max();
}

void levelLockedManager::SetIcon(size_t i, size_t icon) {
    v1menu::SetControlIcon(ButtonAt(i), levelButtonsIcons, icon);
}

void levelLockedManager::Start() {
    const size_t n = levelButtons.size();
    // Short lists are only reported; setup goes on, since the accessors check their bounds.
    const auto check = [&](const char* field, size_t size) {
        if (size < n)
            Log::Error(gameObject().Path() + ": levelLockedManager." + field + ": " + std::to_string(size) +
                       " entries for " + std::to_string(n) + " level buttons");
    };
    check("levelNumbers", levelNumbers.size());
    check("levelUnlockedPoints", levelUnlockedPoints.size());
    check("levelUnlockedPoints_Text", levelUnlockedPoints_Text.size());
    check("levelOpenedStatus", levelOpenedStatus.size());

    PreferencesStore& prefs = Prefs(world());
    const int progress = prefs.GetInt(keys::kLevelLockedManager, keys::kV1IntDefault);
    Log::Info("Son Oynanan Level: " + std::to_string(progress));
    missionPoints = prefs.GetInt(keys::kMissionPoints, keys::kV1IntDefault);

    // Starts at 1: level 0 gets no lock, icon or listener here and stays as the scene has it.
    for (size_t i = 1; i < n; ++i) {
        // With progress 3 and 500 points, level 3 at 400 is open, level 3 at 600 is locked, and
        // level 4 is locked at any price.
        const bool locked = static_cast<int>(i) > progress || missionPoints < PriceOf(i);
        ui::Button* button = ButtonAt(i);
        if (button) button->interactable = !locked;
        if (ui::Text* number = TextAt(levelNumbers, i)) number->gameObject().SetActive(!locked);
        SetIcon(i, locked ? 1 : 0);
        ui::Text* price = TextAt(levelUnlockedPoints_Text, i);
        if (price) price->color = locked ? Color::Red() : Color::Green();

        // Must come after the price test. Paying 400 from 500 leaves 100, so that test alone would
        // lock the paid level again at the next start.
        if (prefs.HasKey(keys::LevelPointDeducted(static_cast<int>(i)))) {
            if (price) price->gameObject().SetActive(false);
            if (button) button->interactable = true;
            SetIcon(i, 0);
        }
        if (button) {
            const int index = static_cast<int>(i);
            // The first click on an affordable unpaid level pays for it; later clicks find the
            // paid key and change nothing. The index is captured by value because clicks come
            // after the loop has ended.
            button->onClick.AddListener([this, index] { DecreasePoints(index); });
        }
    }
}

void levelLockedManager::DecreasePoints(int levelIndex) {
    // Checked before the cast, which would turn a negative index into a huge one.
    if (levelIndex < 0) return;
    const size_t i = static_cast<size_t>(levelIndex);
    PreferencesStore& prefs = Prefs(world());
    const std::string paidKey = keys::LevelPointDeducted(levelIndex);
    const int price = PriceOf(i);
    const bool paid = prefs.HasKey(paidKey);
    // Also keeps the balance from going negative, since the subtraction below runs only when the
    // points cover the price.
    if (missionPoints < price || paid) {
        if (paid)
            Log::Info("Bu seviye için puan kesintisi daha önce yapıldı.");
        else if (i < levelOpenedStatus.size() && levelOpenedStatus[i])
            Log::Info("Bu seviye daha önce açılmış ve kapanmaz.");
        else
            Log::Info("Yetersiz puan! Seviye açılamıyor.");
        return;
    }
    // The points and the unlock are one commit: never the points taken for a
    // level that stays locked. Not stored (a full disk): nothing changes.
    const int left = missionPoints - price;
    if (!CommitAct(world(), [&] {
            prefs.SetInt(keys::kMissionPoints, left);
            prefs.SetInt(paidKey, 1);
        }))
        return;
    // Memory changes only once the commit has succeeded, so a failed one leaves balance, status
    // and button as they were and the click can be repeated.
    missionPoints = left;
    Log::Info("Kalan Puan: " + std::to_string(missionPoints));

    if (i < levelOpenedStatus.size()) levelOpenedStatus[i] = true;
    if (ui::Button* b = ButtonAt(i)) b->interactable = true;
    SetIcon(i, 0);
}

}  // namespace cordon::game
