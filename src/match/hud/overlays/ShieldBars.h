#pragma once

// The small health bar of every raised shield: its number and fill follow the shield's own damage agent, it
// floats (0, 2, 0) above the shield, hides while the shield is down or its owner invisible, and switches off
// once the shield's health drops below 1.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace Engine

namespace VT::Gameplay::Model {
class DamageAgent;
class ModifiersBehaviour;
class VisibilityController;
} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Abilities {
class ShieldAbility;
}

namespace VT::Hud {

// A health number, a fill and a fade group following a damage agent over a scene object.
class GenericHPBar : public Engine::MonoBehaviour {
public:
    static constexpr float InitHeight = 1.5F;

    Engine::Ref<Engine::Text> _healthText;
    Engine::Ref<Engine::Image> _fillImage;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;

    void Init(Engine::GameObject& attached, Gameplay::Model::DamageAgent& agent);

protected:
    GenericHPBar() = default;
    void OnDestroy() override;
    // Writes the remaining health and the fill.
    void ShowHealth();
    void UnsubscribeGeneric();

    Engine::Ref<Engine::GameObject> _attached;
    Engine::Ref<Gameplay::Model::DamageAgent> _agent;

private:
    void OnHealthChanged(Gameplay::Model::DamageAgent* agent, std::int32_t health);
    void OnFullHealth(std::int32_t full);
};

class ShieldHPBar : public GenericHPBar {
public:
    static constexpr float RaiseHeight = 1.0F;
    static constexpr float RaiseFade = 1.0F;

    Engine::Vector3 _offset{0, 2, 0};

    void Init(Gameplay::Abilities::ShieldAbility& shield);
    void ActivateHPBar(Engine::Vector3 direction);
    void OnFullHealthChanged(std::int32_t full);
    void StartInvisibility();
    void EndInvisibility();
    Gameplay::Abilities::ShieldAbility* Shield() const { return _shield.Get(); }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnShieldDown() { StartInvisibility(); }
    Gameplay::Model::VisibilityController* OwnerVisibility() const;

    Engine::Ref<Gameplay::Abilities::ShieldAbility> _shield;
    Engine::Ref<Gameplay::Model::DamageAgent> _damageAgent;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _ownerModifiers;
};

// Makes a bar for every shield spell that starts up in the match.
class ShieldHPBarController : public Engine::MonoBehaviour {
public:
    using BarTemplate = std::function<ShieldHPBar&(Engine::Transform& parent)>;
    BarTemplate _shieldHPBarTemplate;
    Engine::Ref<Engine::Transform> _shieldHPBarParent;

    void InitialiseShield(Gameplay::Abilities::ShieldAbility* shield);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace VT::Hud
