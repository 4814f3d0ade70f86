/*
 * Turns scene and template JSON into game objects in two stages that meet in the jobs_ queue.
 * BuildScene and BuildTemplate walk the data through BuildObject and BuildInstance, which call
 * each other for nested templates, apply tag, layer, active state and transform at once, and queue
 * a Job for each block of component fields. RunJobs then binds those blocks, and Resolve looks up
 * the object paths in them through the Scope that the job carries. Problems collect in errors_
 * while the walk goes on, so one build can report many of them. Jobs hold raw pointers into the
 * JSON and the scopes, so both must stay in place until RunJobs is done.
 */
#include "platform/scene/SceneBuilder.h"

#include <algorithm>
#include <set>

#include "platform/core/Registry.h"
#include "platform/core/StrictJson.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/FieldBinder.h"
#include "platform/scene/TemplateLibrary.h"

namespace cordon::scenedata {

std::string Summarize(const std::vector<std::string>& errors) {
    if (errors.empty()) return {};
    std::string s = errors.front();
    // The count leaves out the error already shown: three errors end in " (and 2 more)".
    if (errors.size() > 1) s += " (and " + std::to_string(errors.size() - 1) + " more)";
    return s;
}

namespace {
// Counts template instances open inside one another, not plain children: with 32 names on
// templateStack_, one more nested instance becomes a placeholder.
constexpr int kMaxTemplateDepth = 32;

// An empty parent path gives the bare name, so a root is "A" rather than "/A", and its child is
// "A/B".
std::string Join(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}
}  // namespace

// Keeps the pointers and copies nothing, so the world, the library and the tag list must outlive
// the builder.
SceneBuilder::SceneBuilder(World& world, TemplateLibrary* templates, const std::vector<std::string>* tags)
    : world_(world), templates_(templates), tags_(tags) {}

// Recording an error stops nothing by itself; each caller decides whether to skip the entry, go
// on, or make a placeholder.
void SceneBuilder::Error(const std::string& file, const std::string& path, const std::string& field,
                         const std::string& msg) {
    errors_.push_back(file + ": " + (path.empty() ? "(root)" : path) + ": " + field + ": " + msg);
}

void SceneBuilder::CheckKeys(const Json& o, std::initializer_list<const char*> allowed, const std::string& file,
                             const std::string& path) {
    for (const auto& [key, value] : o.items())
        if (!strictjson::IsOneOf(key, allowed)) Error(file, path, key, "unknown key");
}

// Every object has to be created through here, because AfterThrow works out what was built from
// made_ alone.
GameObject* SceneBuilder::Make(const std::string& name, Transform* parent) {
    GameObject* obj = world_.CreateObject(name, parent);
    made_.push_back(obj);
    return obj;
}

void SceneBuilder::AfterThrow(std::string error) {
    errors_.push_back(std::move(error));
    // Roots are derived from parent links, since a throw can come before the current root is
    // recorded. If A and its child B exist by then, only A counts: it has no parent, while B's
    // parent is in the set. An object under a parent this builder did not make counts too, which
    // covers BuildTemplate with a caller's transform.
    std::set<const GameObject*> mine(made_.begin(), made_.end());
    // Roots recorded before the throw are in made_ as well and would otherwise be listed twice.
    createdRoots_.clear();
    for (GameObject* o : made_) {
        const Transform* p = o->transform().parent();
        if (!p || !mine.count(&p->gameObject())) createdRoots_.push_back(o);
    }
}

std::vector<GameObject*> SceneBuilder::BuildScene(const Json& doc, const std::string& file) {
    // A default Scope has a null root, which makes FindIn search sceneRoots_.
    const Scope* scope = &scopes_.emplace_back();
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        errors_.push_back(file + ": a scene is {\"objects\": [ ... ]}");
        return {};
    }
    CheckKeys(doc, {"objects"}, file, "");
    const Json& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* root = BuildObject(objects[i], file, nullptr, "", scope, i, nullptr);
        if (!root) continue;
        // sceneRoots_ serves path lookups during binding, while createdRoots_ is what the caller
        // gets back or has to remove.
        sceneRoots_.push_back(root);
        createdRoots_.push_back(root);
    }
    RunJobs();
    return createdRoots_;
}

GameObject* SceneBuilder::BuildTemplate(std::string_view name, Transform* parent) {
    // Wraps the name in a one-key instance document, so a direct spawn takes the same route as an
    // instance in a scene. It has no overrides, so the null scope passed below is never used for a
    // lookup.
    Json& o = synthetic_.emplace_back(Json::object({{"template", std::string(name)}}));
    const std::string parentPath = parent ? parent->gameObject().Path() : "";
    GameObject* root =
        BuildInstance(o, "Instantiate", parent, parentPath, nullptr, Join(parentPath, std::string(name)));
    if (root) createdRoots_.push_back(root);
    RunJobs();
    return root;
}

GameObject* SceneBuilder::BuildObject(const Json& o, const std::string& file, Transform* parent,
                                      const std::string& parentPath, const Scope* scope, size_t index,
                                      const std::string* nameOverride) {
    // Until a name is known, errors go by position: the third child of "A" is "A/[2]".
    const std::string label = Join(parentPath, "[" + std::to_string(index) + "]");
    if (!o.is_object()) {
        Error(file, label, "-", "expected an object, got " + JsonTypeName(o));
        return nullptr;
    }
    // Decided before the name and key checks, because an instance may omit its name and accepts
    // "overrides" in place of "components" and "children".
    if (o.contains("template")) return BuildInstance(o, file, parent, parentPath, scope, label);

    std::string name;
    if (auto it = o.find("name"); it != o.end() && it->is_string() && !it->get<std::string>().empty()) {
        name = it->get<std::string>();
    } else {
        Error(file, label, "name", "required, a non-empty string");
        // The positional name lets the build go on, so problems in the components and children are
        // still found in the same run.
        name = "[" + std::to_string(index) + "]";
    }
    // Applied after the check above, so a template's root needs a name of its own even when the
    // instance renames it.
    if (nameOverride) name = *nameOverride;
    const std::string path = Join(parentPath, name);
    CheckKeys(o, {"name", "tag", "active", "layer", "transform", "components", "children"}, file, path);

    GameObject* obj = Make(name, parent);
    ApplyCommon(o, *obj, file, path);
    if (auto it = o.find("components"); it != o.end()) AddComponents(*it, *obj, file, path, scope);
    if (auto it = o.find("children"); it != o.end()) {
        if (!it->is_array()) {
            Error(file, path, "children", "expected an array, got " + JsonTypeName(*it));
        } else {
            // A child that is not an object has been reported and is passed over; i still counts
            // it, so later labels match positions in the file.
            for (size_t i = 0; i < it->size(); ++i)
                BuildObject((*it)[i], file, &obj->transform(), path, scope, i, nullptr);
        }
    }
    return obj;
}

GameObject* SceneBuilder::BuildInstance(const Json& o, const std::string& file, Transform* parent,
                                        const std::string& parentPath, const Scope* scope, const std::string& label) {
    // Both callers guarantee the key; indexing a const JSON object with a missing key is
    // undefined.
    const Json& t = o["template"];
    const std::string name = t.is_string() ? t.get<std::string>() : "";
    // Without a "name" the instance keeps the template root's own name.
    std::string instName;
    if (auto it = o.find("name"); it != o.end()) {
        if (it->is_string() && !it->get<std::string>().empty())
            instName = it->get<std::string>();
        else
            Error(file, label, "name", "expected a non-empty string");
    }
    // The best name so far: the instance's, else the template's, else the positional label. It is
    // worked out again once the root exists, since the template's root may have a different name.
    std::string path = Join(parentPath, !instName.empty() ? instName : !name.empty() ? name : label);
    CheckKeys(o, {"template", "name", "tag", "active", "layer", "transform", "overrides"}, file, path);

    // A placeholder stands in for a template that cannot be built, so that
    // references to the instance do not pile up further errors.
    auto placeholder = [&](const std::string& message) {
        Error(file, path, "template", message);
        return Make(!instName.empty() ? instName : !name.empty() ? name : "[template]", parent);
    };
    if (!t.is_string() || name.empty()) return placeholder("expected a template name");
    if (!templates_) return placeholder("no template library to build '" + name + "' from");
    // Looks only at templates still being built, not at all those used so far. Two instances of
    // one template side by side are accepted, because the first is popped before the second
    // starts, while A holding B holding A is caught.
    if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end())
        return placeholder("template '" + name + "' includes itself");
    if (templateStack_.size() >= kMaxTemplateDepth) return placeholder("templates nested too deep");
    const TemplateLibrary::Entry& entry = templates_->Get(name);
    if (!entry.doc) return placeholder(entry.error);
    keepAlive_.push_back(entry.doc);

    // The template's own data sees only the template.
    Scope& inner = scopes_.emplace_back();
    templateStack_.push_back(name);
    GameObject* root =
        BuildObject(entry.Root(), entry.file, parent, parentPath, &inner, 0, instName.empty() ? nullptr : &instName);
    templateStack_.pop_back();
    if (!root) return placeholder("template '" + name + "' has no usable root object");
    // The template's jobs already hold this scope's address, so the root must be filled in before
    // RunJobs. Left null, it would send their paths to the scene's roots instead.
    inner.root = root;
    path = Join(parentPath, root->name());

    // Comes after the template root has applied its own values, so those given on the instance win
    // and those left out stay as the template set them.
    ApplyCommon(o, *root, file, path);
    // These jobs are queued behind the template's own, so RunJobs binds the override fields after
    // the template's.
    if (auto it = o.find("overrides"); it != o.end()) ApplyOverrides(*it, *root, file, path, scope);
    return root;
}

void SceneBuilder::ApplyCommon(const Json& o, GameObject& obj, const std::string& file, const std::string& path) {
    if (auto it = o.find("tag"); it != o.end()) {
        if (!it->is_string()) {
            Error(file, path, "tag", "expected a string, got " + JsonTypeName(*it));
        } else {
            const std::string tag = it->get<std::string>();
            if (tag != "Untagged" && tags_ && !tags_->empty() &&
                std::find(tags_->begin(), tags_->end(), tag) == tags_->end())
                Error(file, path, "tag", "'" + tag + "' is not one of the project's tags");
            // An unlisted tag is reported and still set, unlike a bad layer, which leaves the
            // object's layer as it was.
            obj.SetTag(tag);
        }
    }
    if (auto it = o.find("layer"); it != o.end()) {
        int layer = 0;
        // ToInt returns an error text, empty on success, so the range test only sees converted
        // values: 31 is accepted and 32 is reported.
        if (auto e = ToInt(*it, layer); !e.empty())
            Error(file, path, "layer", e);
        else if (layer < 0 || layer > 31)
            Error(file, path, "layer", "must be 0..31, got " + std::to_string(layer));
        else
            obj.SetLayer(layer);
    }
    if (auto it = o.find("active"); it != o.end()) {
        if (!it->is_boolean())
            Error(file, path, "active", "expected a boolean, got " + JsonTypeName(*it));
        else
            obj.SetActive(it->get<bool>());  // inside the batch: no callbacks yet
    }
    if (auto it = o.find("transform"); it != o.end()) ApplyTransform(*it, obj, file, path);
}

void SceneBuilder::ApplyTransform(const Json& t, GameObject& obj, const std::string& file, const std::string& path) {
    if (!t.is_object()) return Error(file, path, "transform", "expected an object, got " + JsonTypeName(t));
    // Each key is handled alone, so an instance that gives only "position" keeps the rotation and
    // scale of its template's root. A value that does not convert is reported and not set.
    for (const auto& [key, v] : t.items()) {
        const std::string field = "transform." + key;
        std::string e;
        if (key == "position") {
            Vector3 p;
            if (e = ToVector3(v, p); e.empty()) obj.transform().SetLocalPosition(p);
        } else if (key == "rotation") {
            Quaternion q;
            if (e = ToQuaternion(v, q); e.empty()) obj.transform().SetLocalRotation(q);
        } else if (key == "scale") {
            Vector3 s;
            if (e = ToVector3(v, s); e.empty()) obj.transform().SetLocalScale(s);
        } else {
            e = "unknown key";
        }
        if (!e.empty()) Error(file, path, field, e);
    }
}

void SceneBuilder::AddComponents(const Json& list, GameObject& obj, const std::string& file, const std::string& path,
                                 const Scope* scope) {
    if (!list.is_array()) return Error(file, path, "components", "expected an array, got " + JsonTypeName(list));
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        const std::string label = "components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Error(file, path, label, "expected {\"type\": name, \"fields\": {...}}");
            continue;
        }
        const std::string type = c["type"].get<std::string>();
        for (const auto& [key, v] : c.items())
            if (key != "type" && key != "enabled" && key != "fields")
                Error(file, path, type + "." + key, "unknown key");
        // The entry supplies both the factory and the phases given to Attach, so a type has to be
        // registered before data can use it.
        const ComponentRegistry::Entry* entry = ComponentRegistry::Global().Find(type);
        if (!entry) {
            Error(file, path, label, "unknown component type '" + type + "'");
            continue;
        }
        std::unique_ptr<Component> comp = entry->make();
        if (auto it = c.find("enabled"); it != c.end()) {
            if (!it->is_boolean())
                Error(file, path, type + ".enabled", "expected a boolean, got " + JsonTypeName(*it));
            else
                comp->SetEnabled(it->get<bool>());  // not attached yet: no callback
        }
        // Ownership moves to the object here; the raw pointer is kept only so that the job can
        // find the component again.
        Component* raw = obj.Attach(std::move(comp), entry->phases);
        // Points at the fields inside the document without copying them, which is why the document
        // must outlive RunJobs.
        if (auto it = c.find("fields"); it != c.end()) jobs_.push_back(Job{raw, &*it, file, path, scope});
    }
}

void SceneBuilder::ApplyOverrides(const Json& overrides, GameObject& root, const std::string& file,
                                  const std::string& rootPath, const Scope* outer) {
    if (!overrides.is_object())
        return Error(file, rootPath, "overrides", "expected {\"Child/Path\": {\"Type\": {fields}}}");
    const Scope* scope = &scopes_.emplace_back(Scope{&root, outer});
    for (const auto& [target, perType] : overrides.items()) {
        const std::string label = "overrides[\"" + target + "\"]";
        // An empty key means the instance's root, just as "." does. FindIn is called rather than
        // Resolve, so a target missing from the instance is an error and cannot fall through to an
        // object of the outer file.
        GameObject* obj = FindIn(*scope, target.empty() ? "." : target);
        if (!obj) {
            Error(file, rootPath, label, "no object '" + target + "' in the template instance");
            continue;
        }
        const std::string path = obj == &root ? rootPath : Join(rootPath, target);
        if (!perType.is_object()) {
            Error(file, path, label, "expected {\"Type\": {fields}}, got " + JsonTypeName(perType));
            continue;
        }
        for (const auto& [key, value] : perType.items()) {
            if (key == "active" || key == "tag") {
                // Wrapping the pair in a one-key object reuses the checks in ApplyCommon. The
                // temporary may vanish after this statement, because ApplyCommon queues no job
                // that would point into it.
                ApplyCommon(Json::object({{key, value}}), *obj, file, path);
                continue;
            }
            Component* comp = nullptr;
            // The first component with a matching type name takes the override; a second one of
            // the same type on this object cannot be reached this way.
            for (const auto& c : obj->Components())
                if (c->TypeName() == key) {
                    comp = c.get();
                    break;
                }
            if (!comp) {
                Error(file, path, label + "." + key, "the object has no component '" + key + "'");
                continue;
            }
            jobs_.push_back(Job{comp, &value, file, path, scope});
        }
    }
}

void SceneBuilder::RunJobs() {
    // Template references are checked for shape only here; the template's own
    // content is checked when it is instantiated or validated.
    auto checkTemplate = [this](std::string_view name) -> std::string {
        if (!templates_) return "no template library to look up '" + std::string(name) + "' in";
        return templates_->Check(name);
    };
    std::vector<Job> jobs;
    // The queue is emptied before binding starts, so a later build with this builder does not bind
    // the same jobs again.
    jobs.swap(jobs_);
    for (const Job& job : jobs) {
        BindContext ctx;
        ctx.file = job.file;
        ctx.objectPath = job.objectPath;
        ctx.errors = &errors_;
        ctx.checkTemplate = checkTemplate;
        const Scope* scope = job.scope;
        // The scope pointer is captured by value for each job, so a reference is looked up from
        // the place that wrote it.
        ctx.findObject = [this, scope](std::string_view path, std::string& error) {
            return Resolve(scope, path, error);
        };
        BindComponentFields(*job.component, *job.fields, ctx);
    }
}

GameObject* SceneBuilder::FindIn(const Scope& scope, std::string_view path) const {
    if (scope.root) {
        if (path == ".") return scope.root;
        // "./Body" and "Body" name the same child, while a lone "./" becomes empty and finds
        // nothing.
        if (path.rfind("./", 0) == 0) path.remove_prefix(2);
        Transform* t = path.empty() ? nullptr : scope.root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // Root names may repeat, so a root that lacks the rest of the path does not end the search.
    // For "A/B/C", "B/C" is looked up below each root named "A" until one has it.
    for (GameObject* r : sceneRoots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

GameObject* SceneBuilder::Resolve(const Scope* scope, std::string_view path, std::string& error) const {
    if (path.empty()) {
        error = "empty object path";
        return nullptr;
    }
    // Goes outward and stops at the first hit, so an object inside the instance hides one with the
    // same path in the outer file. A template's own scope has no outer one, which confines its
    // references to the template.
    for (const Scope* s = scope; s; s = s->outer)
        if (GameObject* o = FindIn(*s, path)) return o;
    // The wording follows the innermost scope only, so a failed override reference says "in the
    // template" even though outer scopes were searched too.
    error = "no object '" + std::string(path) + "'" + (scope && scope->root ? " in the template" : " in the scene");
    return nullptr;
}

}  // namespace cordon::scenedata
