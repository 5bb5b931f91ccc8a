#pragma once

// The presentation beside a spell: on every peer that runs a client it plays the caster's cast sound,
// animation and cast effect when a cast begins, and the caster's voice line when the base steps end.

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <deque>
#include <string>

namespace Engine {
class ParticleSystem;
class Transform;
} // namespace Engine

namespace VT {
class APlayerAnimator;
class Player;
} // namespace VT

namespace VT::Gameplay::Abilities {

class AbilityModel;

class AbilityView : public Engine::MonoBehaviour {
public:
    static constexpr const char* AudioError = "Something wrong with Audio, null isn't expected";

    Engine::Ref<VT::Player> player;
    Engine::Ref<VT::APlayerAnimator> playerAnimator;
    float preparationDuration = 0;
    Engine::Vector3 castOffset;
    std::string animationClip;
    Engine::Ref<AbilityModel> abilityModel;
    // Editor-set.
    Engine::Ref<Engine::ParticleSystem> CastParticle;
    // Detach the cast effect from the avatar after the preparation time.
    bool CastFromHand = true;
    bool _dontChangeParticleRotation = false;
    std::string _castSoundEvent;
    std::string _impactSound;

    // The card and owner are stored.
    bool IsInitialized() const { return _initialized; }

    void BeforeCast(CastData data);
    void AfterCast();
    void PlayEffects();
    void PlayPlayerParticle();
    void PlayImpactSound();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    virtual Engine::Task<> Initialize();

private:
    bool RunsClient() const;
    Engine::Task<> DetachAfterPreparation();

    bool _initialized = false;
};

// Reuses effect instances: new ones are clones of the template's object under the parent.
template <class T> class ObjectPool {
public:
    ObjectPool(T& prefab, Engine::Transform* parent) : _prefab(&prefab), _parent(parent) {}

    // An idle instance, or a new one under the parent (null when the template is gone).
    T* GetInstance() {
        while (!_queue.empty()) {
            Engine::Ref<T> next = _queue.front();
            _queue.pop_front();
            if (next) {
                return next.Get();
            }
        }
        T* prefab = _prefab.Get();
        Engine::GameObject* object = prefab ? Engine::Object::Instantiate(prefab->gameObject(), _parent) : nullptr;
        return object ? object->template GetComponent<T>() : nullptr;
    }
    // Back to the idle instances as it is (the caller hides or resets it).
    void Dispose(T& instance) { _queue.emplace_back(&instance); }

private:
    std::deque<Engine::Ref<T>> _queue;
    Engine::Ref<T> _prefab;
    Engine::Transform* _parent;
};

} // namespace VT::Gameplay::Abilities
