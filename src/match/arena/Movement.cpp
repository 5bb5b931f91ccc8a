/*
 * Drives an avatar's body from the input axes, with the owner deciding the steps and the server
 * keeping its own view of aim and speed. Update refreshes cached answers about what the modifiers
 * allow; FixedUpdate limits the body's velocity and, on the owner, hands the axes to MakeMove,
 * which picks heading and speed and passes the step to Move. Collision callbacks feed the same
 * path by replacing the direction with one along the wall. Aim changes travel from the owner to
 * the server by command and on to the other peers by synced flag or RPC, while teleports and stops
 * start on the server.
 */
#include "match/arena/Movement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "match/arena/CommandChecks.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/MovementStateModel.h"
#include "match/arena/SyncTransform.h"
#include "match/arena/SyncTransformTeleportator.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/AttackStateModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace VT {

namespace {

using Engine::Quaternion;
using Engine::Vector3;
namespace Exp = Gameplay::Model::Modifiers::Experimental;

// A joystick axis; 0 while no joystick publishes it.
float Axis(std::string_view name) {
    const auto axis = Engine::VirtualAxes::Get(name);
    return axis ? axis->GetValue() : 0.0F;
}

// Compared with squared lengths, so it treats a vector shorter than 0.001 as having no direction.
constexpr float NearZero = 1e-6F;

// A missing session reads as Created, a state in which a player may move, so callers must also
// look at the exists flag.
GameSessionState SessionState(bool& exists) {
    const GameSession* session = GameSession::Instance();
    exists = session != nullptr;
    return session ? session->State.Get() : GameSessionState::Created;
}

} // namespace

VT_NETWORK_DESCRIBE(Movement, Engine::NetworkBehaviour) {
    t.SyncVar("_isAiming", &Movement::_isAiming).Hook(&Movement::OnIsAimingChanged);
    t.SyncVar("YPosition", &Movement::YPosition);
    t.SyncVar("LinkSpeed", &Movement::LinkSpeed);
    t.SyncVar("_keepGrounded", &Movement::_keepGrounded);
    t.Command("CmdSetIsAiming", &Movement::CmdSetIsAiming);
    // Both direction commands take a vector from a client, so each is checked for plausibility
    // before its handler uses it.
    t.Command("CmdChangeAttackDirection", &Movement::CmdChangeAttackDirection)
        .Channel(1)
        .Validate(
            [](const Movement&, const Vector3& direction) { return CommandChecks::PlausibleDirection(direction); });
    t.Command("CmdCalculateMaxMatchSpeed", &Movement::CmdCalculateMaxMatchSpeed)
        .Channel(1)
        .Validate(
            [](const Movement&, const Vector3& direction) { return CommandChecks::PlausibleDirection(direction); });
    t.ClientRpc("RpcChangeAttackDirection", &Movement::RpcChangeAttackDirection).Channel(1).Coalesced();
    t.ClientRpc("RpcTeleport", &Movement::RpcTeleport);
    t.ClientRpc("RpcSetVelocity", &Movement::RpcSetVelocity);
    // Each method registered as server-only opens with a ServerGuard call on the same member
    // pointer and returns without effect when that check fails.
    t.ServerOnly(&Movement::TeleportOnServer,
                 "System.Void Movement::TeleportOnServer(Engine.Vector3,Engine.Quaternion,System.Single)");
    t.ServerOnly(&Movement::ForceTeleportOnServer,
                 "System.Void Movement::ForceTeleportOnServer(Engine.Vector3,Engine.Quaternion)");
    t.ServerOnly(&Movement::StopOnServer, "System.Void Movement::StopOnServer()");
    t.ServerOnly(&Movement::EnableGroundingOnServer, "System.Void Movement::EnableGroundingOnServer(System.Boolean)");
}

bool OwnsObject(const Engine::NetworkBehaviour& behaviour) {
    // Asked of the identity itself: the behaviour's own questions would each look it up again.
    const Engine::NetworkIdentity* identity = behaviour.netIdentity();
    if (!identity || !identity->isClient() || !identity->hasAuthority()) {
        return false;
    }
    // The server holds authority over what no client owns (bots, objects): that is not owning.
    return !identity->isServer() || identity->clientAuthorityOwner() != nullptr;
}

void Movement::Awake() {
    _player = GetComponent<Player>();
    _modifiers = GetComponent<Gameplay::Model::ModifiersBehaviour>();
    _movementStateModel = GetComponent<MovementStateModel>();
    _syncTransform = GetComponent<SyncTransform>();
    _syncTransformTeleportator = GetComponent<SyncTransformTeleportator>();
    _rigidbody = GetComponent<Engine::Rigidbody>();
    // Room for the speed buffs an avatar carries at once, so that the first ones of a fight do not grow the list.
    _speedBuffs.reserve(8);
}

void Movement::Start() {
    if (auto* modifiers = _modifiers.Get()) {
        modifiers->BuffContainer.OnStatusAdd.AddListener<Exp::IMoveSpeedBuff>(
            {this, &Movement::RecalculateSpeedMultiplier});
        modifiers->BuffContainer.OnStatusRemove.AddListener<Exp::IMoveSpeedBuff>(
            {this, &Movement::RecalculateSpeedMultiplier});
    }
    // The limits are squared once here, so the physics step can compare them with sqrMagnitude and
    // needs no square root. A later change to PlayerMovementData does not reach these copies.
    _maxVelocitySqrMagnitude = PlayerMovementData.MaxVelocityMagnitude * PlayerMovementData.MaxVelocityMagnitude;
    _midVelocitySqrMagnitude = PlayerMovementData.MidVelocityMagnitude * PlayerMovementData.MidVelocityMagnitude;
    _minVelocitySqrMagnitude = PlayerMovementData.MinVelocityMagnitude * PlayerMovementData.MinVelocityMagnitude;
    if (_player && _player->AbilitiesBehaviour) {
        _player->AbilitiesBehaviour->OnAbilityUse.Subscribe({this, &Movement::OnAbilityUsed});
    }
    if (_player && _player->DamageAgent) {
        _player->DamageAgent->OnDuelResurrect.Subscribe({this, &Movement::OnDuelResurrectDefaults});
        _defaultsSubscribed = true;
    }
    // Runs after the subscriptions and puts the avatar in a known state: not aiming. On an owning
    // client that is not the server this also sends the command.
    SetIsAiming(false);
}

void Movement::OnStartServer() {
    if (_player && _player->DamageAgent) {
        _player->DamageAgent->OnDuelResurrect.Subscribe({this, &Movement::OnDuelResurrectOnServer});
    }
}

void Movement::OnDestroy() {
    if (_player && _player->AbilitiesBehaviour) {
        _player->AbilitiesBehaviour->OnAbilityUse.Unsubscribe({this, &Movement::OnAbilityUsed});
    }
    if (_player && _player->DamageAgent) {
        // Events outlive this component if the player's parts do, so the handlers added in Start
        // and OnStartServer are taken off here; the defaults handler may already have removed
        // itself, which the flag records.
        _player->DamageAgent->OnDuelResurrect.Unsubscribe({this, &Movement::OnDuelResurrectOnServer});
        if (_defaultsSubscribed) {
            _player->DamageAgent->OnDuelResurrect.Unsubscribe({this, &Movement::OnDuelResurrectDefaults});
        }
    }
    if (auto* modifiers = _modifiers.Get()) {
        modifiers->BuffContainer.OnStatusAdd.RemoveListener<Exp::IMoveSpeedBuff>(
            {this, &Movement::RecalculateSpeedMultiplier});
        modifiers->BuffContainer.OnStatusRemove.RemoveListener<Exp::IMoveSpeedBuff>(
            {this, &Movement::RecalculateSpeedMultiplier});
    }
    NetworkBehaviour::OnDestroy();
}

void Movement::OnAbilityUsed(std::uint32_t, std::string, bool) {
    ChangeMovementDirection();
}

void Movement::OnDuelResurrectOnServer(std::uint32_t) {
    // Back to the level's centre, at the avatar's own height.
    const Vector3 centre = LevelConfigurator::Centre();
    const float height = _rigidbody ? _rigidbody->position().y : transform().position().y;
    // The avatar's height is added to the centre because the teleport sets the full position,
    // height included.
    TeleportOnServer(centre + Vector3::up * height, Quaternion::identity, Engine::Time::time());
}

void Movement::OnDuelResurrectDefaults(std::uint32_t) {
    // Only the first duel resurrection clears the wall contact.
    _collidingWithWall = false;
    if (_player && _player->DamageAgent && _defaultsSubscribed) {
        _player->DamageAgent->OnDuelResurrect.Unsubscribe({this, &Movement::OnDuelResurrectDefaults});
        _defaultsSubscribed = false;
    }
}

// OnStartAim is raised before the flag changes and OnStopAim after it, so listeners of either
// event read IsAiming() as false. Setting the same value again raises neither, but a repeated true
// still takes the heading anew.
void Movement::SetIsAiming(bool value) {
    const bool wasAiming = _isAiming;
    if (!wasAiming && value) {
        OnStartAim.Invoke();
    }
    _isAiming = value;
    if (wasAiming && !value) {
        OnStopAim.Invoke();
    }
    if (value && _rigidbody) {
        // Aiming starts from the body's present heading; MakeMove then turns AttackRotation from
        // there towards the aim at the limited speed, so the body does not jump to an old aim.
        AttackRotation = _rigidbody->rotation();
    }
    // A host has already written the synced flag itself, so only an owner that is not the server
    // has to ask for the change.
    if (!isServer() && OwnsObject(*this)) {
        SendCommand(&Movement::CmdSetIsAiming, value);
    }
}

void Movement::OnIsAimingChanged(bool value) {
    // The peer with authority chose the value itself; applying the echo there could undo a newer
    // choice.
    if (!hasAuthority()) {
        SetIsAiming(value);
    }
}

void Movement::SetAttackDirection(const Vector3& value) {
    _attackDirection = value;
    if (!OwnsObject(*this)) {
        return;
    }
    const float now = Engine::Time::time();
    // The direction is stored at once but sent at most once per period: after a send at 1.00 s, a
    // call at 1.10 s only stores and one at 1.16 s sends. While aiming, MakeMove calls this every
    // physics step, so a skipped direction is soon followed by a fresh one.
    if (now - _lastAttackDirectionCmdTime > AttackDirectionSendPeriod) {
        _lastAttackDirectionCmdTime = now;
        SendCommand(&Movement::CmdChangeAttackDirection, value);
    }
}

void Movement::SetMaxMatchSpeed(float value) {
    // The record can only grow; a slower report leaves it as it is.
    _maxMatchSpeed = std::max(_maxMatchSpeed, value);
}

bool Movement::ModifiersCanMove() const {
    return !_modifiers || _modifiers->CanMove();
}

bool Movement::ModifiersCanCast() const {
    return !_modifiers || _modifiers->CanCast();
}

bool Movement::IsInFear() const {
    return _modifiers && _modifiers->Status.Check<Exp::IFearBuff>();
}

bool Movement::IsControlLost() const {
    return _modifiers && _modifiers->Status.Check<Exp::IControlDisable>();
}

const std::vector<MoveSpeedBuff>& Movement::MoveSpeedBuffs() const {
    std::vector<MoveSpeedBuff>& buffs = _speedBuffs;
    // Clearing keeps the capacity, so refilling the list each step does not normally allocate.
    // Every caller shares this list, so a reference held across another call sees the new
    // contents.
    buffs.clear();
    if (const auto* modifiers = _modifiers.Get()) {
        modifiers->BuffContainer.ForEach<Exp::IMoveSpeedBuff>([&](Exp::IMoveSpeedBuff* buff) {
            if (!buff) {
                return;
            }
            // The calculator sums needles per sender, so the kind and the sender have to be
            // recovered here; other buffs get sender 0, which it never reads.
            const auto* needle = dynamic_cast<const Exp::INeedleMoveSpeedBuff*>(buff);
            buffs.push_back({buff->GetSpeed(), needle != nullptr, needle ? needle->SenderId() : 0});
        });
    }
    return buffs;
}

void Movement::RecalculateSpeedMultiplier() {
    _calculator.RecalculateModeSpeedMultiplier(MoveSpeedBuffs());
}

// Takes a snapshot of the modifiers for MakeMove and GetMoveSpeedWithoutEffects. All four flags
// begin as false, so the base speed is 0 until the first refresh.
void Movement::UpdateModifiers() {
    _isInFear = IsInFear();
    _isControlLost = IsControlLost();
    _canMove = ModifiersCanMove();
    _canCast = ModifiersCanCast();
}

float Movement::GetMoveSpeedWithoutEffects() const {
    if (!_canMove) {
        return 0.0F;
    }
    // A body flying faster than the middle limit is being pushed, and walking would fight the
    // push; this applies only to avatars with DisabledWhenPushed set.
    if (DisabledWhenPushed && _rigidbody && _rigidbody->velocity().sqrMagnitude() > _midVelocitySqrMagnitude) {
        return 0.0F;
    }
    return _isAiming ? PlayerMovementData.ams : PlayerMovementData.theMs;
}

float Movement::CalculateMoveSpeed() {
    const float base = GetMoveSpeedWithoutEffects();
    // A held avatar returns before the buffs are read, so SpeedMultiplier() keeps its last value.
    if (base == 0.0F) {
        return 0.0F;
    }
    const float multiplier = _calculator.RecalculateModeSpeedMultiplier(MoveSpeedBuffs());
    // With the default walking speed 3, _msm 2 and a slow of -0.25 this gives 3 * 2 * 0.75 = 4.5.
    return base * _msm * multiplier;
}

float Movement::TopSpeed() const {
    // A local calculator leaves the shared multiplier untouched, which lets this method be const.
    MoveSpeedMultiplierCalculator calculator;
    const float multiplier = calculator.RecalculateModeSpeedMultiplier(MoveSpeedBuffs());
    // Slows are ignored, so the result stays an upper bound: with the default speeds a slowed
    // avatar still gives 3 * 2 * 1 = 6, and a haste of 0.5 gives 9.
    return std::max(PlayerMovementData.theMs, PlayerMovementData.ams) * _msm * std::max(1.0F, multiplier);
}

void Movement::Update() {
    _statusTimer += Engine::Time::deltaTime();
    const bool refreshes = OwnsObject(*this) || (isServer() && _player && _player->IsBot());
    // The remainder is carried over to keep the average rate: a frame of 0.05 s refreshes twice
    // and leaves about 0.01 s.
    while (refreshes && _statusTimer >= StatusRefreshPeriod) {
        _statusTimer -= StatusRefreshPeriod;
        UpdateModifiers();
    }
    if (!refreshes) {
        // Without the reset, a peer that later gains ownership would run a refresh for every
        // period it had waited.
        _statusTimer = 0.0F;
    }
}

void Movement::FixedUpdate() {
    // Update skips a disconnected player's avatar on the server, so its status is refreshed here,
    // and its aim is ended because no owner is left to do so.
    if (isServer() && _player && !_player->IsConnected()) {
        UpdateModifiers();
        if (_isAiming) {
            SetIsAiming(false);
        }
    }
    const bool owner = OwnsObject(*this);
    // Fear moves the avatar without input, so the run flag is forced on. Otherwise the owner
    // clears it each step and Move sets it again when a real step is made.
    if (_isInFear) {
        IsRunAnimation = true;
    } else if (owner) {
        IsRunAnimation = false;
    }
    MadeStepLastFrame = false;
    bool sessionExists = false;
    if (SessionState(sessionExists) != GameSessionState::InProgress || !sessionExists || !_rigidbody) {
        return;
    }
    const float speedSqr = _rigidbody->velocity().sqrMagnitude();
    // With the default limits, a speed above 20 is cut to 20 in the same direction and one below
    // 0.05 becomes 0, which ends slow drifting. This runs before the owner check, so other peers
    // limit their copies too.
    if (speedSqr > _maxVelocitySqrMagnitude) {
        _rigidbody->setVelocity(_rigidbody->velocity().normalized() * PlayerMovementData.MaxVelocityMagnitude);
    } else if (speedSqr < _minVelocitySqrMagnitude) {
        _rigidbody->setVelocity(Vector3::zero);
    }
    // speedSqr was read before the limits were applied, so a strong push is judged by its full
    // speed.
    if (!owner || (DisabledWhenPushed && speedSqr > _midVelocitySqrMagnitude)) {
        return;
    }
    const bool movementControlled = !_movementStateModel || _movementStateModel->IsMovementControlled();
    const auto* attackState = GetComponent<Gameplay::Model::AttackStateModel>();
    const bool attackControlled = !attackState || attackState->IsAttackingControlled();
    // A control that is switched off reads as a centred stick rather than its last position.
    MakeMove(movementControlled ? Axis("Horizontal") : 0.0F, movementControlled ? Axis("Vertical") : 0.0F,
             attackControlled ? Axis("AttackHorizontal") : 0.0F, attackControlled ? Axis("AttackVertical") : 0.0F);
}

void Movement::MakeMove(float horizontal, float vertical, float attackHorizontal, float attackVertical) {
    bool sessionExists = false;
    const GameSessionState state = SessionState(sessionExists);
    const bool bot = _player && _player->IsBot();
    // The session is checked here on its own terms: a bot moves only in progress, a player also
    // while the session is merely created, and nobody without one.
    if (!sessionExists || (bot && state != GameSessionState::InProgress) ||
        (!bot && state != GameSessionState::Created && state != GameSessionState::InProgress)) {
        return;
    }
    // Fear alone does not stop the input; it has to come with lost control. On this early return
    // MovingDirection keeps its last value, which WallContact goes on reading.
    if ((_isInFear && _isControlLost) || (_player && !_player->IsAlive()) ||
        (_movementStateModel && !_movementStateModel->IsMovementControlled())) {
        return;
    }
    const float speed = CalculateMoveSpeed();
    if (SessionState(sessionExists) == GameSessionState::Finished) {
        return;
    }
    MovingDirectionUnnormalized = {horizontal, 0.0F, vertical};
    // Normalizing makes a half-tilted stick walk at full speed; the raw tilt stays in
    // MovingDirectionUnnormalized.
    MovingDirection = MovingDirectionUnnormalized.normalized();
    const float dt = Engine::Time::fixedDeltaTime();
    // At the default rotation speed of 1, which is 1000 degrees per second, a physics step of 0.02
    // s allows a turn of 20 degrees.
    const float maxTurn = dt * GetRotationSpeed();
    Quaternion rotation = _rigidbody->rotation();
    if (IsBlockTurning) {
        // keeps the heading
    } else if (_isAiming) {
        // Aiming takes over the heading, so the observed object is let go and does not pull the
        // body back when the aim ends.
        ObservedObject = nullptr;
        SetAttackDirection({attackHorizontal, 0.0F, attackVertical});
        // A centred aim stick has no direction to look along, so the last AttackRotation is kept.
        if (_attackDirection.sqrMagnitude() > NearZero) {
            AttackRotation = Quaternion::RotateTowards(
                AttackRotation, Quaternion::LookRotation(_attackDirection, Vector3::up), maxTurn);
        }
        rotation = AttackRotation;
    } else {
        Vector3 d = MovingDirection;
        // An observed object wins over the walking direction, so the avatar can walk one way while
        // facing another.
        if (const Engine::Transform* observed = ObservedObject.Get()) {
            d = (observed->position() - _rigidbody->position()).normalized();
        }
        MovingRotation =
            d.sqrMagnitude() > NearZero
                ? Quaternion::RotateTowards(_rigidbody->rotation(), Quaternion::LookRotation(d, Vector3::up), maxTurn)
                : _rigidbody->rotation();
        rotation = MovingRotation;
    }
    if (_canMove) {
        Vector3 direction = MovingDirection;
        // Along a wall the whole step follows the wall direction instead of pressing into it. A
        // standing avatar keeps its zero direction, otherwise it would slide by itself.
        if (_collidingWithWall && MovingDirection.sqrMagnitude() > 0.0F) {
            direction = _wallDirection;
        }
        // _canMove may be a little old, so the modifiers are asked again before the server is told
        // of a step that Move would refuse.
        if (ModifiersCanMove()) {
            SendCommand(&Movement::CmdCalculateMaxMatchSpeed, direction);
        }
        Move(direction * speed * dt, rotation);
    } else if (_canCast && !IsRotating) {
        _rigidbody->MoveRotation(rotation);
    }
}

void Movement::Move(const Vector3& step, const Quaternion& rotation, bool /*useSpeedLimit*/) {
    if (!_rigidbody) {
        return;
    }
    // While Rotate runs it alone sets the heading; a second rotation here would pull against it.
    if (!IsRotating) {
        _rigidbody->MoveRotation(rotation);
    }
    if (!ModifiersCanMove()) {
        return;
    }
    MadeStepLastFrame = true;
    const Vector3 from = _rigidbody->position();
    const LevelConfigurator* level = LevelConfigurator::Instance();
    // The end point is limited rather than the step, so an avatar already outside the level is
    // brought back even by an empty step.
    const Vector3 target = level ? level->Clamp(from + step, 1.0F) : from + step;
    // A standing avatar inside the level goes nowhere: queued, its empty step would replace the step a fear
    // or a taunt queued for this physics step.
    if (step.sqrMagnitude() > 0.0F || !target.Equals(from)) {
        _rigidbody->MovePosition(target);
    }
    if (step.sqrMagnitude() > 0.0F) {
        // Walking wears off leftover push velocity by 3 units per second: a drift of 1.5 is gone
        // after half a second of steps.
        _rigidbody->setVelocity(
            Vector3::MoveTowards(_rigidbody->velocity(), Vector3::zero, 3.0F * Engine::Time::fixedDeltaTime()));
        IsRunAnimation = true;
    }
}

Engine::Task<> Movement::Rotate(std::function<Quaternion()> supplier, bool instantRotation) {
    IsRotating = true;
    Quaternion target = supplier();
    Quaternion current = _rigidbody ? _rigidbody->rotation() : transform().rotation();
    // The speed is fixed from the first angle: a 90 degree turn runs at 900 degrees per second. If
    // the supplier's target moves on, the turn takes longer or shorter than 0.1 s.
    const float instantStep = Quaternion::Angle(current, target) / 0.1F;
    while (true) {
        // Within 5 degrees counts as done and the body is not snapped to the target. Losing the
        // ability to cast or falling into fear ends the turn as well, and in each case
        // AttackRotation takes the target and IsRotating is released, so Move can turn the body
        // again.
        if (Quaternion::Angle(current, target) < 5.0F || !ModifiersCanCast() || IsInFear()) {
            AttackRotation = target;
            IsRotating = false;
            co_return;
        }
        const float speed = instantRotation ? instantStep : GetRotationSpeed();
        // The heading is read back from the body each frame, so a turn made by something else in
        // between is taken into account.
        current = Quaternion::RotateTowards(_rigidbody ? _rigidbody->rotation() : transform().rotation(), target,
                                            Engine::Time::deltaTime() * speed);
        if (_rigidbody) {
            _rigidbody->setRotation(current);
        } else {
            transform().setRotation(current);
        }
        co_await Engine::NextFrame();
        // The supplier is called again after every frame, so whatever it captures must stay valid
        // until the task ends.
        target = supplier();
    }
}

Engine::Task<> Movement::DelayBlockTurning(float delay) {
    float remaining = delay;
    // The caller sets IsBlockTurning before starting this; if it is not set, the task ends at
    // once. Overlapping delays share the one flag, so the shortest ends the block for all.
    while (IsBlockTurning && remaining > 0.0F) {
        remaining -= Engine::Time::deltaTime();
        co_await Engine::NextFrame();
    }
    IsBlockTurning = false;
}

void Movement::ChangeMovementDirection() {
    if (MovingDirection.sqrMagnitude() < NearZero) {
        MovingRotation = AttackRotation;
    }
}

void Movement::WallContact(const Engine::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->layer() != LevelConfigurator::WALL_LAYER ||
        collision.contacts.empty()) {
        return;
    }
    const Vector3 n = collision.contacts.front().normal;
    // The normal points away from the wall, so a positive product means the avatar is walking off
    // it and needs no redirection although the bodies still touch.
    if (Vector3::Dot(n, MovingDirection) > 0.0F) {
        _collidingWithWall = false;
        return;
    }
    // The cross product lies along the wall but may point either way, so it is flipped to follow
    // the movement. With normal (-1, 0, 0) it is (0, 0, 1); moving by (0.7, 0, -0.7) gives -0.7,
    // so the slide goes to (0, 0, -1).
    Vector3 tangent = Vector3::Cross(Vector3::up, n);
    if (Vector3::Dot(MovingDirection, tangent) < 0.0F) {
        tangent = -tangent;
    }
    _collidingWithWall = true;
    // Where two walls meet, their contacts can give opposing directions in turn. The old one is
    // kept while the movement still leans its way, which stops the avatar from jittering. On the
    // first contact _wallDirection is zero, so the new tangent is taken.
    const bool keepOld =
        Vector3::Dot(_wallDirection, tangent) < 0.0F && Vector3::Dot(MovingDirection, _wallDirection) > 0.0F;
    if (!keepOld) {
        _wallDirection = tangent;
    }
}

void Movement::OnCollisionExit(const Engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->layer() == LevelConfigurator::WALL_LAYER) {
        // Leaving one wall clears the flag even if another is still touched; the next stay
        // callback of that wall sets it again.
        _collidingWithWall = false;
    }
}

void Movement::WarpAgent(const Vector3& position) {
    if (auto* agent = GetComponent<Engine::NavMeshAgent>(); agent && agent->isActiveAndEnabled()) {
        agent->Warp(position);
    }
}

void Movement::TeleportOnServer(const Vector3& position, const Quaternion& rotation, float time) {
    if (!ServerGuard(&Movement::TeleportOnServer)) {
        return;
    }
    // The body, the navigation agent and the transform sync each hold a position, so all are moved
    // together; one left behind could pull the avatar back. The rotation is only passed on, and
    // the body's heading is not turned here.
    if (_rigidbody) {
        _rigidbody->setPosition(position);
    }
    WarpAgent(position);
    if (_syncTransformTeleportator) {
        _syncTransformTeleportator->OnTeleport(position, rotation, time);
    }
    OnTeleport.Invoke(position);
    SendRpc(&Movement::RpcTeleport, position, rotation);
}

void Movement::ForceTeleportOnServer(const Vector3& position, const Quaternion& rotation) {
    if (!ServerGuard(&Movement::ForceTeleportOnServer)) {
        return;
    }
    WarpAgent(position);
    if (_syncTransformTeleportator && _syncTransform) {
        // Uses the time of the last client command instead of a time from the caller. Unlike
        // TeleportOnServer, this neither sets the body's position directly nor raises OnTeleport
        // or sends the RPC.
        _syncTransformTeleportator->OnTeleport(position, rotation, _syncTransform->LastClientCmdTime);
    }
}

void Movement::StopOnServer() {
    if (!ServerGuard(&Movement::StopOnServer)) {
        return;
    }
    if (_rigidbody) {
        _rigidbody->setVelocity(Vector3::zero);
    }
    // Each peer has its own body with its own velocity, so stopping the server's copy alone would
    // leave the others drifting.
    CallRpcSetVelocity(Vector3::zero);
}

void Movement::SetFrozenByServer(bool value) {
    if (_movementStateModel) {
        _movementStateModel->IsFrozenByServer = value;
    }
}

void Movement::SetBlockedByDeath(bool value) {
    if (_movementStateModel) {
        _movementStateModel->IsBlockedByDeath = value;
    }
}

void Movement::EnableGroundingOnServer(bool grounded) {
    if (ServerGuard(&Movement::EnableGroundingOnServer)) {
        // The synced flag decides whether ModelHeight gives YPosition or no height at all.
        _keepGrounded = grounded;
    }
}

void Movement::CallRpcSetVelocity(const Vector3& velocity) {
    SendRpc(&Movement::RpcSetVelocity, velocity);
}

void Movement::CmdSetIsAiming(bool value) {
    if (value && _rigidbody) {
        // Set before SetIsAiming, so on the server the OnStartAim listeners already find the new
        // AttackRotation; on the owner it is set only after that event.
        AttackRotation = _rigidbody->rotation();
    }
    SetIsAiming(value);
}

void Movement::CmdChangeAttackDirection(Vector3 direction) {
    // On a host's own avatar the direction is already stored, so only the server's copy of another
    // client's avatar takes it. The RPC goes out in both cases.
    if (!hasAuthority()) {
        SetAttackDirection(direction);
    }
    SendRpc(&Movement::RpcChangeAttackDirection, direction);
}

void Movement::CmdCalculateMaxMatchSpeed(Vector3 direction) {
    if (!hasAuthority()) {
        // The server's own status cache is kept fresh only for bots and disconnected avatars: a connected
        // player's would be stale, letting the record grow while a stun holds it or stay 0 if never filled.
        UpdateModifiers();
        // The normalized length is 1 or 0, so the client's vector can say only whether it walks,
        // not how fast. With the default speeds a walking step records 3, and a later aiming step
        // at 2 leaves that standing; _msm and buffs are not counted.
        SetMaxMatchSpeed(GetMoveSpeedWithoutEffects() * direction.normalized().magnitude());
    }
}

void Movement::RpcChangeAttackDirection(Vector3 direction) {
    // The owner skips its own direction coming back, since it is older than the aim it holds by
    // now.
    if (!hasAuthority()) {
        SetAttackDirection(direction);
    }
}

void Movement::RpcTeleport(Vector3 position, Quaternion /*rotation*/) {
    OnTeleport.Invoke(position);
}

void Movement::RpcSetVelocity(Vector3 velocity) {
    if (_rigidbody) {
        _rigidbody->setVelocity(velocity);
    }
}

} // namespace VT
