/*
 * Plays the feedback of a damage zone for one avatar. The server relays zone changes by RPC, and
 * these start or end the sound on the owner's client. The water effects instead start when zone
 * damage arrives, with the level's zone type choosing between them. Leaving, winning, dying and
 * being knocked down all end in FadeOutEffects, where death uses longer fades and takes the
 * electric effect out of further use.
 */
#include "match/arena/PlayerLavaBehaviour.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "match/arena/LavaBehaviourServer.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/NetworkRoles.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

namespace VT {
namespace {

BlueZoneType ZoneKind() {
    // Without a level the kind is LAVA, which matches neither water case, so only the sound plays.
    const LevelConfigurator* level = LevelConfigurator::Instance();
    return level ? level->BlueZone : BlueZoneType::LAVA;
}

} // namespace

VT_NETWORK_DESCRIBE(PlayerLavaBehaviour, Engine::NetworkBehaviour) {
    t.ClientRpc("RpcLavaStateChange", &PlayerLavaBehaviour::RpcLavaStateChange);
    t.ClientRpc("RpcStopEffects", &PlayerLavaBehaviour::RpcStopEffects);
}

void PlayerLavaBehaviour::Start() {
    _player = GetComponent<Player>();
    _isPlayer = _player.Get() != nullptr;
    _damageAgent = GetComponent<Gameplay::Model::DamageAgent>();
    if (Gameplay::Model::DamageAgent* agent = _damageAgent.Get()) {
        agent->OnDamageReceived.Subscribe({this, &PlayerLavaBehaviour::OnDamageReceived});
        agent->OnDied.Subscribe({this, &PlayerLavaBehaviour::OnDeath});
        agent->OnKnockDown.Subscribe({this, &PlayerLavaBehaviour::OnDeath});
    }
    if (Player* player = _player.Get()) {
        player->OnPlayerWin.Subscribe({this, &PlayerLavaBehaviour::OnWin});
    }
    // Begins from the faded state, and on the server tells the clients to do the same. It comes
    // after the lookups because the fade reads the damage agent.
    StopEffects();
}

void PlayerLavaBehaviour::OnEnable() {
    // The event is shared by all avatars, so it is held only while this component is enabled; the
    // other subscriptions last from Start to OnDestroy.
    LavaBehaviourServer::OnLavaStateChange().Subscribe({this, &PlayerLavaBehaviour::OnLavaStateChange});
}

void PlayerLavaBehaviour::OnDisable() {
    LavaBehaviourServer::OnLavaStateChange().Unsubscribe({this, &PlayerLavaBehaviour::OnLavaStateChange});
}

void PlayerLavaBehaviour::OnDestroy() {
    if (Gameplay::Model::DamageAgent* agent = _damageAgent.Get()) {
        agent->OnDamageReceived.Unsubscribe({this, &PlayerLavaBehaviour::OnDamageReceived});
        agent->OnDied.Unsubscribe({this, &PlayerLavaBehaviour::OnDeath});
        agent->OnKnockDown.Unsubscribe({this, &PlayerLavaBehaviour::OnDeath});
    }
    if (Player* player = _player.Get()) {
        player->OnPlayerWin.Unsubscribe({this, &PlayerLavaBehaviour::OnWin});
    }
    if (Engine::AudioEmitter* emitter = SoundEmitter.Get()) {
        emitter->Stop();
    }
}

bool PlayerLavaBehaviour::IsOwner() const {
    return HasClientAuthority(*this);
}

void PlayerLavaBehaviour::OnLavaStateChange(std::uint32_t playerId, bool inLava) {
    if (isServer()) {
        // Sent for whichever avatar changed, since the handler does not compare ids; the receiver
        // does.
        SendRpc(&PlayerLavaBehaviour::RpcLavaStateChange, playerId, inLava);
    }
}

void PlayerLavaBehaviour::RpcLavaStateChange(std::uint32_t playerId, bool inLava) {
    const Gameplay::Model::DamageAgent* agent = _damageAgent.Get();
    // Drops changes that concern another avatar, and any that arrive after death, so a late zone
    // exit cannot replace the death fade with the short one.
    if (playerId != netId() || !_isPlayer || !agent || !agent->IsAlive()) {
        return;
    }
    _inLava = inLava;
    if (inLava) {
        Enter();
    } else {
        StopEffects();
    }
}

void PlayerLavaBehaviour::Enter() {
    Engine::AudioEmitter* emitter = SoundEmitter.Get();
    if (!IsOwner() || !emitter) {
        return;
    }
    // Entering again while the sound is still ending restarts it from the beginning.
    if (emitter->IsPlaying()) {
        emitter->Stop();
    }
    emitter->Play();
    // FadeOutEffects leaves this parameter at 1, so it has to go back to 0 for the new run.
    emitter->SetParameter("end", 0);
}

void PlayerLavaBehaviour::StopEffects() {
    StopLocalEffects();
    if (isServer()) {
        SendRpc(&PlayerLavaBehaviour::RpcStopEffects);
    }
}

void PlayerLavaBehaviour::RpcStopEffects() {
    // The server already ran the local part in StopEffects, so a host does not fade twice.
    if (!isServer()) {
        StopLocalEffects();
    }
}

void PlayerLavaBehaviour::StopLocalEffects() {
    FadeOutEffects(false);
}

void PlayerLavaBehaviour::FadeOutEffects(bool atDeath) {
    const Gameplay::Model::DamageAgent* agent = _damageAgent.Get();
    const bool spirit = agent && agent->IsSpirit.Get();
    switch (ZoneKind()) {
    case BlueZoneType::ELECTRIC_WATER:
        // Once death has set the flag, later calls skip this block. A knock-down followed by death
        // therefore keeps the first fade, and a win afterwards does not shorten it.
        if (!_disableElectricEffect) {
            // At death the effect is handed over: faded out slowly and never touched again.
            _disableElectricEffect = atDeath;
            // The mask goes to 0 in 1 second when leaving the zone or when a spirit dies, and in
            // 14.7 seconds for any other death.
            AnimateClipMask(0, !atDeath ? 1.0F : (spirit ? 1.0F : 14.7F));
            if (Engine::ParticleSystem* sparks = ElectricWaterEffectSparks.Get()) {
                // The length is changed only while the sparks are stopped; sparks already playing
                // keep theirs and end because looping is switched off.
                if (atDeath && !sparks->isPlaying()) {
                    sparks->main().duration = spirit ? 1.0F : 5.0F;
                }
                sparks->main().loop = false;
            }
        }
        break;
    case BlueZoneType::MYSTIC_WATER:
        if (atDeath) {
            // A second death event starts a second wait, which does no harm because it only stops
            // the effect again.
            StartCoroutine(StopMysticLater());
        } else if (Engine::ParticleSystem* mystic = MysticWaterEffect.Get()) {
            mystic->Stop();
        }
        break;
    default:
        break;
    }
    if (Engine::AudioEmitter* emitter = SoundEmitter.Get(); emitter && IsOwner() && emitter->IsPlaying()) {
        // The emitter is not stopped here, only signalled through the parameter, so the sound is
        // not cut off at once.
        emitter->SetParameter("end", 1);
    }
}

Engine::Task<> PlayerLavaBehaviour::StopMysticLater() {
    Engine::WaitForSeconds afterDeath(MysticAfterDeath);
    co_await afterDeath;
    // The effect is looked up again after the wait, because it may have been destroyed in the
    // meantime.
    if (Engine::ParticleSystem* mystic = MysticWaterEffect.Get()) {
        mystic->Stop();
    }
}

void PlayerLavaBehaviour::OnDamageReceived(const Gameplay::Model::AttackData& data) {
    // Only damage from the zone itself lights the effects; the same reason under the ability name
    // "cheats" is left out.
    if (data.Reason != DamageReason::DamageZone || data.AbilityName == "cheats") {
        return;
    }
    switch (ZoneKind()) {
    case BlueZoneType::ELECTRIC_WATER:
        // After death the flag keeps further zone hits from undoing the slow fade.
        if (Engine::ParticleSystem* effect = ElectricWaterEffect.Get(); effect && !_disableElectricEffect) {
            // Raises the mask over one second; a hit during a fade-out turns it round from its
            // present value.
            AnimateClipMask(2.65F, 1);
            effect->Play();
            if (Engine::ParticleSystem* sparks = ElectricWaterEffectSparks.Get()) {
                // FadeOutEffects switched looping off, so it must be restored before the sparks
                // play again.
                sparks->main().loop = true;
                sparks->Play();
            }
        }
        break;
    case BlueZoneType::MYSTIC_WATER:
        // Repeated hits leave a running effect alone instead of restarting it.
        if (Engine::ParticleSystem* mystic = MysticWaterEffect.Get(); mystic && !mystic->isPlaying()) {
            mystic->Play();
        }
        break;
    default:
        break;
    }
}

void PlayerLavaBehaviour::OnDeath(const Gameplay::Model::DeathData& /*data*/) {
    FadeOutEffects(true);
}

void PlayerLavaBehaviour::OnWin() {
    StopEffects();
}

void PlayerLavaBehaviour::AnimateClipMask(float target, float duration) {
    Engine::Renderer* renderer = ElectricWaterRenderer.Get();
    if (!renderer) {
        return;
    }
    const std::shared_ptr<Engine::Material> material = renderer->material();
    if (!material) {
        return;
    }
    // The previous tween must go first, or a fade-out and a new hit would both drive the same
    // property.
    Engine::Tweens::Kill(material.get());
    Engine::Tweens::MaterialFloatTo(material, ClipMaskProperty, target, duration);
}

} // namespace VT
