#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT {

namespace Gameplay::Model {
class DamageAgent;
}

// A training dummy of the first tutorial battle (local host): parked out of sight until the tutorial shows
// it, then broken by melee attacks and spells; it tells the tutorial how it was broken.
class Maneken : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(Maneken);
    VT_REFLECTABLE(Maneken);

public:
    static constexpr float ParkingOffset = 100.0F;
    // The dummies shown and not broken.
    static std::vector<Engine::Ref<Engine::Transform>>& manekenTransforms() { return *_manekenTransforms; }
    // "LL" stands for "02"; otherwise the ability name's last two characters.
    static std::string SpellCode(const std::string& abilityName);

    std::int32_t hp = 80;
    Engine::Event<void()> OnBreak;
    Engine::Event<void()> OnBreakBySpell;
    Engine::Event<void()> OnBreakByMelee;
    Engine::Event<void()> OnFirstMeleeHit;
    Engine::Event<void()> OnBreakOnlyMelee;
    Engine::Event<void(std::string code)> BreakSpellCode;
    Engine::Event<void(Engine::Vector3 position)> OnBreakAction;

    Engine::Ref<Engine::GameObject> _arrow;
    Engine::Ref<Engine::GameObject> _circle;
    Engine::Ref<Engine::GameObject> _model;
    Engine::Ref<Engine::GameObject> _deathModel;

    bool IsBroken() const { return _isBroken; }

    void Show();
    void ShowModel();
    void Hide();
    void Disable();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnAttacked(const Gameplay::Model::AttackData& data);
    void Break(const Gameplay::Model::AttackData& data);
    void Leave();
    static void SetShown(Engine::GameObject* object, bool shown);
    Engine::Task<> ShowModelLater();
    Engine::Task<> DisableLater();

    static Engine::PerWorld<std::vector<Engine::Ref<Engine::Transform>>> _manekenTransforms;

    bool _isBroken = false;
    bool _firstMeleeHit = false;
    bool _usedOnlyMelee = true;
    bool _listening = false;
    Engine::Ref<Gameplay::Model::DamageAgent> _damageAgent;
};

} // namespace VT
