/*
 * Builds animator controllers in two ways and checks both with the same rules. For data files,
 * LoadFile reads the text and Parse turns it into JSON, FromJson fills the controller from it, and
 * Validate then looks for names and values that don't fit together. In code, chained builder calls
 * fill the same structure and Build runs the same Validate. The two report trouble differently:
 * loading returns null with a message, the builder throws std::invalid_argument. States and
 * parameters refer to each other by name and are found by a walk in list order, so the order of
 * entries matters.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/StrictJson.h"

namespace cordon {

using nlohmann::json;

// Exact, case-sensitive match; the first one wins, which Validate uses to spot duplicates. The
// pointer goes into the states vector, so it is good only while the controller lives and no state
// is added.
const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    for (const auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view parameterName) const {
    for (const auto& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

// A named default that doesn't exist gives null instead of falling back to the first state.
// Validate rejects both that case and an empty state list, so a controller that passed it has a
// default here.
const AnimatorState* AnimatorController::DefaultState() const {
    if (!defaultState.empty()) return FindState(defaultState);
    return states.empty() ? nullptr : &states.front();
}

// Returns the first problem found as text, or an empty string when there is none. It changes
// nothing, so it can be run again at any time.
std::string AnimatorController::Validate() const {
    const std::string who = "animator controller '" + name + "'";
    if (states.empty()) return who + ": has no states";
    for (size_t i = 0; i < states.size(); ++i) {
        const auto& s = states[i];
        const std::string at = who + ": states[" + std::to_string(i) + "] '" + s.name + "'";
        if (s.name.empty()) return at + ": name is empty";
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // rejected along with zero and negative lengths.
        if (!(s.length > 0)) return at + ": length must be above 0";
        // FindState returns the earliest match, so a later state of the same name gets another
        // address than its own. With Idle, Run, Idle the check at index 2 finds index 0 and fails.
        if (FindState(s.name) != &s) return at + ": duplicate state name";
        for (const auto& e : s.events) {
            // Both ends are allowed: 0 is the start of a loop and 1 its end.
            if (e.normalizedTime < 0 || e.normalizedTime > 1)
                return at + ": event '" + e.function + "' time outside 0..1";
            if (e.function.empty()) return at + ": event without a function name";
        }
    }
    if (!defaultState.empty() && !FindState(defaultState))
        return who + ": defaultState '" + defaultState + "' is not a state";
    for (size_t i = 0; i < transitions.size(); ++i) {
        const auto& t = transitions[i];
        const std::string at = who + ": transitions[" + std::to_string(i) + "]";
        // The any-state marker is accepted as a source only; a target must be a real state.
        if (t.from != kAnyState && !FindState(t.from)) return at + ": from '" + t.from + "' is not a state";
        if (!FindState(t.to)) return at + ": to '" + t.to + "' is not a state";
        if (t.duration < 0) return at + ": duration is negative";
        // With neither of the two, nothing would say when the transition is due.
        if (t.conditions.empty() && !t.exitTime) return at + ": needs a condition or an exit time";
        for (const auto& c : t.conditions) {
            const AnimatorParameter* p = FindParameter(c.parameter);
            if (!p) return at + ": condition on unknown parameter '" + c.parameter + "'";
            const bool boolish = p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
            const bool boolMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
            // The kind of parameter and the kind of test must agree: If and IfNot go with Bool and
            // Trigger, the four comparing modes with Float and Int. A Float tested with If gives
            // false against true and is refused; an Int tested with Greater gives false against
            // false and passes.
            if (boolish != boolMode) return at + ": condition mode does not suit parameter '" + c.parameter + "'";
            // The check above leaves a trigger with If or IfNot, so this one rules out IfNot.
            if (p->type == AnimatorParameterType::Trigger && c.mode != ConditionMode::If)
                return at + ": trigger '" + c.parameter + "' only supports If";
        }
    }
    return {};
}

namespace {

// Carries a message from deep inside the JSON walk out to Parse, which catches it and turns it
// into the error text. It doesn't leave this code.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads one field. The fallback stands in for a missing key only: a key that is there with the
// wrong type, null included, throws even when the field is optional. `at` is the path of the
// enclosing object, so a message reads like "states[2].length: missing".
template <class T>
T Get(const json& obj, const char* key, const std::string& at, T fallback, bool required = false) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) throw ParseError(at + "." + key + ": missing");
        return fallback;
    }
    if constexpr (std::is_same_v<T, float>) {
        float f = 0;
        if (!it->is_number()) throw ParseError(at + "." + key + ": wrong type");
        // JSON numbers are held as doubles, so one such as 1e300 is valid JSON but doesn't fit a
        // float; it is reported apart from a wrong type.
        if (!strictjson::ToFloat(*it, f)) throw ParseError(at + "." + key + ": the number is out of range for a float");
        return f;
    } else {
        // The library's own exception doesn't know the path within the controller, so it is
        // replaced by one that names the field.
        try {
            return it->get<T>();
        } catch (const json::exception&) { throw ParseError(at + "." + key + ": wrong type"); }
    }
}

AnimatorParameterType ParamType(const std::string& s, const std::string& at) {
    if (s == "Float") return AnimatorParameterType::Float;
    if (s == "Int") return AnimatorParameterType::Int;
    if (s == "Bool") return AnimatorParameterType::Bool;
    if (s == "Trigger") return AnimatorParameterType::Trigger;
    throw ParseError(at + ".type: unknown parameter type '" + s + "' (Float, Int, Bool, Trigger)");
}

// Names match exactly, so "if" is an error, not If.
ConditionMode Mode(const std::string& s, const std::string& at) {
    static const std::pair<const char*, ConditionMode> kModes[] = {
        {"If", ConditionMode::If},     {"IfNot", ConditionMode::IfNot},   {"Greater", ConditionMode::Greater},
        {"Less", ConditionMode::Less}, {"Equals", ConditionMode::Equals}, {"NotEqual", ConditionMode::NotEqual}};
    for (const auto& [n, m] : kModes)
        if (s == n) return m;
    throw ParseError(at + ".mode: unknown condition mode '" + s + "'");
}

// A missing list counts as empty, so callers can loop without a check. The empty array is static
// because a reference to it is returned and must outlive the call.
const json& ArrayAt(const json& root, const char* key) {
    static const json kEmpty = json::array();
    auto it = root.find(key);
    if (it == root.end()) return kEmpty;
    if (!it->is_array()) throw ParseError(std::string(key) + ": expected an array");
    return *it;
}

// Puts events in time order. The sort is stable, so events at the same time keep the order they
// were listed in: A at 0.5, B at 0.2, C at 0.5 becomes B, A, C.
void Sort(AnimatorState& s) {
    std::stable_sort(s.events.begin(), s.events.end(), [](const AnimationEvent& a, const AnimationEvent& b) {
        return a.normalizedTime < b.normalizedTime;
    });
}

// Checks shape and types only and throws ParseError at the first problem. Whether names refer to
// something and values are in range is left to Validate, which Parse calls next.
std::shared_ptr<AnimatorController> FromJson(const json& root, std::string name) {
    if (!root.is_object()) throw ParseError("expected an object at the top level");
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    // Left empty when missing, which makes DefaultState pick the first state.
    c->defaultState = Get<std::string>(root, "defaultState", "", "", false);
    const json& params = ArrayAt(root, "parameters");
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string at = "parameters[" + std::to_string(i) + "]";
        const json& p = params[i];
        if (!p.is_object()) throw ParseError(at + ": expected an object");
        AnimatorParameter ap;
        ap.name = Get<std::string>(p, "name", at, "", true);
        ap.type = ParamType(Get<std::string>(p, "type", at, "", true), at);
        // Numbers go to defaultFloat for Int parameters too, the same field the builder's Int
        // fills.
        auto d = p.find("default");
        if (d != p.end()) {
            if (d->is_boolean())
                ap.defaultBool = d->get<bool>();
            else if (d->is_number())
                ap.defaultFloat = Get<float>(p, "default", at, 0);
            else
                throw ParseError(at + ".default: expected a bool or a number");
        }
        c->parameters.push_back(std::move(ap));
    }
    const json& states = ArrayAt(root, "states");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string at = "states[" + std::to_string(i) + "]";
        const json& s = states[i];
        if (!s.is_object()) throw ParseError(at + ": expected an object");
        AnimatorState st;
        st.name = Get<std::string>(s, "name", at, "", true);
        st.length = Get<float>(s, "length", at, 0, true);
        st.loop = Get<bool>(s, "loop", at, false);
        st.speed = Get<float>(s, "speed", at, 1);
        // Left unset when the key is missing, so a state without a position stays distinct from
        // one placed at [0, 0, 0].
        if (auto lp = s.find("localPosition"); lp != s.end()) {
            if (!lp->is_array() || lp->size() != 3 || !(*lp)[0].is_number() || !(*lp)[1].is_number() ||
                !(*lp)[2].is_number())
                throw ParseError(at + ".localPosition: expected [x, y, z]");
            st.localPosition = Vector3{(*lp)[0].get<float>(), (*lp)[1].get<float>(), (*lp)[2].get<float>()};
        }
        auto ev = s.find("events");
        if (ev != s.end()) {
            if (!ev->is_array()) throw ParseError(at + ".events: expected an array");
            for (size_t k = 0; k < ev->size(); ++k) {
                const std::string eat = at + ".events[" + std::to_string(k) + "]";
                const json& e = (*ev)[k];
                if (!e.is_object()) throw ParseError(eat + ": expected an object");
                AnimationEvent ae;
                ae.normalizedTime = Get<float>(e, "time", eat, 0, true);
                ae.function = Get<std::string>(e, "function", eat, "", true);
                // An event carries at most one argument. If several keys are given, int wins over
                // float and float over string: {"int": 3, "string": "x"} passes 3. With none of
                // them the argument keeps its initial kind.
                if (e.contains("int")) {
                    ae.argument.kind = ArgKind::Int;
                    ae.argument.i = Get<int>(e, "int", eat, 0);
                } else if (e.contains("float")) {
                    ae.argument.kind = ArgKind::Float;
                    ae.argument.f = Get<float>(e, "float", eat, 0);
                } else if (e.contains("string")) {
                    ae.argument.kind = ArgKind::String;
                    ae.argument.s = Get<std::string>(e, "string", eat, "");
                }
                st.events.push_back(std::move(ae));
            }
        }
        Sort(st);
        c->states.push_back(std::move(st));
    }
    const json& trans = ArrayAt(root, "transitions");
    for (size_t i = 0; i < trans.size(); ++i) {
        const std::string at = "transitions[" + std::to_string(i) + "]";
        const json& t = trans[i];
        if (!t.is_object()) throw ParseError(at + ": expected an object");
        AnimatorTransition tr;
        tr.from = Get<std::string>(t, "from", at, "", true);
        tr.to = Get<std::string>(t, "to", at, "", true);
        tr.duration = Get<float>(t, "duration", at, 0);
        tr.canTransitionToSelf = Get<bool>(t, "canTransitionToSelf", at, false);
        // Assigned only when the key is present, because Validate asks whether an exit time exists
        // at all.
        if (t.contains("exitTime")) tr.exitTime = Get<float>(t, "exitTime", at, 0);
        auto conds = t.find("conditions");
        if (conds != t.end()) {
            if (!conds->is_array()) throw ParseError(at + ".conditions: expected an array");
            for (size_t k = 0; k < conds->size(); ++k) {
                const std::string cat = at + ".conditions[" + std::to_string(k) + "]";
                const json& cj = (*conds)[k];
                if (!cj.is_object()) throw ParseError(cat + ": expected an object");
                AnimatorCondition ac;
                ac.parameter = Get<std::string>(cj, "parameter", cat, "", true);
                // A condition that gives just a parameter tests it with If, which suits Bool and
                // Trigger. A Float or Int condition has to name its mode, or Validate refuses it.
                ac.mode = Mode(Get<std::string>(cj, "mode", cat, "If"), cat);
                ac.threshold = Get<float>(cj, "threshold", cat, 0);
                tr.conditions.push_back(std::move(ac));
            }
        }
        c->transitions.push_back(std::move(tr));
    }
    return c;
}

}  // namespace

// The controller is named after the source's file name without its extension:
// data/animators/guard.json gives "guard". On failure the result is null and, if `error` isn't
// null, it gets the message; on success `error` is left as it was.
std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, const std::string& source,
                                                              std::string* error) {
    std::string name = std::filesystem::path(source).stem().string();
    std::string parseError;
    auto doc = strictjson::Parse(text, source, parseError);
    if (!doc) {
        if (error) *error = parseError;
        return nullptr;
    }
    try {
        auto c = FromJson(*doc, std::move(name));
        // Thrown so that validation problems take the same way out as parse errors and get the
        // source put in front.
        if (std::string problem = c->Validate(); !problem.empty()) throw ParseError(problem);
        return c;
    } catch (const std::exception& e) {
        if (error) *error = source + ": " + e.what();
    }
    return nullptr;
}

// Binary mode hands the bytes to the parser without line-end translation. An empty file isn't an
// error at this point; its empty text goes on to Parse, which decides.
std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::filesystem::path& path,
                                                                 std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path.string() + ": cannot open animator controller";
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path.string(), error);
}

// ---------------------------------------------------------------- builder

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name) : c_(std::make_shared<AnimatorController>()) {
    // The controller exists from here on and the other calls fill it in place. Nothing is checked
    // against the rest until Build, so names may be used before they are added.
    c_->name = std::move(name);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(std::string name, bool value) {
    c_->parameters.push_back({std::move(name), AnimatorParameterType::Bool, 0, value});
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Float(std::string name, float value) {
    c_->parameters.push_back({std::move(name), AnimatorParameterType::Float, value, false});
    return *this;
}
// Kept as a float, which holds whole numbers exactly up to 16777216; 16777217 would be stored as
// 16777216.
AnimatorControllerBuilder& AnimatorControllerBuilder::Int(std::string name, int value) {
    c_->parameters.push_back({std::move(name), AnimatorParameterType::Int, static_cast<float>(value), false});
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(std::string name) {
    c_->parameters.push_back({std::move(name), AnimatorParameterType::Trigger, 0, false});
    return *this;
}
// Starts with no events and no local position. The Event calls that follow belong to this state
// until the next State call.
AnimatorControllerBuilder& AnimatorControllerBuilder::State(std::string name, float length, bool loop, float speed) {
    c_->states.push_back({std::move(name), length, loop, speed, {}, std::nullopt});
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Event(float normalizedTime, std::string function,
                                                            HandlerArg argument) {
    // back() on an empty vector is undefined, so a call out of order is stopped here; When,
    // ExitTime and ToSelf guard their transition the same way.
    if (c_->states.empty()) throw std::invalid_argument("AnimatorControllerBuilder: Event before any State");
    auto& s = c_->states.back();
    s.events.push_back({normalizedTime, std::move(function), std::move(argument)});
    // Sorted after each addition, so events may be given in any order and the list is ready
    // whenever Build is called.
    Sort(s);
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Default(std::string state) {
    c_->defaultState = std::move(state);
    return *this;
}
// Becomes the target of the following When, ExitTime and ToSelf calls. The order of Transition
// calls is the list order, which decides between two that are due at once.
AnimatorControllerBuilder& AnimatorControllerBuilder::Transition(std::string from, std::string to, float duration) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.duration = duration;
    c_->transitions.push_back(std::move(t));
    return *this;
}
// Repeated calls add further conditions to the same transition, while a repeated ExitTime or
// ToSelf replaces the earlier value.
AnimatorControllerBuilder& AnimatorControllerBuilder::When(std::string parameter, ConditionMode mode, float threshold) {
    if (c_->transitions.empty()) throw std::invalid_argument("AnimatorControllerBuilder: When before any Transition");
    c_->transitions.back().conditions.push_back({std::move(parameter), mode, threshold});
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::ExitTime(float normalizedTime) {
    if (c_->transitions.empty())
        throw std::invalid_argument("AnimatorControllerBuilder: ExitTime before any Transition");
    c_->transitions.back().exitTime = normalizedTime;
    return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::ToSelf(bool allowed) {
    if (c_->transitions.empty()) throw std::invalid_argument("AnimatorControllerBuilder: ToSelf before any Transition");
    c_->transitions.back().canTransitionToSelf = allowed;
    return *this;
}
// Hands out the builder's own controller, not a copy. Calling the builder again afterwards would
// change a controller already in use, and growing its lists could leave pointers from FindState
// dangling, so stop using the builder after Build.
std::shared_ptr<AnimatorController> AnimatorControllerBuilder::Build() {
    if (std::string problem = c_->Validate(); !problem.empty()) throw std::invalid_argument(problem);
    return c_;
}

}  // namespace cordon
