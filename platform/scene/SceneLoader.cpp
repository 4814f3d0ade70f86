/*
 * Feeds scene JSON through a SceneBuilder inside a world batch and either keeps all the new
 * objects or removes them all. The file and string loaders only read and parse before handing over
 * to AddScene, while CheckScene runs the same build in a scratch world just for its errors.
 * Removal has to come before the batch closes, since closing it is what lets the new objects wake.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateLibrary.h"

namespace cordon {

namespace scenedata {

namespace {
TemplateLibrary* TemplatesFor(World& world, const SceneLoadOptions& options) {
    if (options.templates) return options.templates;
    if (auto* sm = world.FindSystem<SceneManager>()) return &sm->Templates();
    return nullptr;
}
}  // namespace

SceneLoadResult AddScene(World& world, const Json& doc, const std::string& file, const SceneLoadOptions& options,
                         const std::function<void(const std::vector<GameObject*>&)>& beforeEnable) {
    SceneLoadResult result;
    world.BeginBatch();
    SceneBuilder builder(world, TemplatesFor(world, options), options.tags);
    std::vector<GameObject*> roots;
    // Guarded catches whatever the build throws, so the batch opened above is still closed on the
    // error path.
    builder.Guarded(file, [&] { roots = builder.BuildScene(doc, file); });
    if (!builder.Errors().empty()) {
        for (GameObject* r : builder.CreatedRoots()) world.DestroyImmediateSilently(r);
        world.EndBatch();
        result.errors = builder.Errors();
        return result;
    }
    // The callback sees the roots while they exist but are not yet awake; they are moved into the
    // result only afterwards.
    if (beforeEnable) beforeEnable(roots);
    result.ok = true;
    result.roots = std::move(roots);
    world.EndBatch();
    return result;
}

std::vector<std::string> CheckScene(const Json& doc, const std::string& file, const SceneLoadOptions& options,
                                    const WorldConfig& config) {
    World scratch(config);
    scratch.BeginBatch();
    // Uses the given library directly. The scratch world has no SceneManager to borrow one from,
    // so with a null library template instances are reported as errors.
    SceneBuilder builder(scratch, options.templates, options.tags);
    builder.Guarded(file, [&] { builder.BuildScene(doc, file); });
    for (GameObject* r : builder.CreatedRoots()) scratch.DestroyImmediateSilently(r);
    scratch.EndBatch();
    return builder.Errors();
}

}  // namespace scenedata

SceneLoadResult LoadSceneFromString(World& world, std::string_view jsonText, const std::string& file,
                                    SceneLoadOptions options) {
    std::string error;
    auto doc = scenedata::ParseJson(jsonText, file, error);
    if (!doc) {
        SceneLoadResult r;
        r.errors.push_back(error);
        return r;
    }
    return scenedata::AddScene(world, *doc, file, options, {});
}

SceneLoadResult LoadSceneFromFile(World& world, const std::filesystem::path& file, SceneLoadOptions options) {
    std::string text, error;
    if (!scenedata::ReadTextFile(file, text, error)) {
        SceneLoadResult r;
        r.errors.push_back(error);
        return r;
    }
    return LoadSceneFromString(world, text, file.string(), options);
}

}  // namespace cordon
