/*
 * Places the camera once per LateUpdate: FollowStep finds an aim point, adds the lean and the
 * offset of the current behaviour, and hands the result to _position, which writes the transform.
 * Two coroutines prepare this, one choosing the opening behaviour for the local avatar, the other
 * subscribing to role, card-aiming and damage events as their sources appear. _cameraBehavior
 * selects the branch taken, and _moveCameraTimer, shared by the fly-in and the death wait, has to
 * restart from zero when either begins. Both of these end by switching to Default, the ordinary
 * following. Unsubscribe undoes the event bindings on destruction.
 */
#include "match/presentation/camera/CameraOperator.h"

#include "data/records/CardServerData.h"
#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/SessionPlayers.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

namespace VT {
namespace {

using Engine::Vector3;

// Compares squared lengths, so with an epsilon of 1e-10 two points count as equal when they lie
// less than 0.00001 units apart.
bool Equal(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < CameraOperator::VectorEpsilon;
}

Vector3 LerpClamped(const Vector3& from, const Vector3& to, float t) {
    return from + (to - from) * Engine::Mathf::Clamp01(t);
}

// Returns the goal itself once it is within reach, so repeated steps settle on it without
// overshooting. The zero test keeps the division below defined even for a negative maxDistance.
Vector3 MoveTowards(const Vector3& current, const Vector3& goal, float maxDistance) {
    const Vector3 delta = goal - current;
    const float distance = delta.magnitude();
    if (distance <= maxDistance || distance == 0.0F) {
        return goal;
    }
    return current + delta * (maxDistance / distance);
}

// Without a level there are no bounds to apply and the point comes back unchanged.
Vector3 ClampToLevel(const Vector3& point) {
    const LevelConfigurator* level = LevelConfigurator::Instance();
    return level ? level->Clamp(point) : point;
}

// Without a loaded profile the battle is not taken for the first tutorial one.
bool FirstTutorialBattle() {
    const Profile* profile = Profile::Instance();
    const std::shared_ptr<ProfileModel> model = profile ? profile->CurrentProfile() : nullptr;
    return model && model->TutorialBigState().Value() == 0;
}

// Prefers the moving model over the player's root transform. Null passes through as null, so
// callers may hand in the result of a failed cast.
Engine::Transform* ModelOf(Player* player) {
    if (!player) {
        return nullptr;
    }
    return player->PlayerModelMover ? &player->PlayerModelMover->transform() : &player->transform();
}

// The states are compared by order, so those after InProgress pass as well. During the countdown
// the camera is released once the remaining time is down to 2.
bool InProgressAndReady(const GameSession* session) {
    return session && session->State.Get() >= GameSessionState::InProgress &&
           session->RemainPreStartDuration.Get() <= 2.0F;
}

} // namespace

// The field is written before the event fires, so a handler that reads cameraBehavior() already
// sees the new value. The event also fires when old and new are the same. _moveCameraTimer is left
// alone here; SetBehaviour is the variant that restarts it.
void CameraOperator::cameraBehavior(CameraBehavior value) {
    const CameraBehavior old = _cameraBehavior;
    _cameraBehavior = value;
    OnCameraBehaviourChange.Invoke(old, value);
}

// Keeps _internalPosition and the transform in step; the follow code reads the former as the
// camera's current place.
void CameraOperator::_position(const Vector3& value) {
    if (Equal(value, _internalPosition)) {
        return;
    }
    _internalPosition = value;
    transform().setPosition(value);
}

Vector3 CameraOperator::_targetPosition() const {
    Vector3 point;
    if (const Engine::Transform* target = TargetTransform()) {
        point = ClampToLevel(target->position());
    } else if (PlayerController::Spectator()) {
        point = Vector3::zero;
    } else {
        point = LevelConfigurator::Centre();
    }
    // Overrides are applied after the clamp and per axis: an override of 12 on x alone replaces x
    // and leaves the clamped y and z. Base clamps the sum again before it is used for placement.
    float* axes[3] = {&point.x, &point.y, &point.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (const std::optional<float> value = targetAxisOverride(axis)) {
            *axes[axis] = *value;
        }
    }
    return point;
}

Vector3 CameraOperator::audioListenerPosition() const {
    return _audioListenerRoot ? _audioListenerRoot->position() : Vector3::zero;
}

void CameraOperator::audioListenerPosition(const Vector3& value) {
    if (_audioListenerRoot) {
        _audioListenerRoot->setPosition(value);
    }
}

// Maps the two input axes onto the ground plane, y becoming world z. With a maximum of 25 on both
// axes, an input of (0.5, -2) is clamped to (0.5, -1) and gives x 12.5 and z -25.
void CameraOperator::SetFreeCameraOffset(Engine::Vector2 delta) {
    _freeCameraOffset.x = Engine::Mathf::Clamp(delta.x, -1.0F, 1.0F) * _freeCameraMaxOffset.x;
    _freeCameraOffset.z = Engine::Mathf::Clamp(delta.y, -1.0F, 1.0F) * _freeCameraMaxOffset.y;
}

void CameraOperator::InitCameraPos(Engine::Transform* target, CameraBehavior behavior) {
    // The opening can be requested from several places, among them StartCamera and
    // OnLocalPlayerChanged. The first request wins, and later ones must not throw the camera back
    // to the overview point.
    if (behavior == CameraBehavior::Start) {
        if (_started) {
            return;
        }
        _started = true;
    }
    // The target has to be set before any placement, since _targetPosition below reads it.
    TargetTransform(target);
    // For Default this overview placement is replaced further down; it remains in effect for Start
    // and Spectator outside the first tutorial battle.
    if (behavior == CameraBehavior::Start || behavior == CameraBehavior::Spectator ||
        (behavior == CameraBehavior::Default && _cameraBehavior != CameraBehavior::SunRay)) {
        _position(LevelConfigurator::Centre() + OverviewOffset);
    }
    if (FirstTutorialBattle()) {
        _position(LevelConfigurator::Centre() + FirstTutorialOffset);
    } else if (behavior == CameraBehavior::Default) {
        Vector3 at = target ? target->position() : _targetPosition();
        // The avatar's own height is replaced by a fixed 1.5, so standing on raised or sunken
        // ground does not change the camera's opening height.
        at.y = StartHeight;
        _position(ClampToLevel(at) + Offset + StillOffset);
    }
    SetBehaviour(behavior);
}

// Start and Death both measure their duration with the timer, so entering them through here makes
// them run their full time.
void CameraOperator::SetBehaviour(CameraBehavior behavior) {
    cameraBehavior(behavior);
    _moveCameraTimer = 0;
}

void CameraOperator::StartCamera() {
    const PlayerController* controller = PlayerController::My();
    CameraOperator* camera = Instance();
    if (controller && camera && controller->Role() != PlayerControllerRole::Viewer) {
        camera->InitCameraPos(camera->SpectatorDummy(), CameraBehavior::Start);
    }
}

// Keeps the aimed card's data for LeanOffset. A null ability clears it, and the lean then falls to
// zero even while isAttacking is true.
void CameraOperator::SetIsAttacking(bool isAttacking, Gameplay::Abilities::AbilityModel* ability, bool /*isCanceled*/) {
    _isAttacking = isAttacking;
    _data = ability ? ability->Data() : nullptr;
}

void CameraOperator::GameOver() {
    // Writes the transform directly instead of going through _position, so _internalPosition keeps
    // the place the camera had before it was lifted.
    transform().setPosition(transform().position() + Vector3(0.0F, 1000.0F, 0.0F));
    setEnabled(false);
}

// Subscribed to the knock-down event; the effect switched on here stays until OnDuelResurrect
// switches it off.
void CameraOperator::OnDiedFirstTime(const Gameplay::Model::DeathData& /*data*/) {
    if (_spiritPP) {
        _spiritPP->SetActive(true);
    }
}

void CameraOperator::OnDuelResurrect(std::uint32_t /*netId*/) {
    if (_spiritPP) {
        _spiritPP->SetActive(false);
    }
}

void CameraOperator::RoleChanged(PlayerControllerRole role) {
    if (role != PlayerControllerRole::Viewer) {
        return;
    }
    cameraBehavior(CameraBehavior::Spectator);
    // The dummy is moved to the centre first, so that a viewer has a real target there rather than
    // the last place the dummy was left.
    if (_spectatorDummy) {
        _spectatorDummy->setPosition(LevelConfigurator::Centre());
        TargetTransform(_spectatorDummy.Get());
    }
}

void CameraOperator::Awake() {
    ACameraOperator::Awake();
    // The pitch is applied to the transform once, here; the follow code afterwards changes
    // position and not rotation.
    _targetRotation = Vector3(ElevationAngle, 0.0F, 0.0F);
    transform().setEulerAngles(_targetRotation);
    // Subtracting Offset turns a camera position back into the point it looks at, which is where
    // the sound should be heard from.
    audioListenerPosition(_internalPosition - Offset);
}

void CameraOperator::OnEnable() {
    StartCoroutine(WaitForLocalPlayer());
}

void CameraOperator::Start() {
    StartCoroutine(Bind());
}

Engine::Task<> CameraOperator::WaitForLocalPlayer() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    if (!PlayerController::Spectator()) {
        // The wait also ends if the client turns out to be a spectator, who may have no avatar;
        // OnLocalPlayerChanged then ignores the null.
        Engine::WaitUntil player([] { return Player::My() != nullptr || PlayerController::Spectator(); });
        co_await player;
    }
    OnLocalPlayerChanged(Player::My());
}

void CameraOperator::OnLocalPlayerChanged(Player* player) {
    if (!player) {
        return;
    }
    if (player->IsAlive()) {
        const GameSession* session = GameSession::Instance();
        // Before the match runs there is time for the fly-in, which starts from the dummy. With
        // the match already running, or no session, the camera goes straight to the avatar.
        if (session && session->State.Get() < GameSessionState::InProgress) {
            InitCameraPos(SpectatorDummy(), CameraBehavior::Start);
        } else {
            InitCameraPos(ModelOf(player), CameraBehavior::Default);
        }
    }
    CurrentDistance = Distance;
}

// Polled by Bind until it returns true. The _hasPlayer guard lets the avatar be bound once, so
// OnMyDeath is not subscribed again on later polls. A viewer counts as bound without a Movement,
// since otherwise Bind would wait for an avatar that may not come.
bool CameraOperator::TryBindLocalPlayer() {
    Player* my = Player::My();
    if (my && !_hasPlayer) {
        _movement = my->GetComponent<Movement>();
        _modelTransform = ModelOf(my);
        _hasPlayer = true;
        if (ADamageAgent* agent = my->DamageAgent.Get()) {
            _myAgent = agent;
            agent->OnDied.Subscribe({this, &CameraOperator::OnMyDeath});
        }
    }
    const PlayerController* controller = PlayerController::My();
    return controller && (_movement || controller->Role() == PlayerControllerRole::Viewer);
}

Engine::Task<> CameraOperator::Bind() {
    Engine::WaitUntil controller([] { return PlayerController::My() != nullptr; });
    co_await controller;
    PlayerController::My()->RoleChanged.Subscribe({this, &CameraOperator::RoleChanged});
    // Set right after subscribing, as _joysticksBound is below, so that destruction halfway
    // through this coroutine releases just what was reached.
    _roleBound = true;
    Engine::WaitUntil bound([this] { return TryBindLocalPlayer(); });
    co_await bound;
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    if (!PlayerController::Spectator()) {
        Engine::WaitUntil player(&Player::IsMyAppearanceKnown);
        co_await player;
        Player* my = Player::My();
        const Profile* profile = Profile::Instance();
        const std::shared_ptr<ProfileModel> model = profile ? profile->CurrentProfile() : nullptr;
        if (my->IsAlive() && !my->IsFirstConnection() && model && !model->TutorialIsActive()) {
            // A reconnection lands straight behind the avatar.
            SetBehaviour(CameraBehavior::Default);
            InitCameraPos(ModelOf(my), CameraBehavior::Default);
        }
    }
    const bool duel = GameModeType::IsDuel(GameSession::Instance() ? GameSession::Instance()->LocalGameModeType.Get()
                                                                   : GameModeType::Deathmatch);
    // Chosen after the session is known, because the duel and the other modes use different
    // offsets.
    Offset = duel ? _duelOffset : _defaultOffset;
    // RiseCamera adds to Offset, and SetNormalCameraHeight returns to this copy, so it has to be
    // taken after the mode's offset is chosen.
    _originalOffset = Offset;
    Engine::WaitUntil joysticks([] { return Hud::JoystickGroup::Instance() != nullptr; });
    co_await joysticks;
    Hud::JoystickGroup::Instance()->OnArrowEnabledChanged.Subscribe({this, &CameraOperator::SetIsAttacking});
    _joysticksBound = true;
    // Waited for last because the spectator path above skips the player: a client without an
    // avatar stays here with its other bindings in place.
    Engine::WaitUntil player([] { return Player::My() != nullptr; });
    co_await player;
    if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get())) {
        _knockDownSource = agent;
        agent->OnKnockDown.Subscribe({this, &CameraOperator::OnDiedFirstTime});
        agent->OnDuelResurrect.Subscribe({this, &CameraOperator::OnDuelResurrect});
    }
}

void CameraOperator::OnMyDeath(const Gameplay::Model::DeathData& /*data*/) {
    SetBehaviour(CameraBehavior::Death);
}

// Lets go of the dead ally and starts a new death wait, at whose end DeathWait picks the next one
// to follow.
void CameraOperator::OnFollowedAllyDied(const Gameplay::Model::DeathData& /*data*/) {
    if (ADamageAgent* ally = _followedAlly.Get()) {
        ally->OnDied.Unsubscribe({this, &CameraOperator::OnFollowedAllyDied});
    }
    _followedAlly = nullptr;
    SetBehaviour(CameraBehavior::Death);
}

void CameraOperator::LateUpdate() {
    if (IsActive) {
        FollowStep(Engine::Time::deltaTime());
    }
}

Vector3 CameraOperator::LeanOffset() const {
    if (!_isAttacking || !_data) {
        return Vector3::zero;
    }
    using Behavior = DataContainers::WeaponCardServerData::BehaviorList;
    const Behavior behavior = _data->Behavior();
    // Cards that act around or on the caster have no direction to look in, so they give no lean.
    // Others shift the view by _offsetDistance along the attack rotation, 3 units by default.
    const float distance = behavior == Behavior::Around || behavior == Behavior::Self ? 0.0F : _offsetDistance;
    const Engine::Quaternion rotation = _movement ? _movement->AttackRotation : Engine::Quaternion::identity;
    return (rotation * Vector3::forward) * distance;
}

// The free-look offset is added before the clamp, so it cannot carry the aim point out of the
// level. Lean and StillOffset come after it and may reach past the edge.
Vector3 CameraOperator::Base(const Vector3& lean) {
    ElevationAngle = Engine::Mathf::Clamp(ElevationAngle, 0.0F, 90.0F);
    return ClampToLevel(_targetPosition() + _freeCameraOffset) + lean + StillOffset;
}

std::optional<Vector3> CameraOperator::ModeOffset() const {
    switch (_cameraBehavior) {
    case CameraBehavior::Default:
        return Offset;
    case CameraBehavior::Spectator:
        return SpectatorOffset;
    case CameraBehavior::SunRay: {
        if (!Player::IsPlayerMyOk()) {
            return std::nullopt;
        }
        // The offset grows with the distance between avatar and target, but does not shrink below
        // its normal size. With a coefficient of 0.05, a distance of 40 gives k = 2 and doubles
        // Offset, while 10 gives 0.5 and leaves it as it is.
        const float k = (Player::My()->transform().position() - _targetPosition()).magnitude() * _sunRayCoefficient;
        return k > 1.0F ? Offset * k : Offset;
    }
    default:
        return std::nullopt;
    }
}

// Spectator and Death have to go on without a target or a local avatar; the other behaviours need
// both, and following switched on.
bool CameraOperator::FollowGate() const {
    return _cameraBehavior == CameraBehavior::Spectator || _cameraBehavior == CameraBehavior::Death ||
           (Follow() && TargetTransform() && Player::My());
}

void CameraOperator::FollowStep(float deltaTime) {
    const GameSession* session = GameSession::Instance();
    // The listener is updated before the checks below, so sound keeps its place while the camera
    // itself is held.
    if (_hasPlayer) {
        audioListenerPosition(_internalPosition - Offset + _freeCameraOffset);
        if (!_movement || !InProgressAndReady(session)) {
            return;
        }
    }
    if (!FollowGate()) {
        return;
    }
    const Vector3 lean = LeanOffset();
    const Vector3 base = Base(lean);
    if (!_hasPlayer && !PlayerController::Spectator()) {
        return;
    }
    // The origin stands for "nothing to aim at" only without a target: the arenas are centred on it, so the
    // start's spectator dummy lies there, and holding on it would keep the fly-in from ever taking the avatar.
    if (!TargetTransform() && Equal(_targetPosition(), Vector3::zero)) {
        return;
    }
    switch (_cameraBehavior) {
    case CameraBehavior::Start:
        StartFlyIn(lean, deltaTime);
        return;
    case CameraBehavior::Death:
        DeathWait(deltaTime);
        return;
    case CameraBehavior::Default:
        // Offset is changed before ModeOffset reads it and so counts in this frame. StillOffset is
        // already part of base, so its change shows from the next one. At 0.02 seconds a frame,
        // each moves by at most 0.03 units.
        if (session && session->IsGameFinished()) {
            Offset = MoveTowards(Offset, _gameOverOffset, GameOverDriftSpeed * deltaTime);
            StillOffset = MoveTowards(StillOffset, Vector3::zero, GameOverDriftSpeed * deltaTime);
        }
        break;
    default:
        break;
    }
    const std::optional<Vector3> modeOffset = ModeOffset();
    if (!modeOffset) {
        return;
    }
    const Vector3 goal = base + *modeOffset;
    // Near goals are eased and far ones are jumped to, so a distant new target does not cause a
    // long glide. With Lerp 0.2 and a frame of 0.02 seconds, the camera covers 0.4 percent of the
    // gap.
    if ((goal - _internalPosition).magnitude() < ThresholdDistance) {
        _position(LerpClamped(_internalPosition, goal, Lerp * deltaTime));
    } else {
        _position(goal);
    }
}

void CameraOperator::StartFlyIn(const Vector3& lean, float deltaTime) {
    if (_startCameraWaitTime > 0.0F && !FirstTutorialBattle()) {
        _startCameraWaitTime -= deltaTime;
        return;
    }
    _moveCameraTimer += deltaTime;
    Player* my = Player::My();
    Engine::Transform* model = ModelOf(my);
    // Until the target is the avatar's model, the starting point is taken again on every step, so
    // the flight begins from where the camera really is when the avatar takes over.
    if (TargetTransform() != model || !model) {
        if (Player::IsPlayerMyOk() && model) {
            TargetTransform(model);
        }
        _startMoveCameraPosition = _internalPosition;
    }
    // Base is computed anew because the target may just have changed, which makes the base from
    // FollowStep out of date.
    const Vector3 end = Base(lean) + Offset;
    // A move time of zero counts as finished instead of dividing by it. Halfway through 3 seconds
    // t is 0.5, and the curve turns that into the share of the way covered.
    const float t = _startCameraMoveTime > 0.0F ? _moveCameraTimer / _startCameraMoveTime : 1.0F;
    _position(LerpClamped(_startMoveCameraPosition, end, _cameraMoveCurve.Evaluate(t)));
    audioListenerPosition(end - Offset + _freeCameraOffset);
    if (_moveCameraTimer >= _startCameraMoveTime) {
        // Handlers of this event still see the Start behaviour, since the switch to Default
        // follows it.
        OnCameraGotDefaultValue.Invoke();
        cameraBehavior(CameraBehavior::Default);
    }
}

void CameraOperator::DeathWait(float deltaTime) {
    _moveCameraTimer += deltaTime;
    if (_moveCameraTimer < _deathCameraMoveTime) {
        return;
    }
    if (GameSession* session = GameSession::Instance()) {
        ISessionPlayers& players = session->SessionPlayers();
        // Living allies come first, and enemies are considered when there are none.
        const ISessionPlayers::Avatars allies = players.MyAliveAllies();
        if (allies.empty()) {
            const ISessionPlayers::Avatars enemies = players.MyAliveEnemies();
            // With nobody left alive the camera keeps its target.
            if (!enemies.empty()) {
                TargetTransform(ModelOf(dynamic_cast<Player*>(enemies.front())));
            }
        } else {
            auto* ally = dynamic_cast<Player*>(allies.front());
            TargetTransform(ModelOf(ally));
            if (ADamageAgent* agent = ally ? ally->DamageAgent.Get() : nullptr) {
                // The previous ally is released before the new one is stored, so that a team-mate
                // no longer followed cannot trigger another death wait.
                if (ADamageAgent* previous = _followedAlly.Get()) {
                    previous->OnDied.Unsubscribe({this, &CameraOperator::OnFollowedAllyDied});
                }
                _followedAlly = agent;
                agent->OnDied.Subscribe({this, &CameraOperator::OnFollowedAllyDied});
            }
        }
    }
    cameraBehavior(CameraBehavior::Default);
}

// Puts the camera at its goal at once, without the easing or the match-state check of FollowStep.
// Start and Death have no mode offset, so in them the camera stays where it is.
void CameraOperator::FlushPosition() {
    Movement* movement = _movement.Get();
    if (_hasPlayer) {
        const LevelConfigurator* level = LevelConfigurator::Instance();
        // Without a level the avatar counts as inside. Outside the level the listener falls back
        // to the camera's aim point.
        const bool inLevel = movement && (!level || level->InLevel(movement->transform().position()));
        audioListenerPosition(inLevel ? movement->transform().position() : _internalPosition - Offset);
    }
    if (PlayerController::Spectator()) {
        audioListenerPosition(_internalPosition - Offset);
    }
    if (_hasPlayer) {
        const LevelConfigurator* level = LevelConfigurator::Instance();
        if (!movement || (_modelTransform && level && !level->InLevel(_modelTransform->position()))) {
            return;
        }
    }
    if (!FollowGate()) {
        return;
    }
    const Vector3 lean = LeanOffset();
    const Vector3 base = Base(lean);
    if (const std::optional<Vector3> modeOffset = ModeOffset()) {
        _position(base + *modeOffset);
    }
}

// The flags and stored agents record what was bound, and the null checks cover sources that have
// gone before the camera.
void CameraOperator::Unsubscribe() {
    if (_joysticksBound) {
        if (Hud::JoystickGroup* joysticks = Hud::JoystickGroup::Instance()) {
            joysticks->OnArrowEnabledChanged.Unsubscribe({this, &CameraOperator::SetIsAttacking});
        }
    }
    if (_roleBound) {
        if (PlayerController* controller = PlayerController::My()) {
            controller->RoleChanged.Unsubscribe({this, &CameraOperator::RoleChanged});
        }
    }
    if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(_knockDownSource.Get())) {
        agent->OnKnockDown.Unsubscribe({this, &CameraOperator::OnDiedFirstTime});
        agent->OnDuelResurrect.Unsubscribe({this, &CameraOperator::OnDuelResurrect});
    }
    if (ADamageAgent* agent = _myAgent.Get()) {
        agent->OnDied.Unsubscribe({this, &CameraOperator::OnMyDeath});
    }
    if (ADamageAgent* agent = _followedAlly.Get()) {
        agent->OnDied.Unsubscribe({this, &CameraOperator::OnFollowedAllyDied});
    }
}

void CameraOperator::OnDestroy() {
    Unsubscribe();
    ACameraOperator::OnDestroy();
}

} // namespace VT
