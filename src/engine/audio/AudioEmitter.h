#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace Engine {

// Plays one event at its object: the instance follows the object. Play makes the instance on first use and
// starts it again on later calls; destroying the emitter stops (allowing the fade-out when set) and
// releases it.
class AudioEmitter : public Behaviour {
public:
    const std::string& eventPath() const { return _eventPath; }
    // Takes effect at the next Play (the current instance is released).
    void setEventPath(std::string path);
    bool allowFadeout() const { return _allowFadeout; }
    void setAllowFadeout(bool value) { _allowFadeout = value; }

    // False (logged) when the path is not a registered event.
    bool Play();
    void Stop();
    bool IsPlaying() const { return _instance.IsPlaying(); }
    // Invalid until the first Play.
    EventInstance& instance() { return _instance; }
    AudioResult SetParameter(std::string_view name, float value) { return _instance.SetParameter(name, value); }

protected:
    void OnDestroy() override;

private:
    std::string _eventPath;
    bool _allowFadeout = true;
    EventInstance _instance;
};

// Marks where the listener is (the camera, or a point the camera follows).
class AudioListener : public Behaviour {};

} // namespace Engine
