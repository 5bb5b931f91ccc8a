// The panel's local operations: camera, scenery, quality and video. None of them reaches the match server.

#include "app/settings/GlobalSettings.h"
#include "core/scene/ImageSequenceRecorder.h"
#include "devtools/match/Cheats.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "match/arena/Movement.h"
#include "match/presentation/camera/CameraOperator.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/SessionPlayers.h"

#include <cmath>

namespace VT {

namespace {

// Every player of the session, as players.
template <class F> void ForEachPlayer(F&& apply) {
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
        if (auto* player = dynamic_cast<Player*>(avatar)) {
            apply(*player);
        }
    }
}

void FlipEnabled(Engine::Behaviour* behaviour) {
    if (behaviour) {
        behaviour->setEnabled(!behaviour->enabled());
    }
}

template <class T> std::vector<Engine::Ref<T>> Kept(bool includeInactive) {
    std::vector<Engine::Ref<T>> kept;
    for (T* found : Engine::Object::FindObjectsOfType<T>(includeInactive)) {
        kept.emplace_back(found);
    }
    return kept;
}

// A named object, looked up until found and then kept.
Engine::GameObject* FindOnce(Engine::Ref<Engine::GameObject>& kept, const char* name) {
    if (!kept.Get()) {
        kept = Engine::GameObject::Find(name);
    }
    return kept.Get();
}

} // namespace

void Cheats::PlaceCameraAtAngle() {
    CameraOperator* camera = CameraOperator::Instance();
    if (!camera) {
        return;
    }
    const float radians = angle * Engine::Mathf::Deg2Rad;
    camera->Offset = {0.0F, std::sin(radians) * dist + yOffset, -std::cos(radians) * dist};
    camera->transform().setRotation(Engine::Quaternion::Euler(angle, 0.0F, 0.0F));
    camera->FlushPosition();
}

void Cheats::CamAngleAdd() {
    angle += 1.0F;
    PlaceCameraAtAngle();
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        settings->GameSettings().CameraShufl(false);
    }
}

void Cheats::CamAngleRemove() {
    angle -= 1.0F;
    PlaceCameraAtAngle();
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        settings->GameSettings().CameraShufl(false);
    }
}

void Cheats::CamDefault() {
    if (CameraOperator* camera = CameraOperator::Instance()) {
        camera->StillOffset = Engine::Vector3::zero;
    }
    angle = DefaultAngle;
    PlaceCameraAtAngle();
}

void Cheats::CamUp() {
    if (CameraOperator* camera = CameraOperator::Instance()) {
        camera->StillOffset -= {0.0F, StillOffsetStep, StillOffsetStep * camera->Offset.z / camera->Offset.y};
    }
}

void Cheats::CamDown() {
    if (CameraOperator* camera = CameraOperator::Instance()) {
        camera->StillOffset += {0.0F, StillOffsetStep, StillOffsetStep * camera->Offset.z / camera->Offset.y};
    }
}

void Cheats::CamLeft() {
    if (CameraOperator* camera = CameraOperator::Instance()) {
        camera->StillOffset -= {StillOffsetStep, 0.0F, 0.0F};
    }
}

void Cheats::CamRight() {
    if (CameraOperator* camera = CameraOperator::Instance()) {
        camera->StillOffset += {StillOffsetStep, 0.0F, 0.0F};
    }
}

void Cheats::CamForward() {
    if (CameraOperator* camera = CameraOperator::Instance()) {
        camera->StillOffset += {0.0F, 0.0F, StillOffsetStep};
    }
}

void Cheats::CamBackward() {
    if (CameraOperator* camera = CameraOperator::Instance()) {
        camera->StillOffset -= {0.0F, 0.0F, StillOffsetStep};
    }
}

namespace {
Engine::Camera* OperatorsCamera() {
    CameraOperator* camera = CameraOperator::Instance();
    return camera ? camera->GetComponent<Engine::Camera>() : nullptr;
}
} // namespace

void Cheats::FOVUp() {
    if (Engine::Camera* camera = OperatorsCamera()) {
        camera->setFieldOfView(camera->fieldOfView() + 1.0F);
    }
}

void Cheats::FOVDown() {
    if (Engine::Camera* camera = OperatorsCamera()) {
        camera->setFieldOfView(camera->fieldOfView() - 1.0F);
    }
}

void Cheats::FOVDefault() {
    if (Engine::Camera* camera = OperatorsCamera()) {
        camera->setFieldOfView(DefaultFieldOfView);
    }
}

void Cheats::ToggleCameraBehaviour() {
    CameraOperator* camera = CameraOperator::Instance();
    if (!camera) {
        return;
    }
    _cameraBehavior = _cameraBehavior == CameraBehavior::Default ? CameraBehavior::Spectator : CameraBehavior::Default;
    camera->SetBehaviour(_cameraBehavior);
}

void Cheats::ToggleMainCamera() {
    if (!_mainCamera.Get()) {
        _mainCamera = Engine::Camera::main();
    }
    FlipEnabled(_mainCamera.Get());
}

void Cheats::ToggleCameras() {
    if (!_cameras) {
        _cameras = Kept<Engine::Camera>(true);
    }
    _cameraState = !_cameraState;
    for (const auto& camera : *_cameras) {
        if (Engine::Camera* shown = camera.Get()) {
            shown->setEnabled(_cameraState);
        }
    }
}

void Cheats::ToggleParticleSystems() {
    if (!_particleSystems) {
        _particleSystems = Kept<Engine::ParticleSystem>(true);
    }
    _particleSystemState = !_particleSystemState;
    for (const auto& system : *_particleSystems) {
        if (Engine::ParticleSystem* shown = system.Get()) {
            shown->gameObject().SetActive(_particleSystemState);
        }
    }
    if (Engine::GameObject* wind = Engine::GameObject::Find(WindObjectName)) {
        wind->SetActive(_particleSystemState);
    }
}

void Cheats::ToggleWind() {
    Engine::GameObject* wind = FindOnce(_wind, WindObjectName);
    if (!wind) {
        return;
    }
    _windState = !_windState;
    wind->SetActive(_windState);
}

void Cheats::ToggleArenaSurface() {
    Engine::GameObject* floor = FindOnce(_arenaFloor, ArenaFloorName);
    auto* renderer = floor ? floor->GetComponent<Engine::Renderer>() : nullptr;
    if (!renderer) {
        return;
    }
    _arenaFloorRenderState = !_arenaFloorRenderState;
    renderer->setEnabled(_arenaFloorRenderState);
}

void Cheats::ToggleArenaObject() {
    Engine::GameObject* floor = FindOnce(_arenaFloor, ArenaFloorName);
    if (!floor) {
        return;
    }
    _arenaFloorActive = !_arenaFloorActive;
    floor->SetActive(_arenaFloorActive);
}

void Cheats::ToggleAnimators() {
    for (Engine::Animator* animator : Engine::Object::FindObjectsOfType<Engine::Animator>()) {
        FlipEnabled(animator);
    }
}

void Cheats::TogglePlayerObjects() {
    ForEachPlayer([](Player& player) { player.gameObject().SetActive(!player.gameObject().activeSelf()); });
}

void Cheats::ToggleMovement() {
    ForEachPlayer([](Player& player) { FlipEnabled(player.GetComponent<Movement>()); });
}

void Cheats::ToggleSyncTransform() {
    ForEachPlayer([](Player& player) { FlipEnabled(player.SyncTransform.Get()); });
}

void Cheats::ToggleAbilitiesBehaviour() {
    ForEachPlayer([](Player& player) { FlipEnabled(player.AbilitiesBehaviour.Get()); });
}

void Cheats::ParametersHigh() {
    Engine::QualitySettings::SetQualityLevel(HighLevel);
}
void Cheats::ParametersMedium() {
    Engine::QualitySettings::SetQualityLevel(MediumLevel);
}
void Cheats::ParametersLow() {
    Engine::QualitySettings::SetQualityLevel(LowLevel);
}

void Cheats::RecordVideo() {
    ImageSequenceRecorder* recorder = ImageSequenceRecorder::Instance();
    if (!recorder) {
        return;
    }
    if (recorder->IsRecording) {
        recorder->StopRecording();
    } else {
        recorder->StartRecord();
    }
}

void Cheats::CompressVideo() {
    if (ImageSequenceCompressor* compressor = ImageSequenceCompressor::Instance()) {
        compressor->CompressCurrentImageSequence();
    }
}

} // namespace VT
