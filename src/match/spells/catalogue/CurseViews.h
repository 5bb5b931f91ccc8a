#pragma once

// The curse's presentation: the projectile's flight effect and looping sound, its burst left where it
// happened, and the spirit object whose switches editor events drive. Both record what they show in Shown
// (the headless build draws nothing).

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/session/MatchEventRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class ParticleSystem;
} // namespace Engine

namespace VT::Gameplay::Abilities {

class CurseProjectile;

class CurseProjectileView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::ParticleSystem> _projectileParticleSystem;
    Engine::Ref<Engine::ParticleSystem> _impactParticleSystem;

    // "fly", "off", "burst hit", "burst miss".
    std::vector<std::string> Shown;

    static void BuildOn(Engine::GameObject& root);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

private:
    void OnShoot(CastData data);
    void OnSetActive(bool active);
    void OnProjectileDestroy(DestroyData data);
    void OnExplode(bool hit);
    Engine::Task<> PlayAfterNextStep();

    bool _active = false;
    Engine::Ref<CurseProjectile> _curseProjectile;
};

// The spirit object of the curse, switched by editor events and animations.
class CurseSpiritController : public Engine::MonoBehaviour {
public:
    Engine::Event<void()> OnAppear;
    Engine::Event<void()> OnDisappear;
    Engine::Event<void()> OnAttack;
    Engine::Event<void()> OnRestart;
    Engine::Ref<Engine::GameObject> _spirit;

    void Enable();
    void Disable();
    void Attack() { OnAttack.Invoke(); }
    void SetActiveWithDelay(bool value, float delay);

private:
    Engine::Task<> Switch(bool value, float delay);

    std::optional<Engine::TaskHandle> _activeRoutine;
    bool _isDeactivated = true;
};

} // namespace VT::Gameplay::Abilities
