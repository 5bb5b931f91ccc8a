/*
 * Runs health, damage, healing and death for whatever can be hit, with the server deciding and
 * clients following through synchronised fields and RPCs. A hit goes from the attacker's
 * AttackOther, which scales it, to the target's ReceiveDamage and InternalReceiveDamage, which may
 * refuse or reduce it, and on to Death when health runs out. Death ends in a spirit form, a duel
 * knock-down with a timed return, or a real death. The server raises each event locally and sends
 * the matching RPC, whose handler usually skips a host that has already raised it.
 */
#include "match/session/damage/DamageAgent.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/IdHelper.h"
#include "core/util/KLogger.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkConnection.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/PlayerController.h"
#include "match/session/Team.h"

#include <algorithm>
#include <optional>

namespace VT::Gameplay::Model {

namespace {

constexpr std::string_view HealthPackSource = "200064";

// Falls back to a default-constructed record when the registry has none, so callers can use the
// result without a null check.
std::shared_ptr<DataContainers::PlayerServerData> Balance() {
    auto data = RecordsRegistryData::PlayerServerData();
    return data ? data : std::make_shared<DataContainers::PlayerServerData>();
}

bool InProgress() {
    GameSession* session = GameSession::Instance();
    return session && session->State.Get() == GameSessionState::InProgress;
}

// The match's type, not its mode's: the tutorial's duel keeps the tutorial mode and switches the type alone.
std::int32_t ModeType() {
    GameSession* session = GameSession::Instance();
    if (session && session->GetGameMode()) {
        return session->LocalGameModeType.Get();
    }
    // Without a session that already has its mode, the static mode type is used instead.
    return GameSession::GameModeTypeStatic();
}

} // namespace

DamageAgent* AgentOf(const Player* player) {
    return player ? Engine::ExactCast<DamageAgent>(player->DamageAgent.Get()) : nullptr;
}

// The started agents of this world: Start adds, OnDestroy removes, and Find and
// FindClosestDamageAgent search it. An agent whose Start has not run cannot be found by id yet.
Engine::PerWorld<DamageAgent::AgentList> DamageAgent::_damageAgents =
    ResetUtility::Register<DamageAgent, DamageAgent::AgentList>("DamageAgents");
Engine::PerWorld<Engine::Event<void(std::uint32_t, std::uint32_t, std::int32_t)>> DamageAgent::_onPlayerHealthChanged =
    ResetUtility::Register<DamageAgent, Engine::Event<void(std::uint32_t, std::uint32_t, std::int32_t)>>(
        "OnPlayerHealthChanged");
Engine::PerWorld<Engine::Event<void()>> DamageAgent::_onSomeoneDied =
    ResetUtility::Register<DamageAgent, Engine::Event<void()>>("OnSomeoneDied");

VT_DESCRIBE(DamageAgent) {
    t.Field<&DamageAgent::_damageAgents>("DamageAgents").Private();
    t.Field<&DamageAgent::_onPlayerHealthChanged>("OnPlayerHealthChanged").Private();
    t.Field<&DamageAgent::_onSomeoneDied>("OnSomeoneDied").Private();
}

VT_NETWORK_DESCRIBE(DamageAgent, ADamageAgent) {
    // Both health fields have hooks, and the hooks store the new value themselves before telling
    // their listeners.
    t.SyncVar("RemainHealth", &DamageAgent::RemainHealth).Hook(&DamageAgent::OnHealthChangedOnClient);
    t.SyncVar("FullHealth", &DamageAgent::FullHealth).Hook(&DamageAgent::OnFullHealthChangedOnClient);
    t.SyncVar("IsAlive", &DamageAgent::Alive);
    t.SyncVar("IsGodlike", &DamageAgent::IsGodlike);
    t.SyncVar("LastAttackedNetId", &DamageAgent::LastAttackedNetId);
    t.SyncVar("IsSpirit", &DamageAgent::IsSpirit);
    t.SyncVar("HasResurrected", &DamageAgent::HasResurrected);
    t.SyncVar("KillCount", &DamageAgent::KillCount);
    t.SyncVar("AmuletsChange", &DamageAgent::AmuletsChange);
    t.SyncVar("Knockdowns", &DamageAgent::Knockdowns);
    t.SyncVar("_lifesLeft", &DamageAgent::_lifesLeft);
    t.SyncVar("_isDuelResurrecting", &DamageAgent::_isDuelResurrecting);
    t.SyncVar("_hasUsedLastChance", &DamageAgent::_hasUsedLastChance);
    t.ClientRpc("RpcInvokeOnDamageDealt", &DamageAgent::RpcInvokeOnDamageDealt).Channel(2);
    t.ClientRpc("RpcInvokeOnDamageReceived", &DamageAgent::RpcInvokeOnDamageReceived).Channel(2);
    t.ClientRpc("RpcInvokeOnDied", &DamageAgent::RpcInvokeOnDied);
    t.ClientRpc("RpcInvokeOnKnockDown", &DamageAgent::RpcInvokeOnKnockDown);
    t.ClientRpc("RpcInvokeOnBecameSpirit", &DamageAgent::RpcInvokeOnBecameSpirit);
    t.ClientRpc("RpcInvokeOnHealReceived", &DamageAgent::RpcInvokeOnHealReceived);
    t.ClientRpc("RpcInvokeOnKill", &DamageAgent::RpcInvokeOnKill);
    t.ClientRpc("RpcInvokeOnResurrect", &DamageAgent::RpcInvokeOnResurrect);
    t.ClientRpc("RpcOnDuelResurrect", &DamageAgent::RpcOnDuelResurrect);
    t.TargetRpc("TargetInvokeOnFullHPTimeChanged", &DamageAgent::TargetInvokeOnFullHPTimeChanged);
    t.TargetRpc("TargetInvokeDamageStatistic", &DamageAgent::TargetInvokeDamageStatistic);
    t.ServerOnly(&DamageAgent::AttackOther,
                 "int VT::Gameplay::Model::DamageAgent::AttackOther(uint, int, string, DamageReason, string, Vector3, "
                 "int, Vector3, bool, bool)");
    t.ServerOnly(&DamageAgent::ReceiveDamage,
                 "int VT::Gameplay::Model::DamageAgent::ReceiveDamage(uint, int, DamageReason, string, string, "
                 "Vector3, Vector3, Vector3, bool)");
    t.ServerOnly(&DamageAgent::Spawn, "void VT::Gameplay::Model::DamageAgent::Spawn()");
    t.ServerOnly(&DamageAgent::Loose, "void VT::Gameplay::Model::DamageAgent::Loose()");
    t.ServerOnly(&DamageAgent::IncrementKnockdownCount,
                 "void VT::Gameplay::Model::DamageAgent::IncrementKnockdownCount(DamageAgent)");
}

// Id 0 stands for no agent and is turned away first, since an agent that has no network id yet
// would also report 0.
DamageAgent* DamageAgent::Find(std::uint32_t netId) {
    if (netId == 0) {
        return nullptr;
    }
    for (const auto& agent : DamageAgents()) {
        if (agent && agent->AsNetId() == netId) {
            return agent.Get();
        }
    }
    return nullptr;
}

bool DamageAgent::IsFriendly(std::uint32_t a, std::uint32_t b) {
    return Team::Same(a, b);
}

bool DamageAgent::IsFriendly(std::uint32_t other) {
    for (const auto& [id, friendly] : _friendlyFastLookup) {
        if (id == other) {
            return friendly;
        }
    }
    // Asked on behalf of the owner, so a shield takes the side of the player it protects. The
    // first answer about an id is the one kept and given from then on.
    const bool friendly = IsFriendly(other, OwnerId());
    // Kept within the room made at the start, for the players: the other agents asked about (props, shields)
    // come and go in a fight, and an answer kept for each would grow the list mid-fight.
    if (_friendlyFastLookup.size() < _friendlyFastLookup.capacity()) {
        _friendlyFastLookup.emplace_back(other, friendly);
    }
    return friendly;
}

// A shield answers with the player it protects. OwnerId, the owner's connection and the dead boost
// follow from this, while Modifiers and Status use only OwnPlayer and the agent's own modifiers.
VT::Player* DamageAgent::GetPlayer() const {
    return IsShield ? ShieldOwner.Get() : OwnPlayer.Get();
}

std::uint32_t DamageAgent::OwnerId() const {
    VT::Player* player = GetPlayer();
    return player ? player->AsNetId() : 0;
}

// Kept once it is non-zero. A call that comes before the network id is given returns 0 without
// fixing it, and the next call asks again.
std::uint32_t DamageAgent::AsNetId() const {
    if (_netId == 0) {
        _netId = netId();
    }
    return _netId;
}

AModifiersBehaviour* DamageAgent::Modifiers() const {
    return OwnPlayer ? OwnPlayer->ModifiersBehaviour.Get() : OwnModifiers.Get();
}

// Null when there are no modifiers, or when they do not implement IDamageStatus; callers must
// check before using it.
IDamageStatus* DamageAgent::Status() const {
    return dynamic_cast<IDamageStatus*>(Modifiers());
}

// A factor of 1, no change, when the agent has no player or no boost service is set.
float DamageAgent::GetDeadBoostMultiplier() const {
    VT::Player* player = GetPlayer();
    const auto& boost = DamageServices::Current().DeadBoostMultiplier;
    return player && boost ? boost(player->AsNetId()) : 1.0F;
}

// Counted from the full duration down to what remains: with 180 in full and 150 remaining, 30 have
// passed. Without a running mode it is 0.
float DamageAgent::MatchTimeElapsed() const {
    GameSession* session = GameSession::Instance();
    if (!session || !session->GetGameMode()) {
        return 0;
    }
    return session->GetGameMode()->FullGameDuration() - session->RemainGameDuration.Get();
}

std::int32_t DamageAgent::FullHPDuration() const {
    return static_cast<std::int32_t>(MatchTimeElapsed() - _sessionTimeWithFullHP);
}

// Skips the dead, itself, friends and, if asked, anything that is not a player. Null when nobody
// qualifies; of two at the same distance, the one earlier in the list wins.
DamageAgent* DamageAgent::FindClosestDamageAgent(bool onlyPlayers) {
    DamageAgent* closest = nullptr;
    float best = 0;
    const Engine::Vector3 here = transform().position();
    for (const auto& ref : DamageAgents()) {
        DamageAgent* agent = ref.Get();
        if (!agent || !agent->IsAlive() || (onlyPlayers && !agent->IsPlayer()) || agent->AsNetId() == AsNetId() ||
            IsFriendly(agent->AsNetId())) {
            continue;
        }
        // An agent whose status hides it from this one does not count as a candidate, however near
        // it is.
        if (IDamageStatus* status = agent->Status(); status && !status->VisibleFor(AsNetId())) {
            continue;
        }
        const float distance = Engine::Vector3::Distance(here, agent->transform().position());
        if (!closest || distance < best) {
            closest = agent;
            best = distance;
        }
    }
    return closest;
}

void DamageAgent::Initialize() {
    OnInitialized.Invoke(AsNetId());
}

// Every peer lists the agent, so that ids can be looked up on clients too; the damage receiver and
// the session subscription are for the server alone.
void DamageAgent::Start() {
    auto& agents = DamageAgents();
    if (std::find(agents.begin(), agents.end(), Engine::Ref<DamageAgent>(this)) == agents.end()) {
        agents.push_back(this);
    }
    if (!isServer()) {
        return;
    }
    FlushReceiver();
    GameSession* session = GameSession::Instance();
    if (session && IsPlayer() && !_subscribedSession) {
        // Remembered so that a second Start does not subscribe twice and OnDestroy knows what to
        // undo.
        _subscribedSession = true;
        session->OnGamePreFinishedOnServer.Subscribe({this, &DamageAgent::OnGamePreFinished});
    }
}

void DamageAgent::OnStartServer() {
    // The attack records of a hit and of one more dealt within its handlers, with room for long card names, made
    // as the unit starts rather than at its first hit in the fight; so is the death record's.
    constexpr std::size_t KeptAttackRecords = 2;
    constexpr std::size_t KeptNameLength = 64;
    while (_attackRecords.size() < KeptAttackRecords) {
        auto& record = _attackRecords.emplace_back(std::make_unique<AttackData>());
        record->AbilityName.reserve(KeptNameLength);
        record->AbilityId.reserve(KeptNameLength);
    }
    _deathRecord.AbilityName.reserve(KeptNameLength);
    _deathRecord.ReasonId.reserve(KeptNameLength);
    GameSession* session = GameSession::Instance();
    if (session) {
        // The friendliness answers are about the match's players (and no owner at all): room for all of them, so
        // that each new opponent of a fight does not allocate.
        _friendlyFastLookup.reserve(session->PlayerRoom() + 1);
    }
    FollowDuelSuddenDeath();
}

// Does nothing unless the match type is a duel at the moment of the call. The flag prevents a
// double subscription, so it can be called again after the type has changed to a duel.
void DamageAgent::FollowDuelSuddenDeath() {
    GameSession* session = GameSession::Instance();
    if (session && GameModeType::IsDuel(ModeType()) && !_subscribedSuddenDeath) {
        _subscribedSuddenDeath = true;
        session->OnDuelResurrectSuddenDeath.Subscribe({this, &DamageAgent::OnSuddenDeath});
    }
}

void DamageAgent::OnDestroy() {
    OnBecameSpirit.Clear();
    OnDied.Clear();
    HealthChangedOnClient.Clear();
    OnResurrectReport.Clear();
    OnResurrect.Clear();
    // Taken off the list so that Find and the closest-agent search stop returning it.
    std::erase(DamageAgents(), Engine::Ref<DamageAgent>(this));
    if (GameSession* session = GameSession::Instance()) {
        if (_subscribedSuddenDeath) {
            session->OnDuelResurrectSuddenDeath.Unsubscribe({this, &DamageAgent::OnSuddenDeath});
        }
        if (_subscribedSession) {
            session->OnGamePreFinishedOnServer.Unsubscribe({this, &DamageAgent::OnGamePreFinished});
        }
    }
}

// Rebuilds the object that works out how much of a hit gets through, from the current status.
// Without a status there is none, and damage passes unchanged.
void DamageAgent::FlushReceiver() {
    IDamageStatus* status = Status();
    _receiver = status ? status->MakeReceiver() : nullptr;
}

// Null when the agent has no player or the player's user has no controller; the damage code then
// leaves out the messages meant for the owner alone.
std::shared_ptr<Engine::NetworkConnection> DamageAgent::OwnerConnection() const {
    VT::Player* player = GetPlayer();
    if (!player) {
        return nullptr;
    }
    VT::PlayerController* controller = VT::PlayerController::GetByUserId(player->UserId());
    return controller ? controller->connectionToClient() : nullptr;
}

// The record of one damage event, filled in place; a hit dealt within a handler takes the next depth's.
class DamageAgent::AttackRecord {
public:
    explicit AttackRecord(DamageAgent& agent) : _agent(agent) {
        // Grows only when hits nest deeper than before. The records are held by pointer, so
        // growing the vector does not move one that an outer hit is still passing to its handlers.
        if (agent._attackRecords.size() == agent._attackDepth) {
            agent._attackRecords.push_back(std::make_unique<AttackData>());
        }
        _data = agent._attackRecords[agent._attackDepth++].get();
    }
    // Frees the slot for the next hit at this depth, which overwrites it. A reference returned by
    // Set must not be kept beyond the life of this object.
    ~AttackRecord() { --_agent._attackDepth; }
    AttackRecord(const AttackRecord&) = delete;
    AttackRecord& operator=(const AttackRecord&) = delete;

    const AttackData& Set(std::uint32_t targetId, std::uint32_t attackerId, std::int32_t dealt, std::int32_t attempted,
                          DamageReason reason, const std::string& abilityName, const std::string& abilityId,
                          Engine::Vector3 attackPoint, bool isCritical) {
        _data->TargetId = targetId;
        _data->AttackerId = attackerId;
        _data->DamageDealt = dealt;
        _data->DamageAttempted = attempted;
        _data->Reason = reason;
        _data->AbilityName.assign(abilityName);
        _data->AbilityId.assign(abilityId);
        _data->AttackPoint = attackPoint;
        _data->IsCritical = isCritical;
        return *_data;
    }

private:
    DamageAgent& _agent;
    AttackData* _data;
};

// Scales the damage with the attacker's boosts and the victim's resistances, puts the card's
// modifier on the target, and passes the hit to ReceiveDamage. Returns what was really dealt, 0
// when the match is not in progress or the target is missing or dead. The target's events, a death
// included, are raised before this agent's OnDamageDealt.
std::int32_t DamageAgent::AttackOther(std::uint32_t targetId, std::int32_t damageToDeal, const std::string& dataId,
                                      DamageReason damageReason, const std::string& abilityName,
                                      Engine::Vector3 attackPoint, std::int32_t cardLevel, Engine::Vector3 ragdollForce,
                                      bool addModifier, bool isCrit) {
    if (!ServerGuard(&DamageAgent::AttackOther) || !InProgress()) {
        return 0;
    }
    DamageAgent* target = Find(targetId);
    if (!target || !target->IsAlive()) {
        return 0;
    }
    if (cardLevel == -1 && target->IsPlayer()) {
        auto* attack = target->OwnPlayer->GetComponent<PlayerAttackBehaviour>();
        cardLevel = attack ? attack->CardLevelById(dataId) : cardLevel;
    }
    const auto& findCard = DamageServices::Current().FindCard;
    // Without a card service, or for an unknown card, this stays empty: the hit still does damage
    // but brings no modifier, torque or rage force.
    const std::optional<DamageCard> card = findCard ? findCard(dataId, abilityName) : std::nullopt;
    IDamageStatus* targetStatus = target->Status();
    AModifiersBehaviour* targetModifiers = target->Modifiers();
    auto applyModifier = [&] {
        if (card && !card->ModifierId.empty() && targetModifiers) {
            targetModifiers->AddModifierOnServer(card->ModifierId, cardLevel, AsNetId(), card->Id);
        }
    };
    // An astral target is untouched except by damage zones and STARBEAM. PURIFY does no damage
    // either, but still leaves its modifier.
    if (targetStatus && damageReason != DamageReason::DamageZone && targetStatus->IsAstral() &&
        dataId != IdHelper::Ability::STARBEAM) {
        if (addModifier && dataId == IdHelper::Ability::PURIFY) {
            applyModifier();
        }
        return 0;
    }
    std::int32_t damage = damageToDeal;
    // VOIDTIDE damage is not raised by the dead boost.
    if (dataId != IdHelper::DamageZone::VOIDTIDE) {
        damage = static_cast<std::int32_t>(GetDeadBoostMultiplier() * static_cast<float>(damage));
    }
    Engine::Vector3 force = ragdollForce;
    IDamageStatus* ownStatus = Status();
    // Buffs add to 1 and multiply together, while resistances multiply as they are. With 150
    // damage after the dead boost, buffs of 0.5 and 0.25 and a resistance of 0.5, that is 1.5 *
    // 1.25 * 150 * 0.5 = 140.625, cut to 140. Zone damage skips all of this.
    if (damageReason != DamageReason::DamageZone && ownStatus) {
        _damageMultiplier = 1;
        for (float value : ownStatus->DamageBuffValues()) {
            _damageMultiplier *= 1 + value;
        }
        float resist = 1;
        if (VT::Player* victim = target->GetPlayer()) {
            if (auto* victimStatus = dynamic_cast<IDamageStatus*>(victim->ModifiersBehaviour.Get())) {
                for (float value : victimStatus->DamageResistValues()) {
                    resist *= value;
                }
            }
        }
        damage = static_cast<std::int32_t>(_damageMultiplier * static_cast<float>(damage) * resist);
        if (card && card->HasRagDoll && ownStatus->IsModifierActive(IdHelper::Rune::RAGE)) {
            force = force * card->RageMultiplier;
        }
    }
    // Added before the damage is received, so the modifier is on the target even if the receiver
    // then lets no damage through. A godlike target gets none.
    if (addModifier && targetStatus && !target->IsGodlike.Get()) {
        applyModifier();
    }
    const Engine::Vector3 torque = card && card->HasRagDoll ? card->Torque : Engine::Vector3{};
    const std::int32_t dealt =
        target->ReceiveDamage(AsNetId(), damage, damageReason, abilityName, dataId, attackPoint, force, torque, isCrit);
    // A target that turned spirit or was knocked down still counts as alive, so only a real death
    // is announced as a kill, and a broken shield is not.
    if (!target->IsAlive() && !target->IsShield) {
        SendRpc(&DamageAgent::RpcInvokeOnKill, targetId, AsNetId());
    }
    // Taken only after ReceiveDamage has returned, so hits that its handlers dealt from this agent
    // have already given their slots back.
    AttackRecord record(*this);
    const AttackData& data =
        record.Set(targetId, AsNetId(), dealt, damage, damageReason, abilityName, dataId, attackPoint, isCrit);
    OnDamageDealt.Invoke(data);
    SendRpc(&DamageAgent::RpcInvokeOnDamageDealt, data);
    return dealt;
}

// Applies the damage as given, without the attacker's scaling. The event and the RPC go out even
// when the hit was refused, with 0 dealt beside the amount attempted, so listeners must look at
// DamageDealt.
std::int32_t DamageAgent::ReceiveDamage(std::uint32_t attackerId, std::int32_t damageToDeal, DamageReason damageReason,
                                        const std::string& abilityName, const std::string& dataId,
                                        Engine::Vector3 attackPoint, Engine::Vector3 ragDollForce,
                                        Engine::Vector3 ragDollTorque, bool isCrit) {
    if (!ServerGuard(&DamageAgent::ReceiveDamage)) {
        return 0;
    }
    const std::int32_t dealt = InternalReceiveDamage(attackerId, damageToDeal, damageReason, abilityName, dataId,
                                                     attackPoint, ragDollForce, ragDollTorque);
    AttackRecord record(*this);
    const AttackData& data =
        record.Set(AsNetId(), attackerId, dealt, damageToDeal, damageReason, abilityName, dataId, attackPoint, isCrit);
    OnDamageReceived.Invoke(data);
    SendRpc(&DamageAgent::RpcInvokeOnDamageReceived, data);
    return dealt;
}

std::int32_t DamageAgent::InternalReceiveDamage(std::uint32_t attackerId, std::int32_t damage, DamageReason reason,
                                                const std::string& abilityName, const std::string& dataId,
                                                Engine::Vector3 attackPoint, Engine::Vector3 force,
                                                Engine::Vector3 torque) {
    GameSession* session = GameSession::Instance();
    // InProgress is true only when there is a session, so the pointer can be used from here on.
    if (!InProgress()) {
        return 0;
    }
    const auto& all = session->SessionPlayers().AllPlayers();
    const auto alive = std::count_if(all.begin(), all.end(), [](const SessionAvatar* a) { return a->IsAlive(); });
    // With exactly one avatar left alive nothing takes damage any more, so the last survivor
    // cannot die; the local tutorial is the exception.
    if (alive == 1 && ModeType() != GameModeType::LocalTutorial) {
        return 0;
    }
    if (IgnoreDamage || _isDuelResurrecting || !Alive || damage < 1 || IsGodlike || RemainHealth < 1) {
        return 0;
    }
    // Friendly fire is refused for weapons and modifiers that come from a player. CURSE still
    // hurts friends, and so do other reasons such as damage zones.
    if ((reason == DamageReason::Weapon || reason == DamageReason::Modifier) && dataId != IdHelper::Modifier::CURSE &&
        VT::Player::GetPlayerByNetID(attackerId) && IsFriendly(attackerId)) {
        return 0;
    }
    const std::shared_ptr<Engine::NetworkConnection> connection = OwnerConnection();
    std::int32_t dealt = damage;
    if (IDamageStatus* status = Status()) {
        const std::uint32_t statisticsTarget = status->AbsorberSenderId().value_or(AsNetId());
        // The receiver may lower the damage. The statistics get both figures, the full and the
        // reduced, and are reported even when nothing gets through.
        dealt = _receiver ? _receiver->RecieveDamage(attackerId, damage, reason, abilityName, attackPoint) : damage;
        const bool fromZone = reason == DamageReason::DamageZone;
        DamageStatistic.Invoke(statisticsTarget, attackerId, damage, dealt, fromZone, dataId);
        if (connection) {
            SendTargetRpc(connection, &DamageAgent::TargetInvokeDamageStatistic, AsNetId(), attackerId, damage, dealt,
                          fromZone, dataId);
        }
        if (dealt < 1) {
            return 0;
        }
    }
    // Has to be tested before health drops: this is the hit that ends a spell at full health, and
    // the owner is told how long it lasted.
    if (RemainHealth.Get() == FullHealth.Get() && connection) {
        SendTargetRpc(connection, &DamageAgent::TargetInvokeOnFullHPTimeChanged, AsNetId(), FullHPDuration());
    }
    // Not clipped at zero: 30 health and a hit of 45 leave -15 for the handlers of the event
    // below, and 45 is returned as dealt. A real death then sets health to 0.
    RemainHealth = RemainHealth.Get() - dealt;
    OnPlayerHealthChanged().Invoke(AsNetId(), attackerId, dealt);
    // Set before Death, which clears it again when the agent really dies.
    LastAttackedNetId = attackerId;
    if (RemainHealth.Get() <= 0) {
        Death(attackerId, reason, abilityName, dataId, attackPoint, force, torque);
    }
    return dealt;
}

// A dead agent is not healed and raises nothing. A living one raises the event even when 0 was
// restored, with the amount asked for beside it. The critical mark only says that the healer has
// RAGE active; it adds no health here.
std::int32_t DamageAgent::Heal(std::uint32_t healerId, std::int32_t hpCount, HealSource source,
                               const std::string& sourceId, bool blockMultiplayer) {
    if (!isServer() || !Alive) {
        return 0;
    }
    DamageAgent* healer = Find(healerId);
    IDamageStatus* healerStatus = healer ? healer->Status() : nullptr;
    const std::int32_t restored = InternalHeal(healerStatus, hpCount, sourceId, blockMultiplayer);
    const bool critical = healerStatus && healerStatus->IsModifierActive(IdHelper::Rune::RAGE);
    HealData data{AsNetId(), healerId, restored, hpCount, source, sourceId, critical};
    OnHealReceived.Invoke(data);
    SendRpc(&DamageAgent::RpcInvokeOnHealReceived, data);
    return restored;
}

std::int32_t DamageAgent::InternalHeal(IDamageStatus* healer, std::int32_t hpCount, const std::string& sourceId,
                                       bool blockMultiplayer) {
    // Counted before the check for full health, so a pack taken without need counts too.
    if (sourceId == HealthPackSource) {
        ++_healthPackTakenCount;
    }
    if (RemainHealth.Get() >= FullHealth.Get()) {
        return 0;
    }
    _healMultiplier = 1;
    // The flag leaves out the healer's bonuses and the dead boost; the multiplier from the agent's
    // own status below applies either way.
    if (!blockMultiplayer) {
        if (healer) {
            for (float value : healer->HealIncreaseValues()) {
                _healMultiplier *= 1 + value;
            }
        }
        _healMultiplier *= GetDeadBoostMultiplier();
    }
    if (IDamageStatus* own = Status()) {
        if (std::optional<float> multiplier = own->LastHealMultiplier()) {
            _healMultiplier *= *multiplier;
        }
    }
    // Limited to the health that is missing: a heal of 40 with a multiplier of 1.5 is worth 60,
    // but restores 50 when only 50 are missing.
    const std::int32_t restored = std::min(FullHealth.Get() - RemainHealth.Get(),
                                           static_cast<std::int32_t>(_healMultiplier * static_cast<float>(hpCount)));
    RemainHealth = RemainHealth.Get() + restored;
    if (RemainHealth.Get() == FullHealth.Get()) {
        // Starts the full-health time that FullHPDuration measures.
        _sessionTimeWithFullHP = MatchTimeElapsed();
    }
    return restored;
}

// Fills health up to FullHealth, which must therefore be set before this is called.
void DamageAgent::Spawn() {
    if (!ServerGuard(&DamageAgent::Spawn)) {
        return;
    }
    RemainHealth = FullHealth.Get();
    Alive = true;
}

// The record of a death or knock-down, filled in place in the one the agent keeps; a death raised again within its
// handlers, before the first is sent, gets a record of its own.
class DamageAgent::DeathRecord {
public:
    explicit DeathRecord(DamageAgent& agent) : _agent(agent), _owns(!agent._deathRecordTaken) {
        // The first record in use takes the agent's kept one, and a nested one builds its own
        // inside this object. Copying is ruled out because the pointer may lead into the object
        // itself.
        _data = _owns ? &agent._deathRecord : &_own.emplace();
        agent._deathRecordTaken = true;
    }
    ~DeathRecord() {
        // Only the one that took the kept record gives it back. If a nested one cleared the flag,
        // a later death could overwrite data still being handed out.
        if (_owns) {
            _agent._deathRecordTaken = false;
        }
    }
    DeathRecord(const DeathRecord&) = delete;
    DeathRecord& operator=(const DeathRecord&) = delete;

    const DeathData& Set(std::uint32_t targetId, std::uint32_t attackerId, DamageReason reason,
                         const std::string& abilityName, const std::string& reasonId, Engine::Vector3 attackPoint,
                         std::int32_t attackerKillCount, Engine::Vector3 force, Engine::Vector3 torque) {
        _data->TargetId = targetId;
        _data->AttackerId = attackerId;
        _data->Reason = reason;
        _data->AbilityName.assign(abilityName);
        _data->ReasonId.assign(reasonId);
        _data->AttackPoint = attackPoint;
        _data->AttackerKillCount = attackerKillCount;
        _data->RagDollForce = force;
        _data->RagDollTorque = torque;
        return *_data;
    }

private:
    DamageAgent& _agent;
    bool _owns;
    std::optional<DeathData> _own;
    DeathData* _data;
};

// Decides what running out of health means. The first time in team mode the agent becomes a
// spirit, and the first time in a duel it is knocked down, each if the balance data allows it;
// both return early and leave Alive set. Everything else is a real death. Shields and airdrop
// boxes go straight to that.
void DamageAgent::Death(std::uint32_t attackerId, DamageReason reason, const std::string& abilityName,
                        const std::string& reasonId, Engine::Vector3 attackPoint, Engine::Vector3 force,
                        Engine::Vector3 torque) {
    // The attacker may be gone by now (destroyed while its damage was on the way): the death still happens,
    // without kill credit or amulets.
    DamageAgent* attacker = Find(attackerId);
    const std::int32_t type = ModeType();
    GameSession* session = GameSession::Instance();
    if (!IsShield && !GetComponent<IAirdropBox>()) {
        auto balance = Balance();
        if (type == GameModeType::Team && !_hasUsedLastChance && balance->SpiritMode) {
            // Spent before any handler runs, so the next time health runs out the agent dies for
            // real.
            _hasUsedLastChance = true;
            IsSpirit = true;
            const std::int32_t level = OwnPlayer ? OwnPlayer->Level() : 0;
            const std::int32_t health = balance->GetSpiritHealth(level);
            // The spirit gets a health pool of its own by player level, with level 0 used when
            // there is no player; the maximum changes along with the current value.
            FullHealth = health;
            RemainHealth = health;
            SpiritData data{AsNetId(), attackerId, reason, reasonId};
            OnBecameSpirit.Invoke(data);
            SendRpc(&DamageAgent::RpcInvokeOnBecameSpirit, data);
            return;
        }
        if (GameModeType::IsDuel(type) && !_hasUsedLastChance && balance->DuelResurrectionEnabled &&
            !(session && session->IsDuelResurrectSuddenDeath())) {
            _hasUsedLastChance = true;
            // Comes first because both the record, which carries the attacker's knock-downs in
            // place of kills, and CalcAmulets read the new count.
            IncrementKnockdownCount(attacker);
            DeathRecord record(*this);
            const DeathData& data = record.Set(AsNetId(), attackerId, reason, abilityName, reasonId, attackPoint,
                                               attacker ? attacker->Knockdowns.Get() : 0, force, torque);
            OnKnockDown.Invoke(data);
            SendRpc(&DamageAgent::RpcInvokeOnKnockDown, data);
            StartCoroutine(DuelResurrectTask());
            CalcAmulets(attacker);
            return;
        }
    }
    RemainHealth = 0;
    LastAttackedNetId = 0;
    Alive = false;
    IsSpirit = false;
    // Killing oneself earns no credit. The count is raised before CalcAmulets and the death
    // record, which both read it.
    if (GetPlayer() && attacker && attackerId != OwnerId()) {
        attacker->KillCount = attacker->KillCount.Get() + 1;
    }
    CalcAmulets(attacker);
    _lifesLeft = _lifesLeft.Get() - 1;
    DeathRecord record(*this);
    const DeathData& data = record.Set(AsNetId(), attackerId, reason, abilityName, reasonId, attackPoint,
                                       attacker ? attacker->KillCount.Get() : 0, force, torque);
    RaiseDied(data);
    SendRpc(&DamageAgent::RpcInvokeOnDied, data);
}

// One place for the three death events, shared by the server's Death, the client's RPC and
// ForceInvokeOnDied, so their order is the same everywhere.
void DamageAgent::RaiseDied(const DeathData& data) {
    OnDied.Invoke(data);
    OnSomeoneDied().Invoke();
    OnDieEvent.Invoke();
}

void DamageAgent::IncrementKnockdownCount(DamageAgent* attacker) {
    if (!ServerGuard(&DamageAgent::IncrementKnockdownCount) || !attacker || !IsPlayer() ||
        OwnerId() == attacker->OwnerId()) {
        return;
    }
    // In effect the count goes from 0 to 1 and stays there, however often the same attacker is
    // credited.
    if (attacker->Knockdowns.Get() != 1) {
        attacker->Knockdowns = attacker->Knockdowns.Get() + 1;
    }
}

// Amulets for one side of a duel, from both sides' scores of kills plus knock-downs. A first
// knock-down makes it 1 to 0: the one ahead gets 1 and the other 0, or 2 and 1 after sudden death.
// At 2 to 0 the winner gets 3 either way. Scores outside the table give 0.
std::int32_t DamageAgent::GetAmuletChange(std::int32_t myKills, std::int32_t enemyKills, bool sudden) {
    switch (myKills) {
    case 0:
        return enemyKills == 1 && sudden ? 1 : 0;
    case 1:
        if (enemyKills == 0) {
            return sudden ? 2 : 1;
        }
        return enemyKills <= 2 ? 1 : 0;
    case 2:
        if (enemyKills == 0) {
            return 3;
        }
        if (enemyKills == 1) {
            return sudden ? 2 : 3;
        }
        return 0;
    default:
        return 0;
    }
}

// Sets both sides' amulets anew from the current counts instead of adding to them, so it can run
// at the knock-down and again at the death. Outside duels each side simply gets its kill count.
// Nothing changes unless two different agents, both with players, are involved.
void DamageAgent::CalcAmulets(DamageAgent* attacker) {
    if (!attacker || attacker == this || !GetPlayer() || !attacker->GetPlayer()) {
        return;
    }
    if (GameModeType::IsDuel(ModeType())) {
        GameSession* session = GameSession::Instance();
        const bool sudden = session && session->HadSuddenDeath;
        const std::int32_t mine = KillCount.Get() + Knockdowns.Get();
        const std::int32_t theirs = attacker->KillCount.Get() + attacker->Knockdowns.Get();
        attacker->AmuletsChange = GetAmuletChange(theirs, mine, sudden);
        AmuletsChange = GetAmuletChange(mine, theirs, sudden);
        return;
    }
    attacker->AmuletsChange = attacker->KillCount.Get();
    AmuletsChange = KillCount.Get();
}

void DamageAgent::SetRegeneration(bool active) {
    if (!OwnPlayer) {
        return;
    }
    // Goes through all components because the switch is an interface that any of them may
    // implement.
    for (Engine::MonoBehaviour* part : gameObject().GetComponents<Engine::MonoBehaviour>()) {
        if (auto* regeneration = dynamic_cast<ARegenerationSwitch*>(part)) {
            regeneration->SetRegenerationActive(active);
        }
    }
}

// Keeps a knocked-down duellist out of reach of damage for the delay and then brings it back. The
// two flags are set before the wait, and InternalReceiveDamage refuses damage on either.
Engine::Task<> DamageAgent::DuelResurrectTask() {
    _isDuelResurrecting = true;
    IsGodlike = true;
    SetRegeneration(false);
    Engine::WaitForSeconds wait(Balance()->DuelResurrectDelay);
    co_await wait;
    Resurrect();
    // Reached only when the wait runs its full course; a return forced by OnGamePreFinished stops
    // the coroutine and so brings no immunity.
    if (OwnPlayer && OwnPlayer->ModifiersBehaviour) {
        const std::string id(IdHelper::Modifier::DUEL_RESURRECT_IMMORTALITY);
        OwnPlayer->ModifiersBehaviour->AddModifierOnServer(id, 0, AsNetId(), id);
    }
}

void DamageAgent::Resurrect() {
    IsGodlike = false;
    Alive = true;
    _isDuelResurrecting = false;
    SetRegeneration(true);
    // The value is used as a fraction despite its name: 0.5 of a full health of 1500 gives 750.
    RemainHealth = static_cast<std::int32_t>(Balance()->DuelResurrectHealthPercent * static_cast<float>(FullHealth));
    OnDuelResurrect.Invoke(AsNetId());
    SendRpc(&DamageAgent::RpcOnDuelResurrect);
}

// A winner who is still down as the match ends is brought back at once. The coroutine is stopped
// first, or it would resurrect the player a second time after its delay.
void DamageAgent::OnGamePreFinished() {
    if (_isDuelResurrecting && OwnPlayer && OwnPlayer->HasWon()) {
        StopAllCoroutines();
        Resurrect();
    }
}

// Runs on each duellist's agent and settles that agent's own side. If only this one has used its
// last chance, it loses now; if neither has, both lose theirs, so the next death is final. If only
// the enemy has, the enemy's own handler deals with it.
void DamageAgent::OnSuddenDeath() {
    VT::Player* player = OwnPlayer.Get();
    GameSession* session = GameSession::Instance();
    if (!player || !session) {
        return;
    }
    KLogger::Log("[GameplayStats] Sudden death happened for " + player->Nickname());
    const auto enemies = session->SessionPlayers().GetAliveEnemies(player);
    if (!enemies.empty()) {
        auto* enemy = Engine::ExactCast<VT::Player>(enemies.front());
        auto* enemyAgent = enemy ? Engine::ExactCast<DamageAgent>(enemy->DamageAgent.Get()) : nullptr;
        if (enemyAgent && !enemyAgent->_hasUsedLastChance && _hasUsedLastChance) {
            // The protection from a knock-down has to go first, as a godlike target takes no
            // damage.
            IsGodlike = false;
            enemyAgent->IsGodlike = false;
            // Sent as VOIDTIDE zone damage, which passes astral form and is not scaled by boosts
            // or resistances. The enemy deals it, so the kill is credited to the enemy.
            enemyAgent->AttackOther(AsNetId(), 999999, std::string(IdHelper::DamageZone::VOIDTIDE),
                                    DamageReason::DamageZone, "Lava", {}, 0, Engine::Vector3::forward * 100.0F, false,
                                    false);
            // While the return is pending the hit above is refused, so the agent is put out
            // directly: the wait is stopped and Alive cleared.
            if (_isDuelResurrecting) {
                StopAllCoroutines();
                Alive = false;
            }
        } else if (enemyAgent && !enemyAgent->_hasUsedLastChance && !_hasUsedLastChance) {
            _hasUsedLastChance = true;
            enemyAgent->_hasUsedLastChance = true;
        }
    }
    // A survivor's enemy is credited with a knock-down, which has no effect if that enemy already
    // has one.
    if (Alive) {
        const auto all = session->SessionPlayers().GetEnemies(player);
        if (!all.empty()) {
            if (auto* enemy = Engine::ExactCast<VT::Player>(all.front())) {
                IncrementKnockdownCount(Engine::ExactCast<DamageAgent>(enemy->DamageAgent.Get()));
            }
        }
    }
}

void DamageAgent::TryResurrect(std::vector<std::uint32_t> allies) {
    if (!isServer() || !Alive) {
        return;
    }
    HasResurrected = true;
    // Handlers run before the health is refilled and the spirit state ends, so on the server they
    // still see the old values.
    OnResurrect.Invoke(allies);
    OnResurrectReport.Invoke(allies);
    SendRpc(&DamageAgent::RpcInvokeOnResurrect, allies);
    const std::int32_t health = Balance()->Get3v3Health(OwnPlayer ? OwnPlayer->Level() : 0);
    FullHealth = health;
    RemainHealth = health;
    IsSpirit = false;
}

// Makes a player lose outright. The lives are set to 1 so that the one Death takes away leaves
// none. The agent is its own attacker, so nobody gets a kill, and zone damage is not stopped by
// the friendly-fire check.
void DamageAgent::Loose() {
    if (!ServerGuard(&DamageAgent::Loose) || _lifesLeft.Get() < 1) {
        return;
    }
    _lifesLeft = 1;
    ReceiveDamage(AsNetId(), 9999, DamageReason::DamageZone, "Suicide", std::string(IdHelper::DamageZone::VOIDTIDE),
                  transform().position(), Engine::Vector3::up * 500.0F, {}, true);
}

// Gives the second chance back and clears the states it leads to; health, IsGodlike and a running
// resurrect coroutine are left alone.
void DamageAgent::ResetLastChance() {
    _hasUsedLastChance = false;
    IsSpirit = false;
    _isDuelResurrecting = false;
}

// Only raises the death events on this peer, with the agent as its own killer. Health, Alive and
// lives do not change, and no RPC is sent.
void DamageAgent::ForceInvokeOnDied() {
    const std::string zone(IdHelper::DamageZone::VOIDTIDE);
    RaiseDied({AsNetId(), AsNetId(), DamageReason::DamageZone, zone, zone, {}, KillCount.Get(), {}, {}});
}

void DamageAgent::RpcInvokeOnDamageDealt(AttackData data) {
    // A host is server and client at once and has already raised the event in AttackOther; without
    // this check its listeners would hear it twice. The handlers below that test isServer do so
    // for the same reason.
    if (!isServer()) {
        OnDamageDealt.Invoke(std::move(data));
    }
}

void DamageAgent::RpcInvokeOnDamageReceived(AttackData data) {
    if (!isServer()) {
        OnDamageReceived.Invoke(std::move(data));
    }
}

void DamageAgent::RpcInvokeOnDied(DeathData data) {
    if (!isServer()) {
        RaiseDied(data);
    }
}

void DamageAgent::RpcInvokeOnKnockDown(DeathData data) {
    if (!isServer()) {
        OnKnockDown.Invoke(std::move(data));
    }
}

void DamageAgent::RpcInvokeOnBecameSpirit(SpiritData data) {
    if (!isServer()) {
        OnBecameSpirit.Invoke(std::move(data));
    }
}

void DamageAgent::RpcInvokeOnHealReceived(HealData data) {
    if (!isServer()) {
        OnHealReceived.Invoke(std::move(data));
    }
}

// Has no server check because AttackOther does not raise OnKillEvent itself, so a host hears of
// the kill only through this call.
void DamageAgent::RpcInvokeOnKill(std::uint32_t targetId, std::uint32_t killerId) {
    if (targetId != killerId) {
        OnKillEvent.Invoke();
    }
}

void DamageAgent::RpcInvokeOnResurrect(std::vector<std::uint32_t> allies) {
    if (isServer()) {
        return;
    }
    // Cleared here as well, so that the handlers on a client do not depend on the synchronised
    // field having arrived first.
    IsSpirit = false;
    OnResurrect.Invoke(allies);
    OnResurrectReport.Invoke(allies);
}

void DamageAgent::RpcOnDuelResurrect() {
    OnDuelResurrect.Invoke(AsNetId());
}

// The server sends this without raising the event itself, so a host must not be turned away here.
void DamageAgent::TargetInvokeOnFullHPTimeChanged(std::uint32_t targetId, std::int32_t duration) {
    OnFullHPTimeChanged.Invoke(targetId, duration);
}

void DamageAgent::TargetInvokeDamageStatistic(std::uint32_t targetId, std::uint32_t attackerId, std::int32_t fullDamage,
                                              std::int32_t damageAmount, bool fromLave, std::string abilityId) {
    if (!isServer()) {
        DamageStatistic.Invoke(targetId, attackerId, fullDamage, damageAmount, fromLave, std::move(abilityId));
    }
}

void DamageAgent::OnHealthChangedOnClient(std::int32_t value) {
    // Stored before the event, so a handler that reads RemainHealth gets the new value.
    RemainHealth = value;
    HealthChangedOnClient.Invoke(this, value);
}

void DamageAgent::OnFullHealthChangedOnClient(std::int32_t value) {
    FullHealth = value;
    FullHealthChanged.Invoke(value);
}

// One set of services per world. A service may be left unset, so callers test FindCard and
// DeadBoostMultiplier before calling them.
DamageServices& DamageServices::Current() {
    static Engine::PerWorld<DamageServices> services;
    return *services;
}

} // namespace VT::Gameplay::Model
