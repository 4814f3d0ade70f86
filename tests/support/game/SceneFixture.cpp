/*
 * Sets up a World from the project's data folder and gives tests the means to load scenes, feed
 * input and look up objects in it. The constructor does the whole setup, so a test can load a
 * scene at once. Input goes to the world's InputSystem or straight to click handlers, and frames
 * are then stepped so that its effects can be checked.
 */
#include "tests/support/game/SceneFixture.h"

#include "game/boot/GameBoot.h"
#include "platform/app/Application.h"
#include "platform/input/InputSystem.h"
#include "platform/core/Handle.h"
#include "platform/ui/PointerEvents.h"
#include "platform/prefs/PrefsService.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/ClockService.h"

namespace cordon::test {

SceneFixture::SceneFixture() : log_(std::make_unique<LogCapture>()) {
    game::RegisterAllComponents();
    const auto dataDir = DataDirectory();
    auto project = game::LoadProject(dataDir);
    // ADD_FAILURE is not fatal: the test is marked failed, but setup goes on with whatever
    // settings were loaded.
    for (const auto& e : project.errors) ADD_FAILURE() << e;
    settings_ = project.settings;
    world_ = std::make_unique<World>(MakeWorldConfig(settings_));
    // An English device, whatever the machine running the tests speaks.
    world_->System<Application>().SetSystemLanguage(SystemLanguage::English);
    game::InstallSystems(*world_, dataDir, settings_);
    world_->System<PrefsService>().UseFolder(prefsDir_.Path());
    // 2026-01-15 12:00 UTC: a fixed, ordinary day.
    clock_ = &world_->System<ClockService>().UseFakeClock(639040752000000000LL);
}

// prefsDir_ is a member, so its folder outlasts this body and is still there while the world shuts
// down.
SceneFixture::~SceneFixture() {
    world_.reset();  // destroy steps may still log or write prefs
    log_.reset();
}

PreferencesStore& SceneFixture::prefs() { return world_->System<PrefsService>().Store(); }

bool SceneFixture::LoadSceneText(std::string_view json, std::string name) {
    auto& scenes = world_->System<SceneManager>();
    // The name is listed once: a second load as "Test" skips this and only supplies new text.
    if (!settings_.HasScene(name)) {
        settings_.scenes.push_back(name);
        scenes.SetProjectSettings(settings_);
    }
    scenes.AddSceneText(name, std::string(json));
    const bool ok = scenes.LoadSceneNow(name);
    // Prints the whole captured log, so lines from before this load may appear too.
    if (!ok)
        for (const auto& line : log_->Lines()) ADD_FAILURE() << line;
    return ok;
}

bool SceneFixture::LoadSceneByName(std::string_view name) {
    const bool ok = world_->System<SceneManager>().LoadSceneNow(name);
    if (!ok)
        for (const auto& line : log_->Lines()) ADD_FAILURE() << line;
    return ok;
}

void SceneFixture::AddTemplateText(std::string name, std::string json) {
    world_->System<SceneManager>().Templates().AddTemplateText(std::move(name), std::move(json));
}

// With step false the event waits, so several can be queued for one frame.
void SceneFixture::Inject(input::InputEvent e, bool step) {
    world_->System<input::InputSystem>().Inject(std::move(e));
    if (step) Step();
}

void SceneFixture::PressKey(std::string key) {
    Inject(input::InputEvent::KeyDown(key));
    // The first call copies key because it is needed again here.
    Inject(input::InputEvent::KeyUp(std::move(key)));
}

void SceneFixture::PressDirectly(std::string_view path) {
    if (GameObject* o = Obj(path)) {
        // Handles, since a handler may destroy its neighbours.
        std::vector<Handle<Component>> handlers;
        for (const auto& c : o->Components())
            if (dynamic_cast<ui::PointerClickHandler*>(c.get())) handlers.emplace_back(c.get());
        for (const Handle<Component>& h : handlers)
            if (Component* c = h.Get(); c && c->isActiveAndEnabled())
                dynamic_cast<ui::PointerClickHandler*>(c)->OnPointerClick(ui::PointerEventData{});
    }
    Step();
}

GameObject* SceneFixture::Obj(std::string_view path) {
    GameObject* o = world_->FindByPathIncludingInactive(path);
    // Does not stop the test, so callers must handle null.
    EXPECT_NE(o, nullptr) << "no object at " << path;
    return o;
}

}  // namespace cordon::test
