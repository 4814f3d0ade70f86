/*
 * Carries one scene request at a time from submission to the replacement of the running scene.
 * Submit checks the request and stores it in pending_, and Advance, called from EndFrame or
 * directly by LoadSceneNow, takes it through parsing, progress steps, a trial build and
 * activation. A synchronous request goes straight from parsing to activation, while an
 * asynchronous one may spread over several frames. The AsyncOperation shared with the caller
 * carries progress and failure.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneLoader.h"

namespace cordon {

SceneManager::SceneManager(World& world) : world_(world), dataDir_(DataDirectory()), templates_(dataDir_) {
    world_.SetTemplateSpawner(&templates_);
}

// The world was given a pointer to the member templates_, so it is cleared before that member
// goes. The world must therefore outlive the manager.
SceneManager::~SceneManager() { world_.SetTemplateSpawner(nullptr); }

void SceneManager::SetDataDirectory(std::filesystem::path dir) {
    dataDir_ = std::move(dir);
    templates_.SetDataDirectory(dataDir_);
}

void SceneManager::SetProjectSettings(ProjectSettings settings) {
    settings_ = std::move(settings);
    settingsReady_ = true;
    templates_.SetTags(settings_.tags);
}

const ProjectSettings& SceneManager::Settings() {
    if (!settingsReady_) {
        // Set before reading, so a broken project.json is logged once and not read again on every
        // call; the settings held so far stay in force.
        settingsReady_ = true;
        std::vector<std::string> errors;
        ProjectSettings loaded;
        if (LoadProjectSettings(dataDir_ / "project.json", loaded, errors)) {
            settings_ = std::move(loaded);
            templates_.SetTags(settings_.tags);
        } else {
            for (const auto& e : errors) Log::Error("project settings: " + e);
        }
    }
    return settings_;
}

void SceneManager::AddSceneText(std::string name, std::string jsonText) {
    sceneTexts_[std::move(name)] = std::move(jsonText);
}

void SceneManager::SetLoadProgressSteps(std::vector<float> steps) {
    for (float& s : steps) s = std::clamp(s, 0.0f, kReadyProgress);
    steps_ = std::move(steps);
}

std::shared_ptr<AsyncOperation> SceneManager::Submit(std::string_view name, bool sync) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = std::string(name);
    auto refuse = [&](std::string why, bool warning) {
        op->done_ = true;
        op->failed_ = true;
        op->error_ = std::move(why);
        (warning ? Log::Warning : Log::Error)(op->error_);
        return op;
    };
    if (pending_)
        return refuse("LoadScene('" + std::string(name) + "') ignored: '" + pending_->op->scene_ + "' is still loading",
                      true);
    if (!Settings().HasScene(name))
        return refuse("LoadScene('" + std::string(name) + "'): no such scene in the scene list of project.json", false);
    pending_ = std::make_unique<Request>();
    pending_->op = op;
    pending_->sync = sync;
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) { return Submit(name, false); }

// True means only that the request was accepted: loading happens at the frame's end, and a later
// failure is logged but not returned here.
bool SceneManager::LoadScene(std::string_view name) { return !Submit(name, true)->Failed(); }

bool SceneManager::LoadSceneNow(std::string_view name) {
    auto op = Submit(name, true);
    if (op->Failed()) return false;
    // From inside a frame, replacing the scene now would free what the frame
    // is walking: the load waits for the frame's end, as LoadScene's does.
    if (world_.IsLocked()) return true;
    Advance();
    return !op->Failed();
}

bool SceneManager::Parse(Request& r) {
    const std::string& name = r.op->scene_;
    std::string text, error;
    // Text added under this name takes precedence over the file on disk.
    if (auto it = sceneTexts_.find(name); it != sceneTexts_.end()) {
        r.file = "scenes/" + name + ".json";
        text = it->second;
    } else {
        const auto path = dataDir_ / "scenes" / (name + ".json");
        r.file = path.string();
        if (!scenedata::ReadTextFile(path, text, error)) {
            Fail(r, {error});
            return false;
        }
    }
    auto doc = scenedata::ParseJson(text, r.file, error);
    if (!doc) {
        Fail(r, {error});
        return false;
    }
    r.doc = std::move(*doc);
    r.parsed = true;
    return true;
}

void SceneManager::Fail(Request& r, const std::vector<std::string>& errors) {
    r.op->done_ = true;
    r.op->failed_ = true;
    for (const auto& e : errors) r.op->error_ += (r.op->error_.empty() ? "" : "\n") + e;
    Log::Error("scene '" + r.op->scene_ + "' not loaded, the current scene goes on: " + scenedata::Summarize(errors));
    // Activate has already emptied pending_, so whatever is there by then may be a newer request
    // and must stay. This comes last because otherwise r belongs to pending_ and is destroyed
    // here.
    if (pending_.get() == &r) pending_.reset();
}

void SceneManager::Activate() {
    // Taken out first: the new scene's create steps may ask for the next load.
    std::unique_ptr<Request> r = std::move(pending_);
    SceneLoadOptions options;
    options.templates = &templates_;
    options.tags = &settings_.tags;
    const std::string name = r->op->scene_;
    SceneLoadResult result =
        scenedata::AddScene(world_, r->doc, r->file, options, [&](const std::vector<GameObject*>& roots) {
            // Shield the new roots from the sweep; scene data never marks survivors.
            for (GameObject* g : roots) g->SetSurvivesLoads(true);
            world_.DestroyAllExceptSurvivors();
            for (GameObject* g : roots) g->SetSurvivesLoads(false);
            // Set before the batch closes, so the new objects' create steps already see the new
            // scene name and a finished operation.
            activeScene_ = name;
            r->op->progress_ = 1;
            r->op->done_ = true;
        });
    if (!result) Fail(*r, result.errors);
}

void SceneManager::Advance() {
    Request& r = *pending_;
    // A failed Parse has destroyed the request, so r must not be touched afterwards.
    if (!r.parsed && !Parse(r)) return;
    if (r.sync) return Activate();
    // With steps {0.3, 0.6}, the first frame parses and shows 0.3, the second shows 0.6, and the
    // third runs the trial build and may activate.
    if (r.step < steps_.size()) {
        // The parse shares the first step's frame.
        r.op->progress_ = steps_[r.step++];
        return;
    }
    // Runs once; while the caller holds activation back, later frames skip it and only test the
    // flag below.
    if (!r.checked) {
        SceneLoadOptions options;
        options.templates = &templates_;
        options.tags = &settings_.tags;
        auto errors = scenedata::CheckScene(r.doc, r.file, options, world_.Config());
        if (!errors.empty()) return Fail(r, errors);
        r.checked = true;
        r.op->progress_ = kReadyProgress;
    }
    if (r.op->allowSceneActivation) Activate();
}

void SceneManager::EndFrame(World&) {
    if (pending_) Advance();
}

}  // namespace cordon
