#include "game/mission/SceneLoaderManager.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace cordon::game {

// ---- SceneLoaderManager

void SceneLoaderManager::Describe(FieldVisitor& v) {
    v.Field("_sceneLoaderPanel", _sceneLoaderPanel);
    v.Field("_loadingBarImage", _loadingBarImage);
    v.Field("_loadingText", _loadingText);
    v.Field("_loadingPercentileText", _loadingPercentileText);
    v.Method("LoadScene", this, &SceneLoaderManager::LoadScene);
}

float SceneLoaderManager::BarFill(float progress) { return math::Clamp01(progress / SceneManager::kReadyProgress); }

int SceneLoaderManager::Percent(float fill) {
    // In single precision, as the progress is: a progress of 0.1125 is then
    // exactly 12.5 per cent, and the half goes to the even 12.
    const float percent = fill * 100.0f;
    return static_cast<int>(math::RoundHalfEven(percent));
}

void SceneLoaderManager::LoadScene(const std::string& levelName) {
    // A mission may be left paused or failed with time stopped.
    Time& time = world().time();
    if (time.timeScale() != 1.0f) time.SetTimeScale(1.0f);
    StartRoutine(LoadAsynchronously(levelName));
}

Routine SceneLoaderManager::LoadAsynchronously(std::string levelName) {
    if (ui::Image* bar = _loadingBarImage.Get()) bar->SetFillAmount(0);
    if (GameObject* panel = _sceneLoaderPanel.Get()) panel->SetActive(true);
    std::shared_ptr<AsyncOperation> op = world().System<SceneManager>().LoadSceneAsync(levelName);
    op->allowSceneActivation = false;

    while (!op->IsDone()) {
        const float fill = BarFill(op->progress());
        if (ui::Image* bar = _loadingBarImage.Get()) bar->SetFillAmount(fill);
        if (ui::Text* label = _loadingPercentileText.Get())
            l10n::ShowArguments(*label, "{0}%", {std::int64_t{fill >= 1.0f ? 100 : Percent(fill)}});
        if (fill >= 1.0f) {
            // Unscaled: something left behind in the old scene (a delayed
            // call of a failed mission) may stop time again after LoadScene
            // restarted it, and a scaled hold would then never end.
            co_await WaitForSecondsRealtime(1.0f);
            op->allowSceneActivation = true;
            // The new scene starts with time running, whatever stopped it
            // during the hold.
            world().time().SetTimeScale(1.0f);
            AudioSystem& audio = world().System<AudioSystem>();
            if (audio.pause) audio.pause = false;
        }
        co_await NextFrame();
    }
}

// ---- MainMenuLoadManager

void MainMenuLoadManager::Describe(FieldVisitor& v) {
    v.Field("_sceneName", _sceneName);
    v.Field("_minimumSplashTime", _minimumSplashTime);
}

void MainMenuLoadManager::Start() { StartRoutine(LoadMainMenu()); }

Routine MainMenuLoadManager::LoadMainMenu() {
    float elapsed = 0;
    std::shared_ptr<AsyncOperation> op = world().System<SceneManager>().LoadSceneAsync(_sceneName);
    op->allowSceneActivation = false;

    while (elapsed < _minimumSplashTime) {
        elapsed += world().time().deltaTime();
        co_await NextFrame();
    }
    // A refused load is done at once and never gets ready: stop waiting then.
    while (op->progress() < SceneManager::kReadyProgress && !op->IsDone()) co_await NextFrame();
    op->allowSceneActivation = true;
}

}  // namespace cordon::game
