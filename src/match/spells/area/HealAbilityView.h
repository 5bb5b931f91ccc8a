#pragma once

// The heal spell's view on every client: while the heal runs, its radius follows the caster, tinted for the
// caster's team or the others, in team matches only.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace Engine {
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class Transform;
} // namespace Engine

namespace VT::Gameplay::Abilities {

class HealAbility;

class HealAbilityView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _radiusObject;
    Engine::Ref<Engine::SpriteRenderer> _radiusSprite;
    Engine::Color radiusColorEnemy = Engine::Color::red;
    Engine::Color radiusColorTeam = Engine::Color::green;
    Engine::Ref<Engine::ParticleSystem> _particle;

    bool Healing() const { return _heal; }
    void AfterSerialize();
    void OnStart();
    void OnEnd();
    void SetRadiusObject(bool show);
    Engine::Color GetTargetColor() const;
    void OnInivisibility(bool isInvisible);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool _heal = false;
    Engine::Ref<HealAbility> healAbility;
    Engine::Ref<Engine::Transform> _followTransform;
};

} // namespace VT::Gameplay::Abilities
