#pragma once

#include "engine/core/Ref.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/combat/BuffElements.h"
#include "match/combat/Modifier.h"
#include "match/combat/StatusReporter.h"
#include "match/session/PlayerParts.h"
#include "match/session/damage/DamageParts.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {
class NetworkConnection;
}

namespace VT {
class Player;
class PlayerController;
} // namespace VT

namespace VT::Gameplay::Model {

class DamageAgent;
class VisibilityController;

// The networked status modifiers of an avatar: one Modifier per modifier record, applied, timed out and
// removed by the server, mirrored by every client from its calls; the avatar's status registries and its
// visibility controller. The damage pipeline reads its status through IDamageStatus.
class ModifiersBehaviour final : public AModifiersBehaviour, public IDamageStatus, public IHealthRegenerationEffects {
    VT_NETWORK_CLASS(ModifiersBehaviour);
    VT_REFLECTABLE(ModifiersBehaviour);

public:
    using Modifier = Modifiers::Experimental::Modifier;

    ModifiersBehaviour();
    ~ModifiersBehaviour() override;

    static std::vector<Engine::Ref<ModifiersBehaviour>>& Holders() { return *_holders; }
    // The component of the unit with that network id on this peer, or null.
    static ModifiersBehaviour* ByNetId(std::uint32_t netId);

    std::vector<std::unique_ptr<Modifier>> Modifiers;
    std::vector<Modifier*> ActiveModifiers;
    Engine::Ref<ADamageAgent> DamageAgent;
    std::unordered_map<std::string, Modifier*> ModifiersLookup;
    Modifiers::Experimental::StatusReporter Status;
    Modifiers::Experimental::BuffContainer BuffContainer;
    std::unique_ptr<Model::VisibilityController> VisibilityController;

    Engine::Event<void()> OnCastControlLost;
    Engine::Event<void()> OnBreakCast;
    Engine::Event<void()> OnCastControlAvailable;
    Engine::Event<void(float fixedDeltaTime)> OnFixedUpdate;
    Engine::Event<void(std::string modifierId)> OnAddingModifier;
    Engine::Event<void(std::string modifierId)> OnRemovingModifier;
    Engine::Event<void(Modifiers::Experimental::ModifierActivateArgs args)> OnModifierActivate;
    // The statistics are the ending modifier's own: handlers read them where they are.
    Engine::Event<void(std::uint32_t sender, std::uint32_t reciever, std::string id, std::string sourceId,
                       bool isInterrupted, const std::map<std::string, float>& stats)>
        OnModifierDeactivate;
    Engine::Event<void(std::uint32_t sender, std::uint32_t reciever, std::string modifierId, std::string eventId)>
        OnModifierSpecialEvent;
    bool BlockUpdateModifiers = false;
    bool _isPlayer = true;
    // Server: the identifier of the modifier that a running cast of the avatar's own channelled modifier
    // spell keeps on, the one the owner's client may take off; empty (or unset) while none runs. The avatar's
    // modifier spells set it.
    std::function<std::string()> ChannelledModifierId;

    // Server.
    void AddModifierOnServer(const std::string& modifierId, std::int32_t cardLevel, std::uint32_t ownerId,
                             const std::string& sourceId) override;
    void RemoveModifierOnServer(const std::string& modifierId) override;
    void RemoveAllModifiersOnServer() { Clear(); }
    void SpecialEvent(std::uint32_t sender, std::uint32_t reciever, const std::string& modifierId,
                      const std::string& eventId);

    // Either side.
    void AddModifier(const std::string& modifierId, std::int32_t cardLevel, std::uint32_t ownerId,
                     const std::string& sourceId, float progress);
    void RemoveModifier(const std::string& modifierId);
    void Clear();
    Modifier* GetById(const std::string& modifierId) const;
    void ResetModifiersTime(const std::string& modifierId);
    void CastControlLostOnce() override;
    void BreakCast() { OnBreakCast.Invoke(); }
    void ActivateModifier(const Modifiers::Experimental::ModifierActivateArgs& args) {
        OnModifierActivate.Invoke(args);
    }
    void DeactivateModifier(std::uint32_t sender, std::uint32_t reciever, const std::string& id,
                            const std::string& sourceId, bool isInterrupted,
                            const std::map<std::string, float>& stats) {
        // The event takes its texts by copy: with nobody listening make none.
        if (!OnModifierDeactivate.Empty()) {
            OnModifierDeactivate.Invoke(sender, reciever, id, sourceId, isInterrupted, stats);
        }
    }
    void FakeModifierAdd(const std::string& modifierId, float progess, std::uint32_t ownedId);
    void Flush(const Player& player);
    bool IsFirstConnection(const Player& player) const;
    bool TargetIsValid() const;

    bool CanCast() const;
    bool CanMove() const;
    bool VisibleFor(std::uint32_t target) const override;
    bool IsModifierActive(std::string_view modifierId) const override;
    bool IsAnyModifierActive(const std::vector<std::string>& modifiersId) const;
    std::vector<std::string> ActiveModifierIds() const override;
    bool AnyModifierActive(std::span<const std::string_view> ids) const override;
    // The damage pipeline's view, from the buffs registered in the container.
    bool IsAstral() const override;
    const std::vector<float>& DamageBuffValues() const override;
    const std::vector<float>& DamageResistValues() const override;
    const std::vector<float>& HealIncreaseValues() const override;
    std::optional<float> LastHealMultiplier() const override;
    std::optional<std::uint32_t> AbsorberSenderId() const override;
    const std::vector<AbsorberState>& Absorbers() const override;
    std::unique_ptr<IDamageReceiver> MakeReceiver() override;
    const std::vector<RegenerationEffect>& ActiveRegenerations() const override;
    // The server's view: cast control lost to the modifiers.
    bool IsCastControlLost() const { return _isCastControlLost; }

    // Commands and calls.
    void CmdAddModifier(std::string modifierId, std::uint32_t playerId);
    void CmdGetStatus(std::uint32_t sender);
    void CmdRemoveModifier(std::string modifierId);
    void RpcModifierAdd(std::string modifierId, std::uint32_t level, std::uint32_t ownerId, std::string sourceId);
    void RpcModifierRemove(std::string modifierId);
    void RpcModifierSpecialEvent(std::uint32_t sender, std::uint32_t reciever, std::string modifierId,
                                 std::string eventId);
    void RpcOnPlayerReconnect(std::uint32_t receiver, std::uint32_t owner, std::vector<std::string> ModifierIds,
                              std::vector<float> Progress);
    void RpcBreakCast();
    void RpcResetModifiersTime(std::string modifierId);

    // Client: asks the server for every avatar's modifiers when this is its own avatar joining a running
    // match; AskStatus sends the request as given.
    void RequestStatus();
    void AskStatus(std::uint32_t sender) { SendCommand(&ModifiersBehaviour::CmdGetStatus, sender); }
    // Client: a developer's request to add a modifier; the owner ending its own channelled modifier spell.
    void AskAddModifier(const std::string& modifierId, std::uint32_t playerId) {
        SendCommand(&ModifiersBehaviour::CmdAddModifier, modifierId, playerId);
    }
    void AskRemoveModifier(const std::string& modifierId) {
        SendCommand(&ModifiersBehaviour::CmdRemoveModifier, modifierId);
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void BuildModifierTable();
    void OnChangeCastControl(bool newValue);
    void OnControlBuffActivated();
    void OnControlBuffDeactivated();
    void OnDiedHandler(const Gameplay::Model::DeathData& data);
    // The avatar's damage agent when it is the real one (its hits and knock-downs come from there).
    Gameplay::Model::DamageAgent* RealDamageAgent() const;
    void OnDamageReceivedHandler(const Gameplay::Model::AttackData& data);
    void OnKnockDownHandler(const Gameplay::Model::DeathData& data);
    void ClearOnDeath();
    Engine::Task<> WaitLocalAvatarAndAskStatus();

    static Engine::PerWorld<std::vector<Engine::Ref<ModifiersBehaviour>>> _holders;

    Engine::SyncVar<bool> _isCastControlLost;
    std::vector<Modifiers::Experimental::Kind> _controlBuffs;
    std::vector<Modifiers::Experimental::Kind> _moveBlockerBuffs;
    mutable std::vector<AbsorberState> _absorbers; // Absorbers' list
    // The value lists' rooms, kept between the hits, heals and regeneration ticks that read them.
    mutable std::vector<float> _damageBuffValues;
    mutable std::vector<float> _damageResistValues;
    mutable std::vector<float> _healIncreaseValues;
    mutable std::vector<RegenerationEffect> _regenerations;
    // Clear's copy of the active modifiers, its room kept from one death to the next.
    std::vector<Modifier*> _clearing;
    // The connection controller whose status request was answered; one answer per (re)connection, each of
    // which brings a controller of its own.
    Engine::Ref<VT::PlayerController> _statusAnswered;
};

// The avatar's modifiers; null for no avatar or one without the match's own kind.
ModifiersBehaviour* ModifiersOf(const Player* player);

} // namespace VT::Gameplay::Model
