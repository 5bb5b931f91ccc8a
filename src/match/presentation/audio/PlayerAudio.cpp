/*
 * Turns what happens to an avatar into sound and carries its ability sounds between peers. Start
 * hooks the handlers to the player's damage agent, model links, win event and modifier status, and
 * OnDestroy unhooks the same set. Sounds come from two tables: voice phrases, rebuilt by SetVoice,
 * and the AudioEvents list, searched by id. Networked sounds go from the owner by command to the
 * server, which checks them and sends them on by rpc. Unknown ids and phrases are ignored without
 * a sound.
 */
#include "match/presentation/audio/PlayerAudio.h"

#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/Movement.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/presentation/avatar/PlayerModelLinks.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/AbilityView.h"

namespace VT {

// Each command carries a check that runs against the avatar it was sent for. The rpcs need none,
// since they are sent from the server's side.
VT_NETWORK_DESCRIBE(PlayerAudio, APlayerAudio) {
    t.Command("CmdInvokeAbilitySoundEvent", &PlayerAudio::CmdInvokeAbilitySoundEvent)
        .Validate([](const PlayerAudio& self, const std::string& path) { return self.AcceptsAbilitySound(path); });
    t.Command("CmdPlaySound", &PlayerAudio::CmdPlaySound).Validate([](const PlayerAudio& self, const std::string& id) {
        return self.AcceptsSound(id);
    });
    t.ClientRpc("RpcInvokeAbilitySoundEvent", &PlayerAudio::RpcInvokeAbilitySoundEvent);
    t.ClientRpc("RpcPlaySound", &PlayerAudio::RpcPlaySound);
}

namespace {

namespace Exp = Gameplay::Model::Modifiers::Experimental;

// Waits, then clears one flag of the avatar. The avatar may be destroyed during the wait, so it is
// held by a Ref and looked up again before the callback runs.
Engine::Task<> After(float seconds, Engine::Ref<PlayerAudio> audio, void (*clear)(PlayerAudio&)) {
    co_await Engine::WaitForSeconds(seconds);
    if (PlayerAudio* alive = audio.Get()) {
        clear(*alive);
    }
}

} // namespace

bool PlayerAudio::HasAuthority() const {
    return OwnsObject(*this);
}

void PlayerAudio::Start() {
    // A dedicated server has nobody to hear the sounds, so it hooks up nothing. _subscribed then
    // stays false and OnDestroy skips the unhooking.
    if (isServer() && !isClient()) {
        return;
    }
    Player* player = GetComponent<Player>();
    _player = player;
    if (!player) {
        return;
    }
    if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get())) {
        agent->OnKillEvent.Subscribe({this, &PlayerAudio::OnKill});
        agent->OnBecameSpirit.Subscribe({this, &PlayerAudio::OnSpirit});
        agent->OnDamageReceived.Subscribe({this, &PlayerAudio::OnPain});
    }
    if (PlayerModelMover* mover = player->PlayerModelMover.Get()) {
        if (auto* links = mover->GetComponentInChildren<PlayerModelLinks>(true)) {
            _links = links;
            links->OnPlayerDeath.Subscribe({this, &PlayerAudio::OnDeath});
        }
    }
    player->OnPlayerWin.Subscribe({this, &PlayerAudio::OnWin});
    if (auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get())) {
        _modifiers = modifiers;
        modifiers->Status.OnActivate.AddListener<Exp::ICastDisable>({this, &PlayerAudio::BlockModifierVoice});
        modifiers->Status.OnActivate.AddListener<Exp::IFearBuff>({this, &PlayerAudio::BlockModifierVoice});
        modifiers->Status.OnDeactivate.AddListener<Exp::ICastDisable>({this, &PlayerAudio::UnblockModifierVoice});
        modifiers->Status.OnDeactivate.AddListener<Exp::IFearBuff>({this, &PlayerAudio::UnblockModifierVoice});
    }
    // Set even when the agent, the links or the modifiers were not found, which is why OnDestroy
    // tests each of them again.
    _subscribed = true;
}

void PlayerAudio::OnDestroy() {
    if (_subscribed) {
        // The agent is reached through the player, so it is unhooked only while the player still
        // exists. The links and modifiers have their own Refs and are unhooked even if the player
        // has gone first.
        if (Player* player = _player.Get()) {
            player->OnPlayerWin.Unsubscribe({this, &PlayerAudio::OnWin});
            if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get())) {
                agent->OnKillEvent.Unsubscribe({this, &PlayerAudio::OnKill});
                agent->OnBecameSpirit.Unsubscribe({this, &PlayerAudio::OnSpirit});
                agent->OnDamageReceived.Unsubscribe({this, &PlayerAudio::OnPain});
            }
        }
        if (PlayerModelLinks* links = _links.Get()) {
            links->OnPlayerDeath.Unsubscribe({this, &PlayerAudio::OnDeath});
        }
        if (Gameplay::Model::ModifiersBehaviour* modifiers = _modifiers.Get()) {
            modifiers->Status.OnActivate.RemoveListener<Exp::ICastDisable>({this, &PlayerAudio::BlockModifierVoice});
            modifiers->Status.OnActivate.RemoveListener<Exp::IFearBuff>({this, &PlayerAudio::BlockModifierVoice});
            modifiers->Status.OnDeactivate.RemoveListener<Exp::ICastDisable>(
                {this, &PlayerAudio::UnblockModifierVoice});
            modifiers->Status.OnDeactivate.RemoveListener<Exp::IFearBuff>({this, &PlayerAudio::UnblockModifierVoice});
        }
    }
    for (AudioParameter& parameter : AudioEvents) {
        parameter.Event.Release();
    }
}

// Replaces the whole phrase table. The old events are released before the map drops them, and a
// null voice leaves the table empty, so later phrases find nothing and stay silent.
void PlayerAudio::SetVoice(std::shared_ptr<const DataContainers::CharacterVoiceData> voice) {
    for (auto& [id, event] : _voiceLookUp) {
        event.Release();
    }
    _voiceLookUp.clear();
    if (!voice) {
        return;
    }
    for (const auto& [id, path] : voice->Voices()) {
        _voiceLookUp.emplace(id, AudioEvent(path));
    }
}

void PlayerAudio::PlayVoice(const std::string& voiceId) {
    auto found = _voiceLookUp.find(voiceId);
    if (found == _voiceLookUp.end()) {
        return;
    }
    found->second.AttachToObject(gameObject());
    found->second.Play();
}

void PlayerAudio::PlayVoiceLocally(const std::string& voiceId) {
    if (!HasAuthority()) {
        return;
    }
    if (auto found = _voiceLookUp.find(voiceId); found != _voiceLookUp.end()) {
        // PlayVoice shares this same event and may have left it attached to the avatar, so it is
        // detached before being played at a fixed position.
        found->second.DetachFromObject();
        found->second.Play(transform().position());
    }
}

void PlayerAudio::StopVoice(const std::string& voiceId) {
    if (auto found = _voiceLookUp.find(voiceId); found != _voiceLookUp.end()) {
        found->second.Stop(true);
    }
}

void PlayerAudio::PlaySaySound(const std::string& phrase, bool locally) {
    if (_saySoundBlock) {
        return;
    }
    // Raised before the phrase is looked up, so an unknown phrase also uses up the second. Local
    // and non-local phrases share the block: one asked for at 0 s silences another at 0.5 s, which
    // is dropped and not queued.
    _saySoundBlock = true;
    StartCoroutine(After(1.0F, this, [](PlayerAudio& audio) { audio.ClearSayBlock(); }));
    if (locally) {
        PlayVoiceLocally(phrase);
    } else {
        PlayVoice(phrase);
    }
}

void PlayerAudio::OnKill() {
    if (!BlockKillVoice) {
        PlayVoiceLocally("Kill");
    }
}

void PlayerAudio::OnPain(const Gameplay::Model::AttackData&) {
    if (_painSoundBlock || _modifierVoiceBlocker) {
        return;
    }
    _painSoundBlock = true;
    // Hits inside the interval make no cry. With the default of 1 second, hits at 0, 0.4 and 1.2 s
    // give cries at 0 and 1.2 s. The flag is raised on every peer that gets the event, though
    // PlayVoiceLocally then sounds for the owner alone.
    StartCoroutine(After(_saySoundInterval, this, [](PlayerAudio& audio) { audio.ClearPainBlock(); }));
    PlayVoiceLocally("PlayerPain");
}

// A spirit's death is a sound from the avatar's own list, while a living character's death is a
// phrase of its voice table.
void PlayerAudio::OnDeath(bool isSpirit) {
    if (isSpirit) {
        PlaySound("SpiritDie");
    } else {
        PlayVoice("Die");
    }
}

void PlayerAudio::OnSpirit(Gameplay::Model::SpiritData) {
    PlaySound("BecomeSpirit");
}

// Returns the first entry that has both the id and a path. An entry with an empty path is passed
// over, so a later one with the same id can still be found. The pointer goes into AudioEvents and
// holds only until that list is resized.
AudioEvent* PlayerAudio::GetSoundEventById(std::string_view id) {
    for (AudioParameter& parameter : AudioEvents) {
        if (parameter.SoundId == id && !parameter.Event.EventPath.empty()) {
            return &parameter.Event;
        }
    }
    return nullptr;
}

void PlayerAudio::PlaySound(const std::string& soundId) {
    if (AudioEvent* event = GetSoundEventById(soundId)) {
        AOneShotPlayer::PlayOneShotAttached(event->EventPath, gameObject());
    }
}

void PlayerAudio::PlaySoundLocally(const std::string& soundId) {
    if (HasAuthority()) {
        PlaySoundLocallyWithoutAuthority(soundId);
    }
}

void PlayerAudio::PlaySoundLocallyWithoutAuthority(const std::string& soundId) {
    if (AudioEvent* event = GetSoundEventById(soundId)) {
        event->PlayOneShot(transform().position());
    }
}

// The owner hears the sound at once, without waiting for the network. A dedicated server or a host
// that owns the avatar sends the rpc directly, and an owning client asks the server through the
// command. A client that does not own the avatar does nothing here, which keeps one cast from
// being sent once by every watching peer.
void PlayerAudio::InvokeAbilitySoundEvent(const std::string& soundEventId) {
    const bool authority = HasAuthority();
    if (authority) {
        AOneShotPlayer::PlayOneShot(soundEventId, transform().position());
    }
    if (!isClient()) {
        SendRpc(&PlayerAudio::RpcInvokeAbilitySoundEvent, soundEventId);
    } else if (authority) {
        if (isServer()) {
            SendRpc(&PlayerAudio::RpcInvokeAbilitySoundEvent, soundEventId);
        } else {
            SendCommand(&PlayerAudio::CmdInvokeAbilitySoundEvent, soundEventId);
        }
    }
}

bool PlayerAudio::AcceptsAbilitySound(const std::string& path) const {
    // Only the cast and impact sounds of the sender's own spells: what the views of its hand and of its
    // offered super card send.
    const Gameplay::Model::AbilitiesBehaviour* hand = Gameplay::Model::AbilitiesOf(GetComponent<Player>());
    // An empty path is refused before the comparison, since it would match any view whose sound
    // field is empty. Without a hand the answer is no, even if a super card is on offer.
    if (path.empty() || !hand) {
        return false;
    }
    const auto sends = [&path](const Gameplay::Abilities::AbilityModel* spell) {
        // A slot without a spell counts as no match, so the search goes on to the next one.
        if (!spell) {
            return false;
        }
        for (const auto* view : spell->gameObject().GetComponents<Gameplay::Abilities::AbilityView>()) {
            if (view->_castSoundEvent == path || view->_impactSound == path) {
                return true;
            }
        }
        return false;
    };
    for (std::size_t slot = 0; slot < hand->Abilities.Count(); ++slot) {
        if (sends(hand->AbilityAt(static_cast<int>(slot)))) {
            return true;
        }
    }
    const auto* offer = GetComponent<Gameplay::Model::ASuperAbilityOffer>();
    return offer && sends(offer->OfferedAbility());
}

// Applies the same test as GetSoundEventById, so the server passes on exactly the ids that
// PlaySound could find in this list.
bool PlayerAudio::AcceptsSound(const std::string& soundId) const {
    for (const AudioParameter& parameter : AudioEvents) {
        if (parameter.SoundId == soundId && !parameter.Event.EventPath.empty()) {
            return true;
        }
    }
    return false;
}

void PlayerAudio::CmdInvokeAbilitySoundEvent(std::string soundEventId) {
    SendRpc(&PlayerAudio::RpcInvokeAbilitySoundEvent, soundEventId);
}

void PlayerAudio::RpcInvokeAbilitySoundEvent(std::string soundEventId) {
    // The owner already played the sound in InvokeAbilitySoundEvent and would otherwise hear it
    // twice.
    if (!HasAuthority()) {
        AOneShotPlayer::PlayOneShot(soundEventId, transform().position());
    }
}

void PlayerAudio::CmdPlaySound(std::string soundId) {
    SendRpc(&PlayerAudio::RpcPlaySound, soundId);
}

// Unlike the ability rpc, this one has no owner check: the sending client played nothing
// beforehand in the command, so it hears the sound here with the others.
void PlayerAudio::RpcPlaySound(std::string soundId) {
    PlaySound(soundId);
}

} // namespace VT
