/*
 * Walks the fields a component describes and checks each against its rule. ForEachDescribedField
 * runs a FieldWalker through the component's Describe and hands every path and field to a
 * callback; UnsetReferences is such a callback, filtering with RuleBroken, and LogUnsetReferences
 * turns its paths into log lines. Nothing is kept between calls.
 */
#include "platform/core/RequiredFields.h"

#include <cmath>
#include <sstream>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cordon {

namespace {

std::string Shown(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The number a numeric field holds; false for other kinds.
bool NumberOf(const FieldRef& f, double& out) {
    switch (f.kind) {
        case FieldKind::Int: out = *static_cast<const int*>(f.ptr); return true;
        case FieldKind::Float: out = *static_cast<const float*>(f.ptr); return true;
        default: return false;
    }
}

struct FieldWalker : FieldVisitor {
    std::string prefix;
    // Held by reference and shared with nested walkers, so the callable must outlive the whole
    // walk.
    const std::function<void(const std::string&, const FieldRef&)>& fn;
    FieldWalker(std::string p, const std::function<void(const std::string&, const FieldRef&)>& f)
        : prefix(std::move(p)), fn(f) {}
    void Visit(std::string_view name, const FieldRef& field) override { Walk(prefix + std::string(name), field); }
    void Walk(const std::string& path, const FieldRef& field) {
        fn(path, field);
        if (field.kind == FieldKind::Array) {
            // An empty array is reported only under its own path, so a required rule on it flags
            // nothing.
            for (size_t i = 0; i < field.size(); ++i) {
                FieldRef element = field.element(i);
                // Elements of an inner array get the rule too, as it is handed on at each level.
                element.rule = field.rule;
                Walk(path + "[" + std::to_string(i) + "]", element);
            }
        } else if (field.kind == FieldKind::Struct) {
            // A struct's own rule stops here; its members come with theirs. Within an array the
            // paths join up as "list[2].b".
            FieldWalker nested(path + ".", fn);
            field.describe(nested);
        }
    }
};

}  // namespace

bool IsReference(FieldKind kind) {
    return kind == FieldKind::Object || kind == FieldKind::Component || kind == FieldKind::Template;
}

bool ReferenceSet(const FieldRef& f) {
    switch (f.kind) {
        case FieldKind::Object: return static_cast<const Handle<GameObject>*>(f.ptr)->Get() != nullptr;
        case FieldKind::Component: return f.getComponent() != nullptr;
        case FieldKind::Template: return !static_cast<const TemplateRef*>(f.ptr)->Empty();
        default: return true;
    }
}

std::string RuleBroken(const FieldRef& f) {
    if (IsReference(f.kind)) return !f.rule.required || ReferenceSet(f) ? "" : "required reference is not set";
    double value = 0;
    // Arrays, structs and other non-numeric kinds pass here even when they carry a minimum.
    if (!f.rule.hasMinimum || !NumberOf(f, value)) return "";
    const double floor = f.rule.minimum;
    // NaN counts as broken. With minimum 0 and aboveMinimum set, 0.5 passes while 0 gives "0 must
    // be above 0".
    if (!std::isnan(value) && value >= floor && !(f.rule.aboveMinimum && value == floor)) return "";
    return Shown(value) + " must be " + (f.rule.aboveMinimum ? "above " : "at least ") + Shown(floor);
}

void ForEachDescribedField(Component& c, const std::function<void(const std::string& path, const FieldRef&)>& fn) {
    FieldWalker walker("", fn);
    c.Describe(walker);
}

std::vector<std::string> UnsetReferences(Component& c) {
    std::vector<std::string> out;
    ForEachDescribedField(c, [&](const std::string& path, const FieldRef& field) {
        // Numbers below their minimum are left out; only references count here.
        if (IsReference(field.kind) && !RuleBroken(field).empty()) out.push_back(path);
    });
    return out;
}

bool LogUnsetReferences(Component& c) {
    const std::vector<std::string> unset = UnsetReferences(c);
    for (const std::string& field : unset)
        Log::Error(std::string(c.TypeName()) + " on '" + c.gameObject().Path() + "': " + field + " is not set");
    return unset.empty();
}

}  // namespace cordon
