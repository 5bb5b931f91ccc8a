#pragma once

// What every client shows of the mirror image's turret: the enter, standing and exit effects, the clone that
// wears its owner's looks, the timer of its stay, and the clone's cast and aim animations.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Animator;
class GameObject;
class Material;
} // namespace Engine

namespace VT {
class AGameplaySoundPlayer;
class ARendererManager;
class Player;
} // namespace VT

namespace VT::Gameplay::Abilities::View {
class BaseProjectileTimer;
}

namespace VT::Gameplay::Abilities {

class MirrorImageTurretModel;

class MirrorImageTurretView : public Engine::MonoBehaviour {
public:
    static constexpr float ModelDelay = 0.5F;

    // Set by the template.
    Engine::Ref<Engine::GameObject> _turretEnterParticles;
    Engine::Ref<Engine::GameObject> _turretParticles;
    Engine::Ref<Engine::GameObject> _turretExitParticles;
    // The clone's model, its looks (dressed like the owner) and what it wears over them.
    Engine::Ref<Engine::GameObject> _cloneModel;
    Engine::Ref<ARendererManager> _rendererManager;
    std::shared_ptr<Engine::Material> _mirrorImageCloneMaterial;
    Engine::Ref<View::BaseProjectileTimer> _projectileTimer;
    // Set where someone is at the device: the turret's sound, started at the cast and let go at the end.
    Engine::Ref<AGameplaySoundPlayer> _soundPlayer;

    bool IsShown() const { return _isActive; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> CastRoutine(Engine::Vector3 target);
    void OnAbilityCast(CastData castData);
    void OnActivate();
    void OnDeactivate();
    void OnTurretAbilityCast(std::uint32_t copyId);
    void Show(bool shown);
    Engine::Animator* CloneAnimator() const;
    static void SetActive(const Engine::Ref<Engine::GameObject>& object, bool value);

    Engine::Ref<MirrorImageTurretModel> _turret;
    Engine::Ref<VT::Player> _owner;
    Engine::TaskHandle _castRoutine;
    int _isAimingAnimation = 0;
    bool _isActive = false;
    bool _subscribed = false;
};

} // namespace VT::Gameplay::Abilities
