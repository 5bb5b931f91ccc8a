/*
 * Keeps a flag and a cooldown that decide whether a haste request goes through. A request meets
 * both tests twice: ActivateSpiritHaste tries them on the caller's copy before it sends the
 * command, and DoActivateSpiritHaste tries them again on the server before it adds the modifier.
 * Each of the two then stamps the moment of use, from which IsCoolingDown and
 * CoolDownCompletionRate are measured. Every change of the flag goes through SetEnabled, so
 * listeners of HasteEnabled hear of it.
 */
#include "match/combat/hand/SpiritHasteBehaviourModel.h"

#include "core/util/IdHelper.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "match/session/Player.h"

#include <string>

namespace VT::Gameplay::Model {

VT_NETWORK_DESCRIBE(SpiritHasteBehaviourModel, Engine::NetworkBehaviour) {
    t.NetworkSettings(2, 0.1F);
    t.Command("CmdDoActivateSpiritHaste", &SpiritHasteBehaviourModel::CmdDoActivateSpiritHaste);
}

void SpiritHasteBehaviourModel::Start() {
    _player = gameObject().GetComponent<Player>();
    if (_player && _player->DamageAgent) {
        _player->DamageAgent->OnBecameSpirit.Subscribe({this, &SpiritHasteBehaviourModel::OnBecameSpirit});
        _player->DamageAgent->OnResurrect.Subscribe({this, &SpiritHasteBehaviourModel::OnResurrect});
    }
    if (_player) {
        _player->OnPlayerWin.Subscribe({this, &SpiritHasteBehaviourModel::DisableHaste});
    }
    auto data = RecordsRegistryData::PlayerServerData();
    // Without a record in the registry, the default of a freshly built PlayerServerData serves as
    // the cooldown.
    _cooldownTime = data ? data->SpiritHasteCooldownTime : DataContainers::PlayerServerData{}.SpiritHasteCooldownTime;
}

void SpiritHasteBehaviourModel::OnDestroy() {
    // The same pairs of object and method as in Start; the player and its agent are tested again,
    // since either may be gone by now.
    if (_player && _player->DamageAgent) {
        _player->DamageAgent->OnBecameSpirit.Unsubscribe({this, &SpiritHasteBehaviourModel::OnBecameSpirit});
        _player->DamageAgent->OnResurrect.Unsubscribe({this, &SpiritHasteBehaviourModel::OnResurrect});
    }
    if (_player) {
        _player->OnPlayerWin.Unsubscribe({this, &SpiritHasteBehaviourModel::DisableHaste});
    }
}

void SpiritHasteBehaviourModel::OnBecameSpirit(SpiritData) {
    SetEnabled(true);
}

void SpiritHasteBehaviourModel::OnResurrect(std::vector<std::uint32_t>) {
    SetEnabled(false);
}

void SpiritHasteBehaviourModel::DisableHaste() {
    SetEnabled(false);
}

void SpiritHasteBehaviourModel::SetEnabled(bool enabled) {
    _isHasteEnabled = enabled;
    // Raised on every call, even when the value stays the same: a win after a resurrection
    // announces false twice.
    HasteEnabled.Invoke(enabled);
}

bool SpiritHasteBehaviourModel::IsCoolingDown() const {
    // Despite its name, _timeSinceLastUsed is a moment on the clock, not a span. With a cooldown
    // of 5 and a use at 12, this is true until the clock reaches 17.
    return Engine::Time::time() - _timeSinceLastUsed < _cooldownTime;
}

float SpiritHasteBehaviourModel::CoolDownCompletionRate() const {
    return (Engine::Time::time() - _timeSinceLastUsed) / _cooldownTime;
}

void SpiritHasteBehaviourModel::ActivateSpiritHaste() {
    if (!_isHasteEnabled || IsCoolingDown()) {
        return;
    }
    SendCommand(&SpiritHasteBehaviourModel::CmdDoActivateSpiritHaste);
    // Stamped on sending, without waiting for an answer, so a request that the server refuses
    // still starts the caller's cooldown.
    _timeSinceLastUsed = Engine::Time::time();
}

void SpiritHasteBehaviourModel::CmdDoActivateSpiritHaste() {
    DoActivateSpiritHaste();
}

void SpiritHasteBehaviourModel::DoActivateSpiritHaste() {
    if (!isServer() || !_isHasteEnabled || IsCoolingDown() || !_player || !_player->ModifiersBehaviour) {
        return;
    }
    _player->ModifiersBehaviour->AddModifierOnServer(std::string(IdHelper::Modifier::SPIRIT_HASTE), _player->Level(),
                                                     _player->AsNetId(), std::string(IdHelper::Ability::SPIRIT_HASTE));
    // Reached only once the modifier was added; a refused request leaves the server's cooldown as
    // it was.
    _timeSinceLastUsed = Engine::Time::time();
}

} // namespace VT::Gameplay::Model
