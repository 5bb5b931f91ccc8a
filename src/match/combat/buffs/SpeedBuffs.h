#pragma once

// Haste, slows, needle slows that stun at the fourth needle of one sender, and a charge that speeds the
// avatar up once it has kept out of fighting for a while. Movement folds their speeds into one multiplier.

#include "engine/core/Ref.h"
#include "match/combat/BuffBase.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <string>

namespace VT::DataContainers {
class ChargeMoveSpeedBuffData;
class MoveSpeedBuffData;
class NeedleMoveSpeedBuffData;
} // namespace VT::DataContainers

namespace Engine {
class AnimationCurve;
}

namespace VT {
class AAbilitiesBehaviour;
}

namespace VT::Gameplay::Model {
class DamageAgent;
class MeleeBehaviourModel;
} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Model::Modifiers::Experimental {

// The signed speed at full strength, shaped over the modifier's time by the curve.
class TimedMoveSpeed {
public:
    void Start(float speed, float duration);
    void Update(float deltaTime);
    void Stop() { _speed = 0; }
    float Speed(const Engine::AnimationCurve& curve) const;

private:
    float _speed = 0;
    float _timer = 0;
    float _duration = 0;
};

class MoveSpeedBuff final : public BuffBase, public IMoveSpeedBuff {
public:
    explicit MoveSpeedBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnUpdate(float deltaTime) override;
    void OnDeactivate() override;
    float GetSpeed() const override;

private:
    const DataContainers::MoveSpeedBuffData* _data;
    TimedMoveSpeed _speed;
};

class NeedleMoveSpeedBuff final : public BuffBase, public IMoveSpeedBuff, public INeedleMoveSpeedBuff {
public:
    explicit NeedleMoveSpeedBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnUpdate(float deltaTime) override;
    void OnDeactivate() override;
    float GetSpeed() const override;
    std::uint32_t SenderId() const override { return _senderId; }
    void SetSenderId(std::uint32_t senderId) { _senderId = senderId; }
    const ModifierMessage& Message() const { return _message; }
    void SetMessage(const ModifierMessage& message) { _message = message; }

private:
    const DataContainers::NeedleMoveSpeedBuffData* _data;
    TimedMoveSpeed _speed;
    std::uint32_t _senderId = 0;
    ModifierMessage _message;
    std::int32_t stunPoints = 0;
};

// Active after ActivateTimer seconds without a melee swing, a card use or a hit taken; the state outlives the
// modifier's restarts and end.
class ChargeMoveSpeedBuff final : public BuffBase, public IMoveSpeedBuff {
public:
    explicit ChargeMoveSpeedBuff(const ModifierArgs& args);
    ~ChargeMoveSpeedBuff() override;
    void OnActivate(const ModifierMessage& message) override;
    void OnUpdate(float deltaTime) override;
    void OnDeactivate() override;
    float GetSpeed() const override { return _active ? _speed : 0; }
    void Activate();
    void Break();

private:
    void OnMeleeAttack(int variant, std::uint32_t target);
    void OnAbilityUse(std::uint32_t casterId, std::string cardId, bool autoAimed);
    void OnDamageReceived(const Gameplay::Model::AttackData& data);
    void Release();

    float _speed = 0;
    float _activateTimer = 10;
    float _timer = 0;
    bool _active = false;
    ModifierMessage _message;
    Engine::Ref<Gameplay::Model::MeleeBehaviourModel> _melee;
    Engine::Ref<AAbilitiesBehaviour> _abilities;
    Engine::Ref<Gameplay::Model::DamageAgent> _agent;
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
