#pragma once
// Checks a whole data folder the way the game would load it, for `cordon
// check` and CI: project.json, every scenes/*.json and every templates/*.json,
// each built into a throw-away world (component constructors run; no
// lifecycle step does). Components must be registered beforehand.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace cordon {

// One scene or template built into a world of its own: every object and
// component made and its fields bound inside a batch that stays open until
// this goes, so no create or enable step ever runs.
struct BuiltFile {
    std::string file;  // as messages name it
    std::string name;  // the scene or template name
    bool isTemplate = false;
    std::unique_ptr<World> world;
    std::vector<GameObject*> roots;
    BuiltFile() = default;
    BuiltFile(BuiltFile&&) = default;
    BuiltFile& operator=(BuiltFile&&) = default;
    ~BuiltFile();  // removes what was made and closes the batch
};

// Every problem found, not just the first, each "file: object path: field:
// message" ("file: field: message" for project.json); empty when all is well.
// With `built`, every scene and template that built without an error is
// handed over there (scenes first, then templates, each in name order), so
// a caller that looks further into them builds nothing twice.
std::vector<std::string> ValidateDataFolder(const std::filesystem::path& dataDir,
                                            std::vector<BuiltFile>* built = nullptr);

}  // namespace cordon
