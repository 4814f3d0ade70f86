#pragma once
// Component: the unit of game behaviour, attached to a GameObject. The world
// calls the lifecycle hooks below at fixed points of the frame (see World.h and
// docs/ENGINE.md for the exact order). Overrides of the hooks must be public so
// the world can tell, at AddComponent time, which phases a type takes part in.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

namespace cordon {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

// Declares a component type's name, used by scene data, the execution-order
// table and error messages. Put it first in the class body.
#define CORDON_COMPONENT(Type)                                       \
public:                                                              \
    static constexpr std::string_view kTypeName = #Type;             \
    std::string_view TypeName() const override { return kTypeName; } \
                                                                     \
private:

enum Phase : uint8_t {
    kPhaseUpdate = 1 << 0,
    kPhaseLateUpdate = 1 << 1,
    kPhaseFixedUpdate = 1 << 2,
};

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual std::string_view TypeName() const = 0;
    // Lists editor-set fields and bindable handlers (see Reflect.h).
    virtual void Describe(FieldVisitor&) {}

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics callbacks; `other` is the other collider.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnParticleCollision(GameObject& /*other*/) {}

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an active object, awoken and not destroyed.
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    // Component lookups on this component's object (see GameObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    bool CompareTag(std::string_view tag) const;

    // Delayed calls by name, in scaled game time. The name is looked up among
    // the handlers that Describe lists (methods without an argument).
    void Invoke(std::string_view method, float delay);
    // The same with an explicit body; `name` is what CancelInvoke and
    // IsInvoking match.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Routines. Starting one on an inactive object logs an error and returns
    // an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Where the component sits in each phase: execution order, then scene order.
    int ExecutionOrder() const { return executionOrder_; }
    uint64_t SceneOrder() const { return sceneOrder_; }
    SlotId Slot() const { return slot_; }
    uint8_t Phases() const { return phases_; }

private:
    friend class World;
    friend class GameObject;

    GameObject* object_ = nullptr;
    SlotId slot_;
    uint64_t sceneOrder_ = 0;
    int executionOrder_ = 0;
    uint8_t phases_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool inAwake_ = false;
    // started, enabled on an active object, neither it nor its object destroyed: the one flag the
    // update walks read. Kept in step by RefreshRunnable at every change.
    bool runnable_ = false;
    void RefreshRunnable();
    bool destroyedDuringAwake_ = false;
    // Which phase lists hold it (bits of Phase), and whether a change of
    // runnable_ waits for the lists to catch up; kept by World.
    uint8_t listed_ = 0;
    bool runnableQueued_ = false;
    // Set once it schedules a delayed call or starts a routine, so that
    // freeing the many components that never did skips those lists.
    bool hasInvocations_ = false;
    bool hasRoutines_ = false;
};

namespace detail {
// Which phases a component type takes part in, from whether it overrides the
// hook (the member pointer's class is Component when it does not).
template <class T>
constexpr uint8_t PhasesOf() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kPhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kPhaseLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kPhaseFixedUpdate;
    return m;
}
}  // namespace detail

}  // namespace cordon
