// The panel's local operations: camera, scenery, quality and video. None of them reaches the match server.

#include "app/settings/GlobalSettings.h"
#include "core/scene/ImageSequenceRecorder.h"
#include "data/meta/SkinServerData.h"
#include "data/registry/RegistryData.h"
#include "devtools/match/Cheats.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/HeightFog.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/ManasphereModel.h"
#include "match/arena/Movement.h"
#include "match/arena/Rune.h"
#include "match/hud/bars/PlayerBarController.h"
#include "match/hud/overlays/SmallWidgets.h"
#include "match/presentation/arena-views/BlizzardEffects.h"
#include "match/presentation/arena-views/RuneIndicator.h"
#include "match/presentation/audio/GameplayMusic.h"
#include "match/presentation/camera/CameraOperator.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/SessionPlayers.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/projectiles/PooledProjectileModel.h"

#include <cmath>

namespace VT {

namespace {

// Every player of the session, as players.
template <class F> void ForEachPlayer(GameSession* session, F&& apply) {
    // Without a session the call does nothing, so the toggles below can pass Session() unchecked.
    // Avatars that are not a Player fail the cast and are passed over.
    if (!session) {
        return;
    }
    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
        if (auto* player = dynamic_cast<Player*>(avatar)) {
            apply(*player);
        }
    }
}

// Inverts the behaviour's own current state instead of writing a common one, so a mixed group
// stays mixed, only inverted. Null is ignored, which lets callers pass the result of a failed
// lookup straight in.
void FlipEnabled(Engine::Behaviour* behaviour) {
    if (behaviour) {
        behaviour->setEnabled(!behaviour->enabled());
    }
}

// The callers fill a list once and use it on later presses, so the objects are held through Ref
// and Get() is tested before each use. With includeInactive set, objects that are already hidden
// enter the list too.
template <class T> std::vector<Engine::Ref<T>> Kept(bool includeInactive) {
    std::vector<Engine::Ref<T>> kept;
    for (T* found : Engine::Object::FindObjectsOfType<T>(includeInactive)) {
        kept.emplace_back(found);
    }
    return kept;
}

// A named object, looked up until found and then kept.
Engine::GameObject* FindOnce(Engine::Ref<Engine::GameObject>& kept, const char* name) {
    // Keeping the reference matters for objects that a toggle hides: a search by name does not
    // reach hidden objects, so a fresh lookup could not find one again to show it. While nothing
    // has been found, the search is repeated on each call.
    if (!kept.Get()) {
        kept = Engine::GameObject::Find(name);
    }
    return kept.Get();
}

} // namespace

// Puts the camera on a vertical circle of radius dist and pitches it by the same angle. At 0
// degrees the offset is (0, yOffset, -dist), level and behind; at 90 it is (0, dist + yOffset, 0),
// looking straight down. With angle 30 and dist 10, y is 5 + yOffset and z about -8.66.
// FlushPosition comes last, once offset and rotation are both set.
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
    // Both angle steps also pass false to this setting, and CamDefault does not turn it back on.
    // The angle itself changes even when no settings object or camera exists.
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

// Undoes the shifts of StillOffset made by the movement buttons as well as the angle. The field of
// view is left alone; FOVDefault resets that separately.
void Cheats::CamDefault() {
    if (CameraOperator* camera = CameraOperator::Instance()) {
        camera->StillOffset = Engine::Vector3::zero;
    }
    angle = DefaultAngle;
    PlaceCameraAtAngle();
}

void Cheats::CamUp() {
    if (CameraOperator* camera = CameraOperator::Instance()) {
        // The z part is scaled by the ratio of Offset.z to Offset.y, so the shift runs parallel to
        // Offset instead of straight along y. With Offset (0, 10, -5) and a step of 1, the amount
        // subtracted is (0, 1, -0.5). CamDown adds the same vector, so one press of each cancels
        // out as long as the angle stays the same.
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
        // Moves along z alone, unlike CamUp and CamDown, which change y and z together.
        camera->StillOffset += {0.0F, 0.0F, StillOffsetStep};
    }
}

void Cheats::CamBackward() {
    if (CameraOperator* camera = CameraOperator::Instance()) {
        camera->StillOffset -= {0.0F, 0.0F, StillOffsetStep};
    }
}

namespace {
// Gives the camera component on the operator's own object, or null when there is no operator or no
// such component. The field of view buttons go through this, while the main camera toggle and the
// fog use Camera::main().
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
    // Whatever is not Default goes back to Default, so the button alternates between two
    // behaviours. The missing camera was handled above, which keeps _cameraBehavior equal to the
    // last value handed to the operator.
    _cameraBehavior = _cameraBehavior == CameraBehavior::Default ? CameraBehavior::Spectator : CameraBehavior::Default;
    camera->SetBehaviour(_cameraBehavior);
}

void Cheats::ToggleMainCamera() {
    // The camera is kept after the first lookup, so the next press flips the same one back,
    // whatever Camera::main() would return by then.
    if (!_mainCamera.Get()) {
        _mainCamera = Engine::Camera::main();
    }
    FlipEnabled(_mainCamera.Get());
}

void Cheats::ToggleCameras() {
    // The list is gathered on the first press only, so cameras created afterwards are not
    // affected. One shared state is written to all kept cameras, which brings those that differed
    // before into line.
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

// With toward set, the density moves by at most FogStep per call and stops at the target, so
// repeated presses cannot overshoot. Were FogStep 0.1, a density of 0.95 with target 1 would end
// at 1, not 1.05. Without toward, the density is set at once, as FogDefault needs. A main camera
// without height fog is left as it is.
void Cheats::SetFog(float density, bool toward) {
    Engine::Camera* camera = Engine::Camera::main();
    auto* fog = camera ? camera->GetComponent<Engine::HeightFog>() : nullptr;
    if (!fog) {
        return;
    }
    fog->setHeightFogDensity(toward ? Engine::Mathf::MoveTowards(fog->heightFogDensity(), density, FogStep) : density);
}

void Cheats::IncreaseGlobalFog() {
    SetFog(MaxFog, true);
}

void Cheats::DecreaseGlobalFog() {
    SetFog(MinFog, true);
}

void Cheats::FogDefault() {
    SetFog(_defaultFogValue, false);
}

void Cheats::ToggleParticleSystems() {
    // As with the cameras, the first press fixes the list. The whole game object is switched, not
    // just the particle system, so other components on that object go with it.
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
    // The state flips only once the object has been found, so a press before that does not put
    // _windState out of step with the scene.
    _windState = !_windState;
    wind->SetActive(_windState);
}

// Switches only the floor's renderer, so the object itself stays active. ToggleArenaObject
// switches the whole object. Both share _arenaFloor but keep separate states, so the floor is
// visible only when both are on.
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
    // The animators are searched for anew on each press, so ones that appeared since the last
    // press are included. Each is inverted from its own state.
    for (Engine::Animator* animator : Engine::Object::FindObjectsOfType<Engine::Animator>()) {
        FlipEnabled(animator);
    }
}

void Cheats::TogglePlayerObjects() {
    // The players come from the session's list and not from a scene search, so the ones hidden by
    // an earlier press are still reached and can be shown again.
    ForEachPlayer(Session(), [](Player& player) { player.gameObject().SetActive(!player.gameObject().activeSelf()); });
}

void Cheats::ToggleMovement() {
    ForEachPlayer(Session(), [](Player& player) { FlipEnabled(player.GetComponent<Movement>()); });
}

void Cheats::ToggleSyncTransform() {
    ForEachPlayer(Session(), [](Player& player) { FlipEnabled(player.SyncTransform.Get()); });
}

void Cheats::ToggleAbilitiesBehaviour() {
    ForEachPlayer(Session(), [](Player& player) { FlipEnabled(player.AbilitiesBehaviour.Get()); });
}

namespace {
// Appends to the list, so several component types can share one. An object that carries two
// matching components is entered twice, which does no harm when SetAllActive writes the same state
// to both entries.
template <class T> void AddObjectsOf(std::vector<Engine::Ref<Engine::GameObject>>& objects) {
    for (T* found : Engine::Object::FindObjectsOfType<T>(true)) {
        objects.emplace_back(&found->gameObject());
    }
}

void SetAllActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (Engine::GameObject* shown = object.Get()) {
            shown->SetActive(active);
        }
    }
}
} // namespace

void Cheats::ToggleAmbient() {
    // The state flips first and then decides both parts. Music and level emitters are handled
    // independently, so a missing music instance does not keep the emitters from being switched.
    _ambientEnabled = !_ambientEnabled;
    if (GameplayMusic* music = GameplayMusic::Instance()) {
        if (_ambientEnabled) {
            music->PlayAmbient();
        } else {
            music->StopAmbient();
        }
    }
    LevelConfigurator* level = LevelConfigurator::Instance();
    if (!level) {
        return;
    }
    for (const auto& emitter : level->AmbientEmitters) {
        // The variable source stays in scope for the else branch. A null emitter therefore fails
        // both conditions and is skipped.
        if (Engine::AudioEmitter* source = emitter.Get(); source && _ambientEnabled) {
            source->Play();
        } else if (source) {
            source->Stop();
        }
    }
}

void Cheats::ToggleRunes() {
    // Runes and their indicators go into one list so that they appear and vanish together. It is
    // built on the first press, and runes created later are not in it.
    if (!_runes) {
        _runes.emplace();
        AddObjectsOf<Rune>(*_runes);
        AddObjectsOf<RuneIndicatorView>(*_runes);
    }
    _runeState = !_runeState;
    SetAllActive(*_runes, _runeState);
}

void Cheats::ToggleManaspheres() {
    if (!_manaspheres) {
        _manaspheres.emplace();
        AddObjectsOf<ManasphereModel>(*_manaspheres);
    }
    // Each sphere is inverted from its own active state, with no shared flag as the runes have, so
    // spheres that differed before still differ afterwards.
    for (const auto& sphere : *_manaspheres) {
        if (Engine::GameObject* shown = sphere.Get()) {
            shown->SetActive(!shown->activeSelf());
        }
    }
}

void Cheats::TurnOffAbilities() {
    if (!_abilities) {
        _abilities.emplace();
        AddObjectsOf<Gameplay::Abilities::AbilityModel>(*_abilities);
        AddObjectsOf<Gameplay::Abilities::PooledProjectileModel>(*_abilities);
    }
    // Despite the name this is a toggle, and the next press sets the opposite state. It is written
    // to every kept object, including those that were inactive when the list was gathered.
    _abilityStatus = !_abilityStatus;
    SetAllActive(*_abilities, _abilityStatus);
}

void Cheats::EnableDisableBlizzardVisual() {
    if (BlizzardEffects* blizzard = BlizzardEffects::Instance()) {
        blizzard->EnableDisableBlizzardVisual();
    }
}

void Cheats::TogglePlayerMeshes() {
    ForEachPlayer(Session(), [](Player& player) {
        if (ARendererManager* model = player.RendererManager.Get()) {
            model->gameObject().SetActive(!model->gameObject().activeSelf());
        }
    });
}

void Cheats::TogglePlayerEffects() {
    ForEachPlayer(Session(), [](Player& player) {
        PlayerModelMover* mover = player.PlayerModelMover.Get();
        // The effects are looked up below the model mover by name. A player without a mover, or a
        // mover without such a child, is skipped.
        if (Engine::Transform* effects = mover ? mover->transform().Find(PlayerEffectsName) : nullptr) {
            effects->gameObject().SetActive(!effects->gameObject().activeSelf());
        }
    });
}

void Cheats::ToggleHUD() {
    for (const auto& canvas : HudCanvases) {
        FlipEnabled(canvas.Get());
    }
    for (const auto& group : HudCanvasGroups) {
        if (Engine::CanvasGroup* faded = group.Get()) {
            // The middle value decides the direction: an alpha of 0.3 goes to 1 and one of 0.8
            // goes to 0. Partial fades are not remembered, so a group at 0.8 comes back fully
            // opaque.
            faded->setAlpha(faded->alpha() < 0.5F ? 1.0F : 0.0F);
        }
    }
    Engine::GameObject* info = Engine::GameObject::Find(TestersInfoName);
    // Only the text component is switched, so the object stays active and the search by name finds
    // it again on the next press.
    FlipEnabled(info ? info->GetComponent<Engine::Text>() : nullptr);
    if (Hud::PlayerBarController* bars = PlayerBars.Get()) {
        for (Engine::Canvas* canvas : bars->GetComponentsInChildren<Engine::Canvas>(true)) {
            FlipEnabled(canvas);
        }
    }
}

void Cheats::ShowDuration() {
    if (Hud::PlayerBarController* bars = PlayerBars.Get()) {
        bars->SetActiveDuration();
    }
}

void Cheats::ResetDistance() {
    Engine::GameObject* display = DistanceDisplay.Get();
    if (auto* meter = display ? display->GetComponent<Hud::DistanceMeter>() : nullptr) {
        meter->ResetDistanceCheat();
    }
}

// The index argument is ignored, and each call moves on to the next body skin for the local
// player. The skin ids are collected from the registry once, on the first call.
void Cheats::ChangePlayerModel(int /*index*/) {
    if (!_skins) {
        _skins.emplace();
        for (const auto& skin : RegistryData::GetDataList<DataContainers::Customization::SkinServerData>()) {
            if (skin->Slot == DataContainers::Customization::SlotType::Body) {
                _skins->push_back(skin->Id);
            }
        }
    }
    Player* my = Player::My();
    ARendererManager* renderer = my ? my->RendererManager.Get() : nullptr;
    if (_skins->empty() || !renderer) {
        return;
    }
    // Steps first and then applies, wrapping at the end: with three skins, _index 1 goes to 2 and
    // then to 0. The check above returns before this point, so a call without a renderer does not
    // use up a skin.
    _index = _index + 1 >= static_cast<int>(_skins->size()) ? 0 : _index + 1;
    renderer->SetSlot(BodySlot, (*_skins)[static_cast<std::size_t>(_index)]);
}

// QualityLevelDisplay polls the engine's quality level, so none of these three methods has to
// notify it.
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
    // The recorder's own flag decides between start and stop, so the button stays right even if
    // recording was started or ended elsewhere.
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
