#pragma once
// Scene changes behind a loading panel. SceneLoaderManager loads the menus
// and the missions: the panel's bar and percentage follow the load, the full
// bar is held for one second, then the new scene takes over and a global
// audio pause left by a paused mission is lifted. MainMenuLoadManager is the
// splash: it loads the main menu at once and lets it take over once the
// minimum splash time has passed and the load is ready.
//
// Neither guards against a second call while a load runs; the scene manager
// ignores the second request (and logs it).

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace cordon {
class AsyncOperation;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace cordon

namespace cordon::game {

class SceneLoaderManager : public Component {
    CORDON_COMPONENT(SceneLoaderManager)
public:
    void Describe(FieldVisitor& v) override;

    // Bound to end and menu buttons in the scene data; the garage and the
    // level map call it too.
    void LoadScene(const std::string& levelName);

    // Load progress (0 .. 0.9 while activation is held) as the fraction the
    // bar shows, and that fraction as the panel's percentage text.
    static float BarFill(float progress);
    static int Percent(float fill);

private:
    Routine LoadAsynchronously(std::string levelName);

    Handle<GameObject> _sceneLoaderPanel;
    Handle<ui::Image> _loadingBarImage;
    Handle<ui::Text> _loadingText;  // left as the scene data sets it
    Handle<ui::Text> _loadingPercentileText;
};

class MainMenuLoadManager : public Component {
    CORDON_COMPONENT(MainMenuLoadManager)
public:
    void Describe(FieldVisitor& v) override;
    void Start() override;

private:
    Routine LoadMainMenu();

    std::string _sceneName;
    float _minimumSplashTime = 0;
};

}  // namespace cordon::game
