/*
 * Keeps each flag as the number 1 under a key made from the level number. Marking saves at once,
 * so the caller needs no save of its own, and a flag that was never written reads as 0, meaning
 * not set.
 */
#include "game/menus/LevelProgress.h"

#include "game/mission/PrefsKeys.h"
#include "platform/prefs/PrefsService.h"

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

// Prefs(world) yields a store, so these calls pick the overloads above.
void LevelProgress::MarkCompleted(World& world, int level) { MarkCompleted(Prefs(world), level); }
bool LevelProgress::IsCompleted(World& world, int level) { return IsCompleted(Prefs(world), level); }
void LevelProgress::MarkPurchased(World& world, int level) { MarkPurchased(Prefs(world), level); }
bool LevelProgress::IsPurchased(World& world, int level) { return IsPurchased(Prefs(world), level); }

}  // namespace cordon::game
