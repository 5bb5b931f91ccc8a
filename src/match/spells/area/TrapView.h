#pragma once

// What every client shows of a trap: the drop that falls onto it, the ink marks on the ground (hidden from the
// owner's enemies once the trap arms, shown to everyone again when it goes off), the circular timer for the
// owner's team and for spectators, and the dark-trap effect at every unit the burst catches.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class Transform;
} // namespace Engine

namespace VT::Gameplay::Abilities::View {
class BaseProjectileTimer;
}

namespace VT::Gameplay::Model {
class DamageAgent;
}

namespace VT::Gameplay::Abilities {

class TrapModel;

// The caught effect: plays under its parent, then hands itself back.
class DarkTrap : public Engine::MonoBehaviour {
public:
    static constexpr const char* ActivateAnim = "Activate";
    static constexpr const char* FakeAnim = "Fake";
    static constexpr float FakeDelay = 0.5F;

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::ParticleSystem> _splashParticles;

    void Activate(Engine::Transform& parent, std::function<void(DarkTrap&)> onEnd);

private:
    Engine::Task<> Play(std::function<void(DarkTrap&)> onEnd);
    void PlayState(const char* state);
};

// The client's idle dark traps, last in first out. An idle one stays a child of the unit it last played on, so
// it may be destroyed with that unit: such an entry is never handed out again.
class DarkTrapPool {
public:
    explicit DarkTrapPool(std::string templatePath) : _templatePath(std::move(templatePath)) {}

    DarkTrap* Activate(Engine::Transform& parent);
    void Dispose(DarkTrap& darkTrap);
    void DeactivateTraps();
    const std::string& TemplatePath() const { return _templatePath; }
    std::size_t IdleCount() const { return _darkTraps.size(); }

private:
    std::vector<Engine::Ref<DarkTrap>> _darkTraps;
    std::string _templatePath;
};

class TrapView : public Engine::MonoBehaviour {
public:
    static constexpr float InkFadeSpeed = 4.0F;
    static constexpr float DropSpeed = 2.0F;
    static constexpr float DropHeight = 2.0F;
    static constexpr float GroundHeight = 0.05F;
    // Matches the trap's arming delay.
    static constexpr float HideDelay = 2.0F;

    Engine::Ref<Engine::GameObject> _activationDrop;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> _inkTapSprites;
    // The template the shared pool copies.
    std::string _darkTrapTemplate;
    Engine::Ref<View::BaseProjectileTimer> _projectileTimer;
    Engine::Event<void()> OnStart;
    Engine::Event<void()> OnPlacing;
    Engine::Event<void()> OnActivate;
    Engine::Event<void()> OnTrap;
    Engine::Event<void()> OnEnd;
    std::string _impactSound;

    // The client's shared pool; null until the first view has started.
    static DarkTrapPool* SharedPool();
    void SetTrapVisibleForEnemy(bool value);
    bool IsShownAsPlaced() const { return _active; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void OnCreate(Engine::Vector3 position, float duration);
    void OnActivateTrap();
    void OnDeactivate(TrapModel* trap);
    void OnTrapPlayer(Gameplay::Model::DamageAgent* enemy);
    Engine::Task<> Placement(Engine::Vector3 position, float duration);
    Engine::Task<> Removal();
    Engine::Task<> Fade(float to);
    void Track(Engine::Task<> routine);
    void StopTracked();
    // The local player is an enemy of the trap's owner.
    bool LocalPlayerIsEnemy() const;
    float InkAlpha() const;
    void SetInkAlpha(float alpha);

    Engine::Ref<TrapModel> _trapModel;
    Engine::TaskHandle _tracked;
    std::uint32_t _ownerId = 0;
    bool _active = false;
    bool _subscribed = false;
};

} // namespace VT::Gameplay::Abilities
