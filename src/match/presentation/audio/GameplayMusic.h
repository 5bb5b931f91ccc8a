#pragma once

// The arena's sound bed and the sounds of its moving things: the level's ambience, which fades in over one
// second each time the match connection comes up; a physical prop's roll; the ice path's loop, heard from
// the path's point nearest the local player.

#include "app/TelemetryInterfaces.h"
#include "app/audio/AudioEvent.h"
#include "core/lifetime/Singleton.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class GameObject;
class Rigidbody;
} // namespace Engine

namespace VT {

namespace Gameplay::Abilities {
class IcePathProjectileModel;
}
class EnvironmentSingleton;
class Telemetry;

class GameplayMusic : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view AMBIENT_PATH = "vca:/ambient";

    static GameplayMusic* Instance() { return _instance->Get(); }

    // Starts a fade-in (each call its own) and plays the level's ambience at the listener, else at the
    // level's centre.
    void PlayAmbient();
    void StopAmbient();
    bool BlockAmbient() const { return _blockAmbient; }
    void BlockAmbient(bool value);
    float AmbientLevel() const { return _ambientLevel; }
    const AudioEvent* AmbientSounds() const { return _ambiendSounds.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> Fade();
    void OnEnvironmentChanged(Singleton<EnvironmentSingleton>* sender, EnvironmentSingleton* oldValue,
                              EnvironmentSingleton* newValue);
    void OnConnectionChanged(ConnectionStatus oldValue, ConnectionStatus newValue);
    void SetVolume(float value);

    static Engine::PerWorld<Engine::Ref<GameplayMusic>> _instance;

    Engine::Vca _ambientVCA;
    float _ambientLevel = 0.0F;
    std::unique_ptr<AudioEvent> _ambiendSounds;
    Engine::Ref<Engine::GameObject> _listener;
    bool _blockAmbient = false;
    bool _subscribed = false;
    // The telemetry whose gameplay connection the handler follows.
    Engine::Ref<VT::Telemetry> _telemetry;
};

// The rolling sound of a prop the physics moves: started above the speed threshold, ended below it.
class PropsSounds : public Engine::MonoBehaviour {
public:
    float velocityTreshold = 15.0F;
    AudioEvent _onRolling;

    bool IsRolling() const { return _isRolling; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    bool _isRolling = false;
};

// The ice path's looping sound, kept at the point of the path (from its cast point to the wave's front) that
// is nearest the local player.
class IcePathProjectileSound : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view LoopPath = "event:/PLAYER/ability/thornypath/ability_thornypath_loop";

    // Set before the object wakes.
    Engine::Ref<Gameplay::Abilities::IcePathProjectileModel> _model;
    AudioEvent _pathLoop{std::string(LoopPath)};

    bool IsActive() const { return _active; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnShoot(Gameplay::Abilities::CastData data);
    void OnPlayDestroySound();
    void OnProjectileDestroy(Gameplay::Abilities::DestroyData data);

    Engine::Vector3 _castPosition;
    bool _active = false;
    bool _subscribed = false;
};

} // namespace VT
