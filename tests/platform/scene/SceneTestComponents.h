/*
 * Ties names used in scene data to members and handlers: the Describe methods pass both to a
 * FieldVisitor. RegisterTestComponents puts the component types into the global registry and has
 * to run before data names them. Recorder's callbacks append to the shared list g_events, which
 * keeps growing until a test clears it, and LifecycleEvents returns a filtered copy of that list.
 */
#pragma once
// Small components the scene tests load from data: one with a field of every
// kind, handler targets, and a recorder of lifecycle callbacks.

#include <string>
#include <vector>

#include "platform/core/PersistentEvent.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace cordon::scenetest {

// Being inline, this is one list for all the sources that include the header, so what the
// components write is what the tests read.
inline std::vector<std::string> g_events;

// Hold is 5 rather than 2, so mixing up an entry's value with its position in the list would show.
enum class Mode { Trigger = 0, Click = 1, Hold = 5 };
inline const EnumNames kModeNames{{"Trigger", 0}, {"Click", 1}, {"Hold", 5}};

struct Entry {
    int count = 0;
    std::string label;
    Handle<GameObject> target;
    void Describe(FieldVisitor& v) {
        v.Field("count", count);
        v.Field("label", label);
        v.Field("target", target);
    }
};

class Target : public Component {
    CORDON_COMPONENT(Target)
public:
    // One slot for each handler's argument, holding only the latest call. `pings` is the exception
    // and counts its calls.
    int pings = 0;
    int lastInt = 0;
    float lastFloat = 0;
    bool lastBool = false;
    std::string lastString;
    GameObject* lastObject = nullptr;

    void Ping() { ++pings; }
    void SetInt(int v) { lastInt = v; }
    void SetFloat(float v) { lastFloat = v; }
    void SetBool(bool v) { lastBool = v; }
    void SetString(const std::string& v) { lastString = v; }
    void SetObject(GameObject* v) { lastObject = v; }

    // Each handler is paired with `this`, so a binding calls this very instance.
    void Describe(FieldVisitor& v) override {
        v.Method("Ping", this, &Target::Ping);
        v.Method("SetInt", this, &Target::SetInt);
        v.Method("SetFloat", this, &Target::SetFloat);
        v.Method("SetBool", this, &Target::SetBool);
        v.Method("SetString", this, &Target::SetString);
        v.Method("SetObject", this, &Target::SetObject);
    }
};

// A subclass: a Handle<Target> field accepts it.
class SpecialTarget : public Target {
    CORDON_COMPONENT(SpecialTarget)
};

// Several types appear twice so that two notations can be bound side by side: rot and rotQ, tint
// and hexTint, target and targetExplicit.
class AllFields : public Component {
    CORDON_COMPONENT(AllFields)
public:
    bool flag = false;
    // Non-zero defaults such as 7, 1.5 and {1, 2} let a test tell a field that was left alone from
    // one that was reset.
    int count = 7;
    float speed = 1.5f;
    std::string label = "default";
    Mode mode = Mode::Click;
    Vector2 v2{0, 0};
    Vector3 v3{0, 0, 0};
    Vector4 v4{0, 0, 0, 0};
    Quaternion rot = math::Identity();
    Quaternion rotQ = math::Identity();
    Color tint = Color::White();
    Color hexTint = Color::White();
    std::vector<int> numbers{1, 2};
    std::vector<Mode> modes;
    std::vector<Entry> entries;
    Entry single;
    Handle<GameObject> other;
    Handle<Target> target;
    Handle<Target> targetExplicit;
    TemplateRef prefab;
    AssetRef icon;
    PersistentEvent<> onClick;
    PersistentEvent<float> onValue;

    void Describe(FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Enum("mode", mode, kModeNames);
        v.Field("v2", v2);
        v.Field("v3", v3);
        v.Field("v4", v4);
        v.Field("rot", rot);
        v.Field("rotQ", rotQ);
        v.Field("tint", tint);
        v.Field("hexTint", hexTint);
        v.Field("numbers", numbers);
        v.EnumArray("modes", modes, kModeNames);
        v.Field("entries", entries);
        v.Field("single", single);
        v.Field("other", other);
        v.Field("target", target);
        v.Field("targetExplicit", targetExplicit);
        v.Field("prefab", prefab);
        v.Field("icon", icon);
        v.Field("onClick", onClick);
        v.Field("onValue", onValue);
    }
};

class Recorder : public Component {
    CORDON_COMPONENT(Recorder)
public:
    std::string id = "r";
    Handle<GameObject> link;
    void Describe(FieldVisitor& v) override {
        v.Field("id", id);
        v.Field("link", link);
    }
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    // An id of "a" yields "a.Awake". The id is read at the time of the call, so it has to be bound
    // before Awake; otherwise the entry would start with the default "r".
    void Add(const char* what) { g_events.push_back(id + "." + what); }
};

// Adds nothing to Recorder but a type of its own, which data can name separately.
class EarlyRecorder : public Recorder {
    CORDON_COMPONENT(EarlyRecorder)
};

inline void RegisterTestComponents() {
    auto& r = ComponentRegistry::Global();
    r.Register<Target>();
    r.Register<SpecialTarget>();
    r.Register<AllFields>();
    r.Register<Recorder>();
    r.Register<EarlyRecorder>();
}

// Events without the per-frame Update lines.
inline std::vector<std::string> LifecycleEvents() {
    std::vector<std::string> out;
    for (const auto& e : g_events)
        if (e.find(".Update") == std::string::npos) out.push_back(e);
    return out;
}

}  // namespace cordon::scenetest
