#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"

#include <string>
#include <string_view>

namespace Engine {
class GameObject;
}

namespace VT {

// One event of the audio runtime, named by its path. The playback instance is made on first use and reused
// across plays until Release; the owner releases it when it goes away. Main thread only.
class AudioEvent {
public:
    // Raised with the path each time Play, Play at a position or the parameterised one-shot starts one.
    static Engine::Event<void(std::string path)>& OnStart();

    std::string EventPath;

    AudioEvent() = default;
    explicit AudioEvent(std::string path) : EventPath(std::move(path)) {}

    // Fire and forget; the own instance is untouched and OnStart is not raised.
    void PlayOneShot() const;
    void PlayOneShot(const Engine::Vector3& position) const;
    // A separate instance with the parameter set, started and released at once.
    void PlayOneShot(std::string_view parameter, float value) const;
    // Starts the instance where it is (or following the attached object); the timeline is not reset.
    void Play();
    // Restarts from the beginning at the position (or following the attached object).
    void Play(const Engine::Vector3& position);
    // Keeps the instance; an attached event is detached.
    void Stop(bool faded);
    // Stops at once and drops the instance: the next Play makes one from the (possibly new) path.
    void Release();
    // Takes effect at the next Play.
    void AttachToObject(const Engine::GameObject& object);
    void DetachFromObject();
    // Only the runtime's playing state counts (not starting, sustaining or stopping).
    bool IsPlaying() const;
    // Makes the instance first when there is none, so a parameter set before Play holds when it starts.
    void SetParameter(std::string_view parameter, float value);
    // Passes the cue; when the runtime refuses (no cue, no instance) the event fades out instead.
    void TriggerCue();

    const Engine::EventInstance& Instance() const { return instance; }

private:
    bool CreateInstance();
    void Follow();

    Engine::EventInstance instance;
    bool _isInitialized = false;
    bool _isAttached = false;
    Engine::Ref<Engine::GameObject> _gameObject;
};

// One mixer snapshot; no flow of the game plays one yet.
class AudioSnapshot {
public:
    std::string EventPath;

    explicit AudioSnapshot(std::string path) : EventPath(std::move(path)) {}
    void Activate();
    void Deactivate();
    void AttachToObject(const Engine::GameObject& object);
    void SetParameter(std::string_view parameter, float value);

private:
    bool CreateInstance();

    Engine::EventInstance instance;
    bool _isInitialized = false;
};

// One entry of a sound table.
struct AudioParameter {
    std::string SoundId;
    AudioEvent Event;
};

} // namespace VT
