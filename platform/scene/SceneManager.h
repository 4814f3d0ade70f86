#pragma once
// Scene loads by name. Names are looked up in the scene list of project.json
// and map to data/scenes/<name>.json; a name that is not listed is refused
// and nothing changes. Only one load runs at a time: a request made while one
// is running is ignored (and logged).
//
// Replacement always happens in EndFrame, the last step of a frame: the new
// scene is built (inside a world batch), the old scene's objects are
// destroyed except those marked SetSurvivesLoads, and then the new objects'
// create and enable steps run. A scene that fails to build leaves the current
// scene running and reports every error.
//
// An asynchronous load advances one step per frame end, which stands in for
// background loading: the first frame end reads and parses the file and sets
// progress to the first entry of the progress steps (default {0.5}), each
// further frame end moves to the next step, and the frame end after the last
// step checks the whole scene in a throw-away world and reaches 0.9. From
// then on, the first frame end at which allowSceneActivation is true replaces
// the scene (progress 1, IsDone). With the defaults and activation allowed,
// a load asked for in frame N replaces the scene at the end of frame N + 1.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/JsonValues.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/TemplateLibrary.h"

namespace cordon {

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool isDone() const { return done_; }
    // While false the load stops at progress 0.9 and the scene is not replaced.
    bool allowSceneActivation = true;

    // A refused, ignored or broken load is done at once (so waits on it end)
    // and says why here.
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }
    const std::string& SceneName() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
};

class SceneManager : public WorldSystem {
public:
    static constexpr float kReadyProgress = 0.9f;

    // Installs the template library as the world's TemplateSpawner.
    explicit SceneManager(World& world);
    ~SceneManager() override;

    // Defaults to DataDirectory(); also where templates are read from.
    void SetDataDirectory(std::filesystem::path dir);
    const std::filesystem::path& DataDir() const { return dataDir_; }
    // Without a call, <data>/project.json is read on first use (errors logged).
    void SetProjectSettings(ProjectSettings settings);
    const ProjectSettings& Settings();
    TemplateLibrary& Templates() { return templates_; }
    // An in-memory scene that takes the place of the file of that name (tests,
    // tools). The name must still be in the scene list.
    void AddSceneText(std::string name, std::string jsonText);
    // Progress values reported at successive frame ends before 0.9 (each
    // clamped to 0..0.9). Empty: parse, check and reach 0.9 at the first frame end.
    void SetLoadProgressSteps(std::vector<float> steps);

    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Replaces the scene at the end of the current frame (of the next Step
    // when called between frames). False when refused or ignored.
    bool LoadScene(std::string_view name);
    // Replaces the scene now, between frames (start-up, tools, tests). From
    // inside a frame the world is locked and the load waits for the frame's
    // end, as LoadScene's does; true then means it was accepted.
    bool LoadSceneNow(std::string_view name);

    // Empty until a scene has been activated.
    const std::string& ActiveSceneName() const { return activeScene_; }
    bool IsLoading() const { return pending_ != nullptr; }

    void EndFrame(World& world) override;
    // Last in EndFrame, after other systems' end-of-frame work on the old scene.
    int Priority() const override { return 1000; }

private:
    struct Request {
        std::shared_ptr<AsyncOperation> op;
        bool sync = false;
        size_t step = 0;
        bool parsed = false;
        bool checked = false;
        scenedata::Json doc;
        std::string file;
    };

    std::shared_ptr<AsyncOperation> Submit(std::string_view name, bool sync);
    bool Parse(Request& r);
    void Activate();
    void Fail(Request& r, const std::vector<std::string>& errors);
    void Advance();

    World& world_;
    std::filesystem::path dataDir_;
    ProjectSettings settings_;
    bool settingsReady_ = false;
    TemplateLibrary templates_;
    std::map<std::string, std::string, std::less<>> sceneTexts_;
    std::vector<float> steps_{0.5f};
    std::unique_ptr<Request> pending_;
    std::string activeScene_;
};

}  // namespace cordon
