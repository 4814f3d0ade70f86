#pragma once
// Field and handler description. A component lists its editor-set fields and
// its bindable handlers once, in Describe(FieldVisitor&); the scene loader, the
// validator, delayed calls by name and the desktop inspector all walk that one
// description. Nothing here allocates per frame: it runs at load and edit time.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace cordon {

class Component;
class GameObject;

// A reference to an object template (a JSON file under data/templates), by name.
struct TemplateRef {
    std::string name;
    bool Empty() const { return name.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

// A reference to an asset (sprite, clip, controller, mesh...) by name.
struct AssetRef {
    std::string name;
    bool Empty() const { return name.empty(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

// Names of an enum's values; values are the index unless given.
struct EnumNames {
    std::vector<std::pair<std::string, int>> entries;
    EnumNames(std::initializer_list<const char*> names) {
        int i = 0;
        for (const char* n : names) entries.emplace_back(n, i++);
    }
    EnumNames(std::initializer_list<std::pair<const char*, int>> named) {
        for (const auto& [n, v] : named) entries.emplace_back(n, v);
    }
    const std::string* NameOf(int v) const {
        for (const auto& e : entries)
            if (e.second == v) return &e.first;
        return nullptr;
    }
    const int* ValueOf(std::string_view name) const {
        for (const auto& e : entries)
            if (e.first == name) return &e.second;
        return nullptr;
    }
};

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Enum,
    Object,
    Component,
    Template,
    Asset,
    Array,
    Struct,
    Calls,  // std::vector<PersistentCall>: a UI event's scene-bound calls
};

class FieldVisitor;

// What the data must give a field beyond its type, as a spawn table would say
// it. A required reference (object, component, template) is one the game
// reaches without a test, so one left unset is a data error `cordon check`
// reports, never a crash in play; other references may be left unset.
// Numbers may carry a floor: counts at least 0, durations above 0.
struct FieldRule {
    bool required = false;
    bool hasMinimum = false;
    bool aboveMinimum = false;  // the value must lie above `minimum`, not at it
    double minimum = 0;
};

// One described field, type-erased. `ptr` points at the member for the plain
// kinds; the others carry the operations they need.
struct FieldRef {
    FieldKind kind = FieldKind::Int;
    void* ptr = nullptr;
    FieldRule rule;  // an array's rule holds for each of its elements

    // Enum
    const EnumNames* enumNames = nullptr;
    std::function<int()> getInt;
    std::function<void(int)> setInt;

    // Component reference: expected type name, and an assignment that checks
    // the type (returns false when the component is not of that type).
    std::string_view componentType;
    std::function<bool(Component*)> assignComponent;
    std::function<Component*()> getComponent;

    // Array
    std::function<size_t()> size;
    std::function<void(size_t)> resize;
    std::function<FieldRef(size_t)> element;

    // Struct
    std::function<void(FieldVisitor&)> describe;
};

enum class ArgKind { None, Int, Float, String, Bool, Object };

struct PersistentCall;
template <class... Args>
class PersistentEvent;

struct HandlerArg {
    ArgKind kind = ArgKind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Handle<GameObject> obj;
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsPersistentEvent : std::false_type {};
template <class... A>
struct IsPersistentEvent<PersistentEvent<A...>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};

template <class T>
concept Describable = requires(T t, FieldVisitor& v) {
    t.Describe(v);
};
}  // namespace detail

template <class T>
FieldRef MakeFieldRef(T& value);

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Visit(std::string_view name, const FieldRef& field) = 0;
    // A handler the scene data may bind to a UI event, or a delayed call may
    // name. `call` receives the bound argument (ArgKind::None for none).
    virtual void VisitMethod(std::string_view /*name*/, ArgKind /*kind*/,
                             const std::function<void(const HandlerArg&)>& /*call*/) {}

    // Any plain, vector, handle or describable struct field.
    template <class T>
    void Field(std::string_view name, T& value) {
        Visit(name, MakeFieldRef(value));
    }
    // A reference (or list of them) the game uses without a test: the data must set it.
    template <class T>
    void Required(std::string_view name, T& value) {
        Ruled(name, value, FieldRule{.required = true});
    }
    // A number (or list of numbers) that must be at least `minimum`: a count.
    template <class T>
    void AtLeast(std::string_view name, T& value, double minimum) {
        Ruled(name, value, FieldRule{.hasMinimum = true, .minimum = minimum});
    }
    // A number that must lie above `minimum`: a duration or a rate.
    template <class T>
    void Above(std::string_view name, T& value, double minimum) {
        Ruled(name, value, FieldRule{.hasMinimum = true, .aboveMinimum = true, .minimum = minimum});
    }
    template <class T>
    void Ruled(std::string_view name, T& value, const FieldRule& rule) {
        FieldRef r = MakeFieldRef(value);
        r.rule = rule;
        Visit(name, r);
    }

    template <class E>
    void Enum(std::string_view name, E& value, const EnumNames& names) {
        static_assert(std::is_enum_v<E>);
        FieldRef r;
        r.kind = FieldKind::Enum;
        r.ptr = &value;
        r.enumNames = &names;
        r.getInt = [&value] { return static_cast<int>(value); };
        r.setInt = [&value](int v) { value = static_cast<E>(v); };
        Visit(name, r);
    }

    template <class E>
    void EnumArray(std::string_view name, std::vector<E>& values, const EnumNames& names) {
        FieldRef r;
        r.kind = FieldKind::Array;
        r.ptr = &values;
        r.size = [&values] { return values.size(); };
        r.resize = [&values](size_t n) { values.resize(n); };
        r.element = [&values, &names](size_t i) {
            FieldRef e;
            e.kind = FieldKind::Enum;
            e.ptr = &values[i];
            e.enumNames = &names;
            E* p = &values[i];
            e.getInt = [p] { return static_cast<int>(*p); };
            e.setInt = [p](int v) { *p = static_cast<E>(v); };
            return e;
        };
        Visit(name, r);
    }

    template <class C>
    void Method(std::string_view name, C* self, void (C::*fn)()) {
        VisitMethod(name, ArgKind::None, [self, fn](const HandlerArg&) { (self->*fn)(); });
    }
    template <class C>
    void Method(std::string_view name, C* self, void (C::*fn)(int)) {
        VisitMethod(name, ArgKind::Int, [self, fn](const HandlerArg& a) { (self->*fn)(a.i); });
    }
    template <class C>
    void Method(std::string_view name, C* self, void (C::*fn)(float)) {
        VisitMethod(name, ArgKind::Float, [self, fn](const HandlerArg& a) { (self->*fn)(a.f); });
    }
    template <class C>
    void Method(std::string_view name, C* self, void (C::*fn)(bool)) {
        VisitMethod(name, ArgKind::Bool, [self, fn](const HandlerArg& a) { (self->*fn)(a.b); });
    }
    template <class C>
    void Method(std::string_view name, C* self, void (C::*fn)(const std::string&)) {
        VisitMethod(name, ArgKind::String, [self, fn](const HandlerArg& a) { (self->*fn)(a.s); });
    }
    template <class C>
    void Method(std::string_view name, C* self, void (C::*fn)(std::string)) {
        VisitMethod(name, ArgKind::String, [self, fn](const HandlerArg& a) { (self->*fn)(a.s); });
    }
    template <class C>
    void Method(std::string_view name, C* self, void (C::*fn)(GameObject*)) {
        VisitMethod(name, ArgKind::Object, [self, fn](const HandlerArg& a) { (self->*fn)(a.obj.Get()); });
    }
};

template <class T>
FieldRef MakeFieldRef(T& value) {
    FieldRef r;
    r.ptr = &value;
    if constexpr (std::is_same_v<T, bool>) {
        r.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<T, int>) {
        r.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<T, float>) {
        r.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<T, std::string>) {
        r.kind = FieldKind::String;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        r.kind = FieldKind::Vector2;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        r.kind = FieldKind::Vector3;
    } else if constexpr (std::is_same_v<T, Vector4>) {
        r.kind = FieldKind::Vector4;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        r.kind = FieldKind::Quaternion;
    } else if constexpr (std::is_same_v<T, Color>) {
        r.kind = FieldKind::Color;
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        r.kind = FieldKind::Template;
    } else if constexpr (std::is_same_v<T, AssetRef>) {
        r.kind = FieldKind::Asset;
    } else if constexpr (std::is_same_v<T, Handle<GameObject>>) {
        r.kind = FieldKind::Object;
    } else if constexpr (detail::IsHandle<T>::value) {
        using Target = typename detail::IsHandle<T>::Target;
        r.kind = FieldKind::Component;
        r.componentType = Target::kTypeName;
        r.assignComponent = [&value](Component* c) {
            if (!c) {
                value.Reset();
                return true;
            }
            auto* t = dynamic_cast<Target*>(c);
            if (!t) return false;
            value.Reset(t);
            return true;
        };
        r.getComponent = [&value]() -> Component* { return value.Get(); };
    } else if constexpr (detail::IsPersistentEvent<T>::value) {
        r.kind = FieldKind::Calls;
        r.ptr = &value.persistent;
    } else if constexpr (detail::IsVector<T>::value) {
        r.kind = FieldKind::Array;
        r.size = [&value] { return value.size(); };
        r.resize = [&value](size_t n) { value.resize(n); };
        r.element = [&value](size_t i) { return MakeFieldRef(value[i]); };
    } else if constexpr (detail::Describable<T>) {
        r.kind = FieldKind::Struct;
        r.describe = [&value](FieldVisitor& v) { value.Describe(v); };
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be described; use Enum() for enums");
    }
    return r;
}

}  // namespace cordon
