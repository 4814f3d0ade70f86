#pragma once
// World: one running game. It owns the objects, the clock, the frame loop, the
// delayed calls and routines, and the engine systems (physics, audio...) that
// hook into fixed points of the frame. Tests make a fresh World per case.
//
// One frame, in order (World::Step):
//   1. systems' BeginFrame (input, queued SDK callbacks)
//   2. pending Start calls
//   3. fixed steps from accumulated scaled time, at most maxFixedSteps:
//        Start calls, FixedUpdate, systems' FixedStep (physics step, trigger
//        and collision callbacks), WaitForFixedUpdate routines
//   4. pending Start calls, Update
//   5. routines that are due, then delayed calls that are due
//   6. systems' Animate (animators and their events)
//   7. LateUpdate, systems' AfterLateUpdate (camera rigs)
//   8. systems' Render
//   9. WaitForEndOfFrame routines
//  10. deferred destroys
//  11. systems' EndFrame (scene activation)
// Within a phase components run by execution order, then scene order.
//
// Steps 1 to 10 run locked (IsLocked): a call that would free objects,
// replace the scene or step the world waits for its safe point or is
// refused with an error naming it and the caller (docs/ENGINE.md, "The
// lock"); debug builds also fail an assertion.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

namespace cordon {

struct WorldConfig {
    float fixedDeltaTime = 0.02f;
    int maxFixedSteps = 8;                                // per frame; the rest of the backlog is dropped
    float maximumDeltaTime = 1.0f / 3.0f;                 // a longer frame counts as this long
    std::unordered_map<std::string, int> executionOrder;  // type name -> order (default 0)
};

class Time {
public:
    // Scaled time of the current phase: the fixed step inside fixed steps.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class World;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = 0.02f;
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
    float timeScale_ = 1;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

// An engine service that takes part in the frame. Systems are owned by the
// world, one per type, made on first use (World::System<T>()).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void BeginFrame(World&) {}
    virtual void FixedStep(World&, float /*dt*/) {}
    virtual void Animate(World&, float /*dt*/) {}
    virtual void AfterLateUpdate(World&) {}
    virtual void Render(World&) {}
    virtual void EndFrame(World&) {}
    // Lower runs first within a phase; ties in creation order.
    virtual int Priority() const { return 0; }
};

// Makes objects from a template; the scene module provides it.
class TemplateSpawner {
public:
    virtual ~TemplateSpawner() = default;
    // nullptr (with an error logged) when the template does not exist or fails.
    virtual GameObject* Spawn(World& world, const TemplateRef& ref, Transform* parent) = 0;
};

class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const WorldConfig& Config() const { return config_; }
    void SetExecutionOrder(std::unordered_map<std::string, int> order);
    int ExecutionOrderOf(std::string_view typeName) const;
    Time& time() { return time_; }
    const Time& time() const { return time_; }

    // ---- objects
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame; the object's children go with it.
    void Destroy(GameObject* obj);
    void Destroy(Component* comp);
    // For loaders backing out of a failed load and for teardown: no callbacks.
    void DestroyImmediateSilently(GameObject* obj);

    // Instantiates a template (position and rotation as the template stores
    // them). Create and enable steps of the new objects run before it returns.
    GameObject* Instantiate(const TemplateRef& ref, Transform* parent = nullptr);
    GameObject* Instantiate(const TemplateRef& ref, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    void SetTemplateSpawner(TemplateSpawner* spawner) { spawner_ = spawner; }

    // While a batch is open, new components wait; closing the outermost batch
    // runs every waiting create step, then every enable step, in order.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // Lookups see active objects only, in scene order (creation order).
    // Find accepts a name or a "Parent/Child" path (a leading '/' anchors at a root).
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // Including inactive objects; for loaders and tools.
    GameObject* FindByPathIncludingInactive(std::string_view path) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_)
            if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    // Rises whenever an object or component is marked destroyed, so that a
    // system can tell nothing was destroyed since it last looked.
    uint64_t DestroyCount() const { return destroyCount_; }
    std::vector<GameObject*> Roots() const;

    // ---- the frame
    // Runs one frame of `unscaledDt` seconds (capped at maximumDeltaTime).
    void Step(float unscaledDt);
    void StepFrames(int frames, float unscaledDt);
    // Steps frames of `dt` until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds, float dt);

    // ---- systems and services
    template <class T>
    T& System() {
        auto it = systems_.find(typeid(T));
        if (it != systems_.end()) return *static_cast<T*>(it->second.get());
        return *static_cast<T*>(AddSystem(typeid(T), std::make_unique<T>(*this)));
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // Replaces a system of the same type, except while a frame runs (the
    // old one may be mid-phase): then `sys` is dropped, the refusal logged,
    // and the installed one returned.
    template <class T>
    T& InstallSystem(std::unique_ptr<T> sys) {
        return *static_cast<T*>(AddSystem(typeid(T), std::move(sys)));
    }

    // ---- application notices
    void SendApplicationPause(bool paused);
    // Replaces the scene: destroys every object not marked to survive, with
    // their routines and delayed calls, running their disable and destroy steps.
    // Refused while locked (SceneManager::LoadScene replaces at the frame's end).
    void DestroyAllExceptSurvivors();

    // ---- the lock
    // True from the start of World::Step to the end of its deferred
    // destroys: component and system phases are walking.
    bool IsLocked() const { return locked_; }
    // Who is running now, for messages: "Update of Spinner on 'A/B'", or the
    // phase when no component is ("the systems' FixedStep").
    std::string LockHolder() const;
    // Logs `call` as refused because the world is locked, naming the caller
    // and `advice` (what to do instead), and fails a debug assertion.
    void RefuseWhileLocked(std::string_view call, std::string_view advice) const;

    // ---- used by Component; not for game code
    void ScheduleInvoke(Component& owner, std::string name, float delay, float repeat, std::function<void()> fn);
    void CancelInvoke(const Component& owner, std::string_view name);  // empty name: all
    bool IsInvoking(const Component& owner, std::string_view name) const;
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(SlotId id);
    static void StopRoutineAnywhere(SlotId id);
    void StopAllRoutines(const Component& owner);
    void OnComponentEnabledChanged(Component& c);
    void OnRunnableChanged(Component& c);
    void OnObjectActiveChanged(GameObject& obj, bool wasActiveInHierarchy);
    void AttachComponent(GameObject& obj, std::unique_ptr<Component> comp, uint8_t phases);
    uint64_t NextSceneOrder() { return ++sceneOrder_; }

    // Guard around every callback into game code: a throw is logged with the
    // component and object, and the frame goes on.
    void SafeCall(Component& c, const char* what, const std::function<void()>& fn);

private:
    struct Invocation;
    struct RoutineState;
    struct OrderKey {
        int order;       // execution order
        uint64_t scene;  // scene order, unique
        auto operator<=>(const OrderKey&) const = default;
    };
    // A phase's walk: the runnable components that have its hook, in
    // execution then scene order. The keys sit beside the pointers, so
    // keeping the list sorted never reads the components themselves.
    struct PhaseList {
        std::vector<Component*> items;  // null: stopped being runnable during the walk
        std::vector<OrderKey> keys;
        size_t holes = 0;  // null items, swept when the walk ends
    };
    static OrderKey KeyOf(const Component& c) { return {c.executionOrder_, c.sceneOrder_}; }

    WorldSystem* AddSystem(std::type_index type, std::unique_ptr<WorldSystem> sys);
    void RunStarts();
    void RunPhase(uint8_t phase);
    template <uint8_t P>
    void WalkPhase(PhaseList& list);
    void SyncPhaseLists();
    void PatchWalk(Component& c);
    static void ApplyToList(PhaseList& list, std::vector<std::pair<OrderKey, Component*>>& add,
                            std::vector<OrderKey>& remove);
    void MarkDestroyed(GameObject& obj);
    bool MadeWhileLocked(const GameObject& obj) const;
    void SweepReleasedObjects();
    void FixedSteps();
    void ResumeRoutines(WaitKind phaseKind);
    void RunDueInvocations();
    void ProcessDestroys();
    void Awaken(std::vector<Component*>& list);
    void Activate(GameObject& root);
    void Deactivate(GameObject& root);
    void StopRoutinesOfInactive();
    void ResumeOne(RoutineState& r);
    void DestroyNow(GameObject* obj, bool callbacks);
    void DestroyComponentNow(Component* c, bool callbacks);
    void Unregister(Component* c);
    void SortByOrder(std::vector<Component*>& list) const;
    std::string Describe(const Component& c) const;

    WorldConfig config_;
    Time time_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // scene order; released ones until swept
    bool objectsReleased_ = false;                      // some await the sweep
    // Slots rather than pointers where an entry may outlive its component,
    // so that freeing one never searches these lists.
    std::vector<SlotId> pendingStart_;
    std::vector<SlotId> batch_;
    int batchDepth_ = 0;
    uint64_t sceneOrder_ = 0;

    // Indexed by the phase's bit number (kPhaseUpdate 0, kPhaseLateUpdate 1, kPhaseFixedUpdate 2).
    PhaseList lists_[3];
    int walking_ = -1;                                          // the list being walked, or -1
    size_t walkIndex_ = 0;                                      // its current entry
    std::vector<SlotId> runnableChanged_;                       // not yet applied to the lists
    std::vector<std::pair<uint8_t, OrderKey>> releasedListed_;  // freed while listed: (lists, key)

    std::vector<SlotId> destroyObjects_;
    std::vector<SlotId> destroySilently_;  // DestroyImmediateSilently while locked
    std::vector<SlotId> destroyComponents_;
    uint64_t destroyCount_ = 0;

    bool stepping_ = false;  // inside Step, EndFrame included
    bool locked_ = false;    // inside Step, up to the deferred destroys
    const char* phaseName_ = "";
    Component* running_ = nullptr;  // the component in a guarded callback
    const char* runningWhat_ = "";
    uint64_t lockSceneOrder_ = 0;  // scene order when the lock was taken

    std::vector<Invocation> invocations_;
    uint64_t invokeSeq_ = 0;
    std::vector<std::unique_ptr<RoutineState>> routines_;  // start order

    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemOrder_;
    std::vector<WorldSystem*> SystemsNow() const;
    TemplateSpawner* spawner_ = nullptr;
    bool tearingDown_ = false;
};

}  // namespace cordon
