/*
 * Plays sounds for animations through an emitter found in Awake, or as one-shots from an event or
 * a path. The player variants first compare the owning avatar with the local player and do nothing
 * for others. The owner is looked up on first need and then kept.
 */
#include "match/presentation/audio/GameplaySoundPlayer.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"

namespace VT::Gameplay::Music {

// Animation clips and editor events call these by name.
VT_DESCRIBE(GameplaySoundPlayer) {
    VT_METHOD(PlayForPlayer);
    VT_METHOD(StopForPlayer);
    VT_METHOD(PlayEmitter);
    VT_METHOD(StopEmitter);
    VT_METHOD(PlayOneShot);
    VT_METHOD(PlayAudioEvent);
}

void GameplaySoundPlayer::Awake() {
    _emitter = GetComponent<Engine::AudioEmitter>();
}

void GameplaySoundPlayer::OnDestroy() {
    _audioEvent.Release();
}

VT::Player* GameplaySoundPlayer::Player() {
    if (!_player) {
        if (const auto* mover = GetComponentInParent<PlayerModelMover>(true)) {
            _player = mover->Player();
        }
    }
    return _player.Get();
}

bool GameplaySoundPlayer::IsLocalPlayers() {
    const VT::Player* my = VT::Player::My();
    // With no local player yet this is false, so an unknown owner never matches a missing player.
    return my && my == Player();
}

void GameplaySoundPlayer::PlayForPlayer() {
    if (IsLocalPlayers()) {
        PlayEmitter();
    }
}

void GameplaySoundPlayer::StopForPlayer() {
    if (IsLocalPlayers()) {
        StopEmitter();
    }
}

void GameplaySoundPlayer::PlayEmitter() {
    if (Engine::AudioEmitter* emitter = _emitter.Get()) {
        // Stopping first makes a repeated call restart the sound from its beginning.
        emitter->Stop();
        emitter->Play();
    }
}

void GameplaySoundPlayer::StopEmitter() {
    // A cue that is accepted lets the sound finish by itself; the hard stop is used only when the
    // cue fails.
    if (Engine::AudioEmitter* emitter = _emitter.Get();
        emitter && emitter->instance().TriggerCue() != Engine::AudioResult::Ok) {
        emitter->Stop();
    }
}

void GameplaySoundPlayer::PlayOneShot(const std::string& eventPath) {
    AOneShotPlayer::PlayOneShotAttached(eventPath, gameObject());
}

void GameplaySoundPlayer::PlayAudioEvent() {
    _audioEvent.PlayOneShot();
}

} // namespace VT::Gameplay::Music
