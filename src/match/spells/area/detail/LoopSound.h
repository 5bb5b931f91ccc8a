#pragma once

// A spell's looping sound on its emitter: started afresh when the audio system knows its event, and let go
// through its cue (stopped when the cue cannot be triggered).

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"

namespace VT::Gameplay::Abilities::Detail {

inline void StartLoop(Engine::AudioEmitter* emitter) {
    if (emitter && Engine::AudioSystem::HasEvent(emitter->eventPath())) {
        emitter->Stop();
        emitter->Play();
    }
}

inline void StopLoop(Engine::AudioEmitter* emitter) {
    if (emitter && emitter->IsPlaying() && emitter->instance().TriggerCue() != Engine::AudioResult::Ok) {
        emitter->Stop();
    }
}

} // namespace VT::Gameplay::Abilities::Detail
