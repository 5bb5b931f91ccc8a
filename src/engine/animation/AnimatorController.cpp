/*
 * Builds the data that an Animator runs: a controller gets parameters and layers, a layer gets
 * states and any-state transitions, and a state gets its own transitions. Builders for layers,
 * states and transitions append an element, fill it in and return a reference for further editing.
 * Destination and condition names are stored without being looked up, so a transition may be added
 * before the state it leads to.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace Engine {

int AnimatorControllerParameter::nameHash() const {
    return Animator::StringToHash(name);
}

AnimatorStateTransition& AnimatorStateTransition::AddCondition(AnimatorConditionMode mode, float threshold,
                                                               std::string parameter) {
    // The braces follow the field order of AnimatorCondition (mode, parameter, threshold), which
    // differs from the argument order.
    conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
}

// The time is a fraction of the state's length: 0.75 on a 2-second state is 1.5 seconds in at
// speed 1. A second call replaces the first.
AnimatorStateTransition& AnimatorStateTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

// The empty bodies let a behaviour override just the callbacks it needs.
void StateMachineBehaviour::OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                                         int /*layerIndex*/) {}
void StateMachineBehaviour::OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                                          int /*layerIndex*/) {}
void StateMachineBehaviour::OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                                        int /*layerIndex*/) {}

AnimatorStateTransition& AnimatorState::AddTransition(std::string destinationState) {
    AnimatorStateTransition& transition = transitions.emplace_back();
    transition.destinationState = std::move(destinationState);
    return transition;
}

AnimatorState& AnimatorControllerLayer::AddState(std::string stateName, float length, bool loop) {
    AnimatorState& state = states.emplace_back();
    state.name = std::move(stateName);
    state.length = length;
    state.loop = loop;
    return state;
}

AnimatorState& AnimatorState::SetMotion(std::shared_ptr<const AnimationClip> clip) {
    // A null clip clears the motion but keeps the length the state had.
    if (clip) {
        length = clip->length();
    }
    motion = std::move(clip);
    return *this;
}

AnimatorState& AnimatorControllerLayer::AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip,
                                                 bool loop) {
    // The 1.0F lasts only if the clip is null; otherwise SetMotion overwrites it, so a 2.5-second
    // clip gives length 2.5.
    return AddState(std::move(stateName), 1.0F, loop).SetMotion(std::move(clip));
}

AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(std::string destinationState) {
    AnimatorStateTransition& transition = anyStateTransitions.emplace_back();
    transition.destinationState = std::move(destinationState);
    return transition;
}

// AddState accepts duplicate names; the first state added wins here.
const AnimatorState* AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (const AnimatorState& state : states) {
        if (state.name == stateName) {
            return &state;
        }
    }
    return nullptr;
}

bool AnimatorController::AddParameter(std::string parameterName, AnimatorControllerParameterType type) {
    AnimatorControllerParameter parameter;
    parameter.name = std::move(parameterName);
    parameter.type = type;
    return AddParameter(std::move(parameter));
}

bool AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
    const bool taken = std::any_of(_parameters.begin(), _parameters.end(),
                                   [&](const AnimatorControllerParameter& p) { return p.name == parameter.name; });
    if (taken || parameter.name.empty()) {
        Log::Error("AnimatorController " + _name + ": parameter '" + parameter.name + "' is empty or defined twice");
        return false;
    }
    // Parameters sit in a vector, so this may move the earlier ones and invalidate references
    // taken through parameters().
    _parameters.push_back(std::move(parameter));
    return true;
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string layerName, float defaultWeight) {
    // A deque keeps references to earlier layers valid as more are appended.
    AnimatorControllerLayer& layer = _layers.emplace_back();
    layer.name = std::move(layerName);
    layer.defaultWeight = defaultWeight;
    return layer;
}

} // namespace Engine
