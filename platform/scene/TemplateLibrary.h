#pragma once
// Object templates: data/templates/<Name>.json, each one root object in the
// scene format ({"objects": [ { ... } ]}). The library parses a template on
// first use and keeps it for the life of the library (data does not change
// while the game runs); it is also the world's TemplateSpawner, so
// World::Instantiate(TemplateRef) builds objects from it.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/JsonValues.h"

namespace cordon {

class TemplateLibrary : public TemplateSpawner {
public:
    explicit TemplateLibrary(std::filesystem::path dataDir);
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // Forgets every parsed template.
    void SetDataDirectory(std::filesystem::path dataDir);
    const std::filesystem::path& DataDir() const { return dir_; }
    // An in-memory template that takes the place of the file of that name
    // (tests, tools). Replaces any parsed copy.
    void AddTemplateText(std::string name, std::string jsonText);
    // Tags that objects may carry ("Untagged" always may); empty: any tag.
    void SetTags(std::vector<std::string> tags) { tags_ = std::move(tags); }
    const std::vector<std::string>& Tags() const { return tags_; }

    struct Entry {
        std::string file;                            // for messages
        std::shared_ptr<const scenedata::Json> doc;  // null when broken
        std::string error;                           // why `doc` is null
        const scenedata::Json& Root() const { return (*doc)["objects"][0]; }
    };
    // Parses on first use; a broken or missing template keeps its error.
    const Entry& Get(std::string_view name);
    // Empty when the template exists and has the right shape, else why not.
    std::string Check(std::string_view name);
    std::filesystem::path FileOf(std::string_view name) const;

    // Builds the template inside a world batch, so create and enable steps
    // have run when it returns. On any error nothing is left behind, the
    // errors are logged and the result is nullptr.
    GameObject* Spawn(World& world, const TemplateRef& ref, Transform* parent) override;

private:
    std::filesystem::path dir_;
    std::vector<std::string> tags_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, Entry, std::less<>> cache_;
};

}  // namespace cordon
