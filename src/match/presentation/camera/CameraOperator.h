#pragma once

// The one match camera of a client's scene. It follows its target from a fixed pitch with its aim point
// kept inside the level, flies in from an overview point at the start, holds after the local avatar's
// death and then follows a surviving team-mate (or an enemy), shows the level centre to a pure spectator,
// drifts closer once the match is over, leans ahead while a card is aimed, takes a free-look offset, rises
// for the cards that ask it, and carries the scene's audio listener at the followed point.

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "match/session/MatchEventRecords.h"
#include "match/spells/ACameraOperator.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT::Gameplay::Abilities {
class AbilityModel;
}

namespace VT {

class ADamageAgent;
class Movement;
class Player;
enum class PlayerControllerRole : std::int32_t;

namespace DataContainers {
class WeaponCardServerData;
}

enum class CameraBehavior : std::int32_t { Default = 0, Start = 1, Spectator = 2, Death = 3, SunRay = 4 };

class CameraOperator : public ACameraOperator {
public:
    static constexpr float VectorEpsilon = 1e-10F;
    static constexpr float GameOverDriftSpeed = 1.5F;
    static constexpr float StartHeight = 1.5F;
    // From the arena's centre, wherever the arena lies.
    static inline const Engine::Vector3 OverviewOffset{0.0F, 50.0F, -40.0F};
    static inline const Engine::Vector3 FirstTutorialOffset{0.0F, 21.1F, -16.9F};

    static CameraOperator* Instance() { return dynamic_cast<CameraOperator*>(ACameraOperator::Instance()); }

    // Editor values.
    float LookAngle = 0;
    float ElevationAngle = 60;
    float Distance = 5;
    Engine::AnimationCurve _cameraMoveCurve;
    float _startCameraMoveTime = 3;
    float _startCameraWaitTime = 0;
    float _deathCameraMoveTime = 3;
    Engine::Event<void()> OnCameraGotDefaultValue;
    Engine::Ref<Engine::Transform> _spectatorDummy;
    Engine::Ref<Engine::Transform> _audioListenerRoot;
    float _audioListenerLerp = 0.5F;
    Engine::Ref<Engine::GameObject> _spiritPP;
    float _sunRayCoefficient = 0;
    Engine::Vector3 _riseCameraOffset{0.0F, 30.0F, -15.0F};
    float Lerp = 0.2F;
    float ThresholdDistance = 40;
    float _offsetDistance = 3;
    bool IsActive = true;
    Engine::Vector3 _defaultOffset;
    Engine::Vector3 _duelOffset;
    Engine::Vector3 Offset;
    Engine::Vector3 _gameOverOffset{0.0F, 8.0F, -6.31F};
    Engine::Vector3 StartOffset;
    Engine::Vector3 SpectatorOffset;
    Engine::Vector3 StillOffset;
    Engine::Vector2 _freeCameraMaxOffset{25.0F, 25.0F};
    float CurrentDistance = 0;
    Engine::Event<void(CameraBehavior oldBehavior, CameraBehavior newBehavior)> OnCameraBehaviourChange;

    Engine::Transform* SpectatorDummy() const { return _spectatorDummy.Get(); }
    CameraBehavior cameraBehavior() const { return _cameraBehavior; }
    void cameraBehavior(CameraBehavior value);
    const Engine::Vector3& _position() const { return _internalPosition; }
    void _position(const Engine::Vector3& value);
    Engine::Vector3 _targetPosition() const;
    Engine::Vector3 audioListenerPosition() const;
    void audioListenerPosition(const Engine::Vector3& value);
    const Engine::Vector3& FreeCameraOffset() const override { return _freeCameraOffset; }
    bool HasPlayer() const { return _hasPlayer; }
    bool IsAttacking() const { return _isAttacking; }
    float MoveCameraTimer() const { return _moveCameraTimer; }

    void SetPosition(const Engine::Vector3& position) { _position(position); }
    void SetFreeCameraOffset(Engine::Vector2 delta) override;
    void InitCameraPos(Engine::Transform* target, CameraBehavior behavior);
    void SetBehaviour(CameraBehavior behavior);
    void SetBehaviourToDeath() { SetBehaviour(CameraBehavior::Death); }
    void SetBehaviourToStart() { SetBehaviour(CameraBehavior::Start); }
    static void StartCamera();
    void FlushPosition();
    void SetIsAttacking(bool isAttacking, Gameplay::Abilities::AbilityModel* ability, bool isCanceled);
    void RiseCamera() override { Offset += _riseCameraOffset; }
    void SetNormalCameraHeight() override { Offset = _originalOffset; }
    void SetStartCameraMoveTime(float time) { _startCameraMoveTime = time; }
    void OnBattlegroundReset() { CurrentDistance = Distance; }
    void GameOver();
    void OnDiedFirstTime(const Gameplay::Model::DeathData& data);
    void OnDuelResurrect(std::uint32_t netId);
    void RoleChanged(PlayerControllerRole role);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> WaitForLocalPlayer();
    Engine::Task<> Bind();
    void OnLocalPlayerChanged(Player* player);
    bool TryBindLocalPlayer();
    void OnMyDeath(const Gameplay::Model::DeathData& data);
    void OnFollowedAllyDied(const Gameplay::Model::DeathData& data);
    void FollowStep(float deltaTime);
    void StartFlyIn(const Engine::Vector3& lean, float deltaTime);
    void DeathWait(float deltaTime);
    Engine::Vector3 LeanOffset() const;
    // Clamps the pitch too, as every placement does.
    Engine::Vector3 Base(const Engine::Vector3& lean);
    bool FollowGate() const;
    // The behaviour's offset from the aim point; none where the camera holds.
    std::optional<Engine::Vector3> ModeOffset() const;
    void Unsubscribe();

    CameraBehavior _cameraBehavior = CameraBehavior::Default;
    bool _started = false;
    Engine::Ref<Movement> _movement;
    Engine::Ref<Engine::Transform> _modelTransform;
    float _moveCameraTimer = 0;
    Engine::Vector3 _targetRotation;
    bool _isAttacking = false;
    std::shared_ptr<DataContainers::WeaponCardServerData> _data;
    Engine::Vector3 _originalOffset;
    Engine::Vector3 _freeCameraOffset;
    Engine::Vector3 _internalPosition;
    bool _hasPlayer = false;
    Engine::Vector3 _startMoveCameraPosition;
    // What the camera listens to, to let go of it when it goes.
    Engine::Ref<ADamageAgent> _myAgent;
    Engine::Ref<ADamageAgent> _followedAlly;
    Engine::Ref<ADamageAgent> _knockDownSource;
    bool _joysticksBound = false;
    bool _roleBound = false;
};

} // namespace VT
