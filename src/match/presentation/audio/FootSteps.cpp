/*
 * Turns the height of the rig's two feet into step sounds. Start launches Initialize, which waits
 * for the local player, subscribes to the death and rig events and copies the level's sound data,
 * while WaitFloor sets the floor and lifts the mute once the session is in progress. Each physics
 * tick then runs Detect on both feet, and a foot that comes down goes to Step. Step asks SurfaceAt
 * for a surface name, has ApplySurface write the event's parameters if the name changed, and plays
 * the event.
 */
#include "match/presentation/audio/FootSteps.h"

#include "core/net/NetworkPeers.h"
#include "data/records/MapRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/LevelConfigurator.h"
#include "match/presentation/avatar/PlayerModelLinks.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/session/GameSession.h"
#include "match/session/MatchSceneSettings.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/Spawner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace VT {
namespace {

constexpr std::int32_t LocalTutorialMode = 2;

// The event's surface parameters, in the order they are written; the water column carries the rain.
constexpr std::array<std::string_view, 7> SurfaceParameters = {"Grass", "Metal", "Stone", "Wood",
                                                               "Dirt",  "Water", "Snow"};
// Each number is the surface's place in SurfaceParameters, so StepOnWood with 3 raises Wood. The
// two tables have to be changed together.
constexpr std::array<std::pair<std::string_view, int>, 7> Surfaces = {{{"StepOnGrass", 0},
                                                                       {"StepOnMetal", 1},
                                                                       {"StepOnStone", 2},
                                                                       {"StepOnWood", 3},
                                                                       {"StepOnDirt", 4},
                                                                       {"StepOnWater", 5},
                                                                       {"StepOnSnow", 6}}};
constexpr int WaterColumn = 5;

// Null without a level or without sound data, so each caller checks the result.
const DataContainers::MapSoundData* LevelSound() {
    const LevelConfigurator* level = LevelConfigurator::Instance();
    return level ? level->SoundData.get() : nullptr;
}

bool IsLocalTutorial() {
    const GameSession* session = GameSession::Instance();
    return session && session->LocalGameModeType.Get() == LocalTutorialMode;
}

// Maps a world coordinate to a pixel of the sound map. With centre and offset 0 and a scale of 46,
// a position of 11.5 gives 11.5 * 256 / 46 + 128 = 192. Results are held between 1 and 256, so a
// point beyond the map reads its edge.
int MapPixel(float position, float centre, float offset, float scale) {
    const float pixel = (position - centre - offset) * FootSteps::MapPixels / scale + FootSteps::MapCentre;
    return static_cast<int>(std::clamp(pixel, 1.0F, FootSteps::MapPixels));
}

} // namespace

void FootSteps::Awake() {
    _playerModelLinks = GetComponent<PlayerModelLinks>();
}

void FootSteps::Start() {
    StartCoroutine(Initialize());
}

// Falls back to the avatar's own transform while no ankle is known, so callers always get a valid
// reference.
Engine::Transform& FootSteps::LeftFoot() {
    Engine::Transform* foot = _leftFoot.Get();
    return foot ? *foot : transform();
}

Engine::Transform& FootSteps::RightFoot() {
    Engine::Transform* foot = _rightFoot.Get();
    return foot ? *foot : transform();
}

Engine::Task<> FootSteps::Initialize() {
    // A missing setting counts as off.
    const bool misc = Engine::PlayerPrefs::GetInt(MiscEffectsKey, 0) != 0;
    // Any one of these turns the component off for good, before anything is subscribed.
    if (!misc || QualityPresetSettings::PresetQualityValue() <= 0 || !_damageAgent || !NetworkPeers::IsClientActive()) {
        setEnabled(false);
        co_return;
    }
    Engine::WaitUntil mine([] { return Player::My() != nullptr; });
    co_await mine;
    // Looked up again, because the agent may have gone during the wait.
    if (ADamageAgent* agent = _damageAgent.Get()) {
        agent->OnDied.Subscribe({this, &FootSteps::OnDied});
        _subscribedDeath = true;
    }
    // Runs on its own, so the rest of the setup does not wait for the fight to begin.
    StartCoroutine(WaitFloor());
    if (const DataContainers::MapSoundData* sound = LevelSound()) {
        _map = sound->SoundMap;
        _stepOnGreenColor = sound->EventOnStepGreenPixel;
        _stepOnRedColor = sound->EventOnStepRedPixel;
        _stepOnBlueColor = sound->EventOnStepBluePixel;
        _stepOnRespawn = sound->EventOnStepRespawn;
    }
    if (PlayerModelLinks* links = _playerModelLinks.Get()) {
        _rendererManager = links->RendererManager.Get();
    }
    if (RendererManager* renderer = _rendererManager.Get()) {
        renderer->OnSetupRig.Subscribe({this, &FootSteps::OnSetupRig});
    }
    // Covers a rig that was set up before the subscription above. Later rigs arrive through
    // OnSetupRig.
    TakeFeet();
    // Set last: until then FixedUpdate leaves the feet alone.
    _initialized = true;
}

Engine::Task<> FootSteps::WaitFloor() {
    Engine::WaitUntil fight([] {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() == GameSessionState::InProgress;
    });
    co_await fight;
    // With the left foot at 0.10 the floor becomes 0.12. The lift puts a resting foot below the
    // floor, so coming back to rest counts as a landing.
    _floorPosY = IsLocalTutorial() ? LocalTutorialFloor : LeftFoot().position().y + FloorLift;
    _muteSteps = false;
}

void FootSteps::SetFloorYPos(float height) {
    // In the local tutorial the given height is ignored.
    _floorPosY = IsLocalTutorial() ? LocalTutorialFloor : height;
}

void FootSteps::OnDied(const Gameplay::Model::DeathData& /*data*/) {
    setEnabled(false);
}

void FootSteps::OnSetupRig(Engine::Transform* /*rig*/) {
    TakeFeet();
}

void FootSteps::TakeFeet() {
    // Without a renderer manager the feet already assigned are kept.
    if (const RendererManager* renderer = _rendererManager.Get()) {
        _leftFoot = renderer->AnkleL();
        _rightFoot = renderer->AnkleR();
    }
}

void FootSteps::FixedUpdate() {
    if (!_initialized) {
        return;
    }
    Detect(LeftFoot(), _leftFootRaised);
    Detect(RightFoot(), _rightFootRaised);
}

void FootSteps::Detect(Engine::Transform& foot, bool& raised) {
    const Engine::Vector3 position = foot.position();
    if (raised && position.y <= _floorPosY) {
        raised = false;
        Step(position);
    } else if (!raised && position.y > _floorPosY + _offset) {
        raised = true;
    }
}

bool FootSteps::NearSpawn(const Engine::Vector3& point) const {
    const Spawner* spawner = Spawner::Instance();
    if (!spawner) {
        return false;
    }
    for (const Engine::Ref<Spawn>& spawn : spawner->Spawns()) {
        if (const Spawn* live = spawn.Get()) {
            const Engine::Vector3 place = live->transform().position();
            const float dx = place.x - point.x;
            const float dz = place.z - point.z;
            // Distance on the ground, height left out: a spawn 1 away in both x and z is about
            // 1.41 off and counts, one exactly 2 off does not.
            if (std::sqrt(dx * dx + dz * dz) < RespawnDistance) {
                return true;
            }
        }
    }
    return false;
}

std::string FootSteps::SurfaceAt(const Engine::Vector3& point) {
    const DataContainers::MapSoundData* sound = LevelSound();
    const LevelConfigurator* level = LevelConfigurator::Instance();
    if (!_map || !_map->texture() || !level) {
        return {};
    }
    const Engine::Vector3 offset = sound ? sound->Offset : Engine::Vector3::zero;
    const float scale = sound ? sound->SoundMapScaleParam : 46.0F;
    const int u = MapPixel(point.x, level->LevelOffset.x, offset.x, scale);
    const int v = MapPixel(point.z, level->LevelOffset.z, offset.z, scale);
    const Engine::Color pixel = _map->texture()->GetPixel(u, v);
    // Checked before the map and the water, so a spawn point keeps its surface wherever it stands.
    if (NearSpawn(point)) {
        return _stepOnRespawn;
    }
    if ((point - level->LevelOffset).magnitude() <= level->WaterMinRadius) {
        // Green is asked first, then red. A pixel with neither above half, black included, gives
        // the blue surface.
        return pixel.g > 0.5F ? _stepOnGreenColor : pixel.r > 0.5F ? _stepOnRedColor : _stepOnBlueColor;
    }
    if (level->HasWalkableWater()) {
        // Asking for the surface has an effect here: the splash is moved to the point and played
        // on each call, whether or not a sound follows.
        if (Engine::ParticleSystem* splash = _splashWater.Get()) {
            splash->transform().setPosition(point - _waterParticleOffset);
            splash->Play();
        }
        return _stepOnTheWater;
    }
    // Returning the current name makes Step see no change, so the parameters stay as they are.
    return _currentSurface;
}

void FootSteps::Step(const Engine::Vector3& point) {
    if (_muteSteps || !_map || !_map->texture() || _audioEvent.EventPath.empty()) {
        return;
    }
    const std::string surface = SurfaceAt(point);
    // The parameters go out before Play, so the step that changes surface already sounds like the
    // new one.
    if (surface != _currentSurface) {
        ApplySurface(surface);
    }
    _audioEvent.Play(point);
}

void FootSteps::ApplySurface(const std::string& surface) {
    // Stored even if the name is not in the table. In that case the parameters keep the values of
    // the surface before.
    _currentSurface = surface;
    const auto found = std::find_if(Surfaces.begin(), Surfaces.end(),
                                    [&surface](const auto& entry) { return entry.first == surface; });
    if (found == Surfaces.end()) {
        return;
    }
    const DataContainers::MapSoundData* sound = LevelSound();
    const float wet = sound && sound->Rain > 0.0F ? sound->Rain : 0.0F;
    for (int column = 0; column < static_cast<int>(SurfaceParameters.size()); ++column) {
        float value = column == found->second ? 1.0F : 0.0F;
        // On stone with rain at 0.4, Stone gets 1, Water 0.4 and the others 0. On water itself the
        // column stays 1, whatever the rain.
        if (column == WaterColumn && found->second != WaterColumn) {
            value = wet;
        }
        _audioEvent.SetParameter(SurfaceParameters[column], value);
    }
}

void FootSteps::OnDestroy() {
    // Unsubscribes just what Initialize got as far as subscribing, and only from an agent that
    // still exists.
    if (ADamageAgent* agent = _damageAgent.Get(); agent && _subscribedDeath) {
        agent->OnDied.Unsubscribe({this, &FootSteps::OnDied});
    }
    if (RendererManager* renderer = _rendererManager.Get()) {
        renderer->OnSetupRig.Unsubscribe({this, &FootSteps::OnSetupRig});
    }
    _audioEvent.Release();
}

} // namespace VT
