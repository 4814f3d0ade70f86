#pragma once
// Animator: runs one state machine of an AnimatorController on its object.
//
// Stepping: AnimatorSystem advances every active, enabled animator once per
// frame in the Animate phase, by the scaled frame time times `speed` times the
// state's speed (so it stands still at time scale 0). One step:
//   1. the current state's normalised time moves on (it is not wrapped: 2.25
//      is a quarter into the third loop; a non-looping state keeps counting
//      past 1 and its events fire once);
//   2. the events whose time lies in (before, after] fire, once per loop
//      crossed; on the first step after entering a state the start is
//      included, so an event at 0 fires;
//   3. transitions are checked, any-state ones first, then the current
//      state's, in list order; the first whose conditions hold is taken and
//      consumes the triggers it tested. The target becomes current at once,
//      at time 0; it starts moving on the next step. While a transition's
//      blend time runs no other transition is taken.
// Play and CrossFade switch the state at once; called in Update, the new
// state is advanced in the same frame's Animate phase.
//
// Events call the handler of that name, through Describe, on every component
// of the animator's object that lists it (with the event's argument, or none
// when the handler takes none); no receiver at all logs an error.
//
// Disabling the component only pauses it. Deactivating its object resets it:
// on the next enable it starts over in the default state with default
// parameters.
//
// With no controller the animator still records parameters and the state
// named by Play or CrossFade, so game code can be driven and checked without
// animation data; nothing advances then.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace cordon {

class Animator : public Component {
    CORDON_COMPONENT(Animator)
public:
    AssetRef controller;  // data/animators/<name>.json, resolved at creation
    bool applyRootMotion = false;
    float speed = 1;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* runtimeController() const { return ctrl_.get(); }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Only layer 0 exists; -1 means it too.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    // Switches to `state`, starting it at normalizedTimeOffset, with a blend of
    // normalizedDuration of the current state's length (reported by
    // IsInTransition; only a state's local position is blended). A state
    // crossfading to itself restarts.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTimeOffset = 0);

    const std::string& currentStateName() const { return stateName_; }
    bool IsCurrentState(std::string_view name) const { return stateName_ == name; }
    float normalizedTime() const { return static_cast<float>(time_); }
    bool IsInTransition() const { return transitionLeft_ > 0; }
    bool HasState(std::string_view name) const;

    // Calls the event's receivers now, as a clip event would (tests, and
    // clips without data).
    void FireEvent(std::string_view function, const HandlerArg& argument = {});

    // One animation step of `dt` scaled seconds; AnimatorSystem calls it.
    void Advance(float dt);

private:
    struct Value {
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float f = 0;
        bool b = false;
    };

    void ResetToDefaults();
    void EnterState(const AnimatorState* state, double normalizedTime);
    void StartBlend(double seconds);
    void ApplyPose();
    Value* Param(std::string_view name, AnimatorParameterType type, const char* op);
    const Value* FindParam(std::string_view name) const;
    void FireEvents(double from, double to, bool inclusive);
    bool TryTransitions(double from, double to);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitReached(const AnimatorTransition& t, double from, double to) const;

    std::shared_ptr<const AnimatorController> ctrl_;
    // A controller's few parameters side by side, found by name without a
    // string made: game code sets them by name on every figure every step,
    // and a short walk over one block beats a hash and a node per lookup.
    class Params {
    public:
        Value* Find(std::string_view name) {
            for (auto& [n, v] : entries_)
                if (n == name) return &v;
            return nullptr;
        }
        const Value* Find(std::string_view name) const { return const_cast<Params*>(this)->Find(name); }
        Value& Set(std::string_view name, const Value& value) {
            if (Value* v = Find(name)) return *v = value;
            return entries_.emplace_back(std::string(name), value).second;
        }
        void Clear() { entries_.clear(); }

    private:
        std::vector<std::pair<std::string, Value>> entries_;
    };
    Params params_;
    const AnimatorState* state_ = nullptr;
    std::string stateName_;
    double time_ = 0;            // normalised, unwrapped
    double transitionLeft_ = 0;  // seconds
    double blendTotal_ = 0;      // seconds, of the blend into the current state
    Vector3 poseFrom_{0};        // local position when the current state was entered
    bool entryInclusive_ = false;
    bool resetOnEnable_ = false;
    uint64_t stateSerial_ = 0;  // bumped on every state change, so events of a left state stop
};

}  // namespace cordon
