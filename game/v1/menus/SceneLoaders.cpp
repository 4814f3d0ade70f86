/*
 * Carries the scene changes of version 1, from the splash wait through the menu's level pick to a
 * background load behind a progress bar. A pick travels through the preferences store: sceneLoader
 * writes the key, and levelSceneLoadManager reads it at its own start, so the pick must be stored
 * before that component starts. Loading then passes through Begin into one coroutine that moves
 * the bar and decides when the new scene may activate. A refused load or an empty pick leads back
 * to the menu scene.
 */
#include "game/v1/menus/SceneLoaders.h"

#include "game/SceneHelpers.h"
#include "game/mission/PrefsKeys.h"
#include "game/v1/menus/V1MenuSupport.h"
#include "platform/core/Alive.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cordon::game {

// ---- splash

void MainMenuLoad::Describe(FieldVisitor& v) {
    v.Field("timer", timer);
    v.Field("mainMenuScene", mainMenuScene);
}

Routine MainMenuLoad::mainMenuLoadFunction() {
    co_await WaitForSeconds(timer);
    world().System<SceneManager>().LoadScene(mainMenuScene);
}

// ---- background loader

void sceneLoader::Describe(FieldVisitor& v) {
    // Scene data binds these strings, so renaming a C++ member must leave them unchanged.
    v.Field("LoaderUI", LoaderUI);
    v.Field("progressSlider", progressSlider);
    v.Field("loadingPercentile_Text", loadingPercentile_Text);
    v.Method("LoadScene", this, &sceneLoader::LoadScene);
    v.Method("levelClick", this, &sceneLoader::levelClick);
}

// The factor 111 makes the text full where the load is let go: 0.9 gives 99.9, shown as "%100",
// and 0.45 gives 49.95, shown as "%50".
std::string sceneLoader::PercentText(float progress) {
    const float scaled = progress * 111.0f;  // single precision, as the bar's value is
    return "%" + text::FormatInt(static_cast<std::int64_t>(math::RoundHalfEven(scaled)));
}

void sceneLoader::LoadScene(std::string levelName) { Begin(std::move(levelName)); }

// Shared entry of LoadScene and levelSceneLoadManager. The first request wins, because two
// coroutines at once would both write progress_ and the same slider.
void sceneLoader::Begin(std::string levelName) {
    if (IsLoading()) {
        Log::Warning(gameObject().Path() + ": sceneLoader: already loading; '" + levelName + "' ignored");
        return;
    }
    loading_ = StartRoutine(LoadScene_Coroutine(std::move(levelName)));
}

Routine sceneLoader::LoadScene_Coroutine(std::string levelName) {
    if (ui::Slider* s = progressSlider.Get()) s->SetValue(0);
    SetShown(LoaderUI, true);
    std::shared_ptr<AsyncOperation> op = world().System<SceneManager>().LoadSceneAsync(levelName);
    // Holds the loaded scene back until the bar has caught up; without this a quick load could
    // replace the panel at once.
    op->allowSceneActivation = false;
    progress_ = 0;
    // The panel is already up here, so it is hidden before onRefused runs, and the loop below is
    // never entered.
    if (op->Failed()) {
        SetShown(LoaderUI, false);
        if (onRefused) onRefused();
        co_return;
    }
    while (!op->IsDone()) {
        if (ui::Text* t = loadingPercentile_Text.Get()) t->text = PercentText(progress_);
        // At time scale 0 the scaled frame time is 0 and the bar would never
        // reach 0.9; the load then goes on in real time.
        const Time& time = world().time();
        const float step = time.timeScale() > 0 ? time.deltaTime() : time.unscaledDeltaTime();
        // With a step of 0.02 and the load already at 0.9, the bar needs about 45 frames to get
        // there, so even an instant load shows movement.
        progress_ = math::MoveTowardsFloat(progress_, op->progress(), step);
        if (ui::Slider* s = progressSlider.Get()) s->SetValue(progress_);
        // The loop goes on after this until the operation is done; each further frame sets the
        // slider back to progress_ and then to 1 again.
        if (progress_ >= 0.9f) {
            if (ui::Slider* s = progressSlider.Get()) s->SetValue(1);
            op->allowSceneActivation = true;
        }
        co_await NextFrame();
    }
}

void sceneLoader::levelClick(std::string levelClick) {
    PreferencesStore& prefs = Prefs(world());
    prefs.SetString(keys::kLevelClick, levelClick);
    Log::Info(prefs.GetString(keys::kLevelClick, keys::kV1StringDefault));
}

// ---- level start

void levelSceneLoadManager::Describe(FieldVisitor& v) {
    v.Field("sceneLoader", sceneLoader);
    v.Field("mainMenuScene", mainMenuScene);
    v.Method("levelSceneLoadFunction", this, &levelSceneLoadManager::levelSceneLoadFunction);
}

void levelSceneLoadManager::Start() {
    levelClick = Prefs(world()).GetString(keys::kLevelClick, keys::kV1StringDefault);
}

// "Level3Click" gives "Level3". An empty key, or "Click" alone, gives an empty name, which
// levelSceneLoadFunction takes as no pick.
std::string levelSceneLoadManager::SceneNameOf(const std::string& key) {
    return v1menu::ReplaceAll(key, kClickSuffix, "");
}

void levelSceneLoadManager::levelSceneLoadFunction() {
    ::cordon::game::sceneLoader* loader = sceneLoader.Get();
    if (!loader) {
        Log::Error(gameObject().Path() + ": levelSceneLoadManager.sceneLoader: not set");
        return;
    }
    const std::string scene = SceneNameOf(levelClick);
    if (scene.empty()) {
        Log::Warning(gameObject().Path() +
                     ": levelSceneLoadManager: no level was picked (\"levelClick\" is empty); back to '" +
                     mainMenuScene + "'");
        world().System<SceneManager>().LoadScene(mainMenuScene);
        return;
    }
    // Set before Begin, so that a refusal raised as soon as the load starts finds it. The scene
    // name is captured by value because the local is gone when a later call comes.
    loader->onRefused = WhileAlive(this, [this, scene] {
        Log::Warning(gameObject().Path() + ": levelSceneLoadManager: '" + scene + "' cannot be loaded; back to '" +
                     mainMenuScene + "'");
        world().System<SceneManager>().LoadScene(mainMenuScene);
    });
    loader->Begin(scene);
}

}  // namespace cordon::game
