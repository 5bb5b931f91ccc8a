#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AnimationClip;
class Animator;
struct AnimatorStateInfo;

enum class AnimatorControllerParameterType : int { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0F;
    int defaultInt = 0;
    bool defaultBool = false;
    int nameHash() const;
};

enum class AnimatorConditionMode : int { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0F;
};

// A move to another state. Transitions are instant: the new state starts at the update that takes the
// transition. With an exit time the transition waits until the state's normalised time reaches it (on a
// looping state: passes it in some loop); conditions must hold as well. Triggers a taken transition tests
// are consumed.
struct AnimatorStateTransition {
    std::string destinationState;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0F;
    // For transitions from any state: whether one may restart the state it leads to.
    bool canTransitionToSelf = true;

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold, std::string parameter);
    AnimatorStateTransition& ExitTime(float normalizedTime);
};

// Code attached to a state of the controller; every animator gets its own instances, made when the
// controller is bound to it. Enter runs when the state starts, Update on every update while it plays,
// Exit when it ends.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
};

struct AnimatorState {
    using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    std::string name;
    std::string tag;
    // Length of the state's clip in seconds; a state without clip (0) reaches its end at its first update.
    float length = 1.0F;
    float speed = 1.0F;
    bool loop = false;
    // The clip the state plays, over its length (stretched when the length is not the clip's): after every
    // update of the state, and when it is entered, its curves write their values at the state's time; its
    // events are sent as the time passes them (and, on entry, those at the entry time). A looping state
    // plays the clip once per loop; one that does not holds the clip's end.
    std::shared_ptr<const AnimationClip> motion;

    // Plays the clip, taking its length as the state's.
    AnimatorState& SetMotion(std::shared_ptr<const AnimationClip> clip);
    std::deque<AnimatorStateTransition> transitions;
    std::vector<BehaviourFactory> behaviours;

    // The reference is valid for the controller's life (transitions live in a deque).
    AnimatorStateTransition& AddTransition(std::string destinationState);
    template <class T, class... Args> AnimatorState& AddBehaviour(Args... args) {
        behaviours.push_back([=]() -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<T>(args...); });
        return *this;
    }
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0F;
    // The state every animator starts in; the first state when empty.
    std::string defaultState;
    std::deque<AnimatorState> states;
    std::deque<AnimatorStateTransition> anyStateTransitions;

    AnimatorState& AddState(std::string name, float length = 1.0F, bool loop = false);
    // A state that plays the clip (SetMotion).
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> motion, bool loop = false);
    AnimatorStateTransition& AddAnyStateTransition(std::string destinationState);
    const AnimatorState* FindState(std::string_view name) const;
};

// An animation state machine described as data: parameters and layers of states with transitions. Animators
// share one controller (std::shared_ptr) and keep their own parameter values and states.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return _parameters; }
    const std::deque<AnimatorControllerLayer>& layers() const { return _layers; }

    // A second parameter of the same name is refused (logged, false).
    bool AddParameter(std::string name, AnimatorControllerParameterType type);
    bool AddParameter(AnimatorControllerParameter parameter);
    AnimatorControllerLayer& AddLayer(std::string name, float defaultWeight = 1.0F);
    AnimatorControllerLayer& layer(int index) { return _layers[static_cast<std::size_t>(index)]; }

private:
    std::string _name;
    std::vector<AnimatorControllerParameter> _parameters;
    std::deque<AnimatorControllerLayer> _layers;
};

} // namespace Engine
