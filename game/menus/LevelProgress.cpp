#include "game/menus/LevelProgress.h"

#include "game/mission/PrefsKeys.h"

namespace cordon::game {

void LevelProgress::MarkCompleted(PrefsStoreBase& prefs, int level) {
    prefs.SetInt(keys::LevelCompleted(level), 1);
    prefs.Save();
}

bool LevelProgress::IsCompleted(const PrefsStoreBase& prefs, int level) {
    return prefs.GetInt(keys::LevelCompleted(level), 0) == 1;
}

void LevelProgress::MarkPurchased(PrefsStoreBase& prefs, int level) {
    prefs.SetInt(keys::LevelPurchased(level), 1);
    prefs.Save();
}

bool LevelProgress::IsPurchased(const PrefsStoreBase& prefs, int level) {
    return prefs.GetInt(keys::LevelPurchased(level), 0) == 1;
}

}  // namespace cordon::game
