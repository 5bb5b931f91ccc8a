#pragma once

// The avatar's networked sounds: its character's voice phrases, its sounds by id, and the ability sounds that
// the owner hears at once and every other client hears through the match server.

#include "app/audio/AudioEvent.h"
#include "match/session/MatchEventRecords.h"
#include "match/spells/PresentationStandIns.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

class Player;
class PlayerModelLinks;

namespace Gameplay::Model {
class ModifiersBehaviour;
}

class PlayerAudio : public APlayerAudio {
    VT_NETWORK_CLASS(PlayerAudio);

public:
    struct AudioParameter {
        std::string SoundId;
        AudioEvent Event;
    };

    std::vector<AudioParameter> AudioEvents;
    float _saySoundInterval = 1.0F;
    bool BlockKillVoice = false;

    void SetVoice(std::shared_ptr<const DataContainers::CharacterVoiceData> voice) override;
    void PlayVoice(const std::string& voiceId) override;
    void PlayVoiceLocally(const std::string& voiceId);
    void StopVoice(const std::string& voiceId) override;
    void PlaySaySound(const std::string& phrase, bool locally) override;
    void OnRuneCollected() { PlaySaySound("OnRuneCollected", true); }

    AudioEvent* GetSoundEventById(std::string_view id);
    void PlaySound(const std::string& soundId) override;
    void PlaySoundLocally(const std::string& soundId) override;
    void PlaySoundLocallyWithoutAuthority(const std::string& soundId);

    void InvokeAbilitySoundEvent(const std::string& soundEventId) override;
    void CmdInvokeAbilitySoundEvent(std::string soundEventId);
    void RpcInvokeAbilitySoundEvent(std::string soundEventId);
    void CmdPlaySound(std::string soundId);
    void RpcPlaySound(std::string soundId);

    // What the server relays of a client: a cast or impact sound of its own spells; an id of this avatar's list.
    bool AcceptsAbilitySound(const std::string& path) const;
    bool AcceptsSound(const std::string& soundId) const;
    bool SayBlocked() const { return _saySoundBlock; }
    bool PainBlocked() const { return _painSoundBlock; }
    void SetModifierVoiceBlocker(bool value) { _modifierVoiceBlocker = value; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool HasAuthority() const;
    void OnKill();
    void OnPain(const Gameplay::Model::AttackData& data);
    void OnDeath(bool isSpirit);
    void OnSpirit(Gameplay::Model::SpiritData data);
    void OnWin() { PlayVoice("Victory"); }
    void ClearSayBlock() { _saySoundBlock = false; }
    void ClearPainBlock() { _painSoundBlock = false; }
    // A cast-disabling or fear status mutes the pain voice while it lasts.
    void BlockModifierVoice() { _modifierVoiceBlocker = true; }
    void UnblockModifierVoice() { _modifierVoiceBlocker = false; }

    std::map<std::string, AudioEvent, std::less<>> _voiceLookUp;
    bool _saySoundBlock = false;
    bool _painSoundBlock = false;
    bool _modifierVoiceBlocker = false;
    bool _subscribed = false;
    Engine::Ref<Player> _player;
    Engine::Ref<PlayerModelLinks> _links;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _modifiers;
};

} // namespace VT
