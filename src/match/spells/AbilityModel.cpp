/*
 * Resolves a networked spell's owner, card and source from synchronised ids, then serves casts,
 * hits and events on top of them. Start launches a coroutine that waits for the ids and their
 * objects, subscribes to owner and source, and finishes with Initialize; until then the accessors
 * give null or zero. A cast clears the list of hit units, raises its events and waits out
 * preparation and turning, while Attack filters each candidate unit against that same list and the
 * geometry before handing it to OnAgentHit. Events go through the Invoke methods, which pair a
 * local raise with a client call, and the Rpc methods raise them again on peers that are not the
 * server.
 */
#include "match/spells/AbilityModel.h"

#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/ArenaTags.h"
#include "match/arena/Movement.h"
#include "match/arena/PlayerForceController.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/AbilitySourceBase.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

namespace {
constexpr const char* WallLayer = "Wall";
constexpr const char* FriendlyShieldLayer = "FriendlyShield";

// An unknown layer name gives an empty mask instead of a shift by a negative number, so it adds
// nothing when combined with other bits. Layer 8, for instance, gives 256.
int LayerBit(const char* name) {
    const int layer = Engine::LayerMask::NameToLayer(name);
    return layer < 0 ? 0 : 1 << layer;
}

// The object with that net id on this peer (the server's when it runs one).
Engine::GameObject* FindNetworkObject(const Engine::NetworkBehaviour& self, std::uint32_t netId) {
    Engine::NetworkIdentity* identity = self.netIdentity();
    if (!identity || netId == 0) {
        return nullptr;
    }
    if (Engine::NetworkServer* server = identity->server()) {
        // A miss on the server falls through to the client lookup, so a peer running both tries
        // each before giving up.
        if (Engine::GameObject* object = server->FindLocalObject(netId)) {
            return object;
        }
    }
    if (Engine::NetworkClient* client = identity->client()) {
        return client->FindLocalObject(netId);
    }
    return nullptr;
}

Model::AbilitySourceBase* SourceOn(Engine::GameObject* object) {
    if (!object) {
        return nullptr;
    }
    return object->GetComponent<Model::AbilitySourceBase>();
}
} // namespace

// State travels on channel 2 and the cast events on channel 0. The five synchronised fields have
// no hooks, so StartUp polls the ids instead of being told when they arrive.
VT_NETWORK_DESCRIBE(AbilityModel, Engine::NetworkBehaviour) {
    t.NetworkSettings(2, Engine::NetworkClass::DefaultSendInterval);
    t.SyncVar("OwnerId", &AbilityModel::OwnerId);
    t.SyncVar("DataId", &AbilityModel::DataId);
    t.SyncVar("SourceId", &AbilityModel::SourceId);
    t.SyncVar("isCasting", &AbilityModel::isCasting);
    t.SyncVar("Interrupted", &AbilityModel::Interrupted);
    t.ClientRpc("RpcBeforeCast", &AbilityModel::RpcBeforeCast).Channel(0);
    t.ClientRpc("RpcOnCast", &AbilityModel::RpcOnCast).Channel(0);
    t.ClientRpc("RpcAfterCast", &AbilityModel::RpcAfterCast).Channel(0);
    t.ClientRpc("RpcOnImpact", &AbilityModel::RpcOnImpact).Channel(0);
    t.ClientRpc("RpcRecolor", &AbilityModel::RpcRecolor).Channel(0);
    t.ServerOnly(&AbilityModel::Push,
                 "System.Void VT.Gameplay.Abilities.AbilityModel::Push(System.UInt32,Engine.Vector3)");
}

AbilityModel::AbilityModel() = default;
AbilityModel::~AbilityModel() = default;

VT::Player* AbilityModel::Owner() const {
    return _owner.Get();
}

Model::AbilitySourceBase* AbilityModel::AbilitySource() const {
    // The raw source pointer is handed out only while the reference to its object still holds,
    // because the pointer itself does not become null when the source goes.
    return _sourceObject ? _abilitySource : nullptr;
}

// The override wins and leaves the cached level untouched, so clearing it brings the cached value
// back. Without one, the level is computed on first use and kept; later changes to the deck,
// rating or profile show only after UpdateCardLevel.
std::int32_t AbilityModel::CardLevel() {
    if (OverrideCardLevel) {
        return *OverrideCardLevel;
    }
    if (!_cardLevel) {
        _cardLevel = GetCardLevel();
    }
    return *_cardLevel;
}

std::int32_t AbilityModel::GetCardLevel() const {
    if (!_data) {
        return 0;
    }
    VT::Player* owner = Owner();
    // The card decides where its level comes from: the owner's deck, the league of the session's
    // average rating, or the owner's profile. A missing owner, deck, session or road gives level
    // 0.
    switch (_data->LevelingType()) {
    case CardData::LevelMode::CARD_LEVEL: {
        auto* deck = owner ? owner->GetComponent<Gameplay::Model::PlayerAttackBehaviour>() : nullptr;
        return deck ? deck->CardLevelById(DataId.Get()) : 0;
    }
    case CardData::LevelMode::LEAGUE: {
        GameSession* session = GameSession::Instance();
        const auto road = MetaRegistryData::TrophyRoadServerData();
        return session && road ? road->GetLeagueIndex(session->GetAverageRating()) : 0;
    }
    case CardData::LevelMode::PROFILE_LEVEL:
        return owner ? owner->Level() : 0;
    }
    return 0;
}

void AbilityModel::UpdateCardLevel() {
    _cardLevel = GetCardLevel();
}

std::int32_t AbilityModel::ManaCost() const {
    std::int32_t cost = _data ? _data->ManaCost() : 0;
    if (VT::Player* owner = Owner(); owner && owner->ManaBehaviour) {
        cost += owner->ManaBehaviour->CurrentManaCostModifier();
    }
    // A modifier can lower the cost to nothing but not beyond: cost 3 with modifier -5 gives 0,
    // not -2.
    return std::max(0, cost);
}

float AbilityModel::MaxDistance() const {
    return _data ? _data->MaxDistance() : 0.0F;
}

std::int32_t AbilityModel::Damage() {
    const auto* module = _data ? _data->GetDataModule<DataContainers::DamageDataModule>() : nullptr;
    // An empty list has to leave here, since the clamp below would get an upper bound of -1 under
    // its lower bound of 0.
    if (!module || module->DamageAmountList().empty()) {
        return 0;
    }
    const auto& list = module->DamageAmountList();
    // Levels outside the list use its nearest end: with three amounts, level 5 reads index 2 and
    // level -1 reads index 0. Going through CardLevel makes the override count for damage too.
    const auto index =
        static_cast<std::size_t>(std::clamp<std::int32_t>(CardLevel(), 0, static_cast<std::int32_t>(list.size()) - 1));
    return list[index];
}

float AbilityModel::Radius() const {
    return _data ? _data->Radius() : 0.0F;
}

Engine::Transform* AbilityModel::CastSource() const {
    Engine::GameObject* source = _sourceObject.Get();
    return source ? &source->transform() : nullptr;
}

void AbilityModel::BattleIconId(const std::string& value) {
    if (value == _battleIconId) {
        return;
    }
    _battleIconId = value;
    OnBattleIconIdChanged.Invoke(value);
}

void AbilityModel::Awake() {
    // Replaces the all-layers default with the walls alone. A derived spell that wants another
    // mask has to set it after this has run, or it is overwritten.
    _wallMaskLayer = LayerBit(WallLayer);
}

void AbilityModel::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> AbilityModel::StartUp() {
    // The synchronised ids may arrive after the object, and the objects they name after them.
    Engine::WaitWhile unresolved([this] {
        // Zero and the empty string mean an id has not arrived yet. The lookups are repeated on
        // each check, because an id can be known before the object it names exists on this peer.
        if (OwnerId.Get() == 0 || SourceId.Get() == 0 || DataId.Get().empty()) {
            return true;
        }
        return VT::Player::GetPlayerByNetID(OwnerId) == nullptr || FindNetworkObject(*this, SourceId) == nullptr;
    });
    co_await unresolved;
    if (isServer()) {
        // Added to the mask instead of replacing it, so layers chosen earlier through
        // SetWallMaskLayer survive.
        _wallMaskLayer |= LayerBit(FriendlyShieldLayer);
    }
    _owner = VT::Player::GetPlayerByNetID(OwnerId);
    _data = RegistryData::GetDataById<CardData>(DataId.Get());
    _sourceObject = FindNetworkObject(*this, SourceId);
    _abilitySource = SourceOn(_sourceObject.Get());
    // Written directly, so the starting icon does not raise OnBattleIconIdChanged; listeners hear
    // only of later changes.
    _battleIconId = DataId.Get();
    if (VT::Player* owner = _owner.Get()) {
        owner->OnGameObjectDestroyOnServer.Subscribe({this, &AbilityModel::DestroyThis});
    }
    if (_abilitySource) {
        _abilitySource->OnAbilityAiming().Subscribe({this, &AbilityModel::OnAbilityAiming});
        _abilitySource->OnAbilityAimCancel().Subscribe({this, &AbilityModel::OnAbilityAimCancel});
    }
    // Set before Initialize is awaited, so a spell destroyed during its own set-up still
    // unsubscribes in OnDestroy.
    _subscribed = true;
    co_await Initialize();
    _initialized = true;
}

Engine::Task<> AbilityModel::Initialize() {
    co_return;
}

void AbilityModel::OnAbilityAiming(std::string abilityId, bool aim) {
    // The source's aiming events carry a card id, and a spell reacts only to its own.
    if (abilityId != DataId.Get()) {
        return;
    }
    if (aim) {
        OnStartAim();
    } else {
        OnEndAim();
    }
}

void AbilityModel::OnAbilityAimCancel(std::string abilityId) {
    if (abilityId == DataId.Get()) {
        OnCancelAim();
    }
}

void AbilityModel::DestroyThis(VT::Player*) {
    // The subscription is made on every peer, but only the server may remove the networked object.
    if (!isServer()) {
        return;
    }
    if (Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr) {
        server->Destroy(gameObject());
    }
}

void AbilityModel::OnDestroy() {
    // A spell destroyed while StartUp is still waiting has subscribed to nothing. Afterwards owner
    // and source are checked separately, as either may already be gone.
    if (!_subscribed) {
        return;
    }
    if (VT::Player* owner = _owner.Get()) {
        owner->OnGameObjectDestroyOnServer.Unsubscribe({this, &AbilityModel::DestroyThis});
    }
    if (_sourceObject && _abilitySource) {
        _abilitySource->OnAbilityAiming().Unsubscribe({this, &AbilityModel::OnAbilityAiming});
        _abilitySource->OnAbilityAimCancel().Unsubscribe({this, &AbilityModel::OnAbilityAimCancel});
    }
}

// Runs the shared steps up to AfterCast and raises neither OnCast nor OnImpact. The hit list is
// emptied first, so a unit hit by the previous cast can be hit again.
Engine::Task<> AbilityModel::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool /*isAutoAimed*/) {
    DamageCountedInQuest = false;
    _hitDamageAgents.clear();
    Engine::Transform* source = CastSource();
    // The origin is read before the preparation wait, so it is where the source stood when the
    // cast began; without a source it is the zero vector.
    InvokeBeforeCast(CastData{source ? source->position() : Engine::Vector3{}, targetPosition, direction},
                     Threshold::NETWORKED);
    InvokeRecolor(OwnerId, Threshold::NETWORKED);
    // Counted as soon as the cast starts, before either wait, so a cast that never reaches
    // AfterCast still counts as a try.
    ++Tries;
    VT::Player* owner = Owner();
    if (owner && _data) {
        if (auto* selector = owner->GetComponent<Gameplay::Model::AbilitySelector>()) {
            selector->ScanFilter = _data->AutoAimTarget();
        }
    }
    if (_data && _data->PreparationDuration() > 0) {
        co_await Engine::WaitForSeconds(_data->PreparationDuration());
    }
    Engine::WaitWhile rotating([this] {
        // The owner is fetched anew on each check because it can disappear during the wait. With
        // no owner or no movement component the wait ends at once.
        VT::Player* caster = Owner();
        auto* movement = caster ? caster->GetComponent<VT::Movement>() : nullptr;
        return movement && movement->IsRotating;
    });
    co_await rotating;
    InvokeAfterCast(Threshold::NETWORKED);
}

// Cheap refusals come first: dead units, friendly ones, astral players unless the card ignores
// that state, and units already hit in this cast. Only then is the line to the target examined for
// obstacles.
void AbilityModel::Attack(Gameplay::Model::DamageAgent& damageAgent) {
    if (!damageAgent.IsAlive()) {
        return;
    }
    if (Gameplay::Model::DamageAgent::IsFriendly(OwnerId, damageAgent.OwnerId())) {
        return;
    }
    if ((!_data || !_data->IgnoreAstralShift()) && damageAgent.IsPlayer()) {
        if (Gameplay::Model::IDamageStatus* status = damageAgent.Status(); status && status->IsAstral()) {
            return;
        }
    }
    for (const auto& hit : _hitDamageAgents) {
        if (hit.Get() == &damageAgent) {
            return;
        }
    }

    const Engine::Vector3 from = transform().position();
    const Engine::Vector3 to = damageAgent.transform().position();
    const Engine::Vector3 line = to - from;
    const float distance = line.magnitude();
    Engine::Vector3 impact = to;
    // The check guards the division that normalises the direction. From (0, 0, 0) to (6, 0, 8) the
    // distance is 10 and the direction (0.6, 0, 0.8). At distance 0 no ray is cast and the hit
    // lands at the unit's own position.
    if (distance > 0) {
        for (const Engine::RaycastHit& crossing :
             Engine::Physics::RaycastAll(from, line / distance, distance, _wallMaskLayer)) {
            Engine::GameObject* crossed = crossing.gameObject();
            if (!crossed) {
                continue;
            }
            // Tested before the tag, shield and wall rules, so a collider belonging to the target
            // counts as reaching it and is never taken for an obstacle. The impact then moves from
            // the unit's position to the point on that collider.
            if (OwnsHitCrossing(damageAgent, *crossed)) {
                impact = crossing.point;
                break;
            }
            if (crossed->CompareTag(IgnoreProjectilesTag)) {
                continue;
            }
            // A spell shield: the unit it guards is an enemy's or the caster's side's.
            if (auto* shield = crossed->GetComponentInParent<Gameplay::Model::DamageAgent>();
                shield && shield->IsShield) {
                // A shield not friendly to the caster swallows the hit; a friendly one is passed
                // through and skips the wall test below.
                if (!Gameplay::Model::DamageAgent::IsFriendly(OwnerId, shield->OwnerId())) {
                    return;
                }
                continue;
            }
            if (crossed->layer() == Engine::LayerMask::NameToLayer(WallLayer)) {
                return;
            }
        }
    }
    // Recorded only once the hit has got through, so a unit missed behind a wall can be tried
    // again in the same cast. Recording before OnAgentHit keeps a nested Attack on the same unit
    // from hitting twice.
    _hitDamageAgents.emplace_back(&damageAgent);
    OnAgentHit(damageAgent, impact);
}

bool AbilityModel::OwnsHitCrossing(const Gameplay::Model::DamageAgent& target,
                                   const Engine::GameObject& crossed) const {
    return crossed.GetComponentInParent<Gameplay::Model::DamageAgent>() == &target;
}

void AbilityModel::OnAgentHit(Gameplay::Model::DamageAgent&, Engine::Vector3) {}

void AbilityModel::Push(std::uint32_t target, Engine::Vector3 force) {
    if (!ServerGuard(&AbilityModel::Push)) {
        return;
    }
    // An unknown id, or a unit without a force controller, makes the push do nothing.
    Gameplay::Model::DamageAgent* unit = Gameplay::Model::DamageAgent::Find(target);
    auto* forces = unit ? unit->GetComponent<VT::PlayerForceController>() : nullptr;
    if (forces) {
        // The card's name read in place, not copied for every push.
        static const std::string unnamed;
        forces->AddImpulseOnServer(force, _data ? _data->NameId() : unnamed);
    }
}

void AbilityModel::InvokeBeforeCast(const CastData& data, Threshold threshold) {
    // Both lambdas capture by reference, so they are valid only during this call and must not be
    // stored for later. The other Invoke methods follow the same pattern.
    InvokeNetworked([&] { BeforeCast.Invoke(data); }, [&] { SendRpc(&AbilityModel::RpcBeforeCast, data); }, threshold);
}

void AbilityModel::InvokeOnCast(const CastData& data, Threshold threshold) {
    InvokeNetworked([&] { OnCast.Invoke(data); }, [&] { SendRpc(&AbilityModel::RpcOnCast, data); }, threshold);
}

void AbilityModel::InvokeAfterCast(Threshold threshold) {
    InvokeNetworked([&] { AfterCast.Invoke(); }, [&] { SendRpc(&AbilityModel::RpcAfterCast); }, threshold);
}

void AbilityModel::InvokeOnImpact(const HitData& data, Threshold threshold) {
    InvokeNetworked([&] { OnImpact.Invoke(data); }, [&] { SendRpc(&AbilityModel::RpcOnImpact, data); }, threshold);
}

void AbilityModel::InvokeRecolor(std::uint32_t id, Threshold threshold) {
    InvokeNetworked([&] { Recolor.Invoke(id); }, [&] { SendRpc(&AbilityModel::RpcRecolor, id); }, threshold);
}

// A host raised the event already when it sent the call.
void AbilityModel::RpcBeforeCast(CastData data) {
    if (!isServer()) {
        BeforeCast.Invoke(data);
    }
}

void AbilityModel::RpcOnCast(CastData data) {
    if (!isServer()) {
        OnCast.Invoke(data);
    }
}

void AbilityModel::RpcAfterCast() {
    if (!isServer()) {
        AfterCast.Invoke();
    }
}

void AbilityModel::RpcOnImpact(HitData data) {
    if (!isServer()) {
        OnImpact.Invoke(data);
    }
}

void AbilityModel::RpcRecolor(std::uint32_t id) {
    if (!isServer()) {
        Recolor.Invoke(id);
    }
}

} // namespace VT::Gameplay::Abilities
