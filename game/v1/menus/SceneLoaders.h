#pragma once
// Version 1's scene flow. MainMenuLoad (splash) waits `timer` seconds of game
// time and loads "MainMenu". sceneLoader loads a scene in the background behind
// a loading panel and remembers the picked level under "levelClick" (the scene
// name followed by "Click"); levelSceneLoadManager reads that key when it
// starts and loads the named scene through a sceneLoader.
//
// The bar's displayed progress trails the load by at most one unit per second
// of game time, and the load may activate from the first frame that progress
// reaches 0.9. The percentage text is "%" and progress x 111, rounded half to
// even, written before the frame's step (so it trails by one frame).

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon {
class AsyncOperation;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace cordon

namespace cordon::game {

class MainMenuLoad : public Component {
    CORDON_COMPONENT(MainMenuLoad)
public:
    static constexpr const char* kMainMenuScene = "MainMenu";
    float timer = 0;
    std::string mainMenuScene = kMainMenuScene;  // the scene the splash leads to

    void Describe(FieldVisitor& v) override;
    void Start() override { StartRoutine(mainMenuLoadFunction()); }

private:
    Routine mainMenuLoadFunction();
};

class sceneLoader : public Component {
    CORDON_COMPONENT(sceneLoader)
public:
    Handle<GameObject> LoaderUI;
    Handle<ui::Slider> progressSlider;
    Handle<ui::Text> loadingPercentile_Text;

    void Describe(FieldVisitor& v) override;

    // A request while a load of this loader runs is ignored with a warning.
    void LoadScene(std::string levelName);
    Routine LoadScene_Coroutine(std::string levelName);
    void levelClick(std::string levelClick);

    bool IsLoading() const { return loading_.IsRunning(); }
    // Called when the scene manager refuses a load (an unknown or broken
    // scene); the loading panel is hidden first.
    std::function<void()> onRefused;
    float DisplayedProgress() const { return progress_; }
    // "%" followed by progress x 111 rounded half to even.
    static std::string PercentText(float progress);

private:
    friend class levelSceneLoadManager;
    void Begin(std::string levelName);

    RoutineHandle loading_;
    float progress_ = 0;
};

class levelSceneLoadManager : public Component {
    CORDON_COMPONENT(levelSceneLoadManager)
public:
    static constexpr const char* kClickSuffix = "Click";
    static constexpr const char* kMainMenuScene = "MainMenu";
    Handle<::cordon::game::sceneLoader> sceneLoader;
    // Where the player is taken back to when there is no level to start.
    std::string mainMenuScene = kMainMenuScene;
    std::string levelClick;  // read once, when the component starts

    void Describe(FieldVisitor& v) override;
    void Start() override;

    // Nothing was ever picked (empty key), or the picked scene cannot be
    // loaded: the menu is loaded instead, with a warning.
    void levelSceneLoadFunction();
    // The key with every "Click" removed.
    static std::string SceneNameOf(const std::string& key);
};

}  // namespace cordon::game
