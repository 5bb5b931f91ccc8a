#pragma once

#include "data/records/CardServerData.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncEvent.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/session/AvatarControlParts.h"
#include "match/session/MatchEventRecords.h"
#include "match/session/PlayerParts.h"
#include "match/spells/AbilitySourceBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT {
class Player;
class PlayerController;
} // namespace VT

namespace VT::Gameplay::Abilities {
class AbilityModel;
}

namespace VT::Gameplay::Model {

class DamageAgent;
class ModifiersBehaviour;

// The avatar's extra super ability offer (the crystals objective), cast beside the hand from the slot
// AbilitiesBehaviour::SuperAbilitySlot.
class ASuperAbilityOffer : public Engine::NetworkBehaviour {
public:
    virtual bool IsOfferActive() const = 0;
    virtual Gameplay::Abilities::AbilityModel* OfferedAbility() const = 0;
    // Server: the offered spell's cast ended.
    virtual void OfferCastEnded() = 0;

protected:
    ASuperAbilityOffer() = default;
};

// The avatar's hand of spell cards and its casting. The server turns the deck into spell objects, keeps
// their ids in a synchronised list (slots 0 to 2 the hand, 3 and up the queue), picks the queued card that
// comes next by how long it waited, and swaps it into the slot of a card just cast. The peer that controls
// the avatar checks a cast, turns towards the target and asks; the server re-checks every request, aims,
// spends the mana and runs the spell. The hand is the spells' ability source.
class AbilitiesBehaviour : public AAbilitiesBehaviour,
                           public Abilities::Model::AbilitySourceBase,
                           public IAutoShootHand {
    VT_NETWORK_CLASS(AbilitiesBehaviour);

public:
    using CardData = DataContainers::WeaponCardServerData;
    using AbilityModel = Abilities::AbilityModel;

    struct PositionRotation {
        Engine::Vector3 Position;
        Engine::Quaternion Rotation;
    };

    // How far the server lets a requested point or a locked-in target lie past the card's reach: what a
    // client's view of the positions may run behind the server's.
    static constexpr float ReachMargin = 1.5F;
    static constexpr float TurnThresholdDegrees = 30.0F;
    static constexpr int HandSize = 3;
    // The slot of the offered extra super ability, beside the hand.
    static constexpr int SuperAbilitySlot = -1;

    AimingAbility OnAbilityAimingEvent;
    AimCancelAbility OnAbilityAimCancelEvent;
    Engine::Event<void(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed,
                       std::uint32_t abilityNetId)>
        OnAbilityCast;
    Engine::Event<void(std::uint32_t netId)> EventOnNextAbilityChanged;
    Engine::Event<void(bool broken)> OnEndCast;
    Engine::Event<void(CardData::TargetType target)> OnAimAttack;
    Engine::Event<void(float preparation)> OnAttack;
    // Owner: a cast this peer asked for was refused (here or by the server) and its card stays in the hand.
    Engine::Event<void()> OnCastRefused;
    Engine::SyncEvent<std::vector<std::uint32_t>, std::uint32_t> EventOnAbilitiesChanged;
    Engine::SyncEvent<std::int32_t> EventOnAbilityCastEnd;
    Engine::SyncEvent<> EventOnAbilityCastStart;

    Engine::SyncListUInt Abilities;
    Engine::SyncVar<bool> DontSwapAbilities;
    Engine::SyncVar<std::uint32_t> ClientNextAbilityId;
    Engine::SyncVar<bool> IsCasting;
    Engine::SyncVar<bool> CanAttack{true};
    bool UseAutoAim = true;
    bool IsEndCast = false;

    AimingAbility& OnAbilityAiming() override { return OnAbilityAimingEvent; }
    AimCancelAbility& OnAbilityAimCancel() override { return OnAbilityAimCancelEvent; }
    void SetCanAttack(bool value) override { CanAttack = value; }
    bool UsesAutoAim() const override { return UseAutoAim; }

    // The hand.
    std::int32_t NextAbilityIndex() const { return _nextAbilityIndex; }
    std::uint32_t NextAbilityId() const;
    // The spell in that slot on this peer; null outside the list or before it exists here.
    AbilityModel* AbilityAt(int slot) const;
    // Server.
    void SetDeck(const std::vector<std::string>& newDeck);
    void SwapAbilityWithNext(int usedJoystickIndex);
    void SwapTwoAbilities(int indexOne, int indexTwo);
    void ReorderAbilities(const std::vector<int>& order);
    void InvokeAbilitiesChangedEvent();
    void SelectNextAbility();

    // Casting, on the peer that controls the avatar.
    bool Attack(Engine::Vector3 targetPosition, int joystickIndex, bool isAutoAimed);
    // A training dummy's shot: on the server, which controls the bot.
    void Attack(int slot, const Engine::Vector3& point, bool autoAim) override { Attack(point, slot, autoAim); }
    void SetDontSwapAbilities(bool value) override { DontSwapAbilities = value; }
    // Casts the avatar's offered extra super ability (ASuperAbilityOffer) from the slot SuperAbilitySlot;
    // false when no offer is open.
    bool SuperAbilityAttack(Engine::Vector3 targetPosition, bool isAutoAimed);
    bool AttemptAttack(AbilityModel* ability, Engine::Vector3 targetPosition, bool isAutoAimed, int joystickIndex);
    // Server.
    void RefreshTargetPositionAndCast(AbilityModel* ability, Engine::Quaternion rotation,
                                      Engine::Vector3 targetPosition, int joystickIndex, bool isAutoAimed,
                                      DamageAgent* lockedInTarget);
    void AimAbility(const std::string& id, bool aim);
    void AimCancel(const std::string& id);
    void BreakAllCasts() { BreakAllCastsExcept(nullptr); }
    // Every cast but those of the spells spared says to leave (none when null).
    void BreakAllCastsExcept(bool (*spared)(const AbilityModel& spell));
    void InvokeMeleeAttack();
    // The aim rules; may lock a target in.
    PositionRotation GetAttackPositionRotation(AbilityModel& ability, bool isAutoAimed, Engine::Vector3 targetPosition,
                                               Engine::Ref<DamageAgent>& lockedIn);
    DamageAgent* FindAbilityTarget(const CardData* card);
    static DamageAgent* ClosestDummy(DamageAgent& self);
    static bool InSight(Engine::Vector3 from, Engine::Vector3 to);
    // Server: why a request to cast the spell from the slot is refused, or empty when it may go ahead.
    std::string RefusalOf(const AbilityModel& ability, int joystickIndex) const;

    // Commands and calls.
    void CmdRefreshTargetPositionAndCast(std::uint32_t abilityId, Engine::Quaternion rotation,
                                         Engine::Vector3 targetPosition, std::uint32_t joystickIndex, bool isAutoAimed,
                                         std::uint32_t targetId);
    void CmdOnAbilityUse(std::string id, bool isAutoAimed);
    void CmdBreakAllCasts();
    void CmdAimAbility(std::string id, bool aim);
    void CmdAimCancel(std::string id);
    void CmdToggleSwapAbilities();
    void CmdSetAimAssist(bool use);
    void RpcUpdateRotation(Engine::Quaternion rotation);
    void RpcEndUse();
    void RpcCastRefused();
    void RpcAimAbility(std::string id, bool aim);
    void RpcAimCancel(std::string id);
    // Client: the developer tools' switch.
    void ToggleSwapAbilities() { SendCommand(&AbilitiesBehaviour::CmdToggleSwapAbilities); }
    // The locked-in target a client named, when the server finds it fit for the card (friend or foe as the
    // card aims, visible, within its reach); the unit spells ask it again of the selector's target.
    DamageAgent* ValidLockedInTarget(const AbilityModel& ability, std::uint32_t targetId) const;
    // Server: named targets dropped because they did not hold.
    std::uint32_t RejectedTargets() const { return _rejectedTargets; }

protected:
    void Awake() override;
    void Start() override;
    void OnStartAuthority() override;
    void OnDestroy() override;

private:
    // Deck observation.
    void AttachObservation();
    void DetachObservation();
    void OnCardsChanged(int operation, int index);
    void ReplayDeck(bool announce);
    void CardAdded(const std::string& cardId, bool announce, bool tutorialDuplicates);
    void CardRemoved(const std::string& cardId);
    void CardsCleared();
    void OnPlayerControllerInitialized(VT::PlayerController* controller);
    void OnNextAbilityChanged(std::vector<std::uint32_t> netIds, std::uint32_t next);

    Engine::Task<> UseRoutine(Engine::Ref<AbilityModel> ability, Engine::Vector3 targetPosition, bool isAutoAimed,
                              int joystickIndex);
    Engine::Task<> CastingRoutine(Engine::Ref<AbilityModel> ability, Engine::Vector3 direction,
                                  Engine::Vector3 targetPosition, bool isAutoAimed, int joystickIndex);
    PositionRotation FindAttackPositionRotation(Engine::Vector3 targetPosition, const CardData& card,
                                                Engine::Ref<DamageAgent>& lockedIn);
    DamageAgent* HeldLockedInTarget(const AbilityModel& ability, std::uint32_t targetId) const;
    Engine::Vector3 ClampToReach(const CardData& card, Engine::Vector3 targetPosition) const;
    void OnCastControlLost() { BreakAllCasts(); }
    void OnKnockDown(const DeathData&) { BreakAllCasts(); }
    void OnCastStartHint();
    void OnCastEndHint(std::int32_t index);
    ModifiersBehaviour* Modifiers() const;
    std::int32_t CurrentMana() const;
    bool IsLocalTutorial() const;

    Engine::SyncVar<std::int32_t> _nextAbilityIndex;
    std::vector<std::uint32_t> _abilities;
    // The next card's draw runs at every cast: its lists keep their room between casts.
    std::vector<std::int32_t> _drawCounts;
    std::vector<float> _drawWeights;
    Engine::Ref<Player> _player;
    bool _wasServer = false;
    bool _observing = false;
    // The card ids as the observation last saw them, to tell what a change removed.
    std::vector<std::string> _observedIds;
    mutable std::uint32_t _rejectedTargets = 0;
    // Server: casting routines running.
    int _castsInFlight = 0;
};

// The avatar's hand of spells; null for no avatar or one without the match's own kind.
AbilitiesBehaviour* AbilitiesOf(const Player* player);

} // namespace VT::Gameplay::Model
