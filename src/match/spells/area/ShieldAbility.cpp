/*
 * Runs a barrier that is held in front of its owner for a time or until its health is gone.
 * Initialize prepares a lowered shield once the match is ready; Cast then sets its health, raises
 * it and starts the timer routine on the server. Timeout and death both end in DeactivateOnServer.
 * OnActivate and OnDeactivate hold the steps shared by all peers: the server calls them directly,
 * and other clients reach them through the client calls. The _isActive flag they set drives the
 * follow routine and guards the later move to the resting place.
 */
#include "match/spells/area/ShieldAbility.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/Airdrop.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/SessionPlayers.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/detail/CardValues.h"

#include <cmath>

namespace VT::Gameplay::Abilities {

namespace {
constexpr const char* FriendlyShieldLayer = "FriendlyShield";
constexpr std::int32_t TeamMode = 1;
} // namespace

Engine::PerWorld<Engine::Event<void(ShieldAbility*)>> ShieldAbility::_onInitialiseShield;

VT_NETWORK_DESCRIBE(ShieldAbility, AbilityModel) {
    t.ClientRpc("RpcActivateShield", &ShieldAbility::RpcActivateShield).Channel(0);
    t.ClientRpc("RpcDeactivateShield", &ShieldAbility::RpcDeactivateShield).Channel(0);
}

std::int32_t ShieldAbility::HealthAtLevel() {
    const auto* module = Data() ? Data()->GetDataModule<DataContainers::ShieldDataModule>() : nullptr;
    return module ? Detail::AtLevel(module->HealthAmountList(), CardLevel()) : 0;
}

float ShieldAbility::DurationAtLevel() {
    return Detail::DurationAt(Data().get(), CardLevel());
}

// Buffs multiply rather than add: values of 0.2 and 0.5 give 1.2 * 1.5 = 1.8, not 1.7. Without an
// owner or modifiers the result is 1, which leaves the health unchanged.
float ShieldAbility::GetBuffMultiplier() const {
    VT::Player* owner = Owner();
    auto* modifiers =
        owner ? dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(owner->ModifiersBehaviour.Get()) : nullptr;
    float multiplier = 1.0F;
    if (modifiers) {
        modifiers->BuffContainer.ForEach<Gameplay::Model::Modifiers::Experimental::IShieldIncreaseBuff>(
            [&](auto* buff) {
                if (buff) {
                    multiplier *= 1.0F + buff->GetValue();
                }
            });
    }
    return multiplier;
}

void ShieldAbility::IgnoreCollisionsWith(Engine::GameObject& other) {
    Engine::Collider* own = _collider.Get();
    if (!own) {
        return;
    }
    // Inactive children are included, so colliders that are switched on later are covered too.
    for (Engine::Collider* collider : other.GetComponentsInChildren<Engine::Collider>(true)) {
        Engine::Physics::IgnoreCollision(*own, *collider, true);
    }
}

void ShieldAbility::SetIgnoreAirdropCollision(Airdrop* airdrop) {
    if (airdrop) {
        IgnoreCollisionsWith(airdrop->gameObject());
    }
}

Engine::Task<> ShieldAbility::Initialize() {
    // Remembered so that OnDestroy removes just what was subscribed here, whatever isServer()
    // answers by then.
    _wasServer = isServer();
    OnInitialiseShield().Invoke(this);
    Gameplay::Model::DamageAgent* agent = DamageAgent();
    if (agent) {
        agent->IsShield = true;
        agent->ShieldOwner = Owner();
        agent->OnDamageReceived.Subscribe({this, &ShieldAbility::OnDamageReceived});
        if (_wasServer) {
            agent->OnDied.Subscribe({this, &ShieldAbility::OnShieldDied});
        }
    }
    // Every spell mask of the server sees this layer, so an enemy barrier blocks on a dedicated server
    // as on a host.
    if (_wasServer) {
        if (const int layer = Engine::LayerMask::NameToLayer(FriendlyShieldLayer); layer >= 0) {
            gameObject().setLayer(layer);
        }
    }

    // The loop after this wait runs only once, so it must not start before the session's players
    // are complete.
    Engine::WaitUntil playersReady([] {
        GameSession* session = GameSession::Instance();
        return session && session->State.Get() == GameSessionState::InProgress && session->SessionPlayers().IsReady();
    });
    co_await playersReady;
    for (SessionAvatar* avatar : GameSession::Instance()->SessionPlayers().AllPlayers()) {
        if (auto* player = dynamic_cast<VT::Player*>(avatar)) {
            // Applies to friends and enemies alike: the shield's collider doesn't hold up any
            // player's body.
            IgnoreCollisionsWith(player->gameObject());
        }
    }
    // Puts the shield into the same lowered state that DeactivateOnServer leaves behind: not alive
    // and taking no damage until a cast raises it.
    if (agent && _wasServer) {
        agent->FullHealth = HealthAtLevel();
        agent->IgnoreDamage = true;
        agent->Alive = false;
    }

    if (isClient()) {
        Engine::WaitUntil localPlayer([] { return VT::Player::My() != nullptr; });
        co_await localPlayer;
        // On a client that isn't the server, only shields of the local player's team change layer;
        // an enemy's shield keeps the layer it was made with.
        if (Team::Same(VT::Player::My()->AsNetId(), OwnerId.Get())) {
            if (const int layer = Engine::LayerMask::NameToLayer(FriendlyShieldLayer); layer >= 0) {
                gameObject().setLayer(layer);
            }
        }
    }

    // In other modes the routine ends here, without waiting for a spawner.
    if (GameSession* session = GameSession::Instance(); session && session->LocalGameModeType.Get() == TeamMode) {
        Engine::WaitUntil spawner([] { return AirdropSpawner::Instance() != nullptr; });
        co_await spawner;
        // Each airdrop is exempted as it spawns, so this covers those that appear from now on.
        AirdropSpawner::Instance()->OnAirdropSpawned.Subscribe({this, &ShieldAbility::SetIgnoreAirdropCollision});
        _subscribedAirdrops = true;
    }
}

Engine::Task<> ShieldAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    Gameplay::Model::DamageAgent* agent = DamageAgent();
    if (!agent) {
        co_return;
    }
    // Rounded to the nearest integer, a half to the even one.
    agent->FullHealth =
        static_cast<std::int32_t>(std::nearbyint(static_cast<float>(HealthAtLevel()) * GetBuffMultiplier()));
    agent->Spawn();
    OnActivate(direction);
    SendRpc(&ShieldAbility::RpcActivateShield, direction);
    // A cast while the shield is up replaces the running timer; the old one would otherwise lower
    // the new shield too early.
    StopCoroutine(_activation);
    _activation = StartCoroutine(ActivationRoutine());
}

Engine::Task<> ShieldAbility::ActivationRoutine() {
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(true);
    }
    if (Gameplay::Model::DamageAgent* agent = DamageAgent()) {
        agent->IgnoreDamage = false;
    }
    float timer = 0;
    // The level's duration is read again each frame, and lost health ends the wait before the time
    // is up.
    while (timer < DurationAtLevel()) {
        timer += Engine::Time::deltaTime();
        Gameplay::Model::DamageAgent* agent = DamageAgent();
        if (!agent || agent->RemainHealth.Get() <= 0) {
            break;
        }
        co_await Engine::NextFrame();
    }
    DeactivateOnServer();
}

void ShieldAbility::DeactivateOnServer() {
    // When death leads here first, this keeps the timer routine from lowering the shield a second
    // time.
    StopCoroutine(_activation);
    _activation = {};
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(false);
    }
    if (Gameplay::Model::DamageAgent* agent = DamageAgent()) {
        agent->IgnoreDamage = true;
        // A barrier that is down is no unit: no dash stops at it and no blast hits it where it waits.
        agent->Alive = false;
    }
    OnDeactivate();
    SendRpc(&ShieldAbility::RpcDeactivateShield);
}

void ShieldAbility::OnShieldDied(const Gameplay::Model::DeathData&) {
    DeactivateOnServer();
}

void ShieldAbility::OnDamageReceived(const Gameplay::Model::AttackData&) {
    OnTakeDamage.Invoke();
}

void ShieldAbility::OnActivate(Engine::Vector3 direction) {
    OnActivateShield.Invoke(direction);
    _shieldForwardDirection = direction;
    // A zero direction gives no rotation to look along, so the shield then keeps the one it had.
    if (direction.sqrMagnitude() > 0) {
        transform().setRotation(Engine::Quaternion::LookRotation(direction));
    }
    _isActive = true;
    StartCoroutine(FollowRoutine());
}

Engine::Task<> ShieldAbility::FollowRoutine() {
    while (_isActive) {
        if (VT::Player* owner = Owner()) {
            // The position follows the owner every frame, but the direction stays that of the
            // cast, so the shield doesn't swing round when the owner turns.
            transform().setPosition(owner->transform().position() + _shieldForwardDirection * _distanceInFrontOfPlayer);
        }
        co_await Engine::NextFrame();
    }
}

void ShieldAbility::OnDeactivate() {
    OnDeactivateShield.Invoke();
    transform().SetParent(nullptr, true);
    _isActive = false;
    StartCoroutine(SetDefaultPosition());
}

Engine::Task<> ShieldAbility::SetDefaultPosition() {
    co_await Engine::WaitForSeconds(1.0F);
    // A cast within the one-second wait has made the shield active again, and it must then stay
    // with its owner.
    if (!_isActive) {
        // OnDeactivate removed the parent, so local zero is the world origin.
        transform().setLocalPosition({});
    }
}

// A host ran the steps already when it sent the call.
void ShieldAbility::RpcActivateShield(Engine::Vector3 ownerForward) {
    if (!isServer()) {
        OnActivate(ownerForward);
    }
}

void ShieldAbility::RpcDeactivateShield() {
    if (!isServer()) {
        OnDeactivate();
    }
}

void ShieldAbility::OnDestroy() {
    AbilityModel::OnDestroy();
    // The other shields' subscribers stay: the HUD keeps following the shields that remain and later ones.
    if (Gameplay::Model::DamageAgent* agent = DamageAgent()) {
        agent->OnDamageReceived.Unsubscribe({this, &ShieldAbility::OnDamageReceived});
        if (_wasServer) {
            agent->OnDied.Unsubscribe({this, &ShieldAbility::OnShieldDied});
        }
    }
    // The spawner may be gone by now, and the flag is set only when Initialize got as far as
    // subscribing.
    if (AirdropSpawner* spawner = AirdropSpawner::Instance(); spawner && _subscribedAirdrops) {
        spawner->OnAirdropSpawned.Unsubscribe({this, &ShieldAbility::SetIgnoreAirdropCollision});
    }
}

} // namespace VT::Gameplay::Abilities
