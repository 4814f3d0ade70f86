/*
 * Runs a one-layer state machine over named parameters. Each Advance moves the normalized time on,
 * blends the local position, fires the animation events passed in that step and then tries the
 * transitions. Every change of state under a controller goes through EnterState, which raises
 * stateSerial_; code that calls event handlers compares the serial afterwards to learn that the
 * state was replaced under it. Without a controller the animator only records the parameters and
 * state names it is given.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cordon {

namespace {
const char* TypeText(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

// Collects the handlers of one name that a component describes.
class HandlerFinder : public FieldVisitor {
public:
    explicit HandlerFinder(std::string_view name) : name_(name) {}
    void Visit(std::string_view, const FieldRef&) override {}
    // One name may be described several times with different argument kinds; all are kept and
    // FireEvent picks.
    void VisitMethod(std::string_view name, ArgKind kind, const std::function<void(const HandlerArg&)>& call) override {
        if (name == name_) found.push_back({kind, call});
    }
    std::vector<std::pair<ArgKind, std::function<void(const HandlerArg&)>>> found;

private:
    std::string_view name_;
};
}  // namespace

void Animator::Describe(FieldVisitor& v) {
    v.Field("controller", controller);
    v.Field("applyRootMotion", applyRootMotion);
    v.Field("speed", speed);
}

void Animator::Awake() {
    AnimatorSystem& sys = world().System<AnimatorSystem>();
    sys.Add(*this);
    // A controller set from code before Awake is kept; the scene's name is looked up only when
    // there is none.
    if (!ctrl_ && !controller.Empty()) {
        ctrl_ = sys.Find(controller.name);
        if (!ctrl_)
            Log::Error("Animator on '" + gameObject().Path() + "': controller '" + controller.name +
                       "' could not be loaded");
    }
    // Also clears parameters that were set before Awake.
    ResetToDefaults();
}

void Animator::OnEnable() {
    if (resetOnEnable_) ResetToDefaults();
    resetOnEnable_ = false;
}

void Animator::OnDisable() {
    // Only the object going inactive causes a reset on the next enable. Switching off just this
    // component keeps its state, time and parameters.
    if (!gameObject().activeInHierarchy()) resetOnEnable_ = true;
}

void Animator::OnDestroy() {
    if (auto* sys = world().FindSystem<AnimatorSystem>()) sys->Remove(*this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    ctrl_ = std::move(c);
    controller.name = ctrl_ ? ctrl_->name : std::string();
    ResetToDefaults();
}

// Order matters: the parameters get their defaults before the default state is entered. With no
// controller everything is left empty.
void Animator::ResetToDefaults() {
    params_.Clear();
    transitionLeft_ = 0;
    if (!ctrl_) {
        state_ = nullptr;
        stateName_.clear();
        time_ = 0;
        return;
    }
    for (const auto& p : ctrl_->parameters) {
        Value v;
        v.type = p.type;
        // Ints live in the same float as Float parameters, so conditions compare either kind with
        // one field; rounding keeps the default whole.
        v.f = p.type == AnimatorParameterType::Int ? std::round(p.defaultFloat) : p.defaultFloat;
        v.b = p.defaultBool;
        params_.Set(p.name, v);
    }
    EnterState(ctrl_->DefaultState(), 0);
}

void Animator::EnterState(const AnimatorState* state, double normalizedTime) {
    state_ = state;
    stateName_ = state ? state->name : std::string();
    time_ = normalizedTime;
    // Lets the first step in a state include its starting point, so an event at time 0 fires.
    entryInclusive_ = true;
    // Raised even when the same state is entered again, so a restart made by a handler is noticed
    // too.
    ++stateSerial_;
    // Must be read before StartBlend(0), which moves the object straight to the new state's
    // position. A caller that wants a blend calls StartBlend again with a duration, which puts the
    // object back at poseFrom_ and starts from there.
    poseFrom_ = transform().localPosition();
    StartBlend(0);
}

void Animator::StartBlend(double seconds) {
    transitionLeft_ = blendTotal_ = seconds;
    ApplyPose();
}

void Animator::ApplyPose() {
    if (!state_ || !state_->localPosition) return;
    // The blended share: with 0.1 s left of 0.4 s, t is 0.75. A blend of zero length counts as
    // finished. States without a position leave the transform alone.
    const double t = blendTotal_ > 0 ? 1.0 - transitionLeft_ / blendTotal_ : 1.0;
    transform().SetLocalPosition(math::Lerp(poseFrom_, *state_->localPosition, static_cast<float>(t)));
}

// ---------------------------------------------------------------- parameters

Animator::Value* Animator::Param(std::string_view name, AnimatorParameterType type, const char* op) {
    // With a controller, only its declared parameters can be set, and others give a warning.
    // Without one, the first set creates the parameter and fixes its type. Null means the setter
    // must do nothing.
    Value* v = params_.Find(name);
    if (!v) {
        if (ctrl_) {
            Log::Warning("Animator on '" + gameObject().Path() + "': " + op + ": parameter '" + std::string(name) +
                         "' does not exist in controller '" + ctrl_->name + "'");
            return nullptr;
        }
        v = &params_.Set(name, Value{type, 0, false});
    }
    if (v->type != type) {
        Log::Warning("Animator on '" + gameObject().Path() + "': " + op + ": parameter '" + std::string(name) +
                     "' is a " + TypeText(v->type) + ", not a " + TypeText(type));
        return nullptr;
    }
    return v;
}

const Animator::Value* Animator::FindParam(std::string_view name) const { return params_.Find(name); }

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Param(name, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    // The getters are silent: a missing parameter or one of another type reads as false or 0.
    const Value* v = FindParam(name);
    return v && v->type == AnimatorParameterType::Bool && v->b;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Param(name, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Value* v = FindParam(name);
    return v && v->type == AnimatorParameterType::Float ? v->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Param(name, AnimatorParameterType::Int, "SetInteger")) v->f = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const Value* v = FindParam(name);
    return v && v->type == AnimatorParameterType::Int ? static_cast<int>(v->f) : 0;
}
void Animator::SetTrigger(std::string_view name) {
    // Stays set until a transition that names it is taken, ResetTrigger is called or the animator
    // resets.
    if (Value* v = Param(name, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Param(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}

// ---------------------------------------------------------------- states

bool Animator::HasState(std::string_view name) const { return ctrl_ && ctrl_->FindState(name); }

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    CrossFade(state, 0, layer, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTimeOffset) {
    // Zero and negative layers both mean the only layer.
    if (layer > 0) {
        Log::Warning("Animator on '" + gameObject().Path() + "': layer " + std::to_string(layer) +
                     " does not exist (only layer 0)");
        return;
    }
    if (!ctrl_) {
        // Stand-in mode: remember what was asked for.
        stateName_ = std::string(state);
        // state_ stays null here, so Advance does nothing: no events fire and the time stands
        // still.
        time_ = normalizedTimeOffset;
        ++stateSerial_;
        return;
    }
    const AnimatorState* target = ctrl_->FindState(state);
    if (!target) {
        Log::Warning("Animator on '" + gameObject().Path() + "': state '" + std::string(state) +
                     "' could not be found in controller '" + ctrl_->name + "'");
        return;
    }
    // Read before EnterState replaces state_. The duration is a fraction of the state being left:
    // 0.25 of a 2 s state blends for 0.5 s. With no current state, the target's length is used.
    const float fromLength = state_ ? state_->length : target->length;
    EnterState(target, normalizedTimeOffset);
    StartBlend(normalizedDuration > 0 ? normalizedDuration * fromLength : 0);
}

// ---------------------------------------------------------------- stepping

void Animator::Advance(float dt) {
    if (!ctrl_ || !state_) return;
    // A negative speed stops the animator rather than playing it backwards.
    const double rate = std::max(0.0, static_cast<double>(speed) * state_->speed);
    const double scaled = dt * rate;
    const double from = time_;
    // Time is counted in state lengths: 0.1 s at rate 1 in a 2 s state adds 0.05. In a looping
    // state it runs on past 1, and the whole part is the loop number.
    const double to = from + scaled / state_->length;
    const bool inclusive = entryInclusive_;
    const uint64_t serial = stateSerial_;
    // Time and flag are stored before any handler runs; written afterwards, they would overwrite
    // what a Play made inside a handler had set.
    time_ = to;
    entryInclusive_ = false;
    if (transitionLeft_ > 0) {
        // The blend runs on scaled time, so an animator at speed 0 holds its blend as well.
        transitionLeft_ = std::max(0.0, transitionLeft_ - scaled);
        ApplyPose();
    }
    FireEvents(from, to, inclusive);
    // A handler may have switched the state or switched this animator off.
    if (serial != stateSerial_ || !isActiveAndEnabled()) return;
    // Events still fire during a blend, but transitions wait until it has ended; one that ends in
    // this step lets them be tried at once.
    if (transitionLeft_ > 0) return;
    TryTransitions(from, to);
}

// Fires the events in the range after `from` up to and including `to`, so one on the border of two
// steps fires once. Each loop number the step touches is checked: going from 0.9 to 1.2, an event
// at 0.1 is tested at 0.1 and 1.1, and fires at 1.1. A state that does not loop has only pass 0,
// so its events cannot come round again.
void Animator::FireEvents(double from, double to, bool inclusive) {
    if (state_->events.empty() || to < from) return;
    const AnimatorState* state = state_;
    const uint64_t serial = stateSerial_;
    const double firstLoop = state->loop ? std::floor(from) : 0;
    const double lastLoop = state->loop ? std::floor(to) : 0;
    for (double k = firstLoop; k <= lastLoop; ++k) {
        for (const AnimationEvent& e : state->events) {
            const double at = k + e.normalizedTime;
            const bool after = inclusive ? at >= from : at > from;
            if (!after || at > to) continue;
            FireEvent(e.function, e.argument);
            // After a switch of state the remaining events belong to a state no longer playing, so
            // they are dropped.
            if (serial != stateSerial_ || !isActiveAndEnabled()) return;
        }
    }
}

void Animator::FireEvent(std::string_view function, const HandlerArg& argument) {
    bool received = false;
    // Components listed before the call: one added by a handler waits for the next event.
    std::vector<Handle<Component>> targets;
    for (const auto& c : gameObject().Components()) targets.emplace_back(c.get());
    for (const auto& h : targets) {
        Component* c = h.Get();
        // An earlier handler of this event may have destroyed the component.
        if (!c || c->IsDestroyed()) continue;
        HandlerFinder finder(function);
        c->Describe(finder);
        for (const auto& [kind, call] : finder.found) {
            // A handler without an argument accepts any event; otherwise the kinds must match. The
            // first fit is called and the rest of that component's are passed over, but other
            // components can still receive the event.
            if (kind != ArgKind::None && kind != argument.kind) continue;
            received = true;
            world().SafeCall(*c, "animation event", [&call = call, &argument] { call(argument); });
            break;
        }
    }
    if (!received)
        Log::Error("Animator on '" + gameObject().Path() + "': animation event '" + std::string(function) +
                   "' has no receiver" + (stateName_.empty() ? std::string() : " (state '" + stateName_ + "')"));
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, and an empty list holds. A missing parameter fails every mode,
    // IfNot included. If and IfNot read the flag shared by Bool and Trigger; the other modes read
    // the number.
    for (const auto& c : t.conditions) {
        const Value* v = FindParam(c.parameter);
        if (!v) return false;
        switch (c.mode) {
            case ConditionMode::If:
                if (!v->b) return false;
                break;
            case ConditionMode::IfNot:
                if (v->b) return false;
                break;
            case ConditionMode::Greater:
                if (!(v->f > c.threshold)) return false;
                break;
            case ConditionMode::Less:
                if (!(v->f < c.threshold)) return false;
                break;
            case ConditionMode::Equals:
                if (v->f != c.threshold) return false;
                break;
            case ConditionMode::NotEqual:
                if (v->f == c.threshold) return false;
                break;
        }
    }
    return true;
}

bool Animator::ExitReached(const AnimatorTransition& t, double from, double to) const {
    if (!t.exitTime) return true;
    const double e = *t.exitTime;
    // In a looping state an exit time below 1 comes round again every loop.
    if (state_->loop && e < 1) {
        // With exit time 0.75, a step from 1.6 to 1.8 finds the crossing at 1.75 and passes. A
        // step from 1.9 to 2.1 first gets 2.75, falls back to 1.75, and fails because that was
        // passed earlier. The conditions must therefore hold in the very step that crosses.
        double at = std::floor(to) + e;
        if (at > to) at -= 1;  // the latest crossing at or before `to`
        return at > from;
    }
    // Here the exit stays open once reached, so a condition that comes true later can still take
    // the transition.
    return to >= e;
}

bool Animator::TryTransitions(double from, double to) {
    const AnimatorTransition* chosen = nullptr;
    // Transitions from any state are tried first, then those of the current state. Within a pass
    // the first match in list order wins, and at most one is taken per step.
    for (int pass = 0; pass < 2 && !chosen; ++pass) {
        for (const auto& t : ctrl_->transitions) {
            const bool any = t.from == AnimatorController::kAnyState;
            if (pass == 0 ? !any : (any || t.from != state_->name)) continue;
            // Without this, an any-state transition whose conditions stay true would restart its
            // own target again and again.
            if (any && t.to == state_->name && !t.canTransitionToSelf) continue;
            if (!ExitReached(t, from, to) || !ConditionsHold(t)) continue;
            chosen = &t;
            break;
        }
    }
    if (!chosen) return false;
    for (const auto& c : chosen->conditions) {
        // Only triggers named by the chosen transition are used up; others stay set for a later
        // one.
        if (Value* v = params_.Find(c.parameter); v && v->type == AnimatorParameterType::Trigger) v->b = false;
    }
    // Saved before EnterState, since the duration is a fraction of the state being left.
    const float fromLength = state_->length;
    EnterState(ctrl_->FindState(chosen->to), 0);
    StartBlend(chosen->duration * fromLength);
    return true;
}

}  // namespace cordon
