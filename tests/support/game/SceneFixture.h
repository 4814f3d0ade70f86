#pragma once
// A fixture for scene tests: a World put together as the game runs it, with
// the project's real settings from data/, preferences in a temporary folder,
// a fake clock, and the log captured. Scenes come from JSON text or by name
// from data/scenes. Input goes through the same path as a player's.
//
//   class MyTest : public cordon::test::SceneFixture {};
//   TEST_F(MyTest, Pause) {
//       ASSERT_TRUE(LoadSceneText(R"({"objects": [...]})"));
//       Click("Canvas/PauseButton");
//       EXPECT_EQ(world().time().timeScale(), 0);
//   }

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputEvent.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/text/Clock.h"
#include "tests/support/TempDir.h"

namespace cordon::test {

class SceneFixture : public ::testing::Test {
protected:
    SceneFixture();
    ~SceneFixture() override;

    World& world() { return *world_; }
    const ProjectSettings& settings() const { return settings_; }
    PreferencesStore& prefs();
    text::FakeClock& clock() { return *clock_; }
    LogCapture& log() { return *log_; }

    // Loads a scene from JSON text (named "Test" unless given), replacing the
    // current one at once. On failure the errors are printed and false returned.
    bool LoadSceneText(std::string_view json, std::string name = "Test");
    // Loads data/scenes/<name>.json at once.
    bool LoadSceneByName(std::string_view name);
    // Adds a template from JSON text under `name`, for LoadSceneText scenes.
    void AddTemplateText(std::string name, std::string json);

    void Step(int frames = 1) { world_->StepFrames(frames, dt_); }
    void StepSeconds(float seconds) { world_->StepSeconds(seconds, dt_); }
    void SetFrameTime(float dt) { dt_ = dt; }

    // Input, applied at the start of the next frame, which this steps.
    void Inject(input::InputEvent e, bool step = true);
    // A mouse press and release at the centre of the object at `path`, through
    // the hit test: it fails, logging what covers it, where a player's would.
    void Click(std::string path) { Inject(input::InputEvent::Click(std::move(path))); }
    // Calls the click handlers of the object at `path` straight, with no
    // pointer, then steps a frame: for tests of a panel's logic whose scene
    // has no layout. Play tests, and anything laid out, use Click.
    void PressDirectly(std::string_view path);
    void PressKey(std::string key);  // down in one frame, up in the next
    void PointerDown(int id, Vector2 pos) { Inject(input::InputEvent::PointerDown(id, pos)); }
    void PointerUp(int id, Vector2 pos) { Inject(input::InputEvent::PointerUp(id, pos)); }

    // Any object by path, inactive ones included; fails the test when missing.
    GameObject* Obj(std::string_view path);
    template <class T>
    T* Get(std::string_view path) {
        GameObject* o = Obj(path);
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << "no " << T::kTypeName << " on " << path;
        return c;
    }
    bool Active(std::string_view path) {
        GameObject* o = Obj(path);
        return o && o->activeInHierarchy();
    }

private:
    TempDir prefsDir_;
    std::unique_ptr<LogCapture> log_;
    ProjectSettings settings_;
    std::unique_ptr<World> world_;
    text::FakeClock* clock_ = nullptr;
    float dt_ = 1.0f / 60.0f;
};

}  // namespace cordon::test
