/*
 * Keeps one avatar's extra spell offer on the server and mirrors it to the clients. Start launches
 * BuildPool, which spawns the spells and publishes their net ids in Abilities; until an id is
 * there, OnActivateAbility returns without effect. An activation picks a spell, sends the ids by
 * RPC and starts the LifeTime coroutine, which ends in AbilityEnd. The client handlers resolve the
 * current spell from the ids and raise events for listeners, while _active and _startTime travel
 * as sync vars.
 */
#include "match/arena/objectives/ObjectiveCrystals.h"

#include "core/lifetime/ResetUtility.h"
#include "core/lifetime/SyncListExtensions.h"
#include "core/util/CollectionExtensions.h"
#include "core/util/KLogger.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/SuperabilityActivator.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/Player.h"
#include "match/spells/AbilityModel.h"

namespace VT {

namespace {

using Gameplay::Abilities::AbilityModel;

const Engine::Vector3 SpellParking{300, 0, 0};

} // namespace

Engine::PerWorld<Engine::Ref<Engine::GameObject>> ObjectiveCrystals::_poolParent =
    ResetUtility::Register<ObjectiveCrystals, Engine::Ref<Engine::GameObject>>("_poolParent");

VT_DESCRIBE(ObjectiveCrystals) {
    t.Field<&ObjectiveCrystals::_poolParent>("_poolParent").Private();
}

VT_NETWORK_DESCRIBE(ObjectiveCrystals, Gameplay::Model::ASuperAbilityOffer) {
    t.SyncVar("_active", &ObjectiveCrystals::_active);
    t.SyncVar("_startTime", &ObjectiveCrystals::_startTime);
    t.SyncList("Abilities", &ObjectiveCrystals::Abilities);
    t.Command("CmdShowAbilities", &ObjectiveCrystals::CmdShowAbilities);
    t.ClientRpc("RpcExtraAbilityShow", &ObjectiveCrystals::RpcExtraAbilityShow).Coalesced();
    t.ClientRpc("RpcGotExtraAbility", &ObjectiveCrystals::RpcGotExtraAbility);
    t.ClientRpc("RpcAbilityEnd", &ObjectiveCrystals::RpcAbilityEnd);
}

// One parent per world, shared by the offers of all avatars there: the first call creates it and
// later calls reuse it while the reference still resolves.
Engine::GameObject& ObjectiveCrystals::PoolParent() {
    if (Engine::GameObject* pool = _poolParent->Get()) {
        return *pool;
    }
    Engine::GameObject& pool = Engine::GameObject::Create(PoolName);
    *_poolParent = &pool;
    return pool;
}

AbilityModel* ObjectiveCrystals::CurrentAbility() const {
    return _currentAbility.Get();
}

void ObjectiveCrystals::Start() {
    _player = GetComponent<Player>();
    if (!_superabilityActivator) {
        _superabilityActivator = GetComponent<SuperabilityActivator>();
    }
    // Clients stop here: the subscription and the pool belong to the server, and a client learns
    // of the spells through Abilities.
    if (!isServer()) {
        return;
    }
    PoolParent();
    if (SuperabilityActivator* activator = _superabilityActivator.Get()) {
        activator->Activate.Subscribe({this, &ObjectiveCrystals::OnActivateAbility});
    }
    StartCoroutine(BuildPool());
}

void ObjectiveCrystals::OnDestroy() {
    if (SuperabilityActivator* activator = _superabilityActivator.Get()) {
        activator->Activate.Unsubscribe({this, &ObjectiveCrystals::OnActivateAbility});
    }
}

Engine::Task<> ObjectiveCrystals::BuildPool() {
    // The loop below dereferences _player without a check, so the wait has to come first.
    Engine::WaitUntil player([this] { return _player.Get() != nullptr; });
    co_await player;
    for (const std::string& cardId : _abilities) {
        const auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(cardId);
        // An unknown card yields an empty path and so ends in the same skip as a missing template.
        const std::string path = card ? card->AbilityBehaviourPrefabPath() : std::string();
        // Templates come from the build's registered templates only; a missing one is skipped.
        Engine::GameObject* object =
            path.empty() ? nullptr : Engine::Object::Instantiate(path, SpellParking, Engine::Quaternion::identity);
        auto* spell = object ? object->GetComponent<AbilityModel>() : nullptr;
        if (!spell) {
            // A template that exists but carries no AbilityModel has already been instantiated, so
            // the stray object is removed before the card is skipped.
            if (object) {
                Engine::Object::Destroy(object);
            }
            KLogger::LogError("Objective ability template \"" + path + "\" (" + cardId + ") not found.");
            continue;
        }
        object->transform().SetParent(&PoolParent().transform());
        // Owner, source, card and user are filled in before the spawn below, and the net id is
        // read for the list after it.
        spell->OwnerId = _player->AsNetId();
        spell->SourceId = _player->AsNetId();
        spell->DataId = card->Id;
        if (auto* authority = object->GetComponent<AuthorityOverUserId>()) {
            authority->UserId = _player->UserId();
        }
        if (Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr) {
            server->Spawn(*object);
        }
        Abilities.Add(spell->netId());
    }
    // An activation shuffles the pool's ids in this room.
    _shuffled.reserve(Abilities.Count());
}

// The argument is a card id. An empty id, or one that matches no pooled spell, falls through to
// the shuffled choice, so a non-empty pool always leads to an offer.
void ObjectiveCrystals::OnActivateAbility(std::string abilityId) {
    if (!isServer() || Abilities.Empty()) {
        return;
    }
    // Without this stop the earlier wait would cut a renewed offer short: opened at 0 s and
    // renewed at 10 s, it would end at 30 s instead of 40 s.
    if (_lifeTime.IsRunning()) {
        StopCoroutine(_lifeTime);
    }
    _startTime = Engine::Time::time();
    AbilityModel* chosen = nullptr;
    if (!abilityId.empty()) {
        for (std::size_t i = 0; i < Abilities.Count() && !chosen; ++i) {
            AbilityModel* spell = SyncListExtensions::FromNetId<AbilityModel>(Abilities[i]);
            if (spell && spell->DataId.Get() == abilityId) {
                chosen = spell;
                // A list of one id makes the clients show just the named spell.
                _shuffled.assign(1, Abilities[i]);
                SendRpc(&ObjectiveCrystals::RpcExtraAbilityShow, _shuffled, AVAILABLE_TIME);
            }
        }
    }
    if (!chosen) {
        std::vector<std::uint32_t>& ids = _shuffled;
        // Shuffles a copy, so the synced list keeps its order. The Empty check at the top
        // guarantees that front() below has an element.
        ids.assign(Abilities.Items().begin(), Abilities.Items().end());
        ArrayExtensions::Shuffle(ids);
        SendRpc(&ObjectiveCrystals::RpcExtraAbilityShow, ids, AVAILABLE_TIME);
        // RpcExtraAbilityShow also takes the first id, which is how server and clients agree on
        // the spell without syncing _currentAbility.
        chosen = SyncListExtensions::FromNetId<AbilityModel>(ids.front());
    }
    const std::uint32_t playerId = _player ? _player->AsNetId() : 0;
    const std::string cardId = chosen ? chosen->DataId.Get() : std::string{};
    OnGotExtraAbility.Invoke(playerId, cardId);
    // A server that is also a client has just raised the event itself and sends no RPC.
    if (!isClient()) {
        SendRpc(&ObjectiveCrystals::RpcGotExtraAbility, playerId, cardId);
    }
    _currentAbility = chosen;
    _active = true;
    _lifeTime = StartCoroutine(LifeTime());
}

Engine::Task<> ObjectiveCrystals::LifeTime() {
    co_await Engine::WaitForSeconds(AVAILABLE_TIME);
    AbilityEnd();
}

// Reached from the timer and, through OfferCastEnded, from a cast. It stops no timer and leaves
// _currentAbility set, so after a cast the timer still calls it and the clients hear a second
// hide.
void ObjectiveCrystals::AbilityEnd() {
    if (!isServer()) {
        return;
    }
    _active = false;
    SendRpc(&ObjectiveCrystals::RpcAbilityEnd);
}

void ObjectiveCrystals::CmdShowAbilities() {
    if (!_currentAbility) {
        return;
    }
    // An offer opened at 100 s and asked for at 112 s gives 100 - 112 + 30 = 18 s.
    const float left = _startTime.Get() - Engine::Time::time() + AVAILABLE_TIME;
    SendRpc(&ObjectiveCrystals::RpcExtraAbilityShow, std::vector<std::uint32_t>{_currentAbility->netId()}, left);
}

void ObjectiveCrystals::RpcExtraAbilityShow(std::vector<std::uint32_t> ids, float secondsLeft) {
    if (ids.empty()) {
        return;
    }
    _currentAbility = SyncListExtensions::FromNetId<AbilityModel>(ids.front());
    _onActivateAbility.Invoke();
    OnExtraAbilityShow.Invoke(secondsLeft);
    const auto* hand = GetComponent<Gameplay::Model::AbilitiesBehaviour>();
    OnExtraAbilityNext.Invoke(ids, hand ? hand->NextAbilityId() : 0U);
}

void ObjectiveCrystals::RpcGotExtraAbility(std::uint32_t player, std::string cardId) {
    OnGotExtraAbility.Invoke(player, cardId);
}

void ObjectiveCrystals::RpcAbilityEnd() {
    OnExtraAbilityHide.Invoke();
}

void ObjectiveCrystals::OnStartAuthority() {
    StartCoroutine(CatchUp());
}

Engine::Task<> ObjectiveCrystals::CatchUp() {
    // The answer to the command arrives as an event, so the request waits until something listens
    // to it; otherwise the offer would be shown to nobody.
    Engine::WaitUntil hud([this] { return !OnExtraAbilityShow.Empty(); });
    co_await hud;
    // Read after the wait, so an offer that closed in the meantime is not asked for.
    if (_active.Get()) {
        SendCommand(&ObjectiveCrystals::CmdShowAbilities);
    }
}

} // namespace VT
