#pragma once

#include "engine/core/Ref.h"
#include "engine/net/SyncVar.h"
#include "engine/reflect/HandlerList.h"
#include "match/session/PlayerParts.h"

#include <cstdint>
#include <vector>

namespace VT {

class Player;
class ManasphereModel;
namespace Gameplay::Model {
class ModifiersBehaviour;
}

// The avatar's mana: a whole number from 0 to MaxMana that regenerates one point at a time. Only the server
// adds points; clients mirror its changes and estimate the progress of the point in regeneration so that
// bars fill between the server's calls.
class ManaBehaviour final : public AManaBehaviour {
    VT_NETWORK_CLASS(ManaBehaviour);

public:
    // The new regeneration rate.
    Engine::Event<void(float regenRate)> OnManaRegenChange;
    // Mana was added by a pick-up.
    Engine::Event<void()> OnForceManaIncrease;
    // Old value, new value, whether the change came from a mana sphere this avatar took.
    Engine::Event<void(std::int32_t oldValue, std::int32_t newValue, bool fromSphere)> OnManaChange;
    // Dedicated server: the avatar's net id and the mana it spent.
    Engine::Event<void(std::uint32_t playerId, std::int32_t amount)> OnManaSpentOnServer;
    // Whole mana and the progress (0 to 1) of the point in regeneration.
    Engine::Event<void(std::int32_t mana, float partial)> SetManaBarValue;
    Engine::Event<void()> OnManaCostModificationChanged;

    std::int32_t MaxMana = 12;
    std::int32_t InitialMana = 6;
    // Factor on the duration of every regeneration step (the match schedule and regeneration points).
    Engine::SyncVar<float> ManaRegenRate{1.0F};

    std::int32_t CurrentMana() const { return _localMana; }
    // Does not clamp: callers keep the value within 0..MaxMana.
    void CurrentMana(std::int32_t value);
    void SetCurrentMana(std::int32_t value) override { CurrentMana(value); }
    float CurrentManaFloat() const { return static_cast<float>(_localMana) + _currentPartialMana; }
    float CurrentPartialMana() const { return _currentPartialMana; }
    float CurrentRegenTime() const { return _currentRegenTime; }
    std::int32_t CurrentManaCostModifier() const { return _currentManaCostModifier; }
    std::int32_t ManasphereTakenCount() const { return _manasphereTakenCount; }
    bool IsFrozen() const { return _freeze; }
    bool IsRegenPaused() const { return _pauseRegen; }
    float ManaRegenMultiplier() const { return _manaRegenMultilier; }
    // Seconds per mana step, by current mana; each avatar has its own copy (a bot's difficulty rewrites it).
    std::vector<float>& ManaRegenTimes() { return _manaRegenTimes; }

    // Adds up to MaxMana; false, with nothing changed, when mana is already at MaxMana.
    bool TryIncreaseManaAmount(std::int32_t amount);
    void ChangeManaRegenRate(float regenRate, bool fromRegenPoint);
    // Server only.
    void ManaSpentEventFire(std::uint32_t playerId, std::int32_t manaAmount);
    void Freeze() override;
    void Unfreeze() override;
    void CallRpcFreeze() override;
    void CallCmdOnReconnect();
    void CallCmdSetManaRegenRate(float factor);

    void CmdOnReconnect();
    void CmdSetManaRegenRate(float factor);
    void RpcChangeServerMana(std::int32_t value, float currentRegenTime);
    void RpcOnManaChanged(std::int32_t value);
    void RpcOnManaRegenChange(float regenRate);
    void RpcOnForceManaIncrease();
    void RpcFreeze();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnStartAuthority() override;
    void OnDestroy() override;

private:
    void RecalculateRegenModifiers();
    void RecalculateCostModifiers();
    void OnDuelResurrect(std::uint32_t netId);
    void OnManaspherePickup(std::uint32_t pickerId, ManasphereModel* sphere);
    float StepDuration() const;
    bool IsHostClient() const { return isServer() && isClient(); }

    Engine::SyncVar<bool> _freeze{true};
    Engine::SyncVar<std::int32_t> _syncMana;

    bool _pauseRegen = false;
    float _manaRegenMultilier = 1.0F;
    bool _onCollectManasphere = false;
    std::int32_t _localMana = 0;
    float _currentPartialMana = 0;
    float _currentRegenTime = 0;
    std::vector<float> _manaRegenTimes;
    std::int32_t _manasphereTakenCount = 0;
    std::int32_t _currentManaCostModifier = 0;
    bool _started = false;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _modifiers;
    Engine::Ref<VT::Player> _player;
    Engine::Ref<ADamageAgent> _damageAgent;
};

} // namespace VT
