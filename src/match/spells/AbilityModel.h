#pragma once

// The base of every spell: one networked object per card of an avatar's deck, made and owned by the server.
// It ties the spell to its owner, its card and the source it is cast from; computes the card's level, cost,
// damage and reach; runs the base steps of a cast on the server; decides whether a hit reaches a unit; and
// reports the steps of a cast to every client through networked events, which the spell views play.

#include "data/records/CardServerData.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"
#include "match/spells/NetworkedEvent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT {
class Player;
}

namespace VT::Gameplay::Model {
class DamageAgent;
}

namespace VT::Gameplay::Abilities {

namespace Model {
class AbilitySourceBase;
}

// Spells whose effects are tinted for an avatar.
class IAbilityRecolor {
public:
    using RecolorHandler = Engine::Event<void(std::uint32_t id)>::Handler;
    virtual ~IAbilityRecolor() = default;
    virtual void AddRecolorHandler(RecolorHandler handler) = 0;
    virtual void RemoveRecolorHandler(const RecolorHandler& handler) = 0;
};

class AbilityModel : public Engine::NetworkBehaviour, public IAbilityRecolor {
    VT_NETWORK_CLASS(AbilityModel);

public:
    using Threshold = NetworkedEvent::Threshold;
    using CardData = DataContainers::WeaponCardServerData;

    AbilityModel();
    ~AbilityModel() override;

    // Synchronised (state channel 2, no hooks).
    Engine::SyncVar<std::uint32_t> OwnerId;
    Engine::SyncVar<std::string> DataId;
    Engine::SyncVar<std::uint32_t> SourceId;
    Engine::SyncVar<bool> isCasting;
    Engine::SyncVar<bool> Interrupted;

    // Match time at which the last cast began (the casting routine sets it).
    float CastTime = 0;
    Engine::Event<void(std::string iconId)> OnBattleIconIdChanged;
    // Next-card choices this card has waited in the queue.
    std::int32_t InStateFor = 0;
    std::int32_t Tries = 0;
    std::int32_t Successes = 0;
    // When set, it is the card level.
    std::optional<std::int32_t> OverrideCardLevel;
    // Cleared at the start of every cast; the quest tracker sets it once it has counted this cast's damage.
    bool DamageCountedInQuest = false;

    Engine::Event<void(CastData data)> BeforeCast;
    Engine::Event<void(CastData data)> OnCast;
    Engine::Event<void()> AfterCast;
    Engine::Event<void(HitData data)> OnImpact;
    Engine::Event<void(std::uint32_t id)> Recolor;

    // Resolved by the start-up; null until then (and once they are gone).
    VT::Player* Owner() const;
    const std::shared_ptr<CardData>& Data() const { return _data; }
    Model::AbilitySourceBase* AbilitySource() const;
    // Owner, card and source are resolved and Initialize has run.
    bool IsInitialized() const { return _initialized; }

    std::int32_t CardLevel();
    std::int32_t GetCardLevel() const;
    void UpdateCardLevel();
    // The card's cost plus the owner's cost modifier, never below 0.
    std::int32_t ManaCost() const;
    virtual float MaxDistance() const;
    virtual std::int32_t Damage();
    virtual float Radius() const;
    bool IsCasting() const { return isCasting; }
    // The scene node of the ability source; null without one.
    Engine::Transform* CastSource() const;
    const std::string& BattleIconId() const { return _battleIconId; }
    void BattleIconId(const std::string& value);
    // Physics layers that stop a hit.
    int WallMaskLayer() const { return _wallMaskLayer; }

    // Server: the base cast steps. Derived spells that keep them await this first.
    virtual Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed);
    // Server: the hit rules, ending in OnAgentHit.
    virtual void Attack(Gameplay::Model::DamageAgent& damageAgent);
    virtual void OnAgentHit(Gameplay::Model::DamageAgent& damageAgent, Engine::Vector3 impactPoint);
    // Called for every card of the hand and queue when the caster's casts break.
    virtual void Interrupt() {}
    virtual void OnStartAim() {}
    virtual void OnEndAim() {}
    virtual void OnCancelAim() {}
    void Success() { ++Successes; }
    // Server: pushes the unit with that net id through its force controller (the card's name as the reason).
    void Push(std::uint32_t target, Engine::Vector3 force);

    void InvokeBeforeCast(const CastData& data, Threshold threshold);
    void InvokeOnCast(const CastData& data, Threshold threshold);
    void InvokeAfterCast(Threshold threshold);
    void InvokeOnImpact(const HitData& data, Threshold threshold);
    void InvokeRecolor(std::uint32_t id, Threshold threshold);

    void AddRecolorHandler(RecolorHandler handler) override { Recolor.Subscribe(std::move(handler)); }
    void RemoveRecolorHandler(const RecolorHandler& handler) override { Recolor.Unsubscribe(handler); }

    void RpcBeforeCast(CastData data);
    void RpcOnCast(CastData data);
    void RpcAfterCast();
    void RpcOnImpact(HitData data);
    void RpcRecolor(std::uint32_t id);

protected:
    // The spell's own set-up, run once at the end of the start-up.
    virtual Engine::Task<> Initialize();
    // For spells whose hits pass walls: the layers that stop them before the start-up adds the friendly
    // shields on the server.
    void SetWallMaskLayer(int mask) { _wallMaskLayer = mask; }
    // The units hit in the current cast.
    std::vector<Engine::Ref<Gameplay::Model::DamageAgent>>& HitDamageAgents() { return _hitDamageAgents; }
    // Runs a networked event's local action, and on the server its call to all clients.
    void InvokeNetworked(const std::function<void()>& local, const std::function<void()>& networked,
                         Threshold threshold) const {
        NetworkedEvent::InvokeEvent(*this, local, networked, threshold);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void DestroyThis(VT::Player* owner);
    void OnAbilityAiming(std::string abilityId, bool aim);
    void OnAbilityAimCancel(std::string abilityId);
    bool OwnsHitCrossing(const Gameplay::Model::DamageAgent& target, const Engine::GameObject& crossed) const;

    Engine::Ref<VT::Player> _owner;
    std::shared_ptr<CardData> _data;
    Engine::Ref<Engine::GameObject> _sourceObject;
    Model::AbilitySourceBase* _abilitySource = nullptr;
    std::optional<std::int32_t> _cardLevel;
    std::string _battleIconId;
    std::vector<Engine::Ref<Gameplay::Model::DamageAgent>> _hitDamageAgents;
    int _wallMaskLayer = ~0;
    bool _initialized = false;
    bool _subscribed = false;
};

} // namespace VT::Gameplay::Abilities
