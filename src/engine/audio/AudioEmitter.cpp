/*
 * Keeps one event instance for a component: a changed path drops it, the next play creates and
 * attaches a fresh one, and destruction stops and then releases it.
 */
#include "engine/audio/AudioEmitter.h"

#include "engine/audio/AudioStarts.h"

#include "engine/core/GameObject.h"

namespace Engine {

void AudioEmitter::setEventPath(std::string path) {
    if (path == _eventPath) {
        return;
    }
    _eventPath = std::move(path);
    if (_instance.IsValid()) {
        _instance.Release();
        _instance = EventInstance();
    }
}

bool AudioEmitter::Play() {
    if (!_instance.IsValid()) {
        if (AudioSystem::CreateInstance(_eventPath, _instance) != AudioResult::Ok) {
            return false;
        }
        _instance.AttachTo(&gameObject());
    }
    if (_instance.Start() != AudioResult::Ok) {
        return false;
    }
    // Handlers hear of successful starts only, and a repeated Play on the same instance is
    // announced again with its path.
    if (const auto& started = AudioStarts::OfEmitters(); !started.Empty()) {
        started.Invoke(_eventPath);
    }
    return true;
}

void AudioEmitter::Stop() {
    _instance.Stop(_allowFadeout ? StopMode::AllowFadeout : StopMode::Immediate);
}

void AudioEmitter::OnDestroy() {
    if (_instance.IsValid()) {
        Stop();
        _instance.Release();
    }
}

} // namespace Engine
