/*
 * Plays audio events and mixer snapshots by path, each through one runtime instance that is
 * created on demand and kept for reuse. _isInitialized tells whether that instance exists: Play
 * and SetParameter create it when the flag is down, and Release or Deactivate lowers it so that
 * the next use reads EventPath again. An attachment is only remembered by AttachToObject and is
 * handed to the runtime by Follow during Play. Stop ends playback and forgets the attachment but
 * keeps the instance.
 */
#include "app/audio/AudioEvent.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/perworld/PerWorld.h"

namespace VT {

namespace {
Engine::PerWorld<Engine::Event<void(std::string)>> s_onStart;
} // namespace

Engine::Event<void(std::string path)>& AudioEvent::OnStart() {
    return *s_onStart;
}

void AudioEvent::PlayOneShot() const {
    Engine::AudioSystem::PlayOneShot(EventPath);
}

void AudioEvent::PlayOneShot(const Engine::Vector3& position) const {
    Engine::AudioSystem::PlayOneShot(EventPath, position);
}

void AudioEvent::PlayOneShot(std::string_view parameter, float value) const {
    // A local instance leaves the member and its flags alone, so this sound can overlap the one
    // started by Play. The parameter is set before Start so that it holds from the first moment.
    Engine::EventInstance shot;
    if (Engine::AudioSystem::CreateInstance(EventPath, shot) != Engine::AudioResult::Ok) {
        return;
    }
    shot.SetParameter(parameter, value);
    shot.Start();
    shot.Release();
    OnStart().Invoke(EventPath);
}

bool AudioEvent::CreateInstance() {
    if (Engine::AudioSystem::CreateInstance(EventPath, instance) != Engine::AudioResult::Ok) {
        return false;
    }
    // Set only on success, so a failed creation is tried again at the next Play.
    _isInitialized = true;
    return true;
}

// Needs a live _gameObject, which it does not check; both Play overloads test it first.
void AudioEvent::Follow() {
    const Engine::GameObject* object = _gameObject.Get();
    instance.Set3DAttributes(object->transform().position());
    instance.AttachTo(object);
}

void AudioEvent::Play() {
    if (!_isInitialized && !CreateInstance()) {
        return;
    }
    if (_isAttached && _gameObject) {
        Follow();
    }
    instance.Start();
    OnStart().Invoke(EventPath);
}

void AudioEvent::Play(const Engine::Vector3& position) {
    if (_isInitialized) {
        // Start begins from the timeline's start: the event plays again from its beginning.
    } else {
        if (EventPath.empty()) {
            // An empty path only adds a warning; whether playback goes on is decided by
            // CreateInstance below.
            KLogger::LogWarning("[Audio] the event path is empty or corrupt");
        }
        if (!CreateInstance()) {
            return;
        }
    }
    // A live attached object wins over the given position. If that object has been destroyed, the
    // position is used although _isAttached is still set.
    if (_isAttached && _gameObject) {
        Follow();
    } else {
        instance.Set3DAttributes(position);
    }
    instance.Start();
    OnStart().Invoke(EventPath);
}

void AudioEvent::Stop(bool faded) {
    // Returning here keeps an attachment made before the first Play, so it still applies when the
    // event starts.
    if (!instance.IsValid()) {
        return;
    }
    instance.Stop(faded ? Engine::StopMode::AllowFadeout : Engine::StopMode::Immediate);
    // The attachment lasts for one playback; following the object again needs another
    // AttachToObject.
    if (_isAttached) {
        instance.AttachTo(nullptr);
        _gameObject = nullptr;
        _isAttached = false;
    }
}

void AudioEvent::Release() {
    // Must come before the handle is dropped. Stop returns early without a valid instance, so the
    // attachment fields are cleared again below.
    Stop(false);
    _isInitialized = false;
    _isAttached = false;
    _gameObject = nullptr;
    instance.Release();
    instance = {};
}

void AudioEvent::AttachToObject(const Engine::GameObject& object) {
    // The reference type holds a non-const pointer; Follow only reads the object through it.
    _gameObject = const_cast<Engine::GameObject*>(&object);
    _isAttached = true;
}

void AudioEvent::DetachFromObject() {
    _gameObject = nullptr;
    _isAttached = false;
}

bool AudioEvent::IsPlaying() const {
    if (!_isInitialized) {
        return false;
    }
    Engine::PlaybackState state = Engine::PlaybackState::Stopped;
    if (instance.GetPlaybackState(state) != Engine::AudioResult::Ok) {
        return false;
    }
    return state == Engine::PlaybackState::Playing;
}

void AudioEvent::SetParameter(std::string_view parameter, float value) {
    // The runtime is asked about the path only while there is no instance; an existing one takes
    // the parameter directly.
    if (!_isInitialized && !Engine::AudioSystem::HasEvent(EventPath)) {
        KLogger::LogError("[Audio] Exception: no event " + EventPath + " for the parameter " + std::string(parameter));
    } else if (!_isInitialized) {
        CreateInstance();
    }
    instance.SetParameter(parameter, value);
}

void AudioEvent::TriggerCue() {
    if (instance.TriggerCue() != Engine::AudioResult::Ok) {
        // This fade also drops the attachment, as each Stop on a valid instance does.
        Stop(true);
    }
}

bool AudioSnapshot::CreateInstance() {
    if (Engine::AudioSystem::CreateInstance(EventPath, instance) != Engine::AudioResult::Ok) {
        return false;
    }
    _isInitialized = true;
    return true;
}

void AudioSnapshot::Activate() {
    if (!_isInitialized && !CreateInstance()) {
        return;
    }
    instance.Start();
}

// Releases the instance as well as stopping it, so a later Activate creates a new one and earlier
// parameters have to be set again.
void AudioSnapshot::Deactivate() {
    _isInitialized = false;
    instance.Stop(Engine::StopMode::Immediate);
    instance.Release();
    instance = {};
}

// Acts on the current instance at once; unlike in AudioEvent, nothing is remembered for a later
// Activate.
void AudioSnapshot::AttachToObject(const Engine::GameObject& object) {
    instance.Set3DAttributes(object.transform().position());
    instance.AttachTo(&object);
}

void AudioSnapshot::SetParameter(std::string_view parameter, float value) {
    if (!_isInitialized) {
        // Activate then finds the flag set and starts this same instance, with the parameter in
        // place.
        CreateInstance();
    }
    instance.SetParameter(parameter, value);
}

} // namespace VT
