#pragma once

// The sounds a world's spell views play, for the spell match's tests: the scene's one-shot player over the
// engine's audio system, with the events registered so that they play and the audio recorder to read them.

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/testing/WorldHarness.h"
#include "match/spells/PresentationStandIns.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace VT::SpellMatch {

class AudioOneShotPlayer : public AOneShotPlayer {
protected:
    void PlayAttached(const std::string& soundId, Engine::GameObject& object) override {
        Engine::AudioSystem::PlayOneShotAttached(soundId, object);
    }
};

// On the peer: a one-shot player in the scene and the events, each a second long and held at half a second
// until its cue (so an emitter's sound lasts until it is let go).
inline void HearSounds(Engine::Testing::Peer& peer, std::initializer_list<const char*> events) {
    std::vector<std::string> paths(events.begin(), events.end());
    peer.Run([&] {
        if (!AOneShotPlayer::Instance()) {
            Engine::GameObject::Create("OneShotPlayer").AddComponent<AudioOneShotPlayer>();
        }
        for (const std::string& path : paths) {
            Engine::AudioSystem::RegisterEvent({.path = path, .length = 1.0F, .sustainPoint = 0.5F});
        }
    });
}

// Where the peer played the sound once, in order.
inline std::vector<Engine::Vector3> OneShotsOf(Engine::Testing::Peer& peer, const std::string& path) {
    return peer.Run([&] {
        std::vector<Engine::Vector3> at;
        for (const Engine::AudioRecord& record : Engine::AudioSystem::Recorder().records()) {
            if (record.kind == Engine::AudioRecord::Kind::OneShot && record.path == path) {
                at.push_back(record.position);
            }
        }
        return at;
    });
}

} // namespace VT::SpellMatch
