#pragma once
// Builds objects from scene and template data. The caller opens a world batch
// around a build (so create and enable steps wait), and on errors removes
// CreatedRoots() with World::DestroyImmediateSilently before closing it: a
// failed build leaves nothing behind and runs no game code.
//
// The build has two passes: every object and component is created first, then
// component data is bound, so references may point forward in the file.
// Object references: in a scene, a path from the scene root ("A/B/C", the
// first part names a root object of this scene); in a template's own data, a
// path from the template's root object ("." is the root itself, "Body/Wheel"
// a child), and nothing outside the template. Overrides that a scene (or an
// outer template) writes onto a template instance resolve inside the instance
// first, then in the file that holds the override.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/JsonValues.h"

namespace cordon {
class TemplateLibrary;
}

namespace cordon::scenedata {

// First error, and how many more there are, for one log line.
std::string Summarize(const std::vector<std::string>& errors);

class SceneBuilder {
public:
    // `templates` may be null (template instances and references are then
    // errors); `tags`, when given and not empty, lists the tags objects may carry.
    SceneBuilder(World& world, TemplateLibrary* templates, const std::vector<std::string>* tags);

    // Objects of a scene document as new roots. `doc` must outlive the call.
    std::vector<GameObject*> BuildScene(const Json& doc, const std::string& file);
    // One instance of a template, placed under `parent` with the template's own
    // local pose.
    GameObject* BuildTemplate(std::string_view name, Transform* parent);

    // Runs `build` (one of the two above) and turns anything it throws into an
    // error naming `file`, so no throw leaves a loader.
    template <class F>
    void Guarded(const std::string& file, F&& build) {
        try {
            build();
        } catch (const std::exception& e) { AfterThrow(file + ": " + e.what()); } catch (...) {
            AfterThrow(file + ": the build failed with an unknown error");
        }
    }

    const std::vector<std::string>& Errors() const { return errors_; }
    const std::vector<GameObject*>& CreatedRoots() const { return createdRoots_; }

private:
    struct Scope {
        GameObject* root = nullptr;  // null: the roots of the scene being built
        const Scope* outer = nullptr;
    };
    struct Job {
        Component* component;
        const Json* fields;
        std::string file;
        std::string objectPath;
        const Scope* scope;
    };

    GameObject* BuildObject(const Json& o, const std::string& file, Transform* parent, const std::string& parentPath,
                            const Scope* scope, size_t index, const std::string* nameOverride);
    GameObject* BuildInstance(const Json& o, const std::string& file, Transform* parent, const std::string& parentPath,
                              const Scope* scope, const std::string& label);
    void ApplyCommon(const Json& o, GameObject& obj, const std::string& file, const std::string& path);
    void ApplyTransform(const Json& t, GameObject& obj, const std::string& file, const std::string& path);
    void ApplyOverrides(const Json& overrides, GameObject& root, const std::string& file, const std::string& rootPath,
                        const Scope* outer);
    void AddComponents(const Json& list, GameObject& obj, const std::string& file, const std::string& path,
                       const Scope* scope);
    void RunJobs();
    // Records the error and makes CreatedRoots() cover every object made so
    // far, including the ones whose build the throw cut short.
    void AfterThrow(std::string error);
    GameObject* Make(const std::string& name, Transform* parent);
    GameObject* Resolve(const Scope* scope, std::string_view path, std::string& error) const;
    GameObject* FindIn(const Scope& scope, std::string_view path) const;
    void Error(const std::string& file, const std::string& path, const std::string& field, const std::string& msg);
    void CheckKeys(const Json& o, std::initializer_list<const char*> allowed, const std::string& file,
                   const std::string& path);

    World& world_;
    TemplateLibrary* templates_;
    const std::vector<std::string>* tags_;
    std::vector<std::string> errors_;
    std::vector<GameObject*> createdRoots_;
    std::vector<GameObject*> made_;  // every object this builder created
    std::vector<GameObject*> sceneRoots_;
    std::deque<Scope> scopes_;  // stable addresses for jobs
    std::vector<Job> jobs_;
    std::vector<std::shared_ptr<const Json>> keepAlive_;  // template docs the jobs point into
    std::vector<std::string> templateStack_;              // for include cycles
    std::deque<Json> synthetic_;
};

}  // namespace cordon::scenedata
