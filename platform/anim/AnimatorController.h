#pragma once
// Animator controllers as data: states (a clip length and a loop flag stand in
// for the clip), parameters, transitions and animation events. Headless, there
// are no poses: a controller decides which state is current and when events
// fire, which is all the game observes.
//
// JSON form (data/animators/<name>.json):
//   { "parameters": [ {"name": "Run", "type": "Bool", "default": false},
//                     {"name": "Speed", "type": "Float"}, {"name": "Hit", "type": "Trigger"} ],
//     "defaultState": "Idle",
//     "states": [ {"name": "Idle", "length": 1.0, "loop": true, "speed": 1.0,
//                  "events": [ {"time": 0.5, "function": "Step", "int": 3} ]} ],
//     "transitions": [ {"from": "Idle", "to": "Run", "duration": 0.1,
//                       "exitTime": 0.9,            // optional: no exit time when absent
//                       "conditions": [ {"parameter": "Run", "mode": "If"},
//                                       {"parameter": "Speed", "mode": "Greater", "threshold": 0.5} ]} ] }
// "from": "Any" makes an any-state transition (checked before the current
// state's own). An event's argument is one of "int", "float", "string" or none.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace cordon {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;  // Float and Int (rounded)
    bool defaultBool = false;
};

struct AnimationEvent {
    float normalizedTime = 0;  // 0..1 of the state's clip
    std::string function;      // a handler name some component on the object describes
    HandlerArg argument;       // kind None when the event carries no argument
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of clip at speed 1; must be > 0
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events;  // sorted by normalizedTime
    // Where the animator's object stands (local position) in this state: it
    // moves there in a straight line over the blend into the state, at once
    // without one. States without it leave the object where it is.
    std::optional<Vector3> localPosition;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // kAnyState for an any-state transition
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;     // normalised time of `from`; none: conditions alone
    float duration = 0;                // normalised to `from`'s length
    bool canTransitionToSelf = false;  // any-state transitions only
};

class AnimatorController {
public:
    static constexpr std::string_view kAnyState = "Any";

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // first state when empty

    const AnimatorState* FindState(std::string_view stateName) const;
    const AnimatorParameter* FindParameter(std::string_view parameterName) const;
    const AnimatorState* DefaultState() const;

    // Checks references between the parts; the message names the controller
    // and the offending entry. Empty when valid.
    std::string Validate() const;

    // Parses and validates; on failure returns nullptr and sets `error` to a
    // message naming the file and the field.
    static std::shared_ptr<AnimatorController> LoadFile(const std::filesystem::path& path, std::string* error);
    static std::shared_ptr<AnimatorController> Parse(std::string_view json, const std::string& source,
                                                     std::string* error);
};

// Builds a controller in code, for tests and generated content:
//   auto c = AnimatorControllerBuilder("Door").Bool("Open")
//       .State("Closed", 1, true).State("Opening", 0.5f).Event(0.5f, "Clank")
//       .Transition("Closed", "Opening").When("Open", ConditionMode::If).Build();
class AnimatorControllerBuilder {
public:
    explicit AnimatorControllerBuilder(std::string name);
    AnimatorControllerBuilder& Bool(std::string name, bool value = false);
    AnimatorControllerBuilder& Float(std::string name, float value = 0);
    AnimatorControllerBuilder& Int(std::string name, int value = 0);
    AnimatorControllerBuilder& Trigger(std::string name);
    AnimatorControllerBuilder& State(std::string name, float length, bool loop = false, float speed = 1);
    // An event on the last state added.
    AnimatorControllerBuilder& Event(float normalizedTime, std::string function, HandlerArg argument = {});
    AnimatorControllerBuilder& Default(std::string state);
    AnimatorControllerBuilder& Transition(std::string from, std::string to, float duration = 0);
    // These refine the last transition added.
    AnimatorControllerBuilder& When(std::string parameter, ConditionMode mode, float threshold = 0);
    AnimatorControllerBuilder& ExitTime(float normalizedTime);
    AnimatorControllerBuilder& ToSelf(bool allowed = true);
    // Throws std::invalid_argument with Validate()'s message when invalid.
    std::shared_ptr<AnimatorController> Build();

private:
    std::shared_ptr<AnimatorController> c_;
};

}  // namespace cordon
