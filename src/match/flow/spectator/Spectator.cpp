/*
 * Moves the dummy once per LateUpdate while active: automatic following first, then the touch
 * gesture on top of it. Outside team mode StartUp builds three gesture states indexed by finger
 * count, and touchCount switches between them through OnExit and OnEnter. The states work on one
 * shared pair of pan speeds held by Spectator, so a drag leaves its speed behind for the no-touch
 * state to wear down. DeathCamera attaches the match camera and turns following on; it is reached
 * from the player's death event, from the Viewer role and from LookAt.
 */
#include "match/flow/spectator/Spectator.h"

#include "data/records/GameModeType.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/chat/PingArrowButton.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerStats.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/ACameraOperator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VT {

namespace {

using ::VT::Gameplay::Model::AgentOf;

// Also false while there is no session, so a caller that needs the real mode has to wait for the
// session first, as StartUp does.
bool IsTeamMode() {
    const GameSession* session = GameSession::Instance();
    return session && session->LocalGameModeType.Get() == GameModeType::Team;
}

// Squared distance with height ignored. Compare it with squared limits: 625 means 25 units.
float GroundSquare(Engine::Vector3 a, Engine::Vector3 b) {
    Engine::Vector3 d = a - b;
    d.y = 0;
    return d.sqrMagnitude();
}

// Gives the origin when no finger is down, so the result is a real position only while touchCount
// is above zero.
Engine::Vector2 FirstTouch() {
    return Engine::Input::touchCount() > 0 ? Engine::Input::GetTouch(0).position : Engine::Vector2{0, 0};
}

} // namespace

// Limits x and z independently and leaves the height as it is.
Engine::Vector3 Spectator::Bounds::Clamp(Engine::Vector3 v) const {
    // Without markers the limits stay crossed (left above right): that axis is left free.
    if (Left <= Right) {
        v.x = std::clamp(v.x, Left, Right);
    }
    if (Bottom <= Top) {
        v.z = std::clamp(v.z, Bottom, Top);
    }
    return v;
}

Engine::Vector3 Spectator::SpectatorState::DummyPosition() const {
    return Dummy ? Dummy->transform().position() : Engine::Vector3{0, 0, 0};
}

// The delta is subtracted: a finger moving right pushes the dummy left, so the arena appears to
// move with the finger. Clamping comes last, so a drag past the edge stops at the edge.
Engine::Vector3 Spectator::SpectatorState::NextDummyPosition(Engine::Vector3 delta) const {
    return _bounds.Clamp(DummyPosition() - delta);
}

void Spectator::SpectatorState::UpdateDummyPosition(Engine::Vector3 delta) {
    if (Dummy) {
        Dummy->transform().setPosition(NextDummyPosition(delta));
    }
}

// Coasting after a drag. Each frame takes the share _deceleration * deltaTime off the speed: with
// 3.5 and a frame of 0.02 s, a speed of 10 drops to 9.3 and the dummy moves by 0.186. The early
// return ends the work once both speeds are practically zero.
void Spectator::ZeroTouch::Tick(float& horizontal, float& vertical, float deltaTime) {
    if (Engine::Mathf::Approximately(horizontal, 0) && Engine::Mathf::Approximately(vertical, 0)) {
        return;
    }
    horizontal = Engine::Mathf::Lerp(horizontal, 0, _deceleration * deltaTime);
    vertical = Engine::Mathf::Lerp(vertical, 0, _deceleration * deltaTime);
    UpdateDummyPosition({horizontal * deltaTime, 0, vertical * deltaTime});
}

void Spectator::OneTouch::OnEnter(int /*previousCount*/) {
    // Without a fresh start point the first delta would span the jump from where the previous drag
    // ended. Tick follows in the same LateUpdate, so the first frame of a drag moves nothing.
    _onDragPoint = FirstTouch();
}

void Spectator::OneTouch::Tick(float& horizontal, float& vertical, float deltaTime) {
    const Engine::Vector2 point = FirstTouch();
    // The screen is not rescaled in the match: the recorded width is the current one.
    const float scale = 1;
    // Pixels to world units: with _speed 1 the factor is 1/30, so a drag of 30 pixels moves the
    // dummy by 1 unit.
    const Engine::Vector2 delta = (point - _onDragPoint) * (correctedSpeed * scale);
    UpdateDummyPosition({delta.x, 0, delta.y});
    // Stores the drag as units per second for ZeroTouch to continue from: 1 unit in 0.02 s gives
    // 50. A frame of zero length keeps the earlier speed instead of dividing by zero.
    if (deltaTime > 0) {
        horizontal = delta.x / deltaTime;
        vertical = delta.y / deltaTime;
    }
    // Adds up path length, not displacement, so dragging back and forth counts in full towards
    // ThresholdReached.
    travelDistance += delta.magnitude();
    _onDragPoint = point;
}

void Spectator::TwoTouch::OnEnter(int /*previousCount*/) {
    // Takes the current offset back out to find the point the pitch is measured from.
    // _currentOffset outlives the gesture, so a new pinch continues from the pitch already
    // reached.
    _pivot = DummyPosition() - _currentOffset;
    float length = _currentOffset.magnitude();
    // A magnitude has no sign; the sign is restored from y because _minY may be negative and the
    // offset then points the other way.
    if (_currentOffset.y < 0) {
        length = -length;
    }
    // Where the offset lies between the limits: length 5 between 0 and 10 gives 0.5. Equal limits
    // would divide by zero, so they give 0.
    _startNormal = _maxY != _minY ? (length - _minY) / (_maxY - _minY) : 0.0F;
    _startPitchDistance = GetDistance();
}

// Finger distance in hundredths of the screen, each axis scaled by its own size, so the result
// does not depend on resolution. Two fingers half a width apart on one level give 50. Fewer than
// two fingers give 0.
float Spectator::TwoTouch::GetDistance() {
    if (Engine::Input::touchCount() < 2) {
        return 0;
    }
    const float width = static_cast<float>(std::max(1, Engine::Screen::width()));
    const float height = static_cast<float>(std::max(1, Engine::Screen::height()));
    const Engine::Vector2 a = Engine::Input::GetTouch(0).position;
    const Engine::Vector2 b = Engine::Input::GetTouch(1).position;
    const Engine::Vector2 first{a.x / width, a.y / height};
    const Engine::Vector2 second{b.x / width, b.y / height};
    return (first - second).magnitude() * 100;
}

void Spectator::TwoTouch::Tick(float& horizontal, float& vertical, float /*deltaTime*/) {
    // Clears the shared speeds, so lifting the fingers after a pinch does not resume an old coast.
    horizontal = 0;
    vertical = 0;
    // Positive when the fingers have come closer since OnEnter, which lengthens the offset.
    Pitch(_startPitchDistance - GetDistance());
}

// A change of _maxPitchDistance covers half of the range. Starting at 0.5 with limits 0 and 10, a
// value of 16.5 adds 0.25, so t is 0.75 and the offset 7.5 long. The result is computed from the
// gesture's start and not from the previous frame, so no error builds up.
void Spectator::TwoTouch::Pitch(float value) {
    const float t = Engine::Mathf::Clamp01(_startNormal + std::clamp(value / _maxPitchDistance, -1.0F, 1.0F) * 0.5F);
    const Engine::Vector3 offset = _direction * (_minY + t * (_maxY - _minY));
    _currentOffset = offset;
    if (Dummy) {
        Dummy->transform().setPosition(_pivot + offset);
    }
}

// Only stores the limits; the dummy moves at the next Pitch.
void Spectator::TwoTouch::UpdateDistance(Engine::Vector3 direction, float minimum, float maximum) {
    _direction = direction;
    _minY = minimum;
    _maxY = maximum;
}

Spectator::Spectator() = default;
Spectator::~Spectator() = default;

void Spectator::OnEnable() {
    // Emptied first, so enabling the component again does not list markers twice. StartUp turns
    // this list into the pan limits.
    _colliders.clear();
    for (Engine::GameObject* marker : Engine::GameObject::FindGameObjectsWithTag(ColliderTag)) {
        _colliders.emplace_back(marker);
    }
    StartCoroutine(WatchRole());
}

// Runs again on each OnEnable; _roleWatched keeps the subscription from being added twice.
Engine::Task<> Spectator::WatchRole() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    Engine::WaitUntil controller([] { return PlayerController::My() != nullptr; });
    co_await controller;
    PlayerController* mine = PlayerController::My();
    if (mine->Role() == PlayerControllerRole::Viewer) {
        // A pure viewer has neither a body nor a killer: the dummy keeps its place, and
        // FollowChosen picks a target on the first active frame.
        DeathCamera(static_cast<Player*>(nullptr), nullptr);
    }
    if (!_roleWatched) {
        mine->RoleChanged.Subscribe({this, &Spectator::RoleChanged});
        _roleWatched = true;
    }
}

void Spectator::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> Spectator::StartUp() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    // The mode is known only after the wait above. In team mode no states are built and the death
    // event is not subscribed here.
    if (IsTeamMode()) {
        co_return;
    }
    // Crossed limits until a marker widens them: an axis without markers stays free.
    _bounds = Bounds(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
    for (const auto& marker : _colliders) {
        if (!marker) {
            continue;
        }
        const Engine::Vector3 p = marker->transform().position();
        _bounds.Left = std::min(_bounds.Left, p.x);
        _bounds.Right = std::max(_bounds.Right, p.x);
        _bounds.Top = std::max(_bounds.Top, p.z);
        _bounds.Bottom = std::min(_bounds.Bottom, p.z);
    }
    // DeathCamera may have created the dummy already while this coroutine was waiting; the states
    // must hold that same object, because the camera follows it.
    if (!_dummy) {
        _dummy = &Engine::GameObject::Create("SpectatorDummy");
    }
    // Each state receives a copy of the limits, so they have to be final at this point.
    _states[0] = std::make_unique<ZeroTouch>(*_dummy, _bounds, _deceleration);
    _states[1] = std::make_unique<OneTouch>(*_dummy, _bounds, _speed / 30);
    _states[2] = std::make_unique<TwoTouch>(*_dummy, _bounds, PitchDirection, _pitchMinDistance, _pitchMaxDistance);
    _currentState = _states[0].get();
    _touchCount = 0;
    Engine::WaitUntil my([] { return Player::My() != nullptr; });
    co_await my;
    Player* mine = Player::My();
    if (const auto* agent = AgentOf(mine); agent && !agent->IsAlive()) {
        // Here after the final death: the avatar's record names the killer (its last attacker is cleared at
        // death).
        const auto* stats = mine->GetComponent<Gameplay::Model::PlayerStats>();
        DeathCamera(mine, stats ? Player::GetPlayerByNetID(stats->KillerID) : nullptr);
        co_return;
    }
    // Remembers which player was subscribed to, so that OnDestroy unsubscribes from that one.
    _watched = mine;
    mine->OnLifesWasted.Subscribe(
        {this, static_cast<void (Spectator::*)(const Gameplay::Model::DeathData&)>(&Spectator::DeathCamera)});
}

void Spectator::OnDestroy() {
    if (Player* watched = _watched.Get()) {
        watched->OnLifesWasted.Unsubscribe(
            {this, static_cast<void (Spectator::*)(const Gameplay::Model::DeathData&)>(&Spectator::DeathCamera)});
    }
    if (PlayerController* mine = PlayerController::My(); mine && _roleWatched) {
        mine->RoleChanged.Unsubscribe({this, &Spectator::RoleChanged});
    }
}

// Puts the dummy on the player but names no target, so the next active frame chooses an alive one.
void Spectator::LookAt(Player* player) {
    DeathCamera(player, nullptr);
}

// Null stops the following. Clearing _followKiller switches to the faster speed and allows the
// jump to distant targets. This does not activate the camera.
void Spectator::Follow(Player* player) {
    _chosenPlayer = player;
    _followToOtherPlayer = player != nullptr;
    _followKiller = false;
}

void Spectator::DeathCamera(const Gameplay::Model::DeathData& data) {
    DeathCamera(Player::GetPlayerByNetID(data.TargetId), Player::GetPlayerByNetID(data.AttackerId));
}

void Spectator::DeathCamera(Player* player, Player* killer) {
    // Needed here too: in team mode StartUp ends before it creates the dummy, and WatchRole can
    // arrive first.
    if (!_dummy) {
        _dummy = &Engine::GameObject::Create("SpectatorDummy");
    }
    if (player) {
        _dummy->transform().setPosition(player->transform().position());
    }
    // The match camera's death behaviour: it follows the dummy.
    if (ACameraOperator* camera = ACameraOperator::Instance()) {
        camera->setTarget(&_dummy->transform());
        camera->Follow(true);
    }
    // In team mode the first living ally takes the killer's place; with no ally left the killer
    // stays the target.
    if (GameSession* session = GameSession::Instance(); session && player && IsTeamMode()) {
        const ISessionPlayers::Avatars allies = session->SessionPlayers().GetAliveAllies(player);
        if (!allies.empty()) {
            killer = dynamic_cast<Player*>(allies.front());
        }
    }
    // Null is allowed: FollowChosen then picks a living player. _followKiller is set even so, and
    // the slow approach lasts until Follow clears it.
    _chosenPlayer = killer;
    _followToOtherPlayer = true;
    _followKiller = true;
    _active = true;
}

// TwoTouch keeps its own copies of the pitch limits, so this has to be called after changing them.
// Without states the cast gives null and nothing happens.
void Spectator::UpdatePitchMaxDistance() {
    if (auto* pitch = dynamic_cast<TwoTouch*>(_states[2].get())) {
        pitch->UpdateDistance(PitchDirection, _pitchMinDistance, _pitchMaxDistance);
    }
}

void Spectator::touchCount(int value) {
    // Without states (team mode) there is nothing to switch between.
    if (!_states[0]) {
        return;
    }
    // Three or more fingers count as two, the highest index in _states.
    value = std::clamp(value, 0, static_cast<int>(_states.size()) - 1);
    // Entering a state again would reset its start point, so an unchanged count must not reach
    // OnEnter.
    if (value == _touchCount) {
        return;
    }
    const int previous = _touchCount;
    if (_currentState) {
        _currentState->OnExit(value);
    }
    _touchCount = value;
    _currentState = _states[static_cast<std::size_t>(value)].get();
    _currentState->OnEnter(previous);
}

void Spectator::RoleChanged(PlayerControllerRole role) {
    if (role == PlayerControllerRole::Viewer) {
        _active = true;
        _interactable = true;
    }
}

// In team mode with a player of one's own, only allies qualify, and null comes back when none is
// alive. Otherwise the living player nearest to the dummy on the ground wins; on a tie the first
// one listed stays.
Player* Spectator::ChooseAlivePlayer() const {
    GameSession* session = GameSession::Instance();
    if (!session) {
        return nullptr;
    }
    ISessionPlayers& players = session->SessionPlayers();
    if (IsTeamMode() && Player::IsPlayerMyOk()) {
        const ISessionPlayers::Avatars allies = players.MyAliveAllies();
        return allies.empty() ? nullptr : dynamic_cast<Player*>(allies.front());
    }
    const Engine::Vector3 from = _dummy ? _dummy->transform().position() : Engine::Vector3{0, 0, 0};
    Player* best = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (SessionAvatar* avatar : players.AlivePlayers()) {
        auto* player = dynamic_cast<Player*>(avatar);
        if (!player) {
            continue;
        }
        const float square = GroundSquare(player->transform().position(), from);
        if (square < nearest) {
            nearest = square;
            best = player;
        }
    }
    return best;
}

void Spectator::FollowChosen(float deltaTime) {
    const auto* agent = AgentOf(_chosenPlayer.Get());
    // A target that is gone or dead is replaced at once. If nobody qualifies, the dummy stays
    // where it is.
    if (!agent || !agent->IsAlive()) {
        _chosenPlayer = ChooseAlivePlayer();
    }
    const Player* chosen = _chosenPlayer.Get();
    if (!chosen || !_dummy) {
        return;
    }
    Engine::Transform& dummy = _dummy->transform();
    const Engine::Vector3 target = chosen->transform().position();
    const float square = GroundSquare(dummy.position(), target);
    // Three ranges: within about 3.2 units half of the remaining gap closes each frame; beyond 25
    // units the dummy jumps, unless it follows the killer; otherwise it moves at constant speed, 7
    // units per second being 0.14 in a frame of 0.02 s.
    if (square < 10) {
        dummy.setPosition(Engine::Vector3::Lerp(dummy.position(), target, 0.5F));
    } else if (square > 625 && !_followKiller) {
        dummy.setPosition(target);
    } else {
        const float speed = _followKiller ? _followKillerSpeed : _followOtherSpeed;
        dummy.setPosition(Engine::Vector3::MoveTowards(dummy.position(), target, speed * deltaTime));
    }
}

// Following runs before the gesture, so a drag shifts the position that following has just set.
// The early returns leave the current state and the pan speeds untouched.
void Spectator::LateUpdate() {
    const GameSession* session = GameSession::Instance();
    if (!_active || !session || session->State.Get() != GameSessionState::InProgress) {
        return;
    }
    const PingArrowButton* ping = PingArrowButton::Instance();
    if ((_chatPanel && _chatPanel->Active()) || (ping && ping->Active())) {
        return;
    }
    const float deltaTime = Engine::Time::deltaTime();
    if (_followToOtherPlayer) {
        FollowChosen(deltaTime);
    }
    const int touches = Engine::Input::touchCount();
    // A resting finger counts as none.
    touchCount(touches >= 1 && Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Moved ? touches : 0);
    if (!_interactable || !_currentState) {
        return;
    }
    _currentState->Tick(_horizontalAxis, _verticalAxis, deltaTime);
    if (_followToOtherPlayer) {
        // Asked after Tick, so the movement of this frame already counts. Once ended, following
        // resumes only through DeathCamera or Follow.
        _followToOtherPlayer = !_currentState->ThresholdReached();
    }
}

} // namespace VT
