#include "engine/audio/AudioEmitter.h"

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
    return _instance.Start() == AudioResult::Ok;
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
