/*
 * Draws the level map and its requirement panel, and carries out purchases and level starts.
 * OpenLevelPanel records the picked level, and LevelBuyButtonClick and PlaySelectedLevel then act
 * on that number, so a panel has to be opened first. A purchase goes to the store before the copy
 * of the wallet in memory, the panel, the icons and the money text follow it. Levels count from 1
 * and the vectors from 0, so button i belongs to level i + 1.
 */
#include "game/menus/LevelSelectionManager.h"

#include "game/menus/LevelProgress.h"
#include "game/menus/MenuHelpers.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/SceneLoaderManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::game {

namespace {
// Positions in _levelButtonIcons; the sprites in the scene data must keep this order.
constexpr size_t kLockedIcon = 0;
constexpr size_t kOpenIcon = 1;
constexpr size_t kCompletedIcon = 2;
}  // namespace

// _moneySound is not listed because Awake takes it from this component's own object.
void LevelSelectionManager::Describe(FieldVisitor& v) {
    v.Field("_currentMoneyText", _currentMoneyText);
    v.Field("_levelButtons", _levelButtons);
    v.Field("_levelButtonIcons", _levelButtonIcons);
    v.Field("_levelBuyPricesText", _levelBuyPricesText);
    v.Field("_levelPlayText", _levelPlayText);
    v.Field("_levelBuyPrices", _levelBuyPrices);
    v.Field("_levelLockedTitleText", _levelLockedTitleText);
    v.Field("_levelReadyTitleText", _levelReadyTitleText);
    v.Field("_levelWasNotCompletedText", _levelWasNotCompletedText);
    v.Field("_levelCompletedText", _levelCompletedText);
    v.Field("_levelNotEnoughMoneyText", _levelNotEnoughMoneyText);
    v.Field("_levelEnoughMoneyText", _levelEnoughMoneyText);
    v.Field("_levelBuyText", _levelBuyText);
    v.Field("_levelCompletedIcon", _levelCompletedIcon);
    v.Field("_levelNotCompletedIcon", _levelNotCompletedIcon);
    v.Field("_moneyEnoughIcon", _moneyEnoughIcon);
    v.Field("_moneyNotEnoughIcon", _moneyNotEnoughIcon);
    v.Field("_levelBuyButtonObject", _levelBuyButtonObject);
    v.Method("OpenLevelPanel", this, &LevelSelectionManager::OpenLevelPanel);
    v.Method("LevelBuyButtonClick", this, &LevelSelectionManager::LevelBuyButtonClick);
    v.Method("PlaySelectedLevel", this, &LevelSelectionManager::PlaySelectedLevel);
}

void LevelSelectionManager::Awake() {
    _currentMoney = Prefs(world()).GetInt(keys::kMoney, keys::kMoneyDefault);
    _moneySound.Reset(GetComponent<AudioSource>());
}

void LevelSelectionManager::Start() {
    // Too few sprites are reported but do not stop the map: UpdateLevelIcons tests the index
    // before each use, and a button without a matching sprite keeps the one it has.
    if (_levelButtonIcons.size() < 3)
        Log::Error(gameObject().Path() +
                   ": LevelSelectionManager._levelButtonIcons: needs 3 sprites (locked, "
                   "open, completed), has " +
                   std::to_string(_levelButtonIcons.size()));
    UpdateCurrentMoneyText();
    UpdateLevelIcons();
}

std::string LevelSelectionManager::FormatMoney(int value) { return FormatMoneyText(value); }

void LevelSelectionManager::UpdateCurrentMoneyText() {
    if (ui::Text* t = _currentMoneyText.Get()) ShowMoneyText(*t, _currentMoney);
}

// A level without a price entry costs 0. With prices {0, 500, 1200}, level 3 reads index 2 and
// costs 1200, while level 4 is past the end and costs 0.
int LevelSelectionManager::PriceOf(int levelNumber) const {
    const int i = levelNumber - 1;
    return i >= 0 && i < static_cast<int>(_levelBuyPrices.size()) ? _levelBuyPrices[static_cast<size_t>(i)] : 0;
}

void LevelSelectionManager::UpdateLevelIcons() {
    World& w = world();
    for (size_t i = 0; i < _levelButtons.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const bool completed = LevelProgress::IsCompleted(w, n);
        const bool open = n == 1 || LevelProgress::IsPurchased(w, n);
        // Completed wins over open for the icon, while the price and play texts below depend on
        // `open` alone.
        const size_t icon = completed ? kCompletedIcon : open ? kOpenIcon : kLockedIcon;
        if (ui::Button* button = _levelButtons[i].Get()) {
            ui::Image* image = button->targetGraphic.Get();
            if (!image) image = button->GetComponent<ui::Image>();
            if (image && icon < _levelButtonIcons.size()) image->sprite = _levelButtonIcons[icon];
        }
        // The text lists may be shorter than the button list; buttons past their end simply have
        // no text to switch.
        if (i < _levelBuyPricesText.size()) SetShown(_levelBuyPricesText[i].Get(), !open);
        if (i < _levelPlayText.size()) SetShown(_levelPlayText[i].Get(), open);
    }
}

// Each requirement has a met and an unmet variant, and exactly one of the two is shown. With level
// 2 completed, a wallet of 1000 and a price of 1200 for level 3, the panel shows the completed
// row, the not-enough-money row and the locked title, and hides the buy button.
void LevelSelectionManager::OpenLevelPanel(int levelNumber) {
    _selectedLevelNumber = levelNumber;
    const bool previousDone = levelNumber == 1 || LevelProgress::IsCompleted(world(), levelNumber - 1);
    const bool enough = _currentMoney >= PriceOf(levelNumber);
    const bool ready = previousDone && enough;
    SetShown(_levelReadyTitleText.Get(), ready);
    SetShown(_levelLockedTitleText.Get(), !ready);
    SetShown(_levelBuyText.Get(), ready);
    SetShown(_levelCompletedText.Get(), previousDone);
    SetShown(_levelWasNotCompletedText.Get(), !previousDone);
    SetShown(_levelCompletedIcon.Get(), previousDone);
    SetShown(_levelNotCompletedIcon.Get(), !previousDone);
    SetShown(_levelEnoughMoneyText.Get(), enough);
    SetShown(_levelNotEnoughMoneyText.Get(), !enough);
    SetShown(_moneyEnoughIcon.Get(), enough);
    SetShown(_moneyNotEnoughIcon.Get(), !enough);
    SetShown(_levelBuyButtonObject.Get(), ready);
}

// Tests only the purchase flag and the price. The condition that the level before is completed is
// applied by OpenLevelPanel, through the buy button, and again by PlaySelectedLevel.
void LevelSelectionManager::LevelBuyButtonClick() {
    const int n = _selectedLevelNumber;
    // Level 1 is always open and never charged; 0 means no panel was opened.
    if (n <= 1) return;
    // The panel stays open after a purchase, so a second click has to end here or the level would
    // be charged twice.
    if (LevelProgress::IsPurchased(world(), n)) return;
    const int price = PriceOf(n);
    if (_currentMoney < price) return;

    // The price and the purchase are one commit: a kill or a full disk never
    // leaves the money paid for a level that is still locked.
    const int paid = _currentMoney - price;
    // Money and flag go through the same store reference, so that both fall within the one commit.
    PreferencesStore& prefs = Prefs(world());
    if (!CommitAct(world(), [&] {
            prefs.SetInt(keys::kMoney, paid);
            LevelProgress::MarkPurchased(prefs, n);
        }))
        return;
    // Lowered only after the commit succeeded; on failure the wallet in memory still matches the
    // unpaid level. With 1500 and a price of 1200, 300 remain.
    _currentMoney = paid;

    // Must follow the new wallet value, because the panel compares _currentMoney with the price
    // again.
    OpenLevelPanel(n);
    UpdateLevelIcons();
    if (AudioSource* sound = _moneySound.Get()) sound->Play();
    UpdateCurrentMoneyText();
}

void LevelSelectionManager::PlaySelectedLevel(const std::string& sceneName) {
    const int n = _selectedLevelNumber;
    // Stricter than the open icon: a bought level also needs the one before it completed. The n >
    // 1 test turns away 0, the value before any panel was opened.
    const bool playable =
        n == 1 || (n > 1 && LevelProgress::IsPurchased(world(), n) && LevelProgress::IsCompleted(world(), n - 1));
    if (!playable) return;
    PreferencesStore& prefs = Prefs(world());
    // Saved before the load is requested, so the choice is already in the store when the next
    // scene starts.
    prefs.SetInt(keys::kSelectedLevel, n);
    prefs.Save();
    if (SceneLoaderManager* loader = world().FindObjectOfType<SceneLoaderManager>()) {
        loader->LoadScene(sceneName);
    } else {
        Log::Error(gameObject().Path() + ": LevelSelectionManager: no SceneLoaderManager in the scene; cannot load '" +
                   sceneName + "'");
    }
}

}  // namespace cordon::game
