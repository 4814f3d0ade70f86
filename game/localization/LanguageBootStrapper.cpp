#include "game/localization/LanguageBootStrapper.h"

#include "game/localization/SavedLanguage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/l10n/Localization.h"
#include "platform/prefs/PrefsService.h"

namespace cordon::game {

void LanguageBootStrapper::Awake() {
    // Only root objects survive a load; a nested one would die with its scene
    // and take the pending start-up with it.
    if (transform().parent())
        Log::Warning("LanguageBootStrapper on " + gameObject().Path() +
                     ": not a root object, so it will not survive scene loads");
    gameObject().SetSurvivesLoads(true);
    StartRoutine(ApplySavedLanguage());
}

Routine LanguageBootStrapper::ApplySavedLanguage() {
    auto& l10n = world().System<l10n::Localization>();
    co_await WaitForOperation(l10n.InitializationOperation());
    ApplySavedLanguageCode(l10n, Prefs(world()), LanguagePrefKey);
}

}  // namespace cordon::game
