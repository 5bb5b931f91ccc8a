#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/Avatar.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tasks/YieldInstruction.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class MemberInfo;
class TypeInfo;

// What a layer is playing.
struct AnimatorStateInfo {
    int shortNameHash = 0;
    // Hash of "<layer name>.<state name>".
    int fullPathHash = 0;
    int tagHash = 0;
    // Time in the state as a fraction of its length; keeps growing past 1 (a looping state's whole part
    // counts its loops).
    float normalizedTime = 0.0F;
    float length = 0.0F;
    float speed = 1.0F;
    bool loop = false;
    // The state's name or full path.
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

enum class AnimatorUpdateMode : int { Normal = 0, UnscaledTime = 2 };

// Plays an AnimatorController: keeps the parameter values, runs each layer's state machine after the
// frame's coroutines and before LateUpdate (game time, or real time in UnscaledTime mode, times speed),
// and calls the states' behaviours. Parameters are found by name or by hash (StringToHash). Headless: no
// pose is computed; the states and times are the state, and the states' clips drive component values and
// send their events (see AnimatorState::motion), so what the clips drive follows the frame loop's time
// exactly. Layers do not blend: every layer writes its clip's values, the later layers last. A curve whose
// object, component or float member cannot be found is logged when its state is entered and skipped.
class Animator : public Behaviour {
public:
    static int StringToHash(std::string_view name);

    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return _controller; }
    // Binds the controller: parameters take their defaults and every layer its default state, entered at
    // the next update.
    void setRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
    // Back to the state the controller binds to (defaults, default states, no pending triggers).
    void Rebind();
    bool isInitialized() const { return _controller != nullptr; }
    // The skeleton the clips play on; kept as given (none by default).
    const std::shared_ptr<const Avatar>& avatar() const { return _avatar; }
    void setAvatar(std::shared_ptr<const Avatar> value) { _avatar = std::move(value); }

    float speed() const { return _speed; }
    void setSpeed(float value);
    AnimatorUpdateMode updateMode() const { return _updateMode; }
    void setUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }

    // Unknown names or hashes, and values of the wrong kind, are logged warnings and change nothing
    // (a getter then gives 0 or false).
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    // Whether a trigger is set and not yet consumed.
    bool IsTriggerSet(std::string_view name) const;

    int parameterCount() const;
    const std::vector<AnimatorControllerParameter>& parameters() const;
    // Null for an index out of range.
    const AnimatorControllerParameter* GetParameter(int index) const;

    int layerCount() const { return static_cast<int>(_layers.size()); }
    std::string GetLayerName(int layerIndex) const;
    // -1 when no layer has that name.
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layerIndex) const;
    void SetLayerWeight(int layerIndex, float weight);

    // Starts the state at the next update, at normalizedTime. With the default time a state that is
    // already playing goes on and another starts from 0. layer -1: the first layer having the state. An
    // unknown state is a logged warning.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int stateNameHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());

    // An invalid layer gives an empty info.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    // The first behaviour of that type among all states' behaviours; null when none.
    template <class T> T* GetBehaviour() const {
        for (const auto& layer : _layers) {
            for (const auto& state : layer.States) {
                for (const auto& behaviour : state.Behaviours) {
                    if (auto* found = dynamic_cast<T*>(behaviour.get())) {
                        return found;
                    }
                }
            }
        }
        return nullptr;
    }

    // Runs the state machines by deltaTime now (also while disabled).
    void Update(float deltaTime);

protected:
    void OnEnable() override;

private:
    friend struct AnimatorPass;
    // A curve of the state's clip bound to the member it drives (none when it could not be found).
    struct CurveTarget {
        Ref<Component> Target;
        const TypeInfo* Type = nullptr;
        const MemberInfo* Member = nullptr;
    };
    // A transition of the controller resolved against this animator's states and parameters, so that the
    // update finds neither by name.
    struct TransitionRuntime {
        bool Resolved = false;
        int Target = -1;             // the destination's state index; -1 when the layer has no such state
        std::vector<int> Parameters; // per condition, the parameter's index; -1 when there is none of its name
    };
    struct StateRuntime {
        const AnimatorState* Definition = nullptr;
        int NameHash = 0;
        int FullPathHash = 0;
        int TagHash = 0;
        std::vector<std::unique_ptr<StateMachineBehaviour>> Behaviours;
        std::vector<CurveTarget> Targets; // one per curve of the clip, bound on entry
        std::vector<TransitionRuntime> Transitions;
    };
    struct LayerRuntime {
        const AnimatorControllerLayer* Definition = nullptr;
        std::vector<StateRuntime> States;
        std::vector<TransitionRuntime> AnyStateTransitions;
        float Weight = 1.0F;
        int Current = -1;
        float NormalizedTime = 0.0F;
        bool Entered = false;
        int PendingState = -1;
        float PendingTime = 0.0F;
        // No transition could be taken at the last look, none waits on time, and the parameters were as at
        // SettledVersion.
        bool Settled = false;
        std::uint32_t SettledVersion = 0;
    };
    struct ParameterValue {
        float Float = 0.0F;
        int Int = 0;
        bool Bool = false;
    };

    int FindParameter(std::string_view name, const char* operation) const;
    int FindParameter(int id, const char* operation) const;
    bool CheckType(int index, AnimatorControllerParameterType type, const char* operation) const;
    void SetValue(int index, AnimatorControllerParameterType type, float value, const char* operation);
    int FindStateIndex(const LayerRuntime& layer, int hash) const;
    AnimatorStateInfo Info(const LayerRuntime& layer) const;
    void Enter(int layerIndex, int stateIndex, float normalizedTime);
    void BindCurves(StateRuntime& state);
    // Writes the current state's curves at `after` and sends the events from `before` (exclusive) to
    // `after`; on entry, the events at the entry time.
    void SampleClip(int layerIndex, float before, float after, bool entry);
    void Exit(int layerIndex);
    TransitionRuntime Resolve(const LayerRuntime& layer, const AnimatorStateTransition& transition) const;
    // The first of the transitions that can be taken now, and its destination; null when none. Their resolved
    // forms are made again for those the controller gained or changed since. timed: one of them has an exit time.
    const AnimatorStateTransition* FirstTaken(const LayerRuntime& layer,
                                              const std::deque<AnimatorStateTransition>& transitions,
                                              std::vector<TransitionRuntime>& resolved, bool fromAnyState, float before,
                                              float after, int& target, bool& timed);
    bool ConditionsHold(const AnimatorStateTransition& transition, const TransitionRuntime& resolved) const;
    bool ExitTimeReached(const AnimatorStateTransition& transition, const LayerRuntime& layer, float before,
                         float after) const;
    void Consume(const AnimatorStateTransition& transition);
    void UpdateLayer(int layerIndex, float deltaTime);
    // Moves the layer's state time on by that many updates of deltaTime, one addition an update.
    void StepTime(LayerRuntime& layer, float deltaTime, std::uint32_t updates = 1) const;
    // The layer found no transition to take, none waits on time, and nothing since could change that.
    bool StillSettled(const LayerRuntime& layer) const;
    // An update would only move the states' times on: the pass then defers it. (A transition the controller
    // gains while the animator is dormant is looked at once a parameter is written or a state played.)
    bool Dormant() const { return _dormant && _dormantVersion == _valuesVersion; }
    void Defer(float deltaTime);
    // Applies the deferred updates, in order.
    void CatchUp();

    std::shared_ptr<const AnimatorController> _controller;
    std::shared_ptr<const Avatar> _avatar;
    std::vector<ParameterValue> _values;
    std::uint32_t _valuesVersion = 0; // counts the writes of _values
    std::vector<LayerRuntime> _layers;
    float _speed = 1.0F;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    bool _updating = false;
    bool _rebindPending = false;
    bool _controllerPending = false;
    std::shared_ptr<const AnimatorController> _pendingController;
    // At the end of the last update no layer could do more than move its time on: no clip, no state
    // behaviour, settled, nothing pending (with the parameters as at _dormantVersion).
    bool _dormant = false;
    std::uint32_t _dormantVersion = 0;
    // Updates deferred while dormant, all of _deferredDt; applied before the states are read or changed.
    std::uint32_t _deferredFrames = 0;
    float _deferredDt = 0.0F;
};

// Waits until the animator's layer plays the named state (and, when given, has reached a normalised time);
// ends at once when the animator is destroyed. `co_await WaitForAnimatorState(animator, "Open")`.
class WaitForAnimatorState : public CustomYieldInstruction {
public:
    WaitForAnimatorState(Animator& animator, std::string stateName, int layer = 0, float minNormalizedTime = 0.0F);
    bool keepWaiting() override;

private:
    Ref<Animator> _animator;
    std::string _stateName;
    int _layer;
    float _minNormalizedTime;
};

} // namespace Engine
