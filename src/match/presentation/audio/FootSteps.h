#pragma once

// The avatar's footsteps: a step sounds each time a foot of the rig comes down on the floor, with the
// surface under it read from the level's sound map (a picture over the arena), fixed surfaces near a spawn
// point and in walkable water. Every client hears every avatar; only with the misc-effects setting on and a
// preset above Low.

#include "app/audio/AudioEvent.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class ParticleSystem;
class Sprite;
class Transform;
} // namespace Engine

namespace VT {

class ADamageAgent;
class PlayerModelLinks;
class RendererManager;
namespace Gameplay::Model {
struct DeathData;
}

class FootSteps : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view MiscEffectsKey = "MiscEffects";
    // The sound map's pixel span and centre.
    static constexpr float MapPixels = 256.0F;
    static constexpr float MapCentre = 128.0F;
    static constexpr float RespawnDistance = 2.0F;
    // The floor sits this far above the left foot's height when the fight begins.
    static constexpr float FloorLift = 0.02F;
    static constexpr float LocalTutorialFloor = 0.7F;

    Engine::Ref<Engine::Transform> _leftFoot;
    Engine::Ref<Engine::Transform> _rightFoot;
    float _floorPosY = 0.106F;
    float _offset = 0.05F;
    std::string _stepOnGreenColor = "StepOnGrass";
    std::string _stepOnRedColor = "StepOnMetal";
    std::string _stepOnBlueColor = "StepOnStone";
    std::string _stepOnRespawn = "StepOnStone";
    std::string _stepOnTheWater = "StepOnWater";
    Engine::Ref<ADamageAgent> _damageAgent;
    Engine::Ref<Engine::ParticleSystem> _splashWater;
    Engine::Vector3 _waterParticleOffset{0.0F, 0.2F, 0.0F};
    AudioEvent _audioEvent;
    // The level's sound map, taken from its sound data when the footsteps start.
    std::shared_ptr<Engine::Sprite> _map;

    Engine::Transform& LeftFoot();
    Engine::Transform& RightFoot();
    void SetFloorYPos(float height);
    float FloorYPos() const { return _floorPosY; }
    bool IsMuted() const { return _muteSteps; }
    bool IsInitialized() const { return _initialized; }
    const std::string& CurrentSurface() const { return _currentSurface; }

    // The surface of a step at the point (the map, spawn and water rules); the current one when no rule
    // decides. Empty without a map picture.
    std::string SurfaceAt(const Engine::Vector3& point);
    // Plays a step at the point, unless muted or without map or event.
    void Step(const Engine::Vector3& point);
    // Sets the seven surface parameters of the event for the surface.
    void ApplySurface(const std::string& surface);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> Initialize();
    Engine::Task<> WaitFloor();
    void OnDied(const Gameplay::Model::DeathData& data);
    void OnSetupRig(Engine::Transform* rig);
    void TakeFeet();
    void Detect(Engine::Transform& foot, bool& raised);
    bool NearSpawn(const Engine::Vector3& point) const;

    std::string _currentSurface;
    bool _leftFootRaised = false;
    bool _rightFootRaised = false;
    bool _muteSteps = true;
    bool _initialized = false;
    bool _subscribedDeath = false;
    Engine::Ref<PlayerModelLinks> _playerModelLinks;
    Engine::Ref<RendererManager> _rendererManager;
};

} // namespace VT
