/*
 * Copies JSON values onto the fields a component describes, adding problems to the context's error
 * list and carrying on with the next field. BindComponentFields starts the pass: the component's
 * Describe calls FieldBinder once per field, FieldBinder looks up the key, and Bind converts the
 * value according to the field's kind. Arrays and structs lead back into Bind with a longer label,
 * so a message can point deep into the data. References are resolved through the callbacks in
 * BindContext, and handler bindings also run Describe on the target component to find the method.
 * Unknown keys can be reported only after Describe has finished.
 */
#include "platform/scene/FieldBinder.h"

#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/PersistentEvent.h"

namespace cordon::scenedata {

void BindContext::Error(std::string_view field, std::string_view message) const {
    errors->push_back(file + ": " + objectPath + ": " + std::string(field) + ": " + std::string(message));
}

namespace {

// Declared early because the two depend on each other: FieldBinder::Visit calls Bind, and Bind
// makes a nested FieldBinder for a struct.
void Bind(const BindContext& ctx, const std::string& label, const FieldRef& field, const Json& v);

// Handles one JSON object, either a component's whole data or one struct value inside it. It holds
// references to the context and the object, so both must outlive it; here it is only ever a local.
class FieldBinder : public FieldVisitor {
public:
    FieldBinder(const BindContext& ctx, const Json& fields, std::string prefix)
        : ctx_(ctx), fields_(fields), prefix_(std::move(prefix)) {}

    // A field with no key in the data returns early and keeps its current value. The name goes
    // into seen_ before Bind runs, so a key with a bad value is reported for that value and not a
    // second time as unknown.
    void Visit(std::string_view name, const FieldRef& field) override {
        auto it = fields_.find(std::string(name));
        if (it == fields_.end()) return;
        seen_.insert(std::string(name));
        Bind(ctx_, prefix_ + std::string(name), field, *it);
    }

    // Call this after Describe has visited the fields; any earlier and valid keys would be
    // reported as unknown too.
    void ReportUnknown() const {
        for (const auto& [key, value] : fields_.items())
            if (!seen_.count(key)) ctx_.Error(prefix_ + key, "unknown field");
    }

private:
    const BindContext& ctx_;
    const Json& fields_;
    // Used for labels only, while lookups use the bare name. It is "Door." for a component's own
    // fields and "Door.points[2]." for a struct in an array.
    std::string prefix_;
    std::set<std::string> seen_;
};

// The argument kind of a handler, found the same way the UI event call finds it.
class HandlerKindFinder : public FieldVisitor {
public:
    // Keeps a view of the name, so the string passed in must live as long as the finder. BindCall
    // passes call.method, which does.
    explicit HandlerKindFinder(std::string_view name) : name_(name) {}
    void Visit(std::string_view, const FieldRef&) override {}
    // The first method with the name wins and later ones are ignored. The handler itself is not
    // called, only its argument kind is noted. `this->` is needed because the parameter hides the
    // member of the same name.
    void VisitMethod(std::string_view name, ArgKind kind, const std::function<void(const HandlerArg&)>&) override {
        if (!found && name == name_) {
            found = true;
            this->kind = kind;
        }
    }
    bool found = false;
    ArgKind kind = ArgKind::None;

private:
    std::string_view name_;
};

// Accepts null, "Door" or, with key "object", {"object": "Door"}; a second key in the object is
// refused. An empty result means either no reference or a failure, so callers must test `error`
// first, and it must be empty on entry because success leaves it alone.
std::string ReferenceName(const Json& v, const char* key, std::string& error) {
    if (v.is_null()) return {};
    if (v.is_string()) return v.get<std::string>();
    if (v.is_object() && v.size() == 1 && v.contains(key) && (v[key].is_string() || v[key].is_null()))
        return v[key].is_null() ? std::string() : v[key].get<std::string>();
    error = std::string("expected a name or {\"") + key + "\": name}, got " + JsonTypeName(v);
    return {};
}

// Null and "" clear the reference. A plain string names just the object and lets the field's own
// type choose the component; the object form can also name the component type. On an error the
// field keeps what it had.
void BindComponentRef(const BindContext& ctx, const std::string& label, const FieldRef& field, const Json& v) {
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
        field.assignComponent(nullptr);
        return;
    }
    std::string path, type;
    if (v.is_string()) {
        path = v.get<std::string>();
    } else if (v.is_object()) {
        // A misspelt "component" key is reported here; if it were ignored, the reference could
        // quietly bind to another component on the object.
        for (const auto& [k, val] : v.items())
            if (k != "object" && k != "component")
                return ctx.Error(label, "unknown key '" + k + "' in a component reference");
        if (!v.contains("object") || !v["object"].is_string())
            return ctx.Error(label, "a component reference needs \"object\": path");
        path = v["object"].get<std::string>();
        if (v.contains("component")) {
            if (!v["component"].is_string()) return ctx.Error(label, "\"component\" must be a type name");
            type = v["component"].get<std::string>();
        }
    } else {
        return ctx.Error(label,
                         "expected an object path or {\"object\": path, \"component\": type}, got " + JsonTypeName(v));
    }
    std::string err;
    GameObject* obj = ctx.findObject(path, err);
    if (!obj) return ctx.Error(label, err);
    // Without a type, components are tried in order and the first one the field accepts is taken.
    // With a type, the first live component of exactly that type name decides: if the field
    // refuses it, the search ends with an error.
    for (const auto& c : obj->Components()) {
        if (c->IsDestroyed()) continue;
        if (!type.empty() && c->TypeName() != type) continue;
        if (field.assignComponent(c.get())) return;
        if (!type.empty())
            return ctx.Error(label, "'" + type + "' on '" + path + "' is not a " + std::string(field.componentType));
    }
    ctx.Error(label,
              "'" + path + "' has no " + (type.empty() ? std::string(field.componentType) : type) + " component");
}

// Fills `arg` for a handler taking `kind`; empty on success.
std::string ToHandlerArg(const BindContext& ctx, ArgKind kind, const Json* v, HandlerArg& arg) {
    // Starts from a blank argument so that nothing from an earlier use stays in the slots this
    // kind does not fill.
    arg = HandlerArg{};
    arg.kind = kind;
    // A null value counts as no argument in both directions: it is fine for a handler that takes
    // none and an error for a handler that needs one.
    if (kind == ArgKind::None) return v && !v->is_null() ? "the handler takes no argument" : std::string();
    if (!v || v->is_null()) return "the handler needs an argument";
    switch (kind) {
        case ArgKind::Int: return ToInt(*v, arg.i);
        case ArgKind::Float: return ToFloat(*v, arg.f);
        case ArgKind::Bool:
            if (!v->is_boolean()) return "expected a boolean argument, got " + JsonTypeName(*v);
            arg.b = v->get<bool>();
            return {};
        case ArgKind::String:
            if (!v->is_string()) return "expected a string argument, got " + JsonTypeName(*v);
            arg.s = v->get<std::string>();
            return {};
        case ArgKind::Object: {
            std::string err;
            const std::string path = ReferenceName(*v, "object", err);
            if (!err.empty()) return err;
            // Succeeds with arg.obj left empty. As a bare null was refused above, passing no
            // object on purpose is written "" or {"object": null}.
            if (path.empty()) return {};
            GameObject* obj = ctx.findObject(path, err);
            if (!obj) return err;
            arg.obj.Reset(obj);
            return {};
        }
        default: return "unsupported argument kind";
    }
}

// Checks one binding in two stages. Mistakes in its shape are gathered together, then target,
// component, method and argument are resolved in turn, stopping at the first failure because each
// step needs the one before.
void BindCall(const BindContext& ctx, const std::string& label, const Json& v, PersistentCall& call) {
    if (!v.is_object())
        return ctx.Error(label, "expected {\"target\", \"component\", \"method\"}, got " + JsonTypeName(v));
    // Stays true only while the shape is right, so a binding lacking both "target" and "method"
    // gives two messages in one run.
    bool ok = true;
    for (const auto& [k, val] : v.items())
        if (k != "target" && k != "component" && k != "method" && k != "arg" && k != "dynamic") {
            ctx.Error(label + "." + k, "unknown key in a handler binding");
            ok = false;
        }
    for (const char* key : {"target", "component", "method"})
        if (!v.contains(key) || !v[key].is_string()) {
            ctx.Error(label + "." + key, "required, a string");
            ok = false;
        }
    if (v.contains("dynamic") && !v["dynamic"].is_boolean()) {
        ctx.Error(label + ".dynamic", "expected a boolean, got " + JsonTypeName(v["dynamic"]));
        ok = false;
    }
    if (!ok) return;
    call.component = v["component"].get<std::string>();
    call.method = v["method"].get<std::string>();
    // The type check above has to come first, because value() throws when the key is present with
    // another type.
    call.dynamic = v.value("dynamic", false);
    std::string err;
    GameObject* target = ctx.findObject(v["target"].get<std::string>(), err);
    if (!target) return ctx.Error(label + ".target", err);
    call.target.Reset(target);

    // Takes the first live component with exactly this type name, so with two of the same type on
    // the target the earlier one gets the call.
    Component* comp = nullptr;
    for (const auto& c : target->Components())
        if (!c->IsDestroyed() && c->TypeName() == call.component) {
            comp = c.get();
            break;
        }
    if (!comp)
        return ctx.Error(label + ".component", "'" + target->Path() + "' has no component '" + call.component + "'");
    HandlerKindFinder finder(call.method);
    comp->Describe(finder);
    if (!finder.found)
        return ctx.Error(label + ".method", "'" + call.component + "' has no handler '" + call.method + "'");
    // A dynamic binding refuses the "arg" key even when its value is null, whereas a fixed binding
    // treats null as absent.
    if (call.dynamic) {
        if (v.contains("arg"))
            return ctx.Error(label + ".arg", "a dynamic binding takes the event's value, not an argument");
        call.arg.kind = ArgKind::None;
    } else {
        const Json* arg = v.contains("arg") ? &v["arg"] : nullptr;
        if (auto e = ToHandlerArg(ctx, finder.kind, arg, call.arg); !e.empty())
            return ctx.Error(label + ".arg", call.component + "." + call.method + ": " + e);
    }
    // The engine's own check is the final word: it is what runs when the event fires.
    if (auto e = detail::CheckPersistentCall(call); !e.empty()) ctx.Error(label, e);
}

// Cases that leave a message in `err` and break are reported once at the bottom; the others report
// or finish by themselves and return. Scalar and vector fields are written only after a successful
// conversion, so a bad value leaves the field as it was.
void Bind(const BindContext& ctx, const std::string& label, const FieldRef& field, const Json& v) {
    std::string err;
    switch (field.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) return ctx.Error(label, "expected a boolean, got " + JsonTypeName(v));
            *static_cast<bool*>(field.ptr) = v.get<bool>();
            return;
        case FieldKind::Int: {
            int i = 0;
            if (err = ToInt(v, i); err.empty()) *static_cast<int*>(field.ptr) = i;
            break;
        }
        case FieldKind::Float: {
            float f = 0;
            if (err = ToFloat(v, f); err.empty()) *static_cast<float*>(field.ptr) = f;
            break;
        }
        case FieldKind::String:
            if (!v.is_string()) return ctx.Error(label, "expected a string, got " + JsonTypeName(v));
            *static_cast<std::string*>(field.ptr) = v.get<std::string>();
            return;
        // The vector, quaternion and colour conversions may write straight into the field because
        // they assign their output only once every part has been accepted.
        case FieldKind::Vector2: err = ToVector2(v, *static_cast<Vector2*>(field.ptr)); break;
        case FieldKind::Vector3: err = ToVector3(v, *static_cast<Vector3*>(field.ptr)); break;
        case FieldKind::Vector4: err = ToVector4(v, *static_cast<Vector4*>(field.ptr)); break;
        case FieldKind::Quaternion: err = ToQuaternion(v, *static_cast<Quaternion*>(field.ptr)); break;
        case FieldKind::Color: err = ToColor(v, *static_cast<Color*>(field.ptr)); break;
        case FieldKind::Enum: {
            const EnumNames& names = *field.enumNames;
            std::string list;
            for (const auto& e : names.entries) list += (list.empty() ? "" : ", ") + e.first;
            if (v.is_string()) {
                const std::string name = v.get<std::string>();
                // Stored through setInt and not through a cast pointer, since an enum's storage
                // need not be the size of an int.
                if (const int* value = names.ValueOf(name)) return field.setInt(*value);
                err = "unknown value '" + name + "' (one of: " + list + ")";
            } else {
                // A number must match a listed value. Whole floats count as well, so 2.0 selects
                // the value numbered 2.
                int i = 0;
                if (auto e = ToInt(v, i); !e.empty())
                    err = "expected a value name or number, got " + JsonTypeName(v);
                else if (!names.NameOf(i))
                    err = "no value numbered " + std::to_string(i) + " (one of: " + list + ")";
                else
                    field.setInt(i);
            }
            break;
        }
        case FieldKind::Object: {
            auto& handle = *static_cast<Handle<GameObject>*>(field.ptr);
            const std::string path = ReferenceName(v, "object", err);
            if (!err.empty()) break;
            if (path.empty()) {
                handle.Reset();
                return;
            }
            // If the lookup fails, the handle is left alone and the message in `err` is reported
            // below.
            if (GameObject* obj = ctx.findObject(path, err)) handle.Reset(obj);
            break;
        }
        case FieldKind::Component: return BindComponentRef(ctx, label, field, v);
        case FieldKind::Template: {
            const std::string name = ReferenceName(v, "template", err);
            if (!err.empty()) break;
            // An empty name skips the check and clears the reference. Otherwise the name is stored
            // only if checkTemplate has nothing to say against it.
            if (!name.empty()) err = ctx.checkTemplate(name);
            if (err.empty()) static_cast<TemplateRef*>(field.ptr)->name = name;
            break;
        }
        case FieldKind::Asset: {
            // Assets are checked by the module that loads them (render, audio...),
            // which knows where each kind lives.
            const std::string name = ReferenceName(v, "asset", err);
            if (err.empty()) static_cast<AssetRef*>(field.ptr)->name = name;
            break;
        }
        case FieldKind::Array: {
            if (!v.is_array()) return ctx.Error(label, "expected an array, got " + JsonTypeName(v));
            // Resizing comes first because element(i) needs the slot to exist. The array takes the
            // length of the data, and a bad element is reported under its index, such as
            // "Door.points[2]", while the rest are still bound.
            field.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i)
                Bind(ctx, label + "[" + std::to_string(i) + "]", field.element(i), v[i]);
            return;
        }
        case FieldKind::Struct: {
            if (!v.is_object()) return ctx.Error(label, "expected an object, got " + JsonTypeName(v));
            // The struct gets a binder of its own, so its unknown keys are judged against its own
            // fields and labelled with the full path.
            FieldBinder nested(ctx, v, label + ".");
            field.describe(nested);
            nested.ReportUnknown();
            return;
        }
        case FieldKind::Calls: {
            if (!v.is_array()) return ctx.Error(label, "expected an array of handler bindings, got " + JsonTypeName(v));
            auto& calls = *static_cast<std::vector<PersistentCall>*>(field.ptr);
            // Clearing before the resize gives BindCall fresh entries. A plain resize would keep
            // old ones, and BindCall does not reset everything it leaves unset.
            calls.clear();
            calls.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i) BindCall(ctx, label + "[" + std::to_string(i) + "]", v[i], calls[i]);
            return;
        }
    }
    if (!err.empty()) ctx.Error(label, err);
}

}  // namespace

// Data that is not an object gives one error and binds nothing. Otherwise Describe pulls in the
// values it knows, and the leftover keys are reported afterwards.
void BindComponentFields(Component& comp, const Json& fields, const BindContext& ctx) {
    const std::string type(comp.TypeName());
    if (!fields.is_object()) return ctx.Error(type + ".fields", "expected an object, got " + JsonTypeName(fields));
    FieldBinder binder(ctx, fields, type + ".");
    comp.Describe(binder);
    binder.ReportUnknown();
}

}  // namespace cordon::scenedata
