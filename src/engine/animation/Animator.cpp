/*
 * Runs a controller's state machines once a frame: the LateUpdate hook walks the registered
 * animators and either updates each one or only notes its time step. Rebind turns the controller's
 * definitions into per-layer runtimes with hashes and indices, which the other methods work on. An
 * update moves a layer's time on, samples its clip and looks for a transition, which goes through
 * Consume, Exit and Enter in that order. Parameter writes raise _valuesVersion, which makes
 * settled layers check their conditions again. Noted time steps must be caught up before the times
 * are read or the speed changes.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/RefList.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/time/LoopHook.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <utility>

namespace Engine {

namespace {
// The byte table of the common reflected CRC-32: entry i is what eight single-bit steps make of i.
// Entry 128 shows the step: seven plain shifts bring it down to 1, and the eighth shifts out a set
// bit and leaves 0xEDB88320.
std::array<std::uint32_t, 256> CrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
    case AnimatorControllerParameterType::Float:
        return "Float";
    case AnimatorControllerParameterType::Int:
        return "Int";
    case AnimatorControllerParameterType::Bool:
        return "Bool";
    case AnimatorControllerParameterType::Trigger:
        return "Trigger";
    }
    return "?";
}
} // namespace

// Animators run after the frame's coroutines and before the behaviours' LateUpdate.
struct AnimatorPass {
    // Holds Refs rather than pointers, so a destroyed animator leaves an entry that reads null
    // until Run prunes it.
    static std::vector<Ref<Animator>>& Animators() {
        static PerWorld<std::vector<Ref<Animator>>> animators;
        return animators.Get();
    }
    static Detail::LoopHook& Hook() {
        static PerWorld<Detail::LoopHook> hook;
        return hook.Get();
    }
    static void Run() {
        auto& animators = Animators();
        // Only those registered when the pass began run, by index: an animator enabled during the pass (by a
        // state behaviour or a clip event) waits for the next one, one destroyed meanwhile reads null, and the
        // list, which only grows until the next pass, is not copied. One found destroyed is dropped after the
        // walk, so while none goes the list is walked once a frame.
        const float scaled = Time::deltaTime();
        const float unscaled = Time::unscaledDeltaTime();
        const std::size_t count = animators.size();
        bool dropped = false;
        // Callbacks in an update may add to the list and make it reallocate, which indexing
        // through the reference survives. The second bound keeps the index valid should the list
        // have become shorter.
        for (std::size_t i = 0; i < count && i < animators.size(); ++i) {
            Animator* animator = animators[i].Get();
            if (!animator) {
                dropped = true;
                continue;
            }
            // Time does not pass for an animator skipped here: it is neither updated nor deferred,
            // so its states stay where they are.
            if (!animator->isActiveAndEnabled() || !animator->_controller) {
                continue;
            }
            const float dt = animator->_updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled;
            // Deferring costs a comparison and a counter in place of a walk over the layers;
            // CatchUp applies the steps later.
            if (animator->Dormant()) {
                animator->Defer(dt);
            } else {
                animator->Update(dt);
            }
        }
        // Pruning inside the loop would shift the entries under the index.
        if (dropped) {
            PruneDestroyed(animators);
        }
    }
};

// CRC-32 of the name's bytes, cast to int, so that about half of all hashes are negative:
// "123456789" gives 0xCBF43926, which is -873187034. An empty name skips the loop and gives 0.
// Hashes kept by callers match only as long as this computation stays the same.
int Animator::StringToHash(std::string_view name) {
    static const std::array<std::uint32_t, 256> table = CrcTable();
    std::uint32_t crc = 0xFFFFFFFFU;
    for (char c : name) {
        crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFFU] ^ (crc >> 8);
    }
    return static_cast<int>(crc ^ 0xFFFFFFFFU);
}

// Takes the short name as well as the one with the layer in front: both "Run" and "Base.Run" match
// the state Run of layer Base.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return Animator::StringToHash(tag) == tagHash;
}

void Animator::OnEnable() {
    // The clearing has to come before AddUnique, or this animator would be thrown out with the
    // older entries.
    if (AnimatorPass::Hook().Ensure(PlayerLoopPhase::LateUpdate, -100, &AnimatorPass::Run)) {
        AnimatorPass::Animators().clear();
    }
    AddUnique(AnimatorPass::Animators(), this);
}

void Animator::setRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    if (_updating) {
        // A state behaviour swapping the controller: the machines it runs in must outlive the update.
        _pendingController = std::move(controller);
        // A flag of its own, because null is a valid controller to ask for (it takes the current
        // one off) and so cannot mean that nothing is pending.
        _controllerPending = true;
        return;
    }
    // Assigned first, as Rebind reads the definitions from it. The layers may for a moment point
    // into a controller already freed; Rebind clears them without following those pointers.
    _controller = std::move(controller);
    Rebind();
}

// Rebuilds all runtime data from the controller: parameters return to their defaults and each
// layer to its default state. No OnStateExit is sent for the states dropped, and no state is
// entered here; that is left to UpdateLayer.
void Animator::Rebind() {
    // UpdateLayer and its callees hold references into _layers and run behaviours owned by it, so
    // clearing it now would pull both away under them. Update calls Rebind again once it is done.
    if (_updating) {
        _rebindPending = true;
        return;
    }
    // The deferred updates would only have moved on the states being dropped.
    _deferredFrames = 0;
    _dormant = false;
    _values.clear();
    _layers.clear();
    if (!_controller) {
        return;
    }
    // _values runs parallel to the controller's parameters: an index found in one is used in the
    // other.
    for (const AnimatorControllerParameter& parameter : _controller->parameters()) {
        _values.push_back({parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool});
    }
    for (const AnimatorControllerLayer& layer : _controller->layers()) {
        LayerRuntime runtime;
        // Definitions are pointed to, not copied; _controller keeps the controller that owns them
        // alive.
        runtime.Definition = &layer;
        runtime.Weight = layer.defaultWeight;
        for (const AnimatorState& state : layer.states) {
            StateRuntime s;
            s.Definition = &state;
            s.NameHash = StringToHash(state.name);
            // A state Run in a layer Base is hashed as "Base.Run", which tells it from a Run in
            // another layer.
            s.FullPathHash = StringToHash(layer.name + "." + state.name);
            s.TagHash = StringToHash(state.tag);
            for (const auto& factory : state.behaviours) {
                // The factory is called anew for each animator and each rebind. An empty factory
                // or a null result simply adds no behaviour.
                if (auto behaviour = factory ? factory() : nullptr) {
                    s.Behaviours.push_back(std::move(behaviour));
                }
            }
            // Bound on each entry, into room taken here: entering a state allocates nothing in the frame.
            if (state.motion) {
                s.Targets.reserve(state.motion->curves().size());
            }
            runtime.States.push_back(std::move(s));
        }
        // Transitions are resolved only once all states of the layer are in, since Resolve
        // searches runtime.States. Done in the loop above, a transition to a state further down
        // the list would get the target -1.
        for (const AnimatorStateTransition& transition : layer.anyStateTransitions) {
            runtime.AnyStateTransitions.push_back(Resolve(runtime, transition));
        }
        for (StateRuntime& state : runtime.States) {
            for (const AnimatorStateTransition& transition : state.Definition->transitions) {
                state.Transitions.push_back(Resolve(runtime, transition));
            }
        }
        if (!runtime.States.empty()) {
            // The first state is the fallback when no state bears the default name. With the
            // states Idle and Run and the default Run, Current becomes 1; if several share the
            // name, the last one wins.
            runtime.Current = 0;
            for (std::size_t i = 0; i < runtime.States.size(); ++i) {
                if (runtime.States[i].Definition->name == layer.defaultState) {
                    runtime.Current = static_cast<int>(i);
                }
            }
        }
        _layers.push_back(std::move(runtime));
    }
}

// Parameters.

int Animator::FindParameter(std::string_view name, const char* operation) const {
    // Having no controller ends in the same warning and -1 as an unknown name does. Callers hand
    // that -1 to CheckType, which refuses it.
    if (_controller) {
        const auto& parameters = _controller->parameters();
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i].name == name) {
                return static_cast<int>(i);
            }
        }
    }
    Log::Warning(std::string("Animator.") + operation + ": parameter '" + std::string(name) + "' does not exist on " +
                 gameObject().name());
    return -1;
}

// As the lookup by name, but by hash: the first parameter with a matching hash is taken.
int Animator::FindParameter(int id, const char* operation) const {
    if (_controller) {
        const auto& parameters = _controller->parameters();
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i].nameHash() == id) {
                return static_cast<int>(i);
            }
        }
    }
    Log::Warning(std::string("Animator.") + operation + ": parameter hash " + std::to_string(id) +
                 " does not exist on " + gameObject().name());
    return -1;
}

// The gate before each access to _values: only an index that passes here may be used. It also
// makes following _controller sound, as FindParameter returns 0 or more only when there is a
// controller.
bool Animator::CheckType(int index, AnimatorControllerParameterType type, const char* operation) const {
    // FindParameter has already logged this one, so a second warning is spared.
    if (index < 0) {
        return false;
    }
    const AnimatorControllerParameter& parameter = _controller->parameters()[static_cast<std::size_t>(index)];
    if (parameter.type == type) {
        return true;
    }
    Log::Warning(std::string("Animator.") + operation + ": parameter '" + parameter.name + "' is a " +
                 TypeName(parameter.type) + ", not a " + TypeName(type));
    return false;
}

void Animator::SetValue(int index, AnimatorControllerParameterType type, float value, const char* operation) {
    if (!CheckType(index, type, operation)) {
        return;
    }
    ParameterValue& slot = _values[static_cast<std::size_t>(index)];
    // Raised even if the value written equals the old one, so that each accepted write makes
    // settled layers look at their conditions again. A refused write has returned before this.
    ++_valuesVersion;
    switch (type) {
    case AnimatorControllerParameterType::Float:
        slot.Float = value;
        break;
    case AnimatorControllerParameterType::Int:
        slot.Int = static_cast<int>(value);
        break;
    case AnimatorControllerParameterType::Bool:
    case AnimatorControllerParameterType::Trigger:
        // Bools and triggers share the Bool slot; what sets a trigger apart is that Consume clears
        // it.
        slot.Bool = value != 0.0F;
        break;
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    SetValue(FindParameter(name, "SetFloat"), AnimatorControllerParameterType::Float, value, "SetFloat");
}
void Animator::SetFloat(int id, float value) {
    SetValue(FindParameter(id, "SetFloat"), AnimatorControllerParameterType::Float, value, "SetFloat");
}
// A parameter that is missing or of another type reads as 0 after a warning. The other getters
// follow the same pattern, the Bool ones with false.
float Animator::GetFloat(std::string_view name) const {
    const int index = FindParameter(name, "GetFloat");
    return CheckType(index, AnimatorControllerParameterType::Float, "GetFloat")
               ? _values[static_cast<std::size_t>(index)].Float
               : 0.0F;
}
float Animator::GetFloat(int id) const {
    const int index = FindParameter(id, "GetFloat");
    return CheckType(index, AnimatorControllerParameterType::Float, "GetFloat")
               ? _values[static_cast<std::size_t>(index)].Float
               : 0.0F;
}

// Writes its slot directly instead of through SetValue, whose float argument would round large
// numbers: 16777217 would arrive as 16777216. It therefore has to raise _valuesVersion itself.
void Animator::SetInteger(std::string_view name, int value) {
    const int index = FindParameter(name, "SetInteger");
    if (CheckType(index, AnimatorControllerParameterType::Int, "SetInteger")) {
        _values[static_cast<std::size_t>(index)].Int = value;
        ++_valuesVersion;
    }
}
void Animator::SetInteger(int id, int value) {
    const int index = FindParameter(id, "SetInteger");
    if (CheckType(index, AnimatorControllerParameterType::Int, "SetInteger")) {
        _values[static_cast<std::size_t>(index)].Int = value;
        ++_valuesVersion;
    }
}
int Animator::GetInteger(std::string_view name) const {
    const int index = FindParameter(name, "GetInteger");
    return CheckType(index, AnimatorControllerParameterType::Int, "GetInteger")
               ? _values[static_cast<std::size_t>(index)].Int
               : 0;
}
int Animator::GetInteger(int id) const {
    const int index = FindParameter(id, "GetInteger");
    return CheckType(index, AnimatorControllerParameterType::Int, "GetInteger")
               ? _values[static_cast<std::size_t>(index)].Int
               : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    SetValue(FindParameter(name, "SetBool"), AnimatorControllerParameterType::Bool, value ? 1.0F : 0.0F, "SetBool");
}
void Animator::SetBool(int id, bool value) {
    SetValue(FindParameter(id, "SetBool"), AnimatorControllerParameterType::Bool, value ? 1.0F : 0.0F, "SetBool");
}
bool Animator::GetBool(std::string_view name) const {
    const int index = FindParameter(name, "GetBool");
    return CheckType(index, AnimatorControllerParameterType::Bool, "GetBool") &&
           _values[static_cast<std::size_t>(index)].Bool;
}
bool Animator::GetBool(int id) const {
    const int index = FindParameter(id, "GetBool");
    return CheckType(index, AnimatorControllerParameterType::Bool, "GetBool") &&
           _values[static_cast<std::size_t>(index)].Bool;
}

// The trigger stays set until a transition with a condition on it is taken, ResetTrigger clears it
// or a rebind restores the default.
void Animator::SetTrigger(std::string_view name) {
    SetValue(FindParameter(name, "SetTrigger"), AnimatorControllerParameterType::Trigger, 1.0F, "SetTrigger");
}
void Animator::SetTrigger(int id) {
    SetValue(FindParameter(id, "SetTrigger"), AnimatorControllerParameterType::Trigger, 1.0F, "SetTrigger");
}
void Animator::ResetTrigger(std::string_view name) {
    SetValue(FindParameter(name, "ResetTrigger"), AnimatorControllerParameterType::Trigger, 0.0F, "ResetTrigger");
}
void Animator::ResetTrigger(int id) {
    SetValue(FindParameter(id, "ResetTrigger"), AnimatorControllerParameterType::Trigger, 0.0F, "ResetTrigger");
}
// Only looks: reading a trigger does not use it up.
bool Animator::IsTriggerSet(std::string_view name) const {
    const int index = FindParameter(name, "IsTriggerSet");
    return CheckType(index, AnimatorControllerParameterType::Trigger, "IsTriggerSet") &&
           _values[static_cast<std::size_t>(index)].Bool;
}

int Animator::parameterCount() const {
    return _controller ? static_cast<int>(_controller->parameters().size()) : 0;
}

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    // Static, so that the reference returned without a controller stays valid after the call.
    static const std::vector<AnimatorControllerParameter> none;
    return _controller ? _controller->parameters() : none;
}

// Null for an index out of range, which includes each index when there is no controller. The
// pointer leads into the controller, so it must not be kept beyond a change of controller.
const AnimatorControllerParameter* Animator::GetParameter(int index) const {
    if (index < 0 || index >= parameterCount()) {
        return nullptr;
    }
    return &_controller->parameters()[static_cast<std::size_t>(index)];
}

// Layers and states.

std::string Animator::GetLayerName(int layerIndex) const {
    // The getters answer a layer out of range quietly, with an empty name or a weight of 0;
    // SetLayerWeight logs a warning, since there a write is lost.
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        return {};
    }
    return _layers[static_cast<std::size_t>(layerIndex)].Definition->name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        if (_layers[i].Definition->name == layerName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

float Animator::GetLayerWeight(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        return 0.0F;
    }
    return _layers[static_cast<std::size_t>(layerIndex)].Weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        Log::Warning("Animator.SetLayerWeight: layer " + std::to_string(layerIndex) + " does not exist on " +
                     gameObject().name());
        return;
    }
    _layers[static_cast<std::size_t>(layerIndex)].Weight = weight;
}

// Matches the short or the full-path hash and returns the first hit, so with states of equal name
// in a layer the earliest is found.
int Animator::FindStateIndex(const LayerRuntime& layer, int hash) const {
    for (std::size_t i = 0; i < layer.States.size(); ++i) {
        if (layer.States[i].NameHash == hash || layer.States[i].FullPathHash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Finds the layer here and passes its index on, so that a failure can be logged with the name
// instead of the hash. A negative layer means the first layer that has the state.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const int hash = StringToHash(stateName);
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        if ((layer < 0 || static_cast<int>(i) == layer) && FindStateIndex(_layers[i], hash) >= 0) {
            Play(hash, static_cast<int>(i), normalizedTime);
            return;
        }
    }
    Log::Warning("Animator.Play: state '" + std::string(stateName) + "' could not be found on " + gameObject().name());
}

// Only notes the request; UpdateLayer carries it out in the next update of the layer. A second
// call for the same layer before that replaces the first. With a negative layer only the first
// layer having the state is affected.
void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        if (layer >= 0 && static_cast<int>(i) != layer) {
            continue;
        }
        LayerRuntime& runtime = _layers[i];
        const int state = FindStateIndex(runtime, stateNameHash);
        if (state < 0) {
            continue;
        }
        // Negative infinity means "play it unless it is playing already". With Run at 0.4, such a
        // call for Run changes nothing, while from Idle it starts Run at 0; a time of 0 would
        // restart Run in both cases. A state already requested counts as the one playing.
        if (std::isinf(normalizedTime) && normalizedTime < 0.0F) {
            const int playing = runtime.PendingState >= 0 ? runtime.PendingState : runtime.Current;
            if (playing == state && runtime.Entered) {
                return;
            }
            normalizedTime = 0.0F;
        }
        runtime.PendingState = state;
        runtime.PendingTime = normalizedTime;
        // Otherwise the next pass might merely defer the animator and leave the request lying.
        // Steps deferred so far are not lost: Update catches up before it touches the layers.
        _dormant = false;
        return;
    }
    Log::Warning("Animator.Play: state hash " + std::to_string(stateNameHash) + " could not be found on " +
                 gameObject().name());
}

// A snapshot by value: callbacks given it keep seeing the same figures even if they change the
// layer. A layer without a state yields the default info.
AnimatorStateInfo Animator::Info(const LayerRuntime& layer) const {
    AnimatorStateInfo info;
    if (layer.Current < 0) {
        return info;
    }
    const StateRuntime& state = layer.States[static_cast<std::size_t>(layer.Current)];
    info.shortNameHash = state.NameHash;
    info.fullPathHash = state.FullPathHash;
    info.tagHash = state.TagHash;
    info.normalizedTime = layer.NormalizedTime;
    info.length = state.Definition->length;
    info.speed = state.Definition->speed;
    info.loop = state.Definition->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        return {};
    }
    // The times read are those of every update so far (animators are never made const).
    const_cast<Animator*>(this)->CatchUp();
    return Info(_layers[static_cast<std::size_t>(layerIndex)]);
}

// The state machines.

void Animator::Enter(int layerIndex, int stateIndex, float normalizedTime) {
    // The layer's fields are written first, so a behaviour asking for the current state from
    // OnStateEnter gets the new one. Curves are bound after the behaviours have run, which lets
    // objects they add in OnStateEnter be found by path.
    LayerRuntime& layer = _layers[static_cast<std::size_t>(layerIndex)];
    layer.Current = stateIndex;
    layer.NormalizedTime = normalizedTime;
    layer.Entered = true;
    // The new state has transitions of its own, which must be looked at even if no parameter has
    // been written since the old state settled.
    layer.Settled = false;
    const AnimatorStateInfo info = Info(layer);
    // The list is taken by index: a behaviour may not outlive a rebind it causes, but the loop must not
    // touch a vector that a callback replaced.
    auto& behaviours = layer.States[static_cast<std::size_t>(stateIndex)].Behaviours;
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        behaviours[i]->OnStateEnter(*this, info, layerIndex);
    }
    BindCurves(layer.States[static_cast<std::size_t>(stateIndex)]);
    // Puts the object into the pose of the start time at once and sends the events lying exactly
    // on it.
    SampleClip(layerIndex, normalizedTime, normalizedTime, true);
}

void Animator::BindCurves(StateRuntime& state) {
    // Looked up again at each entry, as the objects below the animator may have changed since the
    // last one.
    state.Targets.clear();
    const AnimationClip* clip = state.Definition->motion.get();
    if (!clip) {
        return;
    }
    for (const AnimationClip::CurveBinding& binding : clip->curves()) {
        // Added before the lookup can fail: Targets must keep one entry per curve, because
        // SampleClip pairs both lists by index. A curve that cannot be bound leaves an empty
        // entry, which sampling skips.
        CurveTarget& target = state.Targets.emplace_back();
        Transform* node = binding.path.empty() ? &transform() : transform().Find(binding.path);
        Component* component = node ? Detail::FindComponent(node->gameObject(), binding.matcher) : nullptr;
        // Uses the component's actual type, which may derive from the one the curve names.
        // SampleClip relies on this when it passes the object's address.
        const TypeInfo* type = component ? TypeRegistry::Find(typeid(*component)) : nullptr;
        const MemberInfo* member = type ? type->FindMember(binding.propertyName) : nullptr;
        // Each failed lookup above yields null and ends up here, so one warning covers them all.
        // The member must be exactly float: an int or a double is refused, since sampling writes a
        // float.
        if (!member || &member->Type() != &TypeOf<float>() || !member->CanWrite() || member->IsStatic()) {
            Log::Warning("Animator of '" + name() + "': clip '" + clip->name() + "' cannot drive " +
                         TypeRegistry::NameOf(*binding.type) + "." + binding.propertyName + " at '" + binding.path +
                         "': no such component with a writable float member");
            continue;
        }
        target.Target = component;
        target.Type = type;
        target.Member = member;
    }
}

// Writes the curves' values for the time after, then sends the events passed since before. Both
// times are normalized: 1 is one full pass and 2.25 is a quarter into the third.
void Animator::SampleClip(int layerIndex, float before, float after, bool entry) {
    LayerRuntime& layer = _layers[static_cast<std::size_t>(layerIndex)];
    StateRuntime& state = layer.States[static_cast<std::size_t>(layer.Current)];
    if (!state.Definition->motion) {
        return;
    }
    const std::shared_ptr<const AnimationClip> clip = state.Definition->motion; // kept through the events
    const bool loop = state.Definition->loop;
    const float length = clip->length();
    // A looping state at 2.25 with a clip of 4 seconds samples at 1 second; one that does not loop
    // stays at the end, at 4 seconds. As the fraction comes from the state's length, the clip is
    // fitted to it: with a state length of 2, those 4 seconds play at double rate.
    const float fraction = loop ? after - std::floor(after) : Mathf::Clamp01(after);
    const float time = fraction * length;
    for (std::size_t i = 0; i < state.Targets.size(); ++i) {
        const CurveTarget& target = state.Targets[i];
        // Reads null once the component is destroyed, so its curves are skipped until the next
        // entry binds again.
        if (Component* component = target.Target.Get(); component && target.Member) {
            // The cast to void* gives the start of the complete object, which is the address that
            // belongs to target.Type; a Component pointer may differ from it under multiple
            // inheritance.
            target.Member->Set(ObjectRef{dynamic_cast<void*>(component), target.Type},
                               Any(clip->curves()[i].curve.Evaluate(time)));
        }
    }
    const std::vector<AnimationEvent>& events = clip->events();
    for (std::size_t e = 0; e < events.size(); ++e) {
        const AnimationEvent& event = events[e];
        const float at = length > 0.0F ? event.time / length : 0.0F;
        int count = 0;
        if (entry) {
            // On entry before equals after, so no span exists to search and only an event exactly
            // at the start time is sent. Later updates leave out their lower end, so it is not
            // sent twice.
            count = event.time == time ? 1 : 0;
        } else if (loop) {
            // Counts how often the event's time lies in the span after before, up to and including
            // after. For an event at 0.25 and a step from 0.9 to 2.3, floor(2.05) - floor(0.65) is
            // 2: it was passed at 1.25 and 2.25. When time runs backwards the count is 0 or less
            // and nothing is sent.
            count = static_cast<int>(std::floor(after - at) - std::floor(before - at));
        } else {
            count = before < at && at <= after ? 1 : 0;
        }
        // Repeats go out event by event: one passed twice is sent twice before the next event has
        // its turn.
        for (int n = 0; n < count; ++n) {
            if (Detail::DeliverMessage(gameObject(), event.functionName, clip->eventArguments(e), false) == 0) {
                Log::Error("AnimationEvent '" + event.functionName + "' of clip '" + clip->name() + "' on '" + name() +
                           "' has no receiver");
            }
        }
    }
}

void Animator::Exit(int layerIndex) {
    LayerRuntime& layer = _layers[static_cast<std::size_t>(layerIndex)];
    // A state whose OnStateEnter has not been sent gets no OnStateExit either, which keeps the two
    // paired.
    if (layer.Current < 0 || !layer.Entered) {
        return;
    }
    // Must run before Enter changes Current: info and behaviours are those of the state being
    // left.
    const AnimatorStateInfo info = Info(layer);
    auto& behaviours = layer.States[static_cast<std::size_t>(layer.Current)].Behaviours;
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        behaviours[i]->OnStateExit(*this, info, layerIndex);
    }
}

// Turns names into indices once, so that the checks in each frame compare no strings. An unknown
// state or parameter becomes -1, and Parameters has one entry per condition in the same order.
Animator::TransitionRuntime Animator::Resolve(const LayerRuntime& layer,
                                              const AnimatorStateTransition& transition) const {
    TransitionRuntime resolved;
    resolved.Resolved = true;
    resolved.Target = FindStateIndex(layer, StringToHash(transition.destinationState));
    const auto& parameters = _controller->parameters();
    for (const AnimatorCondition& condition : transition.conditions) {
        auto found = std::find_if(parameters.begin(), parameters.end(),
                                  [&](const AnimatorControllerParameter& p) { return p.name == condition.parameter; });
        resolved.Parameters.push_back(found == parameters.end() ? -1 : static_cast<int>(found - parameters.begin()));
    }
    return resolved;
}

const AnimatorStateTransition* Animator::FirstTaken(const LayerRuntime& layer,
                                                    const std::deque<AnimatorStateTransition>& transitions,
                                                    std::vector<TransitionRuntime>& resolved, bool fromAnyState,
                                                    float before, float after, int& target, bool& timed) {
    // Transitions the controller has gained since the last look get new, unresolved entries here,
    // which the loop then resolves.
    resolved.resize(transitions.size());
    std::size_t i = 0;
    for (const AnimatorStateTransition& transition : transitions) {
        TransitionRuntime& runtime = resolved[i++];
        if (!runtime.Resolved || runtime.Parameters.size() != transition.conditions.size()) {
            runtime = Resolve(layer, transition);
        }
        // Noted even for a transition skipped below, and carried over both calls made by
        // UpdateLayer. An exit time can be reached without any parameter being written, so such a
        // layer must not settle.
        timed = timed || transition.hasExitTime;
        const int destination = runtime.Target;
        // Without canTransitionToSelf, an any-state transition would restart its own target in
        // each update for as long as its conditions hold.
        if (destination < 0 || (fromAnyState && !transition.canTransitionToSelf && destination == layer.Current)) {
            continue;
        }
        // The order of the list is the priority: the first transition that passes both tests is
        // taken.
        if (ExitTimeReached(transition, layer, before, after) && ConditionsHold(transition, runtime)) {
            target = destination;
            return &transition;
        }
    }
    return nullptr;
}

// All conditions must hold. An empty list holds at once, which leaves the decision to the exit
// time, if there is one.
bool Animator::ConditionsHold(const AnimatorStateTransition& transition, const TransitionRuntime& resolved) const {
    const auto& parameters = _controller->parameters();
    for (std::size_t i = 0; i < transition.conditions.size(); ++i) {
        const AnimatorCondition& condition = transition.conditions[i];
        const int index = resolved.Parameters[i];
        // A condition on an unknown parameter fails in each mode, even IfNot, so its transition is
        // not taken.
        if (index < 0) {
            return false;
        }
        const ParameterValue& value = _values[static_cast<std::size_t>(index)];
        const bool isFloat = parameters[static_cast<std::size_t>(index)].type == AnimatorControllerParameterType::Float;
        // Ints are compared as floats, which is exact up to 16777216 in size.
        const float number = isFloat ? value.Float : static_cast<float>(value.Int);
        bool holds = false;
        switch (condition.mode) {
        case AnimatorConditionMode::If:
            holds = value.Bool;
            break;
        case AnimatorConditionMode::IfNot:
            holds = !value.Bool;
            break;
        case AnimatorConditionMode::Greater:
            holds = number > condition.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = number < condition.threshold;
            break;
        case AnimatorConditionMode::Equals:
            holds = number == condition.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            holds = number != condition.threshold;
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& transition, const LayerRuntime& layer, float before,
                               float after) const {
    if (!transition.hasExitTime) {
        return true;
    }
    const float exit = transition.exitTime;
    const bool loops = layer.States[static_cast<std::size_t>(layer.Current)].Definition->loop;
    // For a looping state an exit time below 1 comes round in each pass and counts only in the
    // update that crosses it. With an exit at 0.75, the step from 1.7 to 1.8 gives floor(1.05) >
    // floor(0.95) and passes; from 1.8 to 1.9 both floors are 1. If the conditions fail at the
    // crossing, the transition waits for the next pass.
    if (loops && exit < 1.0F) {
        return std::floor(after - exit) > std::floor(before - exit);
    }
    // In the other cases the exit time stays reached once passed, so conditions may come to hold
    // at any later moment.
    return after >= exit;
}

// Clears only the triggers named in the conditions of the transition taken. Layers update in index
// order, so a layer further on in the same update already finds the trigger cleared.
void Animator::Consume(const AnimatorStateTransition& transition) {
    const auto& parameters = _controller->parameters();
    for (const AnimatorCondition& condition : transition.conditions) {
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i].name == condition.parameter &&
                parameters[i].type == AnimatorControllerParameterType::Trigger) {
                _values[i].Bool = false;
                ++_valuesVersion;
            }
        }
    }
}

// One step of one layer: enter or play what is due, move the time on, sample the clip, then either
// take a transition or send OnStateUpdate. Behaviours and events may call back into the animator
// at several of these points, which works because Rebind is held back while _updating is set.
void Animator::UpdateLayer(int layerIndex, float deltaTime) {
    LayerRuntime* layer = &_layers[static_cast<std::size_t>(layerIndex)];
    if (layer->Current < 0) {
        return;
    }
    // A layer not yet entered enters its state here, so that OnStateEnter and the first events are
    // sent from within an update.
    if (!layer->Entered) {
        Enter(layerIndex, layer->Current, 0.0F);
        layer = &_layers[static_cast<std::size_t>(layerIndex)];
    }
    if (layer->PendingState >= 0) {
        // The request is taken out before the callbacks run, so a Play called from OnStateExit or
        // OnStateEnter is kept for the next update.
        const int state = std::exchange(layer->PendingState, -1);
        Exit(layerIndex);
        Enter(layerIndex, state, layer->PendingTime);
    }

    const AnimatorState& current = *layer->States[static_cast<std::size_t>(layer->Current)].Definition;
    // The span from before to after decides which events are sent and which exit times are
    // crossed, so before must be read ahead of StepTime. A state entered just above is already
    // moved on by this update's step.
    const float before = layer->NormalizedTime;
    StepTime(*layer, deltaTime);
    const float after = layer->NormalizedTime;
    SampleClip(layerIndex, before, after, false);
    layer = &_layers[static_cast<std::size_t>(layerIndex)];

    // Conditions read only the parameters: a layer that found none to hold, with no transition waiting on
    // time, need not look again until a parameter is written, its state changes or the controller gains one.
    StateRuntime& playing = layer->States[static_cast<std::size_t>(layer->Current)];
    const bool settled = StillSettled(*layer);
    int target = -1;
    const AnimatorStateTransition* taken = nullptr;
    if (!settled) {
        bool timed = false;
        // Any-state transitions go first and so win over those of the state itself.
        taken = FirstTaken(*layer, layer->Definition->anyStateTransitions, layer->AnyStateTransitions, true, before,
                           after, target, timed);
        if (!taken) {
            taken = FirstTaken(*layer, current.transitions, playing.Transitions, false, before, after, target, timed);
        }
        // An exit time keeps the layer looking in each update. Otherwise the version noted beside
        // it lets the search rest until _valuesVersion moves.
        layer->Settled = !taken && !timed;
        layer->SettledVersion = _valuesVersion;
    }
    if (taken) {
        // Triggers are cleared before the callbacks, so one set again in OnStateExit or
        // OnStateEnter survives. The new state starts at 0 and gets its first time step in the
        // next update; neither state is sent OnStateUpdate in this one.
        Consume(*taken);
        Exit(layerIndex);
        Enter(layerIndex, target, 0.0F);
        return;
    }
    auto& behaviours = playing.Behaviours;
    if (behaviours.empty()) {
        return;
    }
    const AnimatorStateInfo info = Info(*layer);
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        behaviours[i]->OnStateUpdate(*this, info, layerIndex);
    }
}

void Animator::StepTime(LayerRuntime& layer, float deltaTime, std::uint32_t updates) const {
    const AnimatorState& current = *layer.States[static_cast<std::size_t>(layer.Current)].Definition;
    // With a delta of 0.02, both speeds at 1 and a length of 4, an update adds 0.005. A state
    // without length passes one whole round per update instead, provided time moves at all, so
    // that its exit time can still be reached.
    if (current.length > 0.0F) {
        // Each update adds the same step, worked out once.
        const float step = deltaTime * _speed * current.speed / current.length;
        // Added one at a time rather than multiplied, so that deferred updates round exactly as
        // the same updates run singly would.
        for (std::uint32_t i = 0; i < updates; ++i) {
            layer.NormalizedTime += step;
        }
    } else if (deltaTime > 0.0F) {
        for (std::uint32_t i = 0; i < updates; ++i) {
            layer.NormalizedTime += 1.0F;
        }
    }
}

// The resolved lists have the sizes seen at the last search, so a size that differs from the
// definition's shows a transition added since.
bool Animator::StillSettled(const LayerRuntime& layer) const {
    const StateRuntime& playing = layer.States[static_cast<std::size_t>(layer.Current)];
    return layer.Settled && layer.SettledVersion == _valuesVersion &&
           layer.AnyStateTransitions.size() == layer.Definition->anyStateTransitions.size() &&
           playing.Transitions.size() == playing.Definition->transitions.size();
}

void Animator::Defer(float deltaTime) {
    // Catching up stays short, and every deferred update took the same time step.
    constexpr std::uint32_t MostDeferred = 64;
    // The steps must be equal to the bit, since CatchUp applies one value to them all. After 64
    // deferred updates of equal length, the 65th call first catches up and then starts the count
    // again at 1.
    if (_deferredFrames > 0 && (std::bit_cast<std::uint32_t>(deltaTime) != std::bit_cast<std::uint32_t>(_deferredDt) ||
                                _deferredFrames >= MostDeferred)) {
        CatchUp();
    }
    _deferredDt = deltaTime;
    ++_deferredFrames;
}

// Moves only the times on. That is enough because Update allows deferring only where no clip,
// behaviour or transition could have acted in between.
void Animator::CatchUp() {
    if (_deferredFrames == 0) {
        return;
    }
    // The layers move on apart: each takes all of its deferred updates at once.
    for (LayerRuntime& layer : _layers) {
        if (layer.Current >= 0) {
            StepTime(layer, _deferredDt, _deferredFrames);
        }
    }
    _deferredFrames = 0;
}

void Animator::setSpeed(float value) {
    // The deferred updates took place at the old speed, so they must be worked out before it
    // changes: after ten of them at speed 1, setting 0 still leaves those ten steps counted.
    CatchUp();
    _speed = value;
}

void Animator::Update(float deltaTime) {
    if (!_controller) {
        return;
    }
    // Has to come before the layers run, as the time UpdateLayer starts from must include the
    // deferred steps.
    CatchUp();
    // Behaviours may set parameters or play states; a rebind they ask for waits for the end of the update.
    _updating = true;
    for (int i = 0; i < layerCount(); ++i) {
        UpdateLayer(i, deltaTime);
    }
    // Reset before the pending requests are handled, or the two calls below would only put
    // themselves off again.
    _updating = false;
    if (_controllerPending) {
        _controllerPending = false;
        // Setting the controller rebinds anyway, so a rebind asked for in the same update is
        // covered by it.
        _rebindPending = false;
        setRuntimeAnimatorController(std::move(_pendingController));
    } else if (std::exchange(_rebindPending, false)) {
        Rebind();
    }
    // Dormant: the next updates would only move the states' times on, until a parameter is written or a
    // state played. Layers that entered a state or sent anything in this update look once more first.
    _dormant = _controller != nullptr;
    for (const LayerRuntime& layer : _layers) {
        if (layer.Current < 0) {
            continue;
        }
        const StateRuntime& playing = layer.States[static_cast<std::size_t>(layer.Current)];
        // A clip must be sampled and a behaviour sent OnStateUpdate in each frame, so one such
        // layer keeps the whole animator awake. A layer without states has nothing to move and
        // does not count.
        if (!layer.Entered || layer.PendingState >= 0 || !StillSettled(layer) || playing.Definition->motion ||
            !playing.Behaviours.empty()) {
            _dormant = false;
            break;
        }
    }
    // Kept for comparison, so that a parameter written after this update can be noticed.
    _dormantVersion = _valuesVersion;
}

WaitForAnimatorState::WaitForAnimatorState(Animator& animator, std::string stateName, int layer,
                                           float minNormalizedTime)
    : _animator(&animator), _stateName(std::move(stateName)), _layer(layer), _minNormalizedTime(minNormalizedTime) {}

// Waits until the layer plays the named state at or beyond the given time, which counts passes: 2
// on a looping state started at 0 means two full rounds. The state is looked at only when this is
// called, so one entered and left between two calls goes unnoticed. A destroyed animator ends the
// wait instead of blocking for good.
bool WaitForAnimatorState::keepWaiting() {
    Animator* animator = _animator.Get();
    if (!animator) {
        return false;
    }
    // This call also applies deferred steps, so the time advances here even while the animator is
    // dormant.
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(_layer);
    return !(info.IsName(_stateName) && info.normalizedTime >= _minNormalizedTime);
}

} // namespace Engine
