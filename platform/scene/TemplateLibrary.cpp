/*
 * Finds object templates by name, parses each one once and builds world objects from them. Get
 * does the lookup: it answers from the cache, or else takes the text from memory or disk, checks
 * its shape and caches the outcome. Check reports the error from that outcome, and Spawn hands
 * this library and the tag list to a SceneBuilder.
 */
#include "platform/scene/TemplateLibrary.h"

#include "platform/core/Log.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/SceneBuilder.h"

namespace cordon {

using scenedata::Json;

TemplateLibrary::TemplateLibrary(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {}

void TemplateLibrary::SetDataDirectory(std::filesystem::path dataDir) {
    dir_ = std::move(dataDir);
    // In-memory texts stay and still win over files in the new folder.
    cache_.clear();
}

void TemplateLibrary::AddTemplateText(std::string name, std::string jsonText) {
    // The erase comes first because the next line moves from name; it makes the next Get parse the
    // new text.
    cache_.erase(name);
    texts_[std::move(name)] = std::move(jsonText);
}

std::filesystem::path TemplateLibrary::FileOf(std::string_view name) const {
    return dir_ / "templates" / (std::string(name) + ".json");
}

const TemplateLibrary::Entry& TemplateLibrary::Get(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    Entry e;
    std::string text;
    auto mem = texts_.find(name);
    if (!IsPlainDataName(name)) {
        e.file = "templates";
        e.error = "'" + std::string(name) + "' is not a template name";
    } else if (mem != texts_.end()) {
        e.file = "templates/" + std::string(name) + ".json";
        text = mem->second;
    } else {
        e.file = FileOf(name).string();
        if (!scenedata::ReadTextFile(FileOf(name), text, e.error))
            e.error = "template '" + std::string(name) + "': " + e.error;
    }
    if (e.error.empty()) {
        if (auto doc = scenedata::ParseJson(text, e.file, e.error)) {
            const Json* objects = doc->is_object() && doc->contains("objects") ? &(*doc)["objects"] : nullptr;
            if (!objects || !objects->is_array() || objects->size() != 1 || !(*objects)[0].is_object())
                e.error = e.file + ": a template holds exactly one root object: {\"objects\": [ { ... } ]}";
            else if (doc->size() != 1)
                e.error = e.file + ": a template has only the key \"objects\"";
            else
                e.doc = std::make_shared<const Json>(std::move(*doc));
        }
    }
    // Broken entries are stored too, so a missing file is not looked for again until its entry is
    // erased or the cache cleared. Map nodes do not move, so the returned reference survives later
    // inserts but not that erase or clear.
    return cache_.emplace(std::string(name), std::move(e)).first->second;
}

std::string TemplateLibrary::Check(std::string_view name) { return Get(name).error; }

GameObject* TemplateLibrary::Spawn(World& world, const TemplateRef& ref, Transform* parent) {
    world.BeginBatch();
    scenedata::SceneBuilder builder(world, this, &tags_);
    GameObject* root = nullptr;
    builder.Guarded(FileOf(ref.name).string(), [&] { root = builder.BuildTemplate(ref.name, parent); });
    if (!builder.Errors().empty()) {
        // Roots are destroyed before the batch ends, so the half-built objects are gone when it
        // closes.
        for (GameObject* r : builder.CreatedRoots()) world.DestroyImmediateSilently(r);
        world.EndBatch();
        Log::Error("Instantiate('" + ref.name + "') failed: " + scenedata::Summarize(builder.Errors()));
        return nullptr;
    }
    world.EndBatch();
    return root;
}

}  // namespace cordon
