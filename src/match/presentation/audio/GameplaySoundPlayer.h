#pragma once

#include "app/audio/AudioEvent.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "match/session/Player.h"
#include "match/spells/PresentationStandIns.h"

#include <string>

namespace Engine {
class AudioEmitter;
}

namespace VT {
class Player;
}

namespace VT::Gameplay::Music {

// The sounds of a sub-object of an avatar or of a spell object, played from animations, editor events and
// spell views; those "for the player" are heard only when the owner is the local player.
class GameplaySoundPlayer : public AGameplaySoundPlayer {
    VT_REFLECTABLE(GameplaySoundPlayer);

public:
    AudioEvent _audioEvent;

    // The owning avatar: set, or that of the model mover on this object or above it (cached once found).
    VT::Player* Player();
    void SetPlayer(VT::Player* player) { _player = player; }
    Engine::AudioEmitter* Emitter() const { return _emitter.Get(); }

    void PlayForPlayer();
    void StopForPlayer();
    void PlayEmitter() override;
    void StopEmitter() override;
    void PlayOneShot(const std::string& eventPath);
    void PlayAudioEvent();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool IsLocalPlayers();

    Engine::Ref<Engine::AudioEmitter> _emitter;
    Engine::Ref<VT::Player> _player;
};

} // namespace VT::Gameplay::Music
