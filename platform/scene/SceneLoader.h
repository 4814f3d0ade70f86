#pragma once
// Loading scene data into a world directly, without the scene manager's
// frame-end replacement: for tests, tools and the validator. The objects are
// added next to whatever the world already holds.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/JsonValues.h"

namespace cordon {

class TemplateLibrary;

struct SceneLoadOptions {
    // Null: the world's SceneManager's library when there is one, else
    // template instances and references are errors.
    TemplateLibrary* templates = nullptr;
    // When given and not empty: the tags objects may carry ("Untagged" always may).
    const std::vector<std::string>* tags = nullptr;
};

struct SceneLoadResult {
    bool ok = false;
    // "file: object path: field: message", every problem found.
    std::vector<std::string> errors;
    std::vector<GameObject*> roots;  // empty unless ok
    explicit operator bool() const { return ok; }
};

// Builds every object, then binds every field; when anything fails nothing is
// created and no game code runs. On success the create and enable steps of
// the new objects have run when these return. Nothing is logged: the caller
// decides what to do with the errors.
SceneLoadResult LoadSceneFromString(World& world, std::string_view jsonText, const std::string& file = "<string>",
                                    SceneLoadOptions options = {});
SceneLoadResult LoadSceneFromFile(World& world, const std::filesystem::path& file, SceneLoadOptions options = {});

namespace scenedata {
// The common core: build `doc` inside a batch; on success `beforeEnable` (may
// be empty) runs with the new roots before the batch closes, so the scene
// manager can remove the old scene between creating the new one and waking it.
SceneLoadResult AddScene(World& world, const Json& doc, const std::string& file, const SceneLoadOptions& options,
                         const std::function<void(const std::vector<GameObject*>&)>& beforeEnable);
// Builds `doc` into a throw-away world (no game code runs) and returns every error.
std::vector<std::string> CheckScene(const Json& doc, const std::string& file, const SceneLoadOptions& options,
                                    const WorldConfig& config);
}  // namespace scenedata

}  // namespace cordon
