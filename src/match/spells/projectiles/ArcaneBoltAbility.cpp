/*
 * Fires one pooled bolt per shot and lets its end decide whether the caster's next bolt is
 * boosted. The server keeps the state in a per-world map keyed by OwnerId and mirrors it to
 * clients through a SyncVar and an RPC. Shoot listens to the bolt, TogglePowerUp turns its end
 * into the new state, and Forget drops the listeners. Damage and the battle icon both follow from
 * that state.
 */
#include "match/spells/projectiles/ArcaneBoltAbility.h"

#include "core/lifetime/ResetUtility.h"
#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/projectiles/ProjectileModel.h"

#include <algorithm>
#include <cmath>

namespace VT::Gameplay::Abilities {

Engine::PerWorld<ArcaneBoltAbility::BoostMap> ArcaneBoltAbility::_playerBoostStatus =
    ResetUtility::Register<ArcaneBoltAbility, ArcaneBoltAbility::BoostMap>("PLAYER_BOOST_STATUS_DICT");

VT_DESCRIBE(ArcaneBoltAbility) {
    t.Field<&ArcaneBoltAbility::_playerBoostStatus>("PLAYER_BOOST_STATUS_DICT").Private();
}

VT_NETWORK_DESCRIBE(ArcaneBoltAbility, BasicProjectileAbility) {
    t.SyncVar("_isBoosted", &ArcaneBoltAbility::_isBoosted);
    t.ClientRpc("RpcSetBoosted", &ArcaneBoltAbility::RpcSetBoosted).Channel(0);
}

// Clients read the synchronised copy, the server reads the map. A caster without an entry counts
// as not boosted.
bool ArcaneBoltAbility::IsBoosted() const {
    if (!isServer()) {
        return _isBoosted;
    }
    const BoostMap& states = *_playerBoostStatus;
    const auto found = states.find(OwnerId);
    return found != states.end() && found->second;
}

// Writes the map and the SyncVar together so that server and clients agree. Calls on a client or
// for a mirror image change nothing.
void ArcaneBoltAbility::IsBoosted(bool value) {
    if (!isServer() || IsMirrorImageVersion) {
        return;
    }
    (*_playerBoostStatus)[OwnerId] = value;
    _isBoosted = value;
}

float ArcaneBoltAbility::BoostedMultiplier() {
    const auto card = Data();
    const auto* damage = card ? card->GetDataModule<DataContainers::DamageDataModule>() : nullptr;
    if (!damage || damage->CriticalMultiplierList().empty()) {
        return 1.0F;
    }
    // The card level is clamped to the list: with three entries, level 5 reads index 2 and level
    // -1 reads index 0. The empty list was ruled out above, so the upper bound is at least 0.
    const auto& list = damage->CriticalMultiplierList();
    const auto index =
        static_cast<std::size_t>(std::clamp<std::int32_t>(CardLevel(), 0, static_cast<std::int32_t>(list.size()) - 1));
    return list[index];
}

std::int32_t ArcaneBoltAbility::Damage() {
    const std::int32_t damage = BasicProjectileAbility::Damage();
    if (!IsBoosted()) {
        return damage;
    }
    // Drops the fraction: 25 damage at a multiplier of 1.5 gives 37.5 and deals 37.
    return static_cast<std::int32_t>(std::trunc(static_cast<float>(damage) * BoostedMultiplier()));
}

const std::string& ArcaneBoltAbility::IconFor(bool boosted) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string boostedId = BOOSTED_ID;
    return boosted ? boostedId : DataId.Get();
}

Engine::Task<> ArcaneBoltAbility::Initialize() {
    if (isServer()) {
        // Remembered so that OnDestroy decides by the role held here instead of asking isServer()
        // again.
        _wasServer = true;
        BattleIconId(DataId.Get());
        if (VT::Player* owner = Owner()) {
            if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(owner->DamageAgent.Get())) {
                agent->OnDied.Subscribe({this, &ArcaneBoltAbility::OnPlayerDied});
                agent->OnKnockDown.Subscribe({this, &ArcaneBoltAbility::OnPlayerDied});
                // Set only once the subscriptions exist, so OnDestroy detaches from the very
                // player that was subscribed to.
                _watchedOwner = owner;
            }
        }
        if (GameSession* session = GameSession::Instance()) {
            session->OnGameFinishedOnServer.Subscribe({this, &ArcaneBoltAbility::OnMatchFinished});
            _session = session;
        }
    } else {
        // A card that appears while its caster is already boosted shows the boosted icon at once.
        BattleIconId(IconFor(IsBoosted()));
        OnTogglePowerUp.Invoke(IsBoosted());
    }
    co_await BasicProjectileAbility::Initialize();
}

void ArcaneBoltAbility::OnMatchFinished() {
    // Empties the entries of every caster in this world, not just this spell's owner.
    _playerBoostStatus->clear();
}

void ArcaneBoltAbility::Shoot(Engine::Vector3 position, Engine::Vector3, Engine::Vector3 direction) {
    SendRpc(&ArcaneBoltAbility::RpcSetBoosted, IsBoosted());
    auto* bolt = Pool() ? dynamic_cast<ProjectileModel*>(Pool()->Get()) : nullptr;
    if (!bolt) {
        return;
    }
    // Detaches from the bolt before this one, so only the latest bolt can change the state.
    Forget();
    _previousProjectile = bolt;
    // The listeners go on before the bolt is shot, so an end during the shot itself is still
    // noticed.
    bolt->OnProjectileDestroy.Subscribe({this, &ArcaneBoltAbility::TogglePowerUp});
    bolt->OnReflect.Subscribe({this, &ArcaneBoltAbility::OnBoltReflected});
    bolt->Shoot(*this, position, direction);
}

void ArcaneBoltAbility::TogglePowerUp(DestroyData data) {
    // A hit turns normal into boosted and boosted into normal; a miss leaves normal either way.
    IsBoosted(data.Hit ? !IsBoosted() : false);
    // The state is read back instead of reusing the value passed in: for a mirror image the setter
    // ignored it, and the icon and the RPC must carry the caster's unchanged state.
    BattleIconId(IconFor(IsBoosted()));
    SendRpc(&ArcaneBoltAbility::RpcSetBoosted, IsBoosted());
    Forget();
}

void ArcaneBoltAbility::OnBoltReflected() {
    // A reflected normal bolt no longer changes the state; a boosted one ends it whatever it strikes.
    if (!IsBoosted()) {
        Forget();
    }
}

void ArcaneBoltAbility::OnPlayerDied(const Gameplay::Model::DeathData&) {
    TogglePowerUp(DestroyData{});
}

// Can be called repeatedly; with no bolt left it only clears the reference. Bolts come from a
// pool, so a listener left behind could react to a later shot.
void ArcaneBoltAbility::Forget() {
    if (ProjectileModel* bolt = _previousProjectile.Get()) {
        bolt->OnProjectileDestroy.Unsubscribe({this, &ArcaneBoltAbility::TogglePowerUp});
        bolt->OnReflect.Unsubscribe({this, &ArcaneBoltAbility::OnBoltReflected});
    }
    _previousProjectile = nullptr;
}

void ArcaneBoltAbility::RpcSetBoosted(bool isPoweredUp) {
    // The server sets its own icon in TogglePowerUp; the event is raised on both sides.
    if (!isServer()) {
        BattleIconId(IconFor(isPoweredUp));
    }
    OnTogglePowerUp.Invoke(isPoweredUp);
}

void ArcaneBoltAbility::OnDestroy() {
    BasicProjectileAbility::OnDestroy();
    Forget();
    if (!_wasServer) {
        return;
    }
    if (VT::Player* owner = _watchedOwner.Get()) {
        if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(owner->DamageAgent.Get())) {
            agent->OnDied.Unsubscribe({this, &ArcaneBoltAbility::OnPlayerDied});
            agent->OnKnockDown.Unsubscribe({this, &ArcaneBoltAbility::OnPlayerDied});
        }
    }
    if (GameSession* session = _session.Get()) {
        session->OnGameFinishedOnServer.Unsubscribe({this, &ArcaneBoltAbility::OnMatchFinished});
    }
}

} // namespace VT::Gameplay::Abilities
