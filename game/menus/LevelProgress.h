#pragma once
// Per-level progress flags in the preferences store: a level was completed,
// a level was bought. A flag reads as set only when the stored value is 1.

#include "platform/prefs/PreferencesStore.h"

namespace cordon {
class World;
}

namespace cordon::game {

class LevelProgress {
public:
    static void MarkCompleted(PrefsStoreBase& prefs, int level);
    static bool IsCompleted(const PrefsStoreBase& prefs, int level);
    static void MarkPurchased(PrefsStoreBase& prefs, int level);
    static bool IsPurchased(const PrefsStoreBase& prefs, int level);

    // The same on the world's encrypted store.
    static void MarkCompleted(World& world, int level);
    static bool IsCompleted(World& world, int level);
    static void MarkPurchased(World& world, int level);
    static bool IsPurchased(World& world, int level);
};

}  // namespace cordon::game
