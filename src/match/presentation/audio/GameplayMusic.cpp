/*
 * Fades in the level's ambient sound once the gameplay connection is up, and runs the loops of
 * rolling props and of an ice path. GameplayMusic waits for the environment and the session, then
 * follows the telemetry of the current environment, and its change to Yes leads to PlayAmbient and
 * Fade. PropsSounds compares a body's speed with a threshold each frame and acts when the answer
 * changes. IcePathProjectileSound takes its start and end from the projectile model's events and
 * in between keeps itself at the point of the path nearest the local player.
 */
#include "match/presentation/audio/GameplayMusic.h"

#include "app/Telemetry.h"
#include "data/records/MapRecords.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/spells/projectiles/IcePathProjectileModel.h"

#include <algorithm>
#include <string>

namespace VT {

// Held per world, so worlds running side by side each have their own music.
Engine::PerWorld<Engine::Ref<GameplayMusic>> GameplayMusic::_instance;

void GameplayMusic::Awake() {
    *_instance = this;
    if (auto* listener = Engine::Object::FindObjectOfType<Engine::AudioListener>()) {
        _listener = &listener->gameObject();
    }
    // The level is read before the volume is set to 0 below, or that 0 would be remembered as the
    // target. If it cannot be read it stays 0, and the fade remains silent.
    _ambientLevel = 0.0F;
    if (Engine::AudioSystem::GetVca(AMBIENT_PATH, _ambientVCA) == Engine::AudioResult::Ok) {
        float level = 0.0F;
        if (_ambientVCA.GetVolume(level) == Engine::AudioResult::Ok) {
            _ambientLevel = level;
        }
    }
    // Silent until the connection is up.
    SetVolume(0.0F);
}

void GameplayMusic::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> GameplayMusic::StartUp() {
    const LevelConfigurator* level = LevelConfigurator::Instance();
    const DataContainers::MapSoundData* sound = level ? level->SoundData.get() : nullptr;
    // Without sound data the event gets an empty path, which PlayAmbient and StopAmbient take as
    // nothing to play.
    _ambiendSounds = std::make_unique<AudioEvent>(sound ? sound->AmbientSound : std::string());
    Engine::WaitWhile environment([] { return EnvironmentSingleton::Instance() == nullptr; });
    co_await environment;
    Engine::WaitWhile session([] { return GameSession::Instance() == nullptr; });
    co_await session;
    EnvironmentSingleton::InstanceObservation().Subscribe({this, &GameplayMusic::OnEnvironmentChanged});
    _subscribed = true;
    // The subscription reports later changes, so the environment already present is passed in by
    // hand.
    OnEnvironmentChanged(nullptr, nullptr, EnvironmentSingleton::Instance());
}

void GameplayMusic::OnEnvironmentChanged(Singleton<EnvironmentSingleton>* /*sender*/,
                                         EnvironmentSingleton* /*oldValue*/, EnvironmentSingleton* newValue) {
    // Built the same way on every call, so that it matches the handler subscribed earlier.
    const ValueChangedDelegate<ConnectionStatus> handler{this, &GameplayMusic::OnConnectionChanged};
    // The environment holds its telemetry: the one followed so far is dropped, whichever environment held it.
    if (VT::Telemetry* old = _telemetry.Get()) {
        old->GameplayConnectionStatus().UnsubscribeOnChanged(handler);
    }
    _telemetry = nullptr;
    // A null environment simply ends the following, which is how OnDestroy uses it. Since the old
    // handler is dropped first, passing the same environment twice does not stack handlers.
    if (VT::Telemetry* telemetry = newValue ? newValue->Telemetry() : nullptr) {
        _telemetry = telemetry;
        telemetry->GameplayConnectionStatus().SubscribeOnChanged(handler);
    }
}

void GameplayMusic::OnConnectionChanged(ConnectionStatus oldValue, ConnectionStatus newValue) {
    // Reacts to the change into Yes alone, so a reconnection after a drop starts the ambient and
    // its fade again.
    if (oldValue != ConnectionStatus::Yes && newValue == ConnectionStatus::Yes) {
        if (GameplayMusic* music = Instance()) {
            music->PlayAmbient();
        }
    }
}

void GameplayMusic::PlayAmbient() {
    // Starts even when the level has no ambient event, as the fade sets the volume of the whole
    // ambient group.
    StartCoroutine(Fade());
    if (!_ambiendSounds || _ambiendSounds->EventPath.empty()) {
        return;
    }
    if (Engine::GameObject* listener = _listener.Get()) {
        // Attached to the listener, the ambient goes where the listener goes. Without one it plays
        // from the level's centre.
        _ambiendSounds->AttachToObject(*listener);
        _ambiendSounds->Play(listener->transform().position());
    } else {
        _ambiendSounds->Play(LevelConfigurator::Centre());
    }
}

void GameplayMusic::StopAmbient() {
    if (_ambiendSounds && !_ambiendSounds->EventPath.empty()) {
        _ambiendSounds->Release();
    }
}

void GameplayMusic::BlockAmbient(bool value) {
    // The flag is kept as well as the volume set, because a fade still running writes the volume
    // each frame and would undo the block.
    _blockAmbient = value;
    SetVolume(value ? 0.0F : _ambientLevel);
}

void GameplayMusic::SetVolume(float value) {
    if (_ambientVCA.IsValid()) {
        _ambientVCA.SetVolume(value);
    }
}

Engine::Task<> GameplayMusic::Fade() {
    float value = 0.0F;
    while (true) {
        // Grows by the frame time, so the fade takes one second. With an ambient level of 0.8 the
        // volume is 0.4 after half a second.
        value = std::clamp(value + Engine::Time::deltaTime(), 0.0F, 1.0F);
        SetVolume(value * _ambientLevel * (_blockAmbient ? 0.0F : 1.0F));
        if (value >= 1.0F) {
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

void GameplayMusic::OnDestroy() {
    StopAmbient();
    // Cleared only if it still points here, so a newer instance keeps its place.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    if (_subscribed) {
        EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &GameplayMusic::OnEnvironmentChanged});
    }
    // Drops the telemetry handler. It comes after the unsubscription above, so no environment
    // change can attach it again.
    OnEnvironmentChanged(nullptr, nullptr, nullptr);
}

void PropsSounds::Awake() {
    _rigidbody = GetComponent<Engine::Rigidbody>();
    // With no event to play, the component is disabled and Update has nothing to do.
    if (_onRolling.EventPath.empty()) {
        setEnabled(false);
    }
}

void PropsSounds::Update() {
    if (const Player* my = Player::My()) {
        const PlayerPhysicsBehaviour* physics = my->PlayerPhysicsBehaviour.Get();
        // During the local player's freeze the state is left alone: a prop that stops or starts in
        // that time is noticed on the first frame after it.
        if (physics && physics->RemainFreezeDuration.Get() > 0.0F) {
            return;
        }
    }
    const Engine::Rigidbody* body = _rigidbody.Get();
    // Compares squares to avoid a root: a threshold of 0.5 is checked as 0.25. A speed exactly on
    // it counts as still.
    const bool moving = body && body->velocity().sqrMagnitude() > velocityTreshold * velocityTreshold;
    // Past this point the state has changed, so the loop is started or cued once per change and
    // not every frame.
    if (moving == _isRolling) {
        return;
    }
    if (moving) {
        _onRolling.Play(transform().position());
    } else {
        _onRolling.TriggerCue();
    }
    _isRolling = moving;
}

void PropsSounds::OnDisable() {
    _onRolling.Release();
}

void PropsSounds::OnDestroy() {
    _onRolling.Release();
}

void IcePathProjectileSound::Awake() {
    if (Gameplay::Abilities::IcePathProjectileModel* model = _model.Get()) {
        model->OnProjectileShoot.Subscribe({this, &IcePathProjectileSound::OnShoot});
        model->OnPlayDestroySound.Subscribe({this, &IcePathProjectileSound::OnPlayDestroySound});
        model->OnProjectileDestroy.Subscribe({this, &IcePathProjectileSound::OnProjectileDestroy});
        _subscribed = true;
    }
    // Attached once to this object, so the loop follows the position that Update sets.
    _pathLoop.AttachToObject(gameObject());
}

void IcePathProjectileSound::OnShoot(Gameplay::Abilities::CastData data) {
    // The fixed end of the path. The model's current position is the moving one.
    _castPosition = data.Position;
    _active = true;
    _pathLoop.Play();
}

void IcePathProjectileSound::OnPlayDestroySound() {
    _pathLoop.TriggerCue();
}

void IcePathProjectileSound::OnProjectileDestroy(Gameplay::Abilities::DestroyData /*data*/) {
    // Ends the following, so the sound stays at its last point.
    _active = false;
}

// Projects the player onto the line from the cast position to the projectile, on the ground plane.
// With the cast at the origin, the projectile at x 10 and the player at x 4, z 3, the share is 40
// / 100 and the sound sits at x 4, z 0.
void IcePathProjectileSound::Update() {
    const Player* my = Player::My();
    const Gameplay::Abilities::IcePathProjectileModel* model = _model.Get();
    if (!my || !_active || !model || !my->PlayerModelMover) {
        return;
    }
    const auto flat = [](Engine::Vector3 v) { return Engine::Vector3{v.x, 0.0F, v.z}; };
    const Engine::Vector3 front = model->transform().position();
    const Engine::Vector3 path = flat(front - _castPosition);
    const Engine::Vector3 toPlayer = flat(my->PlayerModelMover->transform().position() - _castPosition);
    const float length = path.sqrMagnitude();
    // While the projectile is still at the cast position the length is 0. The check avoids
    // dividing by it and leaves the sound at the start.
    const Engine::Vector3 along = length > 0.0F ? path * (Engine::Vector3::Dot(toPlayer, path) / length) : path;
    const Engine::Vector3 point = flat(along) + flat(_castPosition);
    // Keeps the point between the two ends: a player level with x 15 on a path that ends at 10
    // gives 10. Clamping each axis by itself is enough, because the point already lies on the
    // line.
    const float x = std::clamp(point.x, std::min(_castPosition.x, front.x), std::max(_castPosition.x, front.x));
    const float z = std::clamp(point.z, std::min(_castPosition.z, front.z), std::max(_castPosition.z, front.z));
    transform().setPosition({x, 0.0F, z});
}

void IcePathProjectileSound::OnDestroy() {
    // The model may be gone before its sound, so it is looked up again before unsubscribing.
    if (Gameplay::Abilities::IcePathProjectileModel* model = _model.Get(); model && _subscribed) {
        model->OnProjectileShoot.Unsubscribe({this, &IcePathProjectileSound::OnShoot});
        model->OnPlayDestroySound.Unsubscribe({this, &IcePathProjectileSound::OnPlayDestroySound});
        model->OnProjectileDestroy.Unsubscribe({this, &IcePathProjectileSound::OnProjectileDestroy});
    }
    _pathLoop.Release();
}

} // namespace VT
